// Drive masks, the drive pickers' decisions and the hotfix list.
#include "drive_policies.h"
#include "test_support.h"
#include "tweak_keys.h"
#include "tweak_store.h"

#include "fw/clock.h"

#include <gtest/gtest.h>

using namespace vlttest;

TEST(DriveMasks, LettersToMask)
{
    // Each letter sets bit (letter - 'A') regardless of case, and a repeated letter sets its bit
    // once. A=1, B=2 and Z=1<<25=33554432, so "ABZ" gives 33554435 in any order, and "CE" gives
    // 4+16=20. Reading stops at the first non-letter that follows a letter, so "AB:C" gives 3 and
    // "C: E:" gives 4. An empty string, or one that starts with a non-letter, fails.
    struct Row { const char* letters; long mask; int rc; } rows[] = {
        {"ABZ", 33554435, 1}, {"ZBA", 33554435, 1}, {"abz", 33554435, 1}, {"bZa", 33554435, 1},
        {"CE", 20, 1}, {"AA", 1, 1}, {"AB:C", 3, 1}, {"C: E:", 4, 1},
        {"", 0, 0}, {"1AB", 0, 0}, {" A", 0, 0},
    };
    for (const Row& r : rows) {
        // Preset to a value no row expects, so each row proves the call writes the mask, and
        // writes 0 when it fails.
        long mask = -7;
        EXPECT_EQ(r.rc, SecurityTweakSet::DriveLettersToMask(r.letters, mask)) << r.letters;
        EXPECT_EQ(r.mask, mask) << r.letters;
    }
}

TEST(DriveMasks, MaskToLetters)
{
    // Bit n names letter 'A'+n for n from 0 to 25. 0xFC000000 sets only bits 26 to 31, so it
    // yields no letter and fails like 0. -1 sets all 26 drive bits.
    struct Row { long mask; const char* letters; int rc; } rows[] = {
        {33554435, "ABZ", 1}, {20, "CE", 1}, {0, "", 0},
        {static_cast<long>(0xFC000000u), "", 0},  // bits above Z name no drive
        {-1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 1},
    };
    for (const Row& r : rows) {
        // "old" shows that the output is always overwritten; it is left empty when the call fails.
        CString letters = "old";
        EXPECT_EQ(r.rc, SecurityTweakSet::MaskToDriveLetters(r.mask, letters)) << r.mask;
        EXPECT_STREQ(r.letters, letters) << r.mask;
    }
}

TEST(DriveMasks, TypeNamesOfBothPickers)
{
    const char* sys = "C:\\WINDOWS\\system32";
    // Both pickers classify drives the same way but name some types differently. C: is the system
    // drive because the system folder passed in lives on it, and the match ignores case. A: as a
    // removable drive is the floppy, and other removables get the generic name. Unknown and
    // rootless drives get an empty name.
    struct Row { const char* root; UINT type; const char* hide; const char* block; } rows[] = {
        {"C:\\", DRIVE_FIXED, "System", "Sistema"},
        {"c:\\", DRIVE_FIXED, "System", "Sistema"},
        {"D:\\", DRIVE_FIXED, "Local Disk", "Local Disk"},
        {"E:\\", DRIVE_CDROM, "CD-ROM", "CD-ROM"},
        {"R:\\", DRIVE_RAMDISK, "RAM Disk", "RAM Disk"},
        {"N:\\", DRIVE_REMOTE, "Network Drive", "Red Drive"},
        {"A:\\", DRIVE_REMOVABLE, "3.5 Floppy", "3.5 Floppy"},
        {"F:\\", DRIVE_REMOVABLE, "Removable Disk", "Desprendible Disk"},
        {"G:\\", DRIVE_UNKNOWN, "", ""},
        {"H:\\", DRIVE_NO_ROOT_DIR, "", ""},
    };
    for (const Row& r : rows) {
        EXPECT_STREQ(r.hide, DriveTypeName(kPickerHide, r.root, r.type, sys)) << r.root;
        EXPECT_STREQ(r.block, DriveTypeName(kPickerBlock, r.root, r.type, sys)) << r.root;
    }
    // The item text is the root's first two characters, a space, then the type name in
    // parentheses, even when that name is empty.
    EXPECT_STREQ("C: (System)", DriveItemText("C:\\", "System"));
    EXPECT_STREQ("G: ()", DriveItemText("G:\\", ""));
}

TEST(DriveMasks, PickerTablesNameEveryDriveType)
{
    // hide picker, then block picker: system, local, CD-ROM, RAM disk, network, A:, other removable
    const char* hide[] = {"System", "Local Disk", "CD-ROM", "RAM Disk", "Network Drive", "3.5 Floppy", "Removable Disk"};
    const char* block[] = {"Sistema", "Local Disk", "CD-ROM", "RAM Disk", "Red Drive", "3.5 Floppy", "Desprendible Disk"};
    for (int p = 0; p < 2; ++p) {
        // Both tables have the same seven fields, compared position by position with the lists
        // above.
        const CDrivePickerTable& t = PickerTable(p ? kPickerBlock : kPickerHide);
        const char* const* want = p ? block : hide;
        const char* got[] = {t.system, t.localDisk, t.cdrom, t.ramDisk, t.network, t.floppy, t.removable};
        for (int i = 0; i < 7; ++i) EXPECT_STREQ(want[i], got[i]) << p << " " << i;
    }
}

TEST(DriveMasks, RootsOfTheLogicalDriveBuffer)
{
    const char buffer[] = "A:\\\0C:\\\0E:\\\0\0";  // as GetLogicalDriveStringsA fills it
    // Each root takes four bytes in the buffer: its three characters and a NUL. So 12 reported
    // bytes hold three roots and 8 hold two. A reported count of zero fails, as does one above the
    // capacity. A count equal to the capacity passes, and the roots end at the empty entry.
    struct Row { DWORD reported; DWORD capacity; bool ok; const char* roots; } rows[] = {
        {12, 260, true, "A:\\|C:\\|E:\\|"},
        {8, 260, true, "A:\\|C:\\|"},        // only what the call reported
        {0, 260, false, ""},               // the call failed
        {300, 260, false, ""},             // the buffer is too small: "Need Increase Buffer Size!"
        {261, 260, false, ""},
        {260, 260, true, "A:\\|C:\\|E:\\|"},
    };
    for (const Row& r : rows) {
        // The stale "old" entry is gone in every row, success or failure, so the call empties the
        // vector first.
        std::vector<CString> roots{CString("old")};
        EXPECT_EQ(r.ok, SplitDriveRoots(buffer, r.reported, r.capacity, roots)) << r.reported;
        std::string joined;
        for (const CString& root : roots) joined += root.str() + "|";
        EXPECT_EQ(r.roots, joined) << r.reported;
    }
}

TEST(DriveMasks, CheckedItemsAndTheirLetters)
{
    // An item counts as chosen when its root's first letter appears in the letters, ignoring case
    // on both sides. An empty root or empty letters never match.
    struct Chosen { const char* root; const char* letters; bool checked; } chosen[] = {
        {"C:\\", "CE", true}, {"E:\\", "CE", true}, {"D:\\", "CE", false}, {"c:\\", "CE", true},
        {"C:\\", "ce", true}, {"C:\\", "", false}, {"", "CE", false}, {"Z:\\", "ABZ", true},
    };
    for (const Chosen& c : chosen) EXPECT_EQ(c.checked, DriveLetterChosen(c.root, c.letters)) << c.root << c.letters;

    // Letters are taken from the first character of each checked item, in list order; unchecked
    // items add nothing.
    EXPECT_STREQ("CE", CheckedDriveLetters({{"A: (3.5 Floppy)", false}, {"C: (System)", true},
                                            {"D: (CD-ROM)", false}, {"E: (Local Disk)", true}}));
    EXPECT_STREQ("EC", CheckedDriveLetters({{"E: (Local Disk)", true}, {"C: (System)", true}}))
        << "in list order; the mask does not care";
    EXPECT_STREQ("", CheckedDriveLetters({{"C: (System)", false}, {"E: (Local Disk)", false}}));
    EXPECT_STREQ("", CheckedDriveLetters({}));
    // A checked item with empty text adds no letter, so only D is collected.
    EXPECT_STREQ("D", CheckedDriveLetters({{"", true}, {"D: ()", true}}));
}

// Deletes both policy values and the reboot marker before and after each test, so values left by
// one test never satisfy the checks of the next.
class DrivePickers : public ::testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    static void Clear()
    {
        for (const char* n : {"NoDrives", "NoViewOnDrive"})
            CSystem32::DeleteRegistryValue(VLT_KEY_POLICIES_EXPLORER, n, HKEY_CURRENT_USER);
        CSystem32::DeleteRegistryValue(kRunOnceKey, kRebootMarkerValue, HKEY_CURRENT_USER);
    }
    // Checks that the policy value exists and is a REG_DWORD. Returns -99 when it is missing,
    // after the checks above have already failed.
    static long Stored(const char* name)
    {
        RawValue raw = ReadRaw(HKEY_CURRENT_USER, VLT_KEY_POLICIES_EXPLORER, name);
        EXPECT_TRUE(raw.found) << name;
        EXPECT_EQ(static_cast<DWORD>(REG_DWORD), raw.type);
        return raw.found ? static_cast<long>(*reinterpret_cast<DWORD*>(raw.data.data())) : -99;
    }
};

TEST_F(DrivePickers, HidingCAndEWritesTwentyAndMarksTheReboot)
{
    // With no value stored, the hide picker reads as no letters.
    EXPECT_STREQ("", ReadPickerLetters(kPickerHide));
    // C and E store mask 20 under NoDrives. Applying also leaves a pending reboot, which the
    // performance set then reports.
    EXPECT_EQ(1, ApplyPickerLetters(kPickerHide, "CE"));
    EXPECT_EQ(20, Stored("NoDrives"));
    EXPECT_EQ(1, PerformanceTweakSet().IsRebootRequired());
    EXPECT_STREQ("CE", ReadPickerLetters(kPickerHide));
    EXPECT_STREQ("", ReadPickerLetters(kPickerBlock));

    EXPECT_EQ(1, ApplyPickerLetters(kPickerHide, ""));  // nothing checked shows every drive
    // An empty choice stores 0 rather than deleting the value.
    EXPECT_EQ(0, Stored("NoDrives"));
    EXPECT_STREQ("", ReadPickerLetters(kPickerHide));
}

TEST_F(DrivePickers, BlockingWritesItsOwnValue)
{
    // The block picker writes only NoViewOnDrive; NoDrives stays missing.
    EXPECT_EQ(1, ApplyPickerLetters(kPickerBlock, "ABZ"));
    EXPECT_EQ(33554435, Stored("NoViewOnDrive"));
    SecurityTweakSet security;
    long mask = 0;
    EXPECT_EQ(1, security.GetBlockedDrives(mask));
    EXPECT_EQ(33554435, mask);
    // With NoDrives missing, the hidden-drive read fails and sets the mask to -1.
    EXPECT_EQ(0, security.GetHiddenDrives(mask));
    EXPECT_EQ(-1, mask);
    EXPECT_STREQ("ABZ", ReadPickerLetters(kPickerBlock));
}

TEST(HotfixList, LinesArePaddedToColumnThirtyOne)
{
    SYSTEMTIME t{};
    t.wYear = 2007; t.wMonth = 3; t.wDay = 9; t.wHour = 7; t.wMinute = 5;
    // The name is padded with spaces to 30 characters, so the date starts at column 31: "KB123456"
    // takes 8 characters and gets 22 spaces.
    EXPECT_STREQ("KB123456                      2007/03/09  07:05\r\n", FormatHotfixLine("KB123456", t));
    CString exact(std::string(30, 'x').c_str());
    // A name of exactly 30 characters gets no padding. A 34-character name is neither cut nor
    // padded, so the date follows it directly.
    EXPECT_STREQ(exact + "2007/03/09  07:05\r\n", FormatHotfixLine(exact, t));
    CString longer(std::string(34, 'y').c_str());
    EXPECT_STREQ(longer + "2007/03/09  07:05\r\n", FormatHotfixLine(longer, t));
}

TEST(HotfixList, DateTextOfTheLastWrite)
{
    // Year, month and day are joined by slashes, then two spaces, then hours and minutes; every
    // part after the year is zero-padded to two digits.
    struct Row { WORD y, mo, d, h, mi; const char* text; } rows[] = {
        {2007, 3, 9, 7, 5, "2007/03/09  07:05"},
        {2026, 12, 31, 23, 59, "2026/12/31  23:59"},
        {2000, 1, 1, 0, 0, "2000/01/01  00:00"},
        {1999, 10, 10, 12, 30, "1999/10/10  12:30"},
    };
    for (const Row& r : rows) {
        SYSTEMTIME t{};
        // Seconds are set to 59 to show they are dropped rather than rounded into the minute.
        t.wYear = r.y; t.wMonth = r.mo; t.wDay = r.d; t.wHour = r.h; t.wMinute = r.mi; t.wSecond = 59;
        EXPECT_STREQ(r.text, HotfixDateText(t));
    }
}

TEST(HotfixList, ListsEverySubkeyWithItsLastWriteTime)
{
    // With the hotfix key deleted, the list call fails and leaves the text as it was.
    DeleteTree(HKEY_LOCAL_MACHINE, VLT_KEY_HOTFIX);
    SecurityTweakSet security;
    CString text = "kept";
    EXPECT_EQ(0, security.GetHotfixList(text));
    EXPECT_STREQ("kept", text);

    const std::string longName(120, 'L');
    for (std::string name : {std::string("KB111"), std::string("Q246009"), longName})
        CSystem32::CreateRegistryKey((std::string(VLT_KEY_HOTFIX "\\") + name).c_str(), HKEY_LOCAL_MACHINE);

    // The listing converts each key's UTC last-write time with the fake clock's zone, bias -120.
    // The test repeats that conversion to build the expected line.
    CFakeClock clock;
    clock.m_tz.Bias = -120;  // UTC+2
    CClockScope scope(clock);
    text.Empty();
    EXPECT_EQ(1, security.GetHotfixList(text));

    // Each line: the name, the padding, then the key's own last-write time in the zone.
    HKEY key;
    // Reads KB111's own last-write time straight from the registry, so the expected line does not
    // depend on when the test ran.
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_LOCAL_MACHINE, VLT_KEY_HOTFIX "\\KB111", 0, KEY_READ, &key));
    FILETIME written;
    RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                     &written);
    RegCloseKey(key);
    SYSTEMTIME utc, local;
    FileTimeToSystemTime(&written, &utc);
    SystemTimeToTzSpecificLocalTime(&clock.m_tz, &utc, &local);
    EXPECT_NE(std::string::npos, text.str().find(FormatHotfixLine("KB111", local).str())) << text.str();
    EXPECT_NE(std::string::npos, text.str().find("Q246009                       ")) << text.str();
    // The 120-character name is followed directly by its date, whose year begins with "20".
    EXPECT_NE(std::string::npos, text.str().find(longName + "20")) << "a long name is listed too";
    // There is one line per subkey, three in all, each ending in a line break.
    int lines = 0;
    for (char c : text.str()) lines += c == '\n';
    EXPECT_EQ(3, lines);
    DeleteTree(HKEY_LOCAL_MACHINE, VLT_KEY_HOTFIX);
}

TEST(HotfixList, AnAccountThatMayOnlyReadTheKeySeesTheList)
{
    DeleteTree(HKEY_LOCAL_MACHINE, VLT_KEY_HOTFIX);
    CSystem32::CreateRegistryKey(VLT_KEY_HOTFIX "\\KB222", HKEY_LOCAL_MACHINE);
    // With SetValue denied, opening the key for full access fails, yet the list still comes back,
    // so the listing opens the key for reading only.
    ASSERT_TRUE(DenySetValue(HKEY_LOCAL_MACHINE, VLT_KEY_HOTFIX, true));
    HKEY probe = nullptr;
    const LONG full = RegOpenKeyExA(HKEY_LOCAL_MACHINE, VLT_KEY_HOTFIX, 0, KEY_ALL_ACCESS, &probe);
    if (probe) RegCloseKey(probe);
    EXPECT_EQ(ERROR_ACCESS_DENIED, full) << "the account may not open the key for writing";

    CString text;
    EXPECT_EQ(1, SecurityTweakSet().GetHotfixList(text));
    // The only subkey's line starts at offset 0.
    EXPECT_EQ(0u, text.str().find("KB222                         ")) << text.str();

    // Lifts the denial before deleting, so the tree can be removed.
    EXPECT_TRUE(DenySetValue(HKEY_LOCAL_MACHINE, VLT_KEY_HOTFIX, false));
    DeleteTree(HKEY_LOCAL_MACHINE, VLT_KEY_HOTFIX);
}
