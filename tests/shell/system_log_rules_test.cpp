// The decisions of the system-log and Options pages: what a BackUp file is by its content, which
// names are listed, how a stored option shows in its box, the start-up entry's text, and that each
// restore refuses the other kind of file.
#include "reg_import.h"
#include "settings_snapshot.h"
#include "system_log_rules.h"

#include <gtest/gtest.h>

namespace {

// A snapshot's first line must be exactly this text.
const char kSnapshotHead[] = "-------------- Environment Settings --------------";

}  // namespace

TEST(BackupFiles, KindComesFromTheFirstLine)
{
    const std::string snap = kSnapshotHead;
    const struct {
        std::string head;
        BackupFileKind kind;
    } cases[] = {
        {snap + "\r\n\r\nTime Stamp: Dic 05, 2026, S\xE1" "bado, 18:35 [+1]\r\n", kBackupSnapshot},
        {snap + "\n\nTime Stamp: x\n", kBackupSnapshot},
        {snap, kBackupSnapshot},
        {"REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Prueba]\r\n\"A\"=\"b\"\r\n", kBackupRegedit},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\x]\n", kBackupRegedit},
        {"REGEDIT4", kBackupRegedit},
        {"", kBackupOther},
        {"Windows Registry Editor Version 5.00\r\n", kBackupOther},
        {"\xFF\xFER\0E\0", kBackupOther},
        {"\xEF\xBB\xBFREGEDIT4\r\n", kBackupOther},
        {"REGEDIT4 \r\n", kBackupOther},
        {"regedit4\r\n", kBackupOther},
        {" REGEDIT4\r\n", kBackupOther},
        {"------------- Environment Settings --------------\r\n", kBackupOther},
        {"-------------- Environment Settings --------------x\r\n", kBackupOther},
        {"Time Stamp: Dic 05, 2026\r\n" + snap + "\r\n", kBackupOther},
        {"[HKEY_CURRENT_USER\\x]\r\nREGEDIT4\r\n", kBackupOther},
    };
    // Only the first line decides: it must equal the snapshot or REGEDIT4 header exactly, followed
    // by CRLF, LF or the end of the text. A trailing blank, a leading space, lower case, a
    // byte-order mark, one dash fewer or an extra character gives kBackupOther. So does a header
    // on a later line or empty text.
    for (const auto& c : cases) EXPECT_EQ(c.kind, ClassifyBackupFile(c.head)) << c.head;
}

TEST(BackupFiles, ListedNames)
{
    const struct {
        const char* name;
        bool listed;
    } cases[] = {
        {"Dic0520261835.DAT", true},       {"ene0120270900.dat", true},
        {"RegFix_20261205_183500.reg", true}, {"RegFix_20261205_183500 (2).reg", true},
        {"Uninstall_Zeta.REG", true},      {"Files.txt", false},
        {"Dic0520261835.DAT.bak", false},  {".DAT", false},
        {"DAT", false},                    {"notas.da", false},
        {"RegFix_20261205_183500", false}, {"copia.regx", false},
    };
    // A .DAT or .reg extension in any letter case lists a name, but only with a base name before
    // it; ".DAT" alone, "DAT", a further extension or none are not listed.
    for (const auto& c : cases) EXPECT_EQ(c.listed, IsListedBackupName(c.name)) << c.name;
}

TEST(OptionsPage, StoredValuesAsTheBoxesShowThem)
{
    const struct {
        int stored;
        bool onByDefault;
        int box;
    } cases[] = {
        {-1, true, 1}, {-1, false, 0}, {0, true, 0},  {0, false, 0},   {1, false, 1},       {1, true, 1},
        {2, false, 1}, {3, false, 0},  {3, true, 0},  {-2, true, 0},   {255, false, 0},     {0x7FFFFFFF, true, 0},
    };
    // -1 takes the default; 1 and 2 check the box; 0 and every other value, e.g. -2, 3 or 255,
    // leave it unchecked whatever the default.
    for (const auto& c : cases)
        EXPECT_EQ(c.box, OptionBoxState(c.stored, c.onByDefault)) << c.stored << " default " << c.onByDefault;
}

TEST(OptionsPage, StartUpEntryIsTheQuotedPath)
{
    // The path is wrapped in double quotes whether or not it contains spaces.
    EXPECT_EQ("\"C:\\Program Files\\Orvanti\\Veltra\\Veltra6.exe\"",
              RunValueText("C:\\Program Files\\Orvanti\\Veltra\\Veltra6.exe"));
    EXPECT_EQ("\"C:\\Veltra\\Veltra6.exe\"", RunValueText("C:\\Veltra\\Veltra6.exe"));
}

// Each restore refuses the other kind of file before it writes anything.
TEST(BackupFiles, TheImporterRefusesASnapshot)
{
    const std::string snapshot = std::string(kSnapshotHead) +
                                 "\r\n\r\nTime Stamp: Dic 05, 2026, S\xE1" "bado, 18:35 [+1]\r\n\r\n"
                                 "-------------- Optimization -- Performance Tweaks Tab1 --------------\r\n\r\n"
                                 "LocalLoadHigh, BOOL, 1\r\n";
    std::vector<regimport::RegKey> keys;
    regimport::RegParseError error;
    EXPECT_FALSE(regimport::ParseRegFile(snapshot, keys, error));
    EXPECT_EQ(regimport::kNoHeader, error.problem);
    EXPECT_EQ(1, error.line);
    EXPECT_TRUE(keys.empty());
}

TEST(BackupFiles, TheSnapshotRestoreRefusesARegistryFile)
{
    const std::vector<CString> lines = {"REGEDIT4", "", "[HKEY_CURRENT_USER\\Software\\Prueba]", "\"LocalLoadHigh\"=dword:00000001"};
    std::vector<CSnapshotItem> items;
    int badLine = 0;
    // ParseSnapshotFile returns 0 and reports the 1-based line where the registry header was met.
    EXPECT_EQ(0, ParseSnapshotFile(lines, items, badLine));
    EXPECT_EQ(1, badLine);
}
