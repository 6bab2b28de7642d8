// Every row of every tab, against Wine's real registry and System.ini: absent, then state A, then
// state B, read back through the row's own read, with the stored data checked for each family.
#include "test_support.h"
#include "tweak_fixture.h"

#include <gtest/gtest.h>

using namespace tweaktest;
using namespace vlttest;

namespace {

// Names one catalogue row by its tab index and its index within that tab; it is the parameter of
// every EveryTweak case.
struct RowRef {
    int tab;
    int row;
};

// Walks every tab and every row in it, so a row added to any tab gets its own test case with no
// other change here.
std::vector<RowRef> AllRows()
{
    std::vector<RowRef> rows;
    for (int t = 0; t < kTweakTabCount; ++t)
        for (int r = 0; r < TweakTab(t).count; ++r) rows.push_back({t, r});
    return rows;
}

// Does no bounds check, so the ref must come from AllRows or be known to be in range.
const CTweakRow& RowOf(const RowRef& ref) { return TweakTab(ref.tab).rows[ref.row]; }

// What a read gives while nothing of the row exists.
std::string AbsentRead(const CTweakRow& row)
{
    CTweakValue v;
    // These labels read with result 1 even when nothing exists, each with its own absent value;
    // every other row falls through to the family rules below.
    switch (row.labelId) {
    case 271: v.number = 1; return Describe(1, v);   // namespace key absent: on
    case 308: v.number = 0; return Describe(1, v);   // shared-folder key absent: off
    case 291: v.number = 1; return Describe(1, v);   // no IsShortcut value: arrow hidden
    case 293: v.number = 0; return Describe(1, v);   // tracking values not all present
    case 298: v.number = 1; return Describe(1, v);   // no "Order" anywhere
    case 299: v.number = 1; return Describe(1, v);   // no RunMRU key
    case 349: v.text[0] = "Windows Internet Explorer"; return Describe(0, v);
    default: break;
    }
    // An absent System.ini entry reads as the text "-1" with result 1.
    if (row.family == kFamilyIniText) {
        v.text[0] = "-1";
        return Describe(1, v);
    }
    // Any other absent row reads with result 0 and a default-built value.
    return Describe(0, v);
}

// Starts from the value the test applies and adjusts it only for labels whose read does not give
// back what was written.
std::string StateRead(const CTweakRow& row, bool a)
{
    CTweakValue v = StateValue(row, a);
    // For 298 and 299 this matches their absent read of 1, since the unchecked apply leaves
    // nothing behind.
    if (!a && (row.labelId == 298 || row.labelId == 299)) v.number = 1;  // unchecked changes nothing
    if (!a && row.labelId == 317) v.text[0] = v.text[1] = v.text[2] = "";  // auto logon off blanks the account
    return Describe(1, v);
}

// Keeps every byte, including the terminating NUL, so the REG_SZ checks below also compare the
// terminator.
std::string Bytes(const RawValue& v)
{
    return std::string(v.data.begin(), v.data.end());
}

// The data state A leaves in the registry or System.ini, for the rows of plain families.
void CheckStoredA(const CTweakRow& row)
{
    if (row.family == kFamilyRule) return;  // rows with rules of their own: tweak_special_test
    const CTweakValue a = StateValue(row, true);
    // Rows with no root live in System.ini and are read back through the profile API; an 80-byte
    // buffer holds the expected values.
    if (!row.root) {
        char buf[80] = {};
        GetPrivateProfileStringA(row.key, row.value, "", buf, sizeof buf, IniTweakSet().SystemIniPath());
        // INI text rows store their first text, flag rows store the row's onText whatever the
        // number, and other INI rows store the number in decimal.
        std::string expected = row.family == kFamilyIniText ? a.text[0].str()
                               : row.family == kFamilyIniFlagOnOff || row.family == kFamilyIniFlagNumber
                                   ? std::string(row.onText)
                                   : std::to_string(a.number);
        EXPECT_EQ(expected, buf) << row.value;
        return;
    }
    // A null value name is read as the key's default value.
    RawValue raw = ReadRaw(row.root, row.key, row.value ? row.value : "");
    switch (row.family) {
    case kFamilyPlainDword:
    case kFamilyPlainLong:
    case kFamilyCondDword:
    case kFamilyDwordBothRoots: {
        // The size is asserted before the cast on the next lines so that the cast never reads past
        // short data.
        ASSERT_TRUE(raw.found) << row.value;
        EXPECT_EQ(static_cast<DWORD>(REG_DWORD), raw.type);
        ASSERT_EQ(4u, raw.data.size());
        EXPECT_EQ(static_cast<DWORD>(a.number), *reinterpret_cast<const DWORD*>(raw.data.data()));
        if (row.family == kFamilyDwordBothRoots) {
            // The same key path must also exist under HKLM, where the apply writes its second
            // copy.
            EXPECT_TRUE(ReadRaw(HKEY_LOCAL_MACHINE, row.key, row.value).found) << row.value;
        }
        break;
    }
    case kFamilyYesNo:
    case kFamilyYesNoExact:
    case kFamilyYesNoNumber:
        EXPECT_EQ(static_cast<DWORD>(REG_SZ), raw.type);
        // Yes/no rows store onText, not the number, with its NUL terminator.
        EXPECT_EQ(std::string(row.onText) + '\0', Bytes(raw)) << row.value;
        break;
    case kFamilyDecimalText:
    case kFamilyCondDecimalText:
        EXPECT_EQ(static_cast<DWORD>(REG_SZ), raw.type);
        EXPECT_EQ(std::to_string(a.number) + '\0', Bytes(raw)) << row.value;
        break;
    case kFamilyText:
        EXPECT_EQ(static_cast<DWORD>(REG_SZ), raw.type);
        EXPECT_EQ(a.text[0].str() + '\0', Bytes(raw)) << row.value;
        break;
    // Key families are checked by existence alone; no value data is compared.
    case kFamilyKeyPresent:
        EXPECT_TRUE(KeyExists(row.root, row.key)) << row.key;
        break;
    case kFamilyKeyAbsent:
        EXPECT_FALSE(KeyExists(row.root, row.key)) << row.key;
        break;
    default:
        break;  // rows with rules of their own: tweak_special_test
    }
}

// Clearing before and after each case makes every row start absent and leave nothing for the next
// one.
class EveryTweak : public ::testing::TestWithParam<RowRef> {
protected:
    void SetUp() override { ClearAllTweaks(); }
    void TearDown() override { ClearAllTweaks(); }
};

}  // namespace

TEST_P(EveryTweak, ReadsAbsentThenAppliesAndReadsBackBothStates)
{
    const RowRef ref = GetParam();
    const CTweakRow& row = RowOf(ref);
    // The store for this tab does the apply; reading goes through ReadRow, which is indexed by tab
    // and row.
    TweakStore& group = GroupFor(ref.tab);

    // This check runs before any apply, while the row's data is still absent.
    EXPECT_EQ(AbsentRead(row), ReadRow(ref.tab, ref.row)) << "absent";

    group.ApplyTweak(row, StateValue(row, true));
    EXPECT_EQ(StateRead(row, true), ReadRow(ref.tab, ref.row)) << "state A";
    // Only state A's stored data is checked; state B is checked only through the read.
    CheckStoredA(row);

    group.ApplyTweak(row, StateValue(row, false));
    EXPECT_EQ(StateRead(row, false), ReadRow(ref.tab, ref.row)) << "state B";

    // A read never changes the system.
    EXPECT_EQ(ReadRow(ref.tab, ref.row), ReadRow(ref.tab, ref.row));
}

// Names each case from the 1-based tab and the label, so tab index 0 with label 271 becomes
// "Tab1_Label271"; gtest needs these names to be unique.
INSTANTIATE_TEST_SUITE_P(Catalogue, EveryTweak, ::testing::ValuesIn(AllRows()),
                         [](const ::testing::TestParamInfo<RowRef>& info) {
                             const CTweakRow& row = RowOf(info.param);
                             return "Tab" + std::to_string(info.param.tab + 1) + "_Label" + std::to_string(row.labelId);
                         });

TEST(TweakCatalogue, TabsHaveTheirSectionsGroupsAndEntryCounts)
{
    // One entry per tab, in tab order, because the loop below indexes this table by tab number.
    struct Expect { const char* section; TweakGroupKind group; int entries; } rows[] = {
        {"Optimization -- Performance Tweaks Tab1", kGroupIni, 12},
        {"Optimization -- Performance Tweaks Tab2", kGroupIni, 7},
        {"Optimization -- Performance Tweaks Tab3", kGroupPerformance, 13},
        {"Optimization -- Performance Tweaks Tab4", kGroupPerformance, 11},
        {"Customization -- User Interface Tweaks Tab1", kGroupShell, 12},
        {"Customization -- User Interface Tweaks Tab2", kGroupShell, 10},
        {"Customization -- User Interface Tweaks Tab3", kGroupShell, 5},
        {"Customization -- LogOn LogOff Tweaks", kGroupShell, 11},
        {"Customization -- Windows Security Tweaks", kGroupSecurity, 7},
        {"Customization -- System Tab Tweaks", kGroupShell, 11},
        {"Customization -- IE and Network Tweaks Tab1", kGroupShell, 11},
        {"Customization -- IE and Network Tweaks Tab2", kGroupShell, 5},
        {"Customization -- MISC Tweaks Tab1", kGroupShell, 3},
    };
    for (int t = 0; t < kTweakTabCount; ++t) {
        const CTweakTab& tab = TweakTab(t);
        EXPECT_STREQ(rows[t].section, tab.section);
        EXPECT_EQ(rows[t].group, tab.group) << tab.section;
        int entries = 0;
        for (int r = 0; r < tab.count; ++r) {
            // Entries are counted per row, so a tab's total can differ from its row count; unbound
            // rows count 0.
            entries += SnapshotEntryCount(tab.rows[r]);
            EXPECT_FALSE(LoadStringText(tab.rows[r].labelId).IsEmpty()) << tab.rows[r].labelId;
            // The page divides stored numbers by the divisor, so it must be at least 1.
            EXPECT_GE(tab.rows[r].divisor, 1);
        }
        EXPECT_EQ(rows[t].entries, entries) << tab.section;
    }
    EXPECT_STREQ("optimización ajustes I", TweakTab(kTabPerformance3).caption);
}

TEST(TweakCatalogue, OsSetsDecideWhichPerformanceRowsAPageReads)
{
    const CTweakTab& tab1 = TweakTab(kTabPerformance1);
    // Joins the value names of the Tab1 rows that apply to os, each followed by a space, which
    // gives the expected strings their trailing space.
    auto active = [&](OPERATESYSTEM os) {
        std::string names;
        for (int r = 0; r < tab1.count; ++r)
            if (TweakAppliesTo(tab1.rows[r], os)) names += std::string(tab1.rows[r].value) + " ";
        return names;
    };
    EXPECT_EQ("LocalLoadHigh 32BitDiskAccess 32BitFileAccess DMABufferSize MinTimeSlice MaxBPs PageBuffers "
              "ComBoostTime ",
              active(OS_WINXP));
    EXPECT_EQ("32BitDiskAccess 32BitFileAccess DMABufferSize MinTimeSlice MaxBPs PageBuffers WindowUpdateTime "
              "PerVMFiles ComBoostTime ConservativeSwapfileUsage MinSPs ",
              active(OS_WINME));
    // Customization rows are read on every system.
    const CTweakTab& desktop = TweakTab(kTabDesktop1);
    for (int r = 0; r < desktop.count; ++r) EXPECT_TRUE(TweakAppliesTo(desktop.rows[r], OS_WIN95));
}
