/*
 * Carries out the network repair in a fixed order through a CNetworkSystem: list the adapters,
 * renew the lease of each DHCP adapter, flush the ARP cache of every listed adapter, flush the DNS
 * cache, then add a verdict line. Each outcome becomes a localized line in a CNetRepairReport,
 * whose step and failure counts decide the verdict. CRealNetworkSystem answers those calls from
 * iphlpapi.dll and dnsapi.dll, looking each entry point up again at every call. StartNetworkRepair
 * runs the whole procedure on a worker thread that posts the finished report to a window.
 */
#include "network_repair.h"

#include "fw/messages.h"
#include "resource.h"

#include "fw/sysdll.h"
#include "fw/system_error.h"

#include <iphlpapi.h>
#include <process.h>

namespace {

typedef DWORD(WINAPI* GetAdaptersInfoFn)(PIP_ADAPTER_INFO, PULONG);
typedef DWORD(WINAPI* GetInterfaceInfoFn)(PIP_INTERFACE_INFO, PULONG);
typedef DWORD(WINAPI* IpRenewAddressFn)(PIP_ADAPTER_INDEX_MAP);
typedef DWORD(WINAPI* FlushIpNetTableFn)(DWORD);
typedef BOOL(WINAPI* DnsFlushResolverCacheFn)();

// The string table's texts carry %1…%3 for their values.
CString Fill(UINT id, const CString& a = CString(), const CString& b = CString(), const CString& c = CString())
{
    CString pattern = LoadStringText(id);
    const CString* values[3] = {&a, &b, &c};
    CString out;
    // Copies the pattern one character at a time and replaces %1, %2 or %3 with a, b or c. For the
    // pattern "%1: %2" with a "DNS" and b "correcto", the result is "DNS: correcto". A % followed
    // by anything else, or ending the text, is kept as it is.
    for (int i = 0; i < pattern.GetLength(); ++i) {
        char ch = pattern[i];
        if (ch == '%' && i + 1 < pattern.GetLength() && pattern[i + 1] >= '1' && pattern[i + 1] <= '3') {
            out += *values[pattern[i + 1] - '1'];
            ++i;
        } else {
            out += ch;
        }
    }
    return out;
}

CString Number(unsigned long n)
{
    CString text;
    text.Format("%lu", n);
    return text;
}

CString AdapterLabel(const CNetAdapter& adapter)
{
    return adapter.description.IsEmpty() ? adapter.name : adapter.description;
}

// Every call counts one step, and any code but ERROR_SUCCESS also counts one failure. Lines pushed
// without Step, such as static adapters and the verdict, count as neither.
void Step(CNetRepairReport& report, const CString& line, DWORD error)
{
    report.lines.push_back(line);
    ++report.steps;
    if (error != ERROR_SUCCESS) ++report.failed;
}

}  // namespace

CString NetRepairResultText(DWORD error)
{
    if (error == ERROR_SUCCESS) return LoadStringText(IDS_NETREPAIR_RESULT_OK);
    if (error == ERROR_NOT_SUPPORTED) return LoadStringText(IDS_NETREPAIR_RESULT_NOT_SUPPORTED);
    return Fill(IDS_NETREPAIR_RESULT_ERROR, Number(error), SystemErrorText(error));
}

CNetRepairReport RunNetworkRepair(CNetworkSystem& system)
{
    CNetRepairReport report;
    std::vector<CNetAdapter> adapters;
    DWORD listed = system.GetAdapters(adapters);
    if (listed != ERROR_SUCCESS) {
        // Clearing whatever GetAdapters left makes both adapter loops skip, so only the listing
        // failure and the DNS flush are reported.
        adapters.clear();
        Step(report, Fill(IDS_NETREPAIR_LINE_SYSTEM, LoadStringText(IDS_NETREPAIR_STEP_ADAPTERS), NetRepairResultText(listed)),
             listed);
    } else if (adapters.empty()) {
        // Nothing to renew or flush: the repair cannot have repaired a connection.
        Step(report, Fill(IDS_NETREPAIR_LINE_SYSTEM, LoadStringText(IDS_NETREPAIR_STEP_ADAPTERS),
                          LoadStringText(IDS_NETREPAIR_RESULT_NO_ADAPTERS)),
             ERROR_NOT_FOUND);
    }

    const CString renew = LoadStringText(IDS_NETREPAIR_STEP_RENEW);
    for (const CNetAdapter& adapter : adapters) {
        // A static adapter has no lease to renew. It gets a line but no step, so it adds neither
        // to the total nor to the failures.
        if (!adapter.dhcp) {
            report.lines.push_back(
                Fill(IDS_NETREPAIR_LINE_ADAPTER, renew, AdapterLabel(adapter), LoadStringText(IDS_NETREPAIR_RESULT_STATIC)));
            continue;
        }
        DWORD error = system.Renew(adapter);
        Step(report, Fill(IDS_NETREPAIR_LINE_ADAPTER, renew, AdapterLabel(adapter), NetRepairResultText(error)), error);
    }

    const CString arp = LoadStringText(IDS_NETREPAIR_STEP_ARP);
    for (const CNetAdapter& adapter : adapters) {
        DWORD error = system.FlushArp(adapter);
        Step(report, Fill(IDS_NETREPAIR_LINE_ADAPTER, arp, AdapterLabel(adapter), NetRepairResultText(error)), error);
    }

    DWORD dns = system.FlushDns();
    Step(report, Fill(IDS_NETREPAIR_LINE_SYSTEM, LoadStringText(IDS_NETREPAIR_STEP_DNS), NetRepairResultText(dns)), dns);

    // Complete needs at least one step and no failure. With two DHCP adapters and one failed
    // renewal, the run has 2 renewals, 2 ARP flushes and 1 DNS flush, so the partial verdict
    // receives 1 and 5.
    if (report.Complete()) report.lines.push_back(LoadStringText(IDS_NETREPAIR_VERDICT_DONE));
    else
        report.lines.push_back(Fill(IDS_NETREPAIR_VERDICT_PARTIAL, Number(static_cast<unsigned long>(report.failed)),
                                    Number(static_cast<unsigned long>(report.steps))));
    return report;
}

// ---------------------------------------------------------------------------------------------
// The machine's own network

CRealNetworkSystem::CRealNetworkSystem()
    : m_iphlpapi(LoadSystemLibrary("iphlpapi.dll")), m_dnsapi(LoadSystemLibrary("dnsapi.dll"))
{
}

CRealNetworkSystem::~CRealNetworkSystem()
{
    if (m_iphlpapi) FreeLibrary(m_iphlpapi);
    if (m_dnsapi) FreeLibrary(m_dnsapi);
}

DWORD CRealNetworkSystem::GetAdapters(std::vector<CNetAdapter>& adapters)
{
    adapters.clear();
    GetAdaptersInfoFn getInfo = GetSystemProc<GetAdaptersInfoFn>(m_iphlpapi, "GetAdaptersInfo");
    if (!getInfo) return ERROR_NOT_SUPPORTED;
    ULONG size = 0;
    // The first call, with no buffer, asks for the size. ERROR_BUFFER_OVERFLOW is the expected
    // answer, ERROR_NO_DATA means there are no adapters, and any other error ends the listing.
    DWORD error = getInfo(nullptr, &size);
    if (error == ERROR_NO_DATA) return ERROR_SUCCESS;  // no adapters
    if (error != ERROR_BUFFER_OVERFLOW) return error == ERROR_SUCCESS ? ERROR_SUCCESS : error;
    std::vector<BYTE> buffer;
    // The list may grow between the two calls; ask again a few times.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // A zero size still gets a one-byte buffer. Each ERROR_BUFFER_OVERFLOW has updated size,
        // so the next attempt asks for the larger list. After three overflows that error is
        // returned.
        buffer.assign(size ? size : 1, 0);
        error = getInfo(reinterpret_cast<PIP_ADAPTER_INFO>(buffer.data()), &size);
        if (error != ERROR_BUFFER_OVERFLOW) break;
    }
    if (error == ERROR_NO_DATA) return ERROR_SUCCESS;
    if (error != ERROR_SUCCESS) return error;
    for (PIP_ADAPTER_INFO a = reinterpret_cast<PIP_ADAPTER_INFO>(buffer.data()); a; a = a->Next) {
        CNetAdapter adapter;
        adapter.index = a->Index;
        adapter.name = a->AdapterName;
        adapter.description = a->Description;
        adapter.dhcp = a->DhcpEnabled != 0;
        adapters.push_back(adapter);
    }
    return ERROR_SUCCESS;
}

DWORD CRealNetworkSystem::Renew(const CNetAdapter& adapter)
{
    // IpRenewAddress needs the interface map entry, not the adapter record. The map is read with
    // the same size-then-fill pair of calls, and the entry whose index matches the adapter's is
    // renewed; no match gives ERROR_NOT_FOUND, a failed step.
    GetInterfaceInfoFn getInterfaces = GetSystemProc<GetInterfaceInfoFn>(m_iphlpapi, "GetInterfaceInfo");
    IpRenewAddressFn renew = GetSystemProc<IpRenewAddressFn>(m_iphlpapi, "IpRenewAddress");
    if (!getInterfaces || !renew) return ERROR_NOT_SUPPORTED;
    ULONG size = 0;
    DWORD error = getInterfaces(nullptr, &size);
    if (error != ERROR_INSUFFICIENT_BUFFER && error != ERROR_SUCCESS) return error;
    std::vector<BYTE> buffer(size ? size : sizeof(IP_INTERFACE_INFO), 0);
    size = static_cast<ULONG>(buffer.size());
    error = getInterfaces(reinterpret_cast<PIP_INTERFACE_INFO>(buffer.data()), &size);
    if (error != ERROR_SUCCESS) return error;
    PIP_INTERFACE_INFO info = reinterpret_cast<PIP_INTERFACE_INFO>(buffer.data());
    for (LONG i = 0; i < info->NumAdapters; ++i)
        if (info->Adapter[i].Index == adapter.index) return renew(&info->Adapter[i]);
    return ERROR_NOT_FOUND;
}

DWORD CRealNetworkSystem::FlushArp(const CNetAdapter& adapter)
{
    FlushIpNetTableFn flush = GetSystemProc<FlushIpNetTableFn>(m_iphlpapi, "FlushIpNetTable");
    return flush ? flush(adapter.index) : ERROR_NOT_SUPPORTED;
}

DWORD CRealNetworkSystem::FlushDns()
{
    DnsFlushResolverCacheFn flush = GetSystemProc<DnsFlushResolverCacheFn>(m_dnsapi, "DnsFlushResolverCache");
    if (!flush) return ERROR_NOT_SUPPORTED;
    // DnsFlushResolverCache answers only with a BOOL. The last error is cleared first, so a
    // failure that sets none maps to ERROR_GEN_FAILURE instead of 0.
    SetLastError(ERROR_SUCCESS);
    if (flush()) return ERROR_SUCCESS;
    DWORD error = GetLastError();
    return error ? error : ERROR_GEN_FAILURE;
}

// ---------------------------------------------------------------------------------------------
// The worker

bool StartNetworkRepair(CWorker& worker, HWND owner)
{
    // The stop token is not consulted, so a started repair runs to its end. The system object is
    // built inside the job, so both libraries are loaded and freed on the worker thread.
    auto job = [](CStopToken&) -> std::unique_ptr<CWorkResult> {
        CRealNetworkSystem system;
        return std::unique_ptr<CWorkResult>(new CNetRepairReport(RunNetworkRepair(system)));
    };
    return worker.Start(job, owner, WM_VLT_WORK_DONE);
}
