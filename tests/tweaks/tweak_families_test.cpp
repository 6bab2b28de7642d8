// The apply and read families, each with the edge cases that decide them, and the reboot marker.
#include "test_support.h"
#include "tweak_fixture.h"
#include "tweak_keys.h"

#include <gtest/gtest.h>

using namespace tweaktest;
using namespace vlttest;

namespace {

// Finds a row by tab and label.
const CTweakRow& Row(int tab, UINT label)
{
    // Scans the tab's rows in order, so the first row with the label wins.
    const CTweakTab& t = TweakTab(tab);
    for (int r = 0; r < t.count; ++r)
        if (t.rows[r].labelId == label) return t.rows[r];
    // A missing label marks the test failed but does not stop it, so the tab's first row is
    // returned to give the caller a reference.
    ADD_FAILURE() << "no label " << label;
    return t.rows[0];
}

std::string Ini(const char* section, const char* entry)
{
    char buf[80] = {};
    GetPrivateProfileStringA(section, entry, "<none>", buf, sizeof buf, IniTweakSet().SystemIniPath());
    return buf;
}

// Every tweak place is cleared before and after each test, so no case sees values left by another
// test.
class TweakFamilies : public ::testing::Test {
protected:
    void SetUp() override { ClearAllTweaks(); }
    void TearDown() override { ClearAllTweaks(); }
    ShellTweakSet shell;
    PerformanceTweakSet performance;
    IniTweakSet ini;
};

}  // namespace

TEST_F(TweakFamilies, ConditionalDwordKeepsAnAbsentValueAbsent)
{
    const CTweakRow& row = Row(kTabDesktop1, 283);  // NoDesktop
    // present pre-writes the value 5. The apply returns rc, and after is the stored value or
    // "absent". For example, {false, 0} writes nothing and returns 0, {true, 0} overwrites 5 with
    // 0, and any value other than 0 or 1 leaves 5 alone.
    struct Case { bool present; long v; int rc; const char* after; } cases[] = {
        {false, 0, 0, "absent"}, {false, 1, 1, "1"}, {true, 0, 1, "0"},
        {false, 2, 0, "absent"}, {true, 2, 0, "5"}, {true, -1, 0, "5"}, {false, -1, 0, "absent"},
    };
    for (const Case& c : cases) {
        // The clear runs per case because an earlier case may have left the value written.
        ClearAllTweaks();
        if (c.present) WriteDword(HKEY_CURRENT_USER, row.key, row.value, 5);
        EXPECT_EQ(c.rc, shell.ApplyTweak(row, c.v)) << c.present << " " << c.v;
        RawValue raw = ReadRaw(HKEY_CURRENT_USER, row.key, row.value);
        // The stored bytes are taken as a DWORD.
        std::string after = raw.found ? std::to_string(*reinterpret_cast<DWORD*>(raw.data.data())) : "absent";
        EXPECT_EQ(c.after, after) << c.present << " " << c.v;
    }
}

TEST_F(TweakFamilies, YesNoTextReadsTheWordYesInAnyCase)
{
    const CTweakRow& beep = Row(kTabSystem, 327);
    const CTweakRow& boot = Row(kTabPerformance4, 269);   // "Y"/"N", compared as read
    const CTweakRow& smooth = Row(kTabDesktop1, 292);     // "1"/"0", read as a number
    // beep matches the whole word "yes" in any case, so "y", "yes " and "1" read as 0. boot
    // compares "Y" exactly. smooth parses a number, so "2" gives 2 and "x" gives 0.
    struct Case { const CTweakRow* row; const char* stored; long expected; } cases[] = {
        {&beep, "yes", 1}, {&beep, "YES", 1}, {&beep, "yEs", 1}, {&beep, "no", 0}, {&beep, "", 0},
        {&beep, "y", 0}, {&beep, "yes ", 0}, {&beep, "1", 0},
        {&boot, "Y", 1}, {&boot, "y", 0}, {&boot, "N", 0}, {&boot, "yes", 0},
        {&smooth, "1", 1}, {&smooth, "0", 0}, {&smooth, "2", 2}, {&smooth, "x", 0},
    };
    for (const Case& c : cases) {
        WriteString(c.row->root, c.row->key, c.row->value, c.stored);
        long v = 99;
        // boot belongs to the performance group and the other rows to the shell group.
        TweakStore& group = c.row == &boot ? static_cast<TweakStore&>(performance) : shell;
        // A read returns 1 whenever the value exists, even when its text means off.
        EXPECT_EQ(1, group.ReadTweak(*c.row, v)) << c.stored;
        EXPECT_EQ(c.expected, v) << c.row->value << " \"" << c.stored << "\"";
    }
    ClearAllTweaks();
    long v = 99;
    // With the value absent, the read returns 0 and sets the output to -1.
    EXPECT_EQ(0, shell.ReadTweak(beep, v));
    EXPECT_EQ(-1, v);
}

TEST_F(TweakFamilies, YesNoAndDecimalTextAlwaysWrite)
{
    const CTweakRow& scroll = Row(kTabDesktop2, 300);  // "Yes"/"No"
    const CTweakRow& noRun = Row(kTabDesktop1, 289);   // decimal text
    // Yes/No text writes "Yes" for 1 and 5 and "No" for 0 and -1. Decimal text writes the number
    // as given, negatives included.
    struct Case { const CTweakRow* row; long v; const char* stored; } cases[] = {
        {&scroll, 1, "Yes"}, {&scroll, 0, "No"}, {&scroll, 5, "Yes"}, {&scroll, -1, "No"},
        {&noRun, 1, "1"}, {&noRun, 0, "0"}, {&noRun, -1, "-1"}, {&noRun, 1234, "1234"},
    };
    for (const Case& c : cases) {
        ClearAllTweaks();
        EXPECT_EQ(1, shell.ApplyTweak(*c.row, c.v));
        RawValue raw = ReadRaw(c.row->root, c.row->key, c.row->value);
        EXPECT_EQ(static_cast<DWORD>(REG_SZ), raw.type);
        // The raw REG_SZ data includes its terminating NUL.
        EXPECT_EQ(std::string(c.stored) + '\0', std::string(raw.data.begin(), raw.data.end())) << c.v;
    }
}

TEST_F(TweakFamilies, ConditionalDecimalTextKeepsAnAbsentValueAbsent)
{
    const CTweakRow& row = Row(kTabDesktop1, 285);  // EnableBalloonTips
    // Applying 0 to an absent value writes nothing and returns 0.
    EXPECT_EQ(0, shell.ApplyTweak(row, 0L));
    EXPECT_FALSE(ReadRaw(row.root, row.key, row.value).found);
    EXPECT_EQ(1, shell.ApplyTweak(row, 1L));
    RawValue raw = ReadRaw(row.root, row.key, row.value);
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), raw.type);
    EXPECT_EQ(std::string("1\0", 2), std::string(raw.data.begin(), raw.data.end()));
    // Once the value exists, 0 is written and read back. The value 3 is refused with 0.
    EXPECT_EQ(1, shell.ApplyTweak(row, 0L));
    long v = -5;
    EXPECT_EQ(1, shell.ReadTweak(row, v));
    EXPECT_EQ(0, v);
    EXPECT_EQ(0, shell.ApplyTweak(row, 3L));
}

TEST_F(TweakFamilies, PlainDwordWritesWhateverItIsGiven)
{
    const CTweakRow& row = Row(kTabSecurity, 324);  // DisableTaskMgr
    SecurityTweakSet security;
    // -1 is stored as its 32-bit pattern 0xFFFFFFFF.
    EXPECT_EQ(1, security.ApplyTweak(row, -1L));
    RawValue raw = ReadRaw(row.root, row.key, row.value);
    ASSERT_TRUE(raw.found);
    EXPECT_EQ(0xFFFFFFFFu, *reinterpret_cast<DWORD*>(raw.data.data()));
    long v = 0;
    // Reading it gives -1, the same output as a missing value, so only the result 1 tells them
    // apart.
    EXPECT_EQ(1, security.ReadTweak(row, v));  // stored -1 reads like missing, except the result
    EXPECT_EQ(-1, v);
}

TEST_F(TweakFamilies, IniNumberWritesZeroOnlyOverAnExistingEntryAndNeverANegative)
{
    const CTweakRow& row = Row(kTabPerformance1, 241);  // DMABufferSize
    // Zero and negatives write nothing while the entry is missing.
    EXPECT_EQ(0, ini.ApplyTweak(row, 0L));
    EXPECT_EQ("<none>", Ini("386Enh", "DMABufferSize"));
    EXPECT_EQ(0, ini.ApplyTweak(row, -3L));
    EXPECT_EQ("<none>", Ini("386Enh", "DMABufferSize"));
    EXPECT_EQ(1, ini.ApplyTweak(row, 64L));
    EXPECT_EQ("64", Ini("386Enh", "DMABufferSize"));
    // A negative is refused even over an existing entry, which keeps "64".
    EXPECT_EQ(0, ini.ApplyTweak(row, -3L));
    EXPECT_EQ("64", Ini("386Enh", "DMABufferSize"));
    // Zero is written once the entry exists.
    EXPECT_EQ(1, ini.ApplyTweak(row, 0L));
    EXPECT_EQ("0", Ini("386Enh", "DMABufferSize"));

    const CTweakRow& cache = Row(kTabPerformance2, 255);  // vcache MaxFileCache
    EXPECT_EQ(1, ini.ApplyTweak(cache, 2048L));
    EXPECT_EQ("2048", Ini("vcache", "MaxFileCache"));
    const CTweakRow& paging = Row(kTabPerformance2, 253);  // long entry
    // 2000000000 fits a 32-bit long, so it round-trips unchanged.
    EXPECT_EQ(1, ini.ApplyTweak(paging, 2000000000L));
    long v = 0;
    EXPECT_EQ(1, ini.ReadTweak(paging, v));
    EXPECT_EQ(2000000000L, v);
}

TEST_F(TweakFamilies, IniFlagsWriteTheirTextsAndReadCaseSensitively)
{
    const CTweakRow& high = Row(kTabPerformance1, 238);  // "1"/"0"
    const CTweakRow& disk = Row(kTabPerformance1, 239);  // "on"/"off"
    // The on/off entry is not created for 0 or 2.
    EXPECT_EQ(0, ini.ApplyTweak(disk, 0L));
    EXPECT_EQ("<none>", Ini("386Enh", "32BitDiskAccess"));
    EXPECT_EQ(0, ini.ApplyTweak(disk, 2L));  // only 1 switches an on/off entry on
    EXPECT_EQ("<none>", Ini("386Enh", "32BitDiskAccess"));
    EXPECT_EQ(1, ini.ApplyTweak(disk, 1L));
    EXPECT_EQ("on", Ini("386Enh", "32BitDiskAccess"));
    EXPECT_EQ(1, ini.ApplyTweak(disk, 0L));
    EXPECT_EQ("off", Ini("386Enh", "32BitDiskAccess"));
    // The 1/0 flag writes "1" for 5.
    EXPECT_EQ(1, ini.ApplyTweak(high, 5L));
    EXPECT_EQ("1", Ini("386Enh", "LocalLoadHigh"));

    // Reading compares against "on" case-sensitively, so "ON" reads as 0 while the read still
    // returns 1.
    WritePrivateProfileStringA("386Enh", "32BitDiskAccess", "ON", ini.SystemIniPath());
    long v = 9;
    EXPECT_EQ(1, ini.ReadTweak(disk, v));
    EXPECT_EQ(0, v);
    // An entry of "-1" reads as missing: the result is 0 and the output is -1.
    WritePrivateProfileStringA("386Enh", "32BitDiskAccess", "-1", ini.SystemIniPath());
    EXPECT_EQ(0, ini.ReadTweak(disk, v));
    EXPECT_EQ(-1, v);
}

TEST_F(TweakFamilies, IniAccessGoesThroughSystemIniOfTheWindowsFolder)
{
    char windows[MAX_PATH] = {};
    GetWindowsDirectoryA(windows, MAX_PATH);
    EXPECT_STREQ(windows, ini.WindowsFolder());
    EXPECT_EQ(CString(windows) + "\\System.ini", ini.SystemIniPath());

    CString text = "unchanged";
    // The entry has not been written here, yet GetIniText returns 1 and yields "-1".
    EXPECT_EQ(1, ini.GetIniText("386Enh", "KeyBoostTime", text));
    EXPECT_STREQ("-1", text);
    EXPECT_EQ(1, ini.WriteIniValue("386Enh", "KeyBoostTime", "0.001"));
    int n = 0;
    // "0.001" is read as the integer 0.
    EXPECT_EQ(1, ini.GetIniInt("386Enh", "KeyBoostTime", n));
    EXPECT_EQ(0, n);
    // An entry longer than the 80-byte buffer is cut by the profile API.
    EXPECT_EQ(1, ini.WriteIniValue("386Enh", "KeyBoostTime", CString('x', 100)));
    EXPECT_EQ(1, ini.GetIniText("386Enh", "KeyBoostTime", text));
    // 100 characters come back as 79: the 80-byte buffer less its terminator.
    EXPECT_EQ(79, text.GetLength());
}

TEST_F(TweakFamilies, KeyPresenceInBothDirections)
{
    const CTweakRow& share = Row(kTabPerformance4, 271);   // on = key absent
    const CTweakRow& folder = Row(kTabDesktop3, 308);      // on = key present
    // share is on when its key is absent, and folder is on when its key is present. keyAfter is
    // whether the key should exist after the apply. For share, -1 still leaves the key present.
    struct Case { const CTweakRow* row; TweakStore* group; long v; bool keyAfter; } cases[] = {
        {&share, &performance, 1, false}, {&share, &performance, 0, true}, {&share, &performance, -1, true},
        {&folder, &shell, 1, true}, {&folder, &shell, 0, false},
    };
    for (const Case& c : cases) {
        ClearAllTweaks();
        // The key is created first when it must end absent, so the apply's delete is exercised.
        if (!c.keyAfter) CSystem32::CreateRegistryKey(c.row->key, HKEY_LOCAL_MACHINE);
        c.group->ApplyTweak(*c.row, c.v);
        EXPECT_EQ(c.keyAfter, KeyExists(HKEY_LOCAL_MACHINE, c.row->key)) << c.row->labelId << " " << c.v;
        long v = -5;
        EXPECT_EQ(1, c.group->ReadTweak(*c.row, v));
        // The read gives 1 when key presence matches the row's on state: folder present, or share
        // absent.
        EXPECT_EQ(c.keyAfter == (c.row == &folder) ? 1 : 0, v);
    }
    // A shared-folder value of -1 changes nothing.
    ClearAllTweaks();
    // With folder, -1 returns 0 and creates no key.
    EXPECT_EQ(0, shell.ApplyTweak(folder, -1L));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, folder.key));
}

TEST_F(TweakFamilies, RowsOfAnotherGroupAreNeitherReadNorApplied)
{
    const CTweakRow& row = Row(kTabDesktop1, 283);
    long v = 5;
    // A shell row given to the performance set is neither written nor read.
    EXPECT_EQ(0, performance.ApplyTweak(row, 1L));
    EXPECT_FALSE(ReadRaw(row.root, row.key, row.value).found);
    WriteDword(row.root, row.key, row.value, 1);
    EXPECT_EQ(0, performance.ReadTweak(row, v));
    EXPECT_EQ(-1, v);
    // The copy has the same fields at another address, and the shell set refuses it with 0.
    CTweakRow copy = row;  // not a catalogue row
    EXPECT_EQ(0, shell.ApplyTweak(copy, 0L));
}

TEST_F(TweakFamilies, RebootMarkerIsWrittenOnceAndStays)
{
    EXPECT_EQ(0, performance.IsRebootRequired());
    // The marker is an empty REG_SZ, a single NUL byte, under RunOnce.
    EXPECT_EQ(1, performance.MarkRebootRequired());
    RawValue raw = ReadRaw(HKEY_CURRENT_USER, kRunOnceKey, kRebootMarkerValue);
    ASSERT_TRUE(raw.found);
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), raw.type);
    EXPECT_EQ(std::string("\0", 1), std::string(raw.data.begin(), raw.data.end()));
    EXPECT_EQ(1, performance.IsRebootRequired());
    // Every set sees the marker, since all of them check the same registry value.
    EXPECT_EQ(1, shell.IsRebootRequired());

    // Further applies keep it; marking again writes nothing.
    WriteString(HKEY_CURRENT_USER, kRunOnceKey, kRebootMarkerValue, "kept");
    shell.ApplyTweak(Row(kTabDesktop1, 283), 1L);
    // While the marker exists, marking returns 0 and writes nothing.
    EXPECT_EQ(0, shell.MarkRebootRequired());
    EXPECT_EQ(0, performance.MarkRebootRequired());
    raw = ReadRaw(HKEY_CURRENT_USER, kRunOnceKey, kRebootMarkerValue);
    EXPECT_EQ(std::string("kept\0", 5), std::string(raw.data.begin(), raw.data.end()));
    EXPECT_EQ(1, performance.IsRebootRequired());
}

TEST_F(TweakFamilies, ForwardingKeepsTheRegistryLayersContracts)
{
    const char* key = "SOFTWARE\\VeltraTest\\Tweaks";
    ScratchKey scratch(HKEY_CURRENT_USER, key);
    int i = 7;
    long l = 7;
    CString s = "before";
    // A missing value returns 0 and sets int and long outputs to -1, but leaves a CString output
    // unchanged.
    EXPECT_EQ(0, shell.GetRegistryValue(key, "None", i, HKEY_CURRENT_USER));
    EXPECT_EQ(0, shell.GetRegistryValue(key, "None", l, HKEY_CURRENT_USER));
    EXPECT_EQ(0, shell.GetRegistryValue(key, "None", s, HKEY_CURRENT_USER));
    EXPECT_EQ(-1, i);
    EXPECT_EQ(-1L, l);
    EXPECT_STREQ("before", s);
    // Setting a value under Sub\Deep creates the missing intermediate keys.
    EXPECT_EQ(1, shell.SetRegistryValue(CString(key) + "\\Sub\\Deep", "V", CString("t"), HKEY_CURRENT_USER));
    EXPECT_EQ(1, shell.IsExistRegistryValue(CString(key) + "\\Sub\\Deep", "V", HKEY_CURRENT_USER));
    // Deleting Sub succeeds though it has the subkey Deep.
    EXPECT_EQ(1, shell.DeleteRegistryKey(CString(key) + "\\Sub", HKEY_CURRENT_USER));
    EXPECT_EQ(0, shell.IsExistRegistryKey(CString(key) + "\\Sub", HKEY_CURRENT_USER));
}
