// The network repair procedure: on adapters and call results from a table (the host's own adapters
// decide nothing), and on the real system calls under Wine, which do not support renewing a lease
// or flushing the ARP cache.
#include "network_repair.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

// Adapters and results from a table; records the calls it receives.
class CTableNetwork : public CNetworkSystem {
public:
    // Any value other than ERROR_SUCCESS makes GetAdapters return it and leave the caller's vector
    // untouched, whatever adapters holds.
    DWORD listError = ERROR_SUCCESS;
    std::vector<CNetAdapter> adapters;
    std::map<DWORD, DWORD> renewResult;  // by interface index; missing: success
    // Same rule as renewResult: keyed by interface index, and an index with no entry gets
    // ERROR_SUCCESS.
    std::map<DWORD, DWORD> arpResult;
    DWORD dnsResult = ERROR_SUCCESS;
    // Each call appends one entry in the order received: "list", "renew N", "arp N" or "dns". The
    // order test compares this whole sequence.
    std::vector<std::string> calls;

    DWORD GetAdapters(std::vector<CNetAdapter>& out) override
    {
        // Recorded before the error check, so a failed listing still shows up in calls.
        calls.push_back("list");
        if (listError == ERROR_SUCCESS) out = adapters;
        return listError;
    }
    DWORD Renew(const CNetAdapter& a) override
    {
        calls.push_back("renew " + std::to_string(a.index));
        // count is checked before operator[], so asking about an unknown index never inserts a map
        // entry.
        return renewResult.count(a.index) ? renewResult[a.index] : ERROR_SUCCESS;
    }
    DWORD FlushArp(const CNetAdapter& a) override
    {
        calls.push_back("arp " + std::to_string(a.index));
        return arpResult.count(a.index) ? arpResult[a.index] : ERROR_SUCCESS;
    }
    DWORD FlushDns() override
    {
        calls.push_back("dns");
        return dnsResult;
    }
};

// The name is "{0000000" followed by the decimal index, so index 4 gives "{00000004}". The
// no-description case expects exactly that as the shown name.
CNetAdapter Adapter(DWORD index, const char* description, bool dhcp)
{
    CNetAdapter a;
    a.index = index;
    a.name = "{0000000" + CString(std::to_string(index).c_str()) + "}";
    a.description = description;
    a.dhcp = dhcp;
    return a;
}

// Converts the report's CString lines to std::string, so EXPECT_EQ can compare them with the
// expected vector and print both on a mismatch.
std::vector<std::string> Lines(const CNetRepairReport& report)
{
    std::vector<std::string> lines;
    for (const CString& l : report.lines) lines.push_back(static_cast<const char*>(l));
    return lines;
}

bool StartsWith(const std::string& s, const std::string& head) { return s.compare(0, head.size(), head) == 0; }
bool EndsWith(const std::string& s, const std::string& tail)
{
    // The size check comes first because s.size() - tail.size() would wrap around to a huge value
    // when s is shorter.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

const char* const kDone = "Reparaci\xF3n completada: todos los pasos se han realizado correctamente.";

// One table row: setUp fills the fake, lines is the full expected report, and complete is the
// expected Complete() result.
struct CCase {
    const char* name;
    void (*setUp)(CTableNetwork&);
    std::vector<std::string> lines;
    bool complete;
};

// The verdict counts match these steps: one per DHCP renewal, one per ARP flush, one for DNS, and
// one for a failed or empty adapter listing. Skipped static renewals are not counted. Two DHCP
// adapters give 2 + 2 + 1 = 5 steps, and "no adapters" gives 1 + 1 = 2.
const CCase kCases[] = {
    {"no adapters",
     [](CTableNetwork&) {},
     {"Adaptadores de red: no se ha encontrado ning\xFAn adaptador de red", "Vaciar la cach\xE9 DNS: correcto",
      "Reparaci\xF3n incompleta: 1 de 2 pasos no se han podido realizar."},
     false},
    {"adapter list unreadable",
     [](CTableNetwork& n) {
         // Adapters are set as well, so the row shows that a failing listing hides them: no renew
         // or ARP lines follow.
         n.listError = ERROR_ACCESS_DENIED;
         n.adapters = {Adapter(2, "Ethernet", true)};
     },
     {"Adaptadores de red: error 5: Access denied.", "Vaciar la cach\xE9 DNS: correcto",
      "Reparaci\xF3n incompleta: 1 de 2 pasos no se han podido realizar."},
     false},
    {"one DHCP adapter, everything succeeds",
     [](CTableNetwork& n) { n.adapters = {Adapter(2, "Ethernet Intel PRO/1000", true)}; },
     {"Renovar la concesi\xF3n DHCP - Ethernet Intel PRO/1000: correcto",
      "Vaciar la cach\xE9 ARP - Ethernet Intel PRO/1000: correcto", "Vaciar la cach\xE9 DNS: correcto", kDone},
     true},
    {"a static adapter is not renewed but flushed",
     [](CTableNetwork& n) { n.adapters = {Adapter(2, "Ethernet", true), Adapter(7, "Red local fija", false)}; },
     {"Renovar la concesi\xF3n DHCP - Ethernet: correcto",
      "Renovar la concesi\xF3n DHCP - Red local fija: omitido: direcci\xF3n IP est\xE1tica",
      "Vaciar la cach\xE9 ARP - Ethernet: correcto", "Vaciar la cach\xE9 ARP - Red local fija: correcto",
      "Vaciar la cach\xE9 DNS: correcto", kDone},
     true},
    {"renewal refused with an error",
     [](CTableNetwork& n) {
         n.adapters = {Adapter(2, "Ethernet", true), Adapter(3, "Wi-Fi", true)};
         // Only index 3 fails; index 2 has no entry and succeeds.
         n.renewResult[3] = ERROR_ACCESS_DENIED;
     },
     {"Renovar la concesi\xF3n DHCP - Ethernet: correcto", "Renovar la concesi\xF3n DHCP - Wi-Fi: error 5: Access denied.",
      "Vaciar la cach\xE9 ARP - Ethernet: correcto", "Vaciar la cach\xE9 ARP - Wi-Fi: correcto",
      "Vaciar la cach\xE9 DNS: correcto", "Reparaci\xF3n incompleta: 1 de 5 pasos no se han podido realizar."},
     false},
    {"ARP flush not supported",
     [](CTableNetwork& n) {
         n.adapters = {Adapter(2, "Ethernet", true)};
         n.arpResult[2] = ERROR_NOT_SUPPORTED;
     },
     {"Renovar la concesi\xF3n DHCP - Ethernet: correcto", "Vaciar la cach\xE9 ARP - Ethernet: no admitido por el sistema",
      "Vaciar la cach\xE9 DNS: correcto", "Reparaci\xF3n incompleta: 1 de 3 pasos no se han podido realizar."},
     false},
    {"DNS flush fails",
     [](CTableNetwork& n) {
         // A static adapter's skipped renewal is not a step, so only ARP and DNS count: 1 of 2.
         n.adapters = {Adapter(2, "Ethernet", false)};
         n.dnsResult = ERROR_ACCESS_DENIED;
     },
     {"Renovar la concesi\xF3n DHCP - Ethernet: omitido: direcci\xF3n IP est\xE1tica",
      "Vaciar la cach\xE9 ARP - Ethernet: correcto", "Vaciar la cach\xE9 DNS: error 5: Access denied.",
      "Reparaci\xF3n incompleta: 1 de 2 pasos no se han podido realizar."},
     false},
    {"an adapter without a description is named by its name",
     [](CTableNetwork& n) { n.adapters = {Adapter(4, "", true)}; },
     {"Renovar la concesi\xF3n DHCP - {00000004}: correcto", "Vaciar la cach\xE9 ARP - {00000004}: correcto",
      "Vaciar la cach\xE9 DNS: correcto", kDone},
     true},
};

}  // namespace

// Each row gets a fresh CTableNetwork, so recorded calls and result maps never carry over between
// rows. SCOPED_TRACE names the row in any failure.
TEST(NetworkRepair, LinesAndVerdictFollowTheAdaptersAndTheResults)
{
    for (const CCase& c : kCases) {
        SCOPED_TRACE(c.name);
        CTableNetwork net;
        c.setUp(net);
        CNetRepairReport report = RunNetworkRepair(net);
        EXPECT_EQ(c.lines, Lines(report));
        EXPECT_EQ(c.complete, report.Complete());
    }
}

// Adapter 7 is static, so it gets an ARP flush but no renewal. All renewals, in list order, come
// before all ARP flushes, and DNS comes last after the single listing.
TEST(NetworkRepair, RenewsOnlyDhcpAdaptersAndFlushesEveryAdapterThenDns)
{
    CTableNetwork net;
    net.adapters = {Adapter(2, "A", true), Adapter(7, "B", false), Adapter(9, "C", true)};
    RunNetworkRepair(net);
    const std::vector<std::string> expected = {"list", "renew 2", "renew 9", "arp 2", "arp 7", "arp 9", "dns"};
    EXPECT_EQ(expected, net.calls);
}

TEST(NetworkRepair, ResultTextsNameNotSupportedPlainlyAndOtherErrorsWithTheSystemText)
{
    EXPECT_EQ("correcto", std::string(NetRepairResultText(ERROR_SUCCESS)));
    EXPECT_EQ("no admitido por el sistema", std::string(NetRepairResultText(ERROR_NOT_SUPPORTED)));
    // ERROR_ACCESS_DENIED is 5; the text after the number comes from the system's message for that
    // code.
    EXPECT_EQ("error 5: Access denied.", std::string(NetRepairResultText(ERROR_ACCESS_DENIED)));
    // A number without a system text still says which error it was.
    EXPECT_EQ("error 4294967040: error 4294967040", std::string(NetRepairResultText(0xFFFFFF00u)));
}

// The machine's own calls under Wine: leases and ARP flushes are not supported, the DNS flush
// succeeds. The host's adapters (possibly none) decide only how many lines there are.
TEST(NetworkRepairOnTheSystem, ShowsUnsupportedStepsAndDoesNotClaimAFullRepair)
{
    CRealNetworkSystem system;
    CNetRepairReport report = RunNetworkRepair(system);
    std::vector<std::string> lines = Lines(report);
    // At least the DNS line and the verdict line must be present, even with no adapters.
    ASSERT_GE(lines.size(), 2u);
    const std::string renew = "Renovar la concesi\xF3n DHCP - ", arp = "Vaciar la cach\xE9 ARP - ";
    // The bound i + 2 < size stops before the last two lines, the DNS line and the verdict, which
    // are checked separately below.
    for (size_t i = 0; i + 2 < lines.size(); ++i) {
        const std::string& l = lines[i];
        SCOPED_TRACE(l);
        if (StartsWith(l, renew))
            EXPECT_TRUE(EndsWith(l, ": no admitido por el sistema") ||
                        EndsWith(l, ": omitido: direcci\xF3n IP est\xE1tica"));
        else if (StartsWith(l, arp))
            EXPECT_TRUE(EndsWith(l, ": no admitido por el sistema"));
        else
            EXPECT_EQ("Adaptadores de red: no se ha encontrado ning\xFAn adaptador de red", l);
    }
    EXPECT_EQ("Vaciar la cach\xE9 DNS: correcto", lines[lines.size() - 2]);
    // The verdict must be the incomplete one, because every lease or ARP step on this system is
    // either unsupported or skipped.
    EXPECT_TRUE(StartsWith(lines.back(), "Reparaci\xF3n incompleta: ")) << lines.back();
    EXPECT_FALSE(report.Complete());
}
