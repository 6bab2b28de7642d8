// The fixture on top of the prefix's own registry (this program's prefix is not emptied first):
// the fixture's findings are found, its sound entries are not, and the prefix's own fonts whose
// files are absent are findings too.
#include "scan_fixture.h"

#include "fw/clock.h"

#include <gtest/gtest.h>

using namespace vlttest;
using namespace scanfixture;

namespace {

// Has does a linear search for an exact, case-sensitive match on the finding's text. An empty list
// gives false.
bool Has(const CScanFindingArray& list, const CString& text)
{
    for (const CScanFinding& f : list)
        if (f.text == text) return true;
    return false;
}

}  // namespace

// This test does not use a fixture class. It installs its own fake clock and message-box recorder,
// and it seeds on top of whatever the registry already holds.
TEST(OnThePrefixsOwnRegistry, TheFixturesFindingsStandAmongThePrefixsEntries)
{
    CFakeClock clock;
    CClockScope scope(clock);
    CMessageBoxes boxes;
    SeedCategories();
    // SeedCom with an empty second argument puts the fixture's COM entries directly under
    // HKEY_CLASSES_ROOT, so the root stage finds them among the existing ones.
    SeedCom(HKEY_CLASSES_ROOT, "");
    CTestScanSystem system;
    CRegistryScanner scanner;
    scanner.SetScanSystem(&system);
    // Both stages are called with no window argument.
    scanner.ScanRegistryRoot();
    scanner.ScanRegistryRest();

    EXPECT_TRUE(Has(scanner.GetFindings(SCANCAT_FONTS), "Veltra Gone (TrueType)"));
    EXPECT_TRUE(Has(scanner.GetFindings(SCANCAT_FONTS), "Veltra Bare Gone"));
    EXPECT_FALSE(Has(scanner.GetFindings(SCANCAT_FONTS), "Veltra Sound (TrueType)"));
    // The prefix's own font entries whose files are absent.
    for (const char* file : {"coure.fon", "sserife.fon", "serife.fon", "smalle.fon"}) {
        bool found = false;
        for (const CScanFinding& f : scanner.GetFindings(SCANCAT_FONTS)) found |= f.data == file;
        EXPECT_TRUE(found) << file;
    }
    EXPECT_TRUE(Has(scanner.GetFindings(SCANCAT_START_UP), "VeltraBad"));
    EXPECT_FALSE(Has(scanner.GetFindings(SCANCAT_START_UP), "VeltraGood"));
    EXPECT_TRUE(Has(scanner.GetFindings(SCANCAT_ADD_REMOVE), "VeltraBroken"));
    EXPECT_FALSE(Has(scanner.GetFindings(SCANCAT_ADD_REMOVE), "VeltraSound"));
    EXPECT_TRUE(Has(scanner.GetFindings(SCANCAT_FILE_EXT), ".vltorphan"));
    EXPECT_FALSE(Has(scanner.GetFindings(SCANCAT_FILE_EXT), ".vltnoprogids"));
    EXPECT_FALSE(Has(scanner.GetFindings(SCANCAT_START_UP), "VeltraArguments"));
    EXPECT_TRUE(Has(scanner.GetFindings(SCANCAT_START_UP), "VeltraRundllGone"));

    bool orphan = false, sound = false;
    // Veltra.Orphan must be in the root stage's invalid ProgID list, while Veltra.Sound must not.
    for (int i = 0; i < scanner.GetComLists(REGSTAGE_ROOT).invalidProgId.GetSize(); ++i) {
        orphan |= scanner.GetComLists(REGSTAGE_ROOT).invalidProgId[i].progId == "Veltra.Orphan";
        sound |= scanner.GetComLists(REGSTAGE_ROOT).invalidProgId[i].progId == "Veltra.Sound";
    }
    EXPECT_TRUE(orphan);
    EXPECT_FALSE(sound);
    std::string clsidLog = RegLogFile("RegLog_RootCLSID.txt");
    // The root CLSID log is searched for whole lines. Each line has a column of markers, then a
    // tab, the name, a tab and the CLSID.
    EXPECT_NE(std::string::npos, clsidLog.find("---X--\tVeltra Broken Server\t{6A1C0001-0000-4000-8000-00000000A002}"));
    EXPECT_NE(std::string::npos, clsidLog.find("X-----\tVeltra Broken Handler\t"));
    EXPECT_EQ(std::string::npos, clsidLog.find("Veltra Sound Class"));

    // Every check above is an EXPECT, which does not return early. These removals therefore run
    // even when a check fails.
    RemoveSeededCom(HKEY_CLASSES_ROOT, "");
    RemoveSeededCategories();
}
