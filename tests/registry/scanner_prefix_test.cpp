// The fixture on top of the prefix's own registry (this program's prefix is not emptied first):
// the fixture's findings are found, its sound entries are not, and the prefix's own fonts whose
// files are absent are findings too.
#include "scan_fixture.h"

#include "fw/clock.h"

#include <gtest/gtest.h>

using namespace vlttest;
using namespace scanfixture;

namespace {

bool HasPair(const CScanPairArray& list, const char* first)
{
    for (int i = 0; i < list.GetSize(); ++i)
        if (list[i].first == first) return true;
    return false;
}

bool Has(const CStringArray& list, const CString& text)
{
    for (int i = 0; i < list.GetSize(); ++i)
        if (list[i] == text) return true;
    return false;
}

}  // namespace

TEST(OnThePrefixsOwnRegistry, TheFixturesFindingsStandAmongThePrefixsEntries)
{
    CFakeClock clock;
    CClockScope scope(clock);
    CMessageBoxes boxes;
    SeedCategories();
    SeedCom(HKEY_CLASSES_ROOT, "");
    CTestScanSystem system;
    CRegistryScanner scanner;
    scanner.SetScanSystem(&system);
    scanner.ScanRegistryRoot();
    scanner.ScanRegistryRest();

    EXPECT_TRUE(HasPair(scanner.m_arrFonts, "Veltra Gone (TrueType)"));
    EXPECT_TRUE(HasPair(scanner.m_arrFonts, "Veltra Bare Gone"));
    EXPECT_FALSE(HasPair(scanner.m_arrFonts, "Veltra Sound (TrueType)"));
    // The prefix's own font entries whose files are absent.
    for (const char* file : {"coure.fon", "sserife.fon", "serife.fon", "smalle.fon"}) {
        bool found = false;
        for (int i = 0; i < scanner.m_arrFonts.GetSize(); ++i) found |= scanner.m_arrFonts[i].second == file;
        EXPECT_TRUE(found) << file;
    }
    EXPECT_TRUE(HasPair(scanner.m_arrStartUp, "VeltraBad"));
    EXPECT_FALSE(HasPair(scanner.m_arrStartUp, "VeltraGood"));
    EXPECT_TRUE(Has(scanner.m_arrAddRemove, "VeltraBroken"));
    EXPECT_FALSE(Has(scanner.m_arrAddRemove, "VeltraSound"));
    EXPECT_TRUE(Has(scanner.m_arrFileExt, ".vltorphan"));
    EXPECT_FALSE(Has(scanner.m_arrFileExt, ".vltnoprogids"));
    EXPECT_FALSE(HasPair(scanner.m_arrStartUp, "VeltraArguments"));
    EXPECT_TRUE(HasPair(scanner.m_arrStartUp, "VeltraRundllGone"));

    bool orphan = false, sound = false;
    for (int i = 0; i < scanner.m_arrRootInvalidProgId.GetSize(); ++i) {
        orphan |= scanner.m_arrRootInvalidProgId[i].progId == "Veltra.Orphan";
        sound |= scanner.m_arrRootInvalidProgId[i].progId == "Veltra.Sound";
    }
    EXPECT_TRUE(orphan);
    EXPECT_FALSE(sound);
    std::string clsidLog = RegLogFile("RegLog_RootCLSID.txt");
    EXPECT_NE(std::string::npos, clsidLog.find("---X--\tVeltra Broken Server\t{6A1C0001-0000-4000-8000-00000000A002}"));
    EXPECT_NE(std::string::npos, clsidLog.find("X-----\tVeltra Broken Handler\t"));
    EXPECT_EQ(std::string::npos, clsidLog.find("Veltra Sound Class"));

    RemoveSeededCom(HKEY_CLASSES_ROOT, "");
    RemoveSeededCategories();
}
