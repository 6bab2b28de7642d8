// The network repair: renews the DHCP leases of the adapters, flushes the ARP cache of every
// adapter and the DNS resolver cache, and reports each step with its outcome and a last line that
// says whether the repair fully succeeded. The system calls go through CNetworkSystem, so the
// procedure runs the same on recorded adapters and results as on the machine's own.
//
// Leases are renewed without being released first: a renewal alone asks the DHCP server to extend
// the lease and keeps the address when the server agrees, while a release drops the connection at
// once and leaves the adapter without an address if the renewal then fails. Winsock is not reset
// (that needs a restart and removes third-party providers); the page says so as a hint.
#pragma once

#include "fw/worker.h"

#include "fw/cstring.h"

#include <windows.h>
#include <vector>

struct CNetAdapter {
    DWORD index = 0;    // interface index
    CString name;       // adapter name (its GUID on NT)
    CString description;
    bool dhcp = false;  // DHCP enabled
};

class CNetworkSystem {
public:
    virtual ~CNetworkSystem() = default;
    // The adapters; a Win32 error code (0 when the list was read, also when it is empty).
    virtual DWORD GetAdapters(std::vector<CNetAdapter>& adapters) = 0;
    // Renews the adapter's DHCP lease; a Win32 error code, 0 for success.
    virtual DWORD Renew(const CNetAdapter& adapter) = 0;
    // Flushes the ARP cache of the interface; a Win32 error code, 0 for success.
    virtual DWORD FlushArp(const CNetAdapter& adapter) = 0;
    // Flushes the DNS resolver cache; a Win32 error code, 0 for success.
    virtual DWORD FlushDns() = 0;
};

// The machine's own network: iphlpapi.dll and dnsapi.dll loaded from the system folder at run time.
// A missing library or entry point answers ERROR_NOT_SUPPORTED.
class CRealNetworkSystem : public CNetworkSystem {
public:
    CRealNetworkSystem();
    ~CRealNetworkSystem() override;
    CRealNetworkSystem(const CRealNetworkSystem&) = delete;
    CRealNetworkSystem& operator=(const CRealNetworkSystem&) = delete;

    DWORD GetAdapters(std::vector<CNetAdapter>& adapters) override;
    DWORD Renew(const CNetAdapter& adapter) override;
    DWORD FlushArp(const CNetAdapter& adapter) override;
    DWORD FlushDns() override;

private:
    HMODULE m_iphlpapi;
    HMODULE m_dnsapi;
};

struct CNetRepairReport : CWorkResult {
    std::vector<CString> lines;  // one per step and adapter, then the verdict
    int steps = 0;               // steps that ran (skipped adapters are not steps)
    int failed = 0;              // steps that did not succeed
    bool Complete() const { return steps > 0 && failed == 0; }
};

// The result word of a step: "correcto", "no admitido por el sistema", or "error N: text".
CString NetRepairResultText(DWORD error);

// Runs the repair on the system: adapters, renewals on the DHCP adapters, ARP flush per adapter,
// DNS flush, verdict.
CNetRepairReport RunNetworkRepair(CNetworkSystem& system);

// Starts a run on worker (false while one runs or when it cannot start): it runs the repair on the
// machine's own network and posts WM_VLT_WORK_DONE to owner with the report (a CNetRepairReport,
// TakeWorkResult). It touches no control.
bool StartNetworkRepair(CWorker& worker, HWND owner);
