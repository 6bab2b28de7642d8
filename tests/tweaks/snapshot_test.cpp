// The settings snapshot: its line parser, its file of a known state byte for byte, the round trip
// over every tweak, and damaged files that change nothing.
#include "program_options.h"
#include "settings_snapshot.h"
#include "test_support.h"
#include "tweak_fixture.h"
#include "tweak_keys.h"

#include "fw/clock.h"
#include "fw/file.h"

#include "reg_backup.h"

#include <gtest/gtest.h>
#include <set>

using namespace tweaktest;
using namespace vlttest;

namespace {

// Label ids passed to ApplyState as rows to leave without a value. The byte-for-byte test compares
// a snapshot of that state with the known-state data file.
const std::vector<int> kLeftAbsent = {238, 250, 252, 263, 267, 283, 313, 349, 354, 312};

// Every snapshot row's read, one line each.
std::string ReadEverything()
{
    // Reads only rows that contribute entries to a snapshot. Each line is the label id followed by
    // ReadRow's text, so two states can be compared line by line.
    std::string all;
    for (int t = 0; t < kTweakTabCount; ++t)
        for (int r = 0; r < TweakTab(t).count; ++r)
            if (SnapshotEntryCount(TweakTab(t).rows[r]) > 0)
                all += std::to_string(TweakTab(t).rows[r].labelId) + " " + ReadRow(t, r) + "\n";
    return all;
}

std::vector<std::string> Lines(const std::string& s)
{
    // Splits on '\n' only, so each line keeps its '\r'. A trailing newline adds no empty last
    // line, and an empty string gives no lines.
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < s.size()) {
        size_t end = s.find('\n', pos);
        if (end == std::string::npos) end = s.size();
        out.push_back(s.substr(pos, end - pos));
        pos = end + 1;
    }
    return out;
}

// Each test gets a fresh backup folder, no tweak values, no options key and a fixed fake clock.
// Every snapshot taken within the same clock minute therefore has the same file name.
class Snapshot : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Starts with no tweak values and no options key, so any last-backup or restore record
        // read later comes from this test's own snapshots.
        ClearAllTweaks();
        DeleteTree(HKEY_LOCAL_MACHINE, "SOFTWARE\\Orvanti");
        folder = FreshFolder("BackUp");
        // The clock is fixed so a test's snapshots share one file name. wDayOfWeek 6 picks the
        // weekday in the time stamp, and the -60 bias gives the "[+1]" zone tag.
        clock.m_now.wYear = 2026;
        clock.m_now.wMonth = 12;
        clock.m_now.wDay = 5;
        clock.m_now.wDayOfWeek = 6;
        clock.m_now.wHour = 18;
        clock.m_now.wMinute = 35;
        clock.m_tz.Bias = -60;
    }
    void TearDown() override
    {
        // The snapshot only reports; the page that uses it shows what it says.
        EXPECT_TRUE(messages.shown.empty());
        // Lifts every denial a test may set, whether or not the test got as far as lifting it, so
        // the keys below can be cleared.
        DenySetValue(HKEY_CURRENT_USER, VLT_KEY_SOUND, false);
        DenySetValue(HKEY_CURRENT_USER, VLT_KEY_IE_TOOLBAR, false);
        DenySetValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Orvanti\\Veltra\\6.0\\Options", false);
        ClearAllTweaks();
        DeleteTree(HKEY_LOCAL_MACHINE, "SOFTWARE\\Orvanti");
        RemoveTree(folder);
    }
    // Builds a path to a file inside the fixture's fresh folder.
    CString Path(const char* name) const { return folder + "\\" + name; }

    CFakeClock clock;
    // Installs the fake clock for the fixture's lifetime. It is declared after clock, so the clock
    // exists before the scope refers to it.
    CClockScope scope{clock};
    CMessageCapture messages;
    CString folder;
};

}  // namespace

TEST(SnapshotLine, SplitsIntoNameTypeAndValue)
{
    // The line splits at its first two commas, so a STRING value may contain further commas, and
    // spaces around each part are trimmed. The type word is case-sensitive. BOOL and LONG need a
    // whole number that fits a long: "+64" passes, while "-", "1.5", an empty value and
    // 99999999999 fail. A STRING value may be empty. Each failure sets its own error code.
    struct Row { const char* line; int rc; SnapshotLineError error; const char* name; SnapshotType type; const char* value; }
    rows[] = {
        {"NoDesktop, BOOL, -1", 1, kLineOk, "NoDesktop", kSnapshotBool, "-1"},
        {"  MaxPagingFileSize ,LONG,  2000000 ", 1, kLineOk, "MaxPagingFileSize", kSnapshotLong, "2000000"},
        {"Use Search Asst, BOOL, 1", 1, kLineOk, "Use Search Asst", kSnapshotBool, "1"},
        {"PagingDrive, STRING, C:", 1, kLineOk, "PagingDrive", kSnapshotString, "C:"},
        {"LegalNoticeCaption, STRING, ", 1, kLineOk, "LegalNoticeCaption", kSnapshotString, ""},
        {"LegalNoticeText, STRING, Uno, dos, tres", 1, kLineOk, "LegalNoticeText", kSnapshotString, "Uno, dos, tres"},
        {"DMABufferSize, BOOL, +64", 1, kLineOk, "DMABufferSize", kSnapshotBool, "+64"},
        {"NoDesktop BOOL 1", 0, kLineMissingParts, "", kSnapshotNone, ""},
        {"NoDesktop, BOOL", 0, kLineMissingParts, "", kSnapshotNone, ""},
        {"", 0, kLineMissingParts, "", kSnapshotNone, ""},
        {", BOOL, 1", 0, kLineEmptyName, "", kSnapshotNone, ""},
        {"NoDesktop, bool, 1", 0, kLineUnknownType, "", kSnapshotNone, ""},
        {"NoDesktop, DWORD, 1", 0, kLineUnknownType, "", kSnapshotNone, ""},
        {"NoDesktop, BOOL, yes", 0, kLineBadNumber, "", kSnapshotNone, ""},
        {"NoDesktop, BOOL, ", 0, kLineBadNumber, "", kSnapshotNone, ""},
        {"NoDesktop, LONG, 1.5", 0, kLineBadNumber, "", kSnapshotNone, ""},
        {"NoDesktop, BOOL, -", 0, kLineBadNumber, "", kSnapshotNone, ""},
        {"NoDesktop, LONG, 99999999999", 0, kLineBadNumber, "", kSnapshotNone, ""},
    };
    for (const Row& r : rows) {
        CSnapshotLine out;
        // A failed parse must leave the output exactly as it was, so its name is preset here and
        // checked below.
        out.name = "untouched";
        // The error starts at kLineOk, so the failing rows prove the parser writes the error
        // itself.
        SnapshotLineError error = kLineOk;
        EXPECT_EQ(r.rc, ParseSnapshotLine(r.line, out, &error)) << r.line;
        EXPECT_EQ(r.error, error) << r.line;
        if (r.rc) {
            EXPECT_STREQ(r.name, out.name) << r.line;
            EXPECT_EQ(r.type, out.type) << r.line;
            EXPECT_STREQ(r.value, out.value) << r.line;
        } else {
            EXPECT_STREQ("untouched", out.name) << r.line;
        }
    }
}

TEST(SnapshotNames, FileNameTimeStampAndZoneTag)
{
    SYSTEMTIME t{};
    t.wYear = 2026; t.wMonth = 12; t.wDay = 5; t.wDayOfWeek = 6; t.wHour = 18; t.wMinute = 35;
    // The file name is the month name, the two-digit day, the year, the hours and minutes, then
    // ".DAT". The time stamp adds the weekday name for wDayOfWeek and ends with the given zone
    // tag.
    EXPECT_STREQ("Dic0520261835.DAT", SnapshotFileName(t));
    EXPECT_STREQ("Dic 05, 2026, S\xE1" "bado, 18:35 [+1]", SnapshotTimeStamp(t, "[+1]"));
    t.wMonth = 6; t.wDay = 30; t.wHour = 0; t.wMinute = 5; t.wDayOfWeek = 0;
    // Month names differ in length, and midnight shows its hours and minutes zero-padded. Months 0
    // and 13 and weekday 7 are out of range and give "Unknown".
    EXPECT_STREQ("Junio3020260005.DAT", SnapshotFileName(t));
    EXPECT_STREQ("Unknown", SnapshotMonthName(0));
    EXPECT_STREQ("Unknown", SnapshotMonthName(13));
    EXPECT_STREQ("Domingo", SnapshotWeekdayName(0));
    EXPECT_STREQ("Unknown", SnapshotWeekdayName(7));

    // The tag is the whole hours east of UTC: -(Bias + StandardBias)/60 for standard time, -(Bias
    // + DaylightBias)/60 for daylight time, and -Bias/60 when the zone is unknown. For example,
    // 300 with daylight bias -60 gives -(240)/60 = -4, and -330 gives 5.5, kept as +5.
    struct Zone { long bias; long standard; long daylight; DWORD id; const char* tag; } zones[] = {
        {0, 0, 0, TIME_ZONE_ID_UNKNOWN, "[+0]"},
        {-60, 0, -60, TIME_ZONE_ID_STANDARD, "[+1]"},
        {-60, 0, -60, TIME_ZONE_ID_DAYLIGHT, "[+2]"},
        {300, 0, -60, TIME_ZONE_ID_STANDARD, "[-5]"},
        {300, 0, -60, TIME_ZONE_ID_DAYLIGHT, "[-4]"},
        {-330, 0, 0, TIME_ZONE_ID_UNKNOWN, "[+5]"},  // half-hour zones keep the whole hours
        {-780, 0, 0, TIME_ZONE_ID_UNKNOWN, "[+13]"},
    };
    for (const Zone& z : zones) {
        TIME_ZONE_INFORMATION tz{};
        tz.Bias = z.bias;
        tz.StandardBias = z.standard;
        tz.DaylightBias = z.daylight;
        EXPECT_STREQ(z.tag, TimeZoneTag(tz, z.id)) << z.bias << " " << z.id;
    }
}

TEST_F(Snapshot, FileOfAKnownStateMatchesByteForByte)
{
    // Mode 0 is the mode that fills Message(); the rows in kLeftAbsent stay without values.
    ApplyState(true, kLeftAbsent);
    CSettingsSnapshot snapshot(folder);
    ASSERT_EQ(1, snapshot.TakeSnapshot(0));
    EXPECT_STREQ("Dic0520261835.DAT", snapshot.FileName());

    const std::string expected = ReadFileBytes(TestDataPath("tweaks\\snapshot_known_state_v2.DAT"));
    const std::string actual = ReadFileBytes(Path("Dic0520261835.DAT"));
    ASSERT_FALSE(expected.empty());
    // Comparing line by line first names the first differing line in printable form. The
    // whole-bytes check then also catches extra or missing lines at the end.
    std::vector<std::string> e = Lines(expected), a = Lines(actual);
    for (size_t i = 0; i < e.size() && i < a.size(); ++i)
        ASSERT_EQ(Printable(e[i]), Printable(a[i])) << "line " << i + 1;
    EXPECT_EQ(expected, actual);

    // Mode 0 puts an information message in Message() without showing it; TearDown checks that
    // nothing was shown.
    ASSERT_FALSE(snapshot.Message().text.IsEmpty());
    EXPECT_EQ(std::string("Copia de seguridad del sistema completada el Dic 05, 2026, S\xE1" "bado, 18:35 [+1]"),
              snapshot.Message().text.str());
    EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONINFORMATION), snapshot.Message().type);

    // A successful snapshot records its file name and its time stamp in the program options.
    CProgramOptions options;
    CString text;
    EXPECT_EQ(1, options.GetLastBackupFileName(text));
    EXPECT_STREQ("Dic0520261835.DAT", text);
    EXPECT_EQ(1, options.GetLastSystemBackupTime(text));
    EXPECT_STREQ("Dic 05, 2026, S\xE1" "bado, 18:35 [+1]", text);
}

TEST_F(Snapshot, ModeNinetyNineIsSilentAndTheSameMinuteReplacesTheFile)
{
    CSettingsSnapshot snapshot(folder);
    // Mode 99 leaves Message() empty.
    ASSERT_EQ(1, snapshot.TakeSnapshot(99));
    EXPECT_TRUE(snapshot.Message().text.IsEmpty());
    std::string first = ReadFileBytes(Path("Dic0520261835.DAT"));
    EXPECT_NE(std::string::npos, first.find("NoDesktop, BOOL, ABSENT\r\n"));

    // Writing NoDesktop turns its ABSENT entry into 1, so the file shrinks by 5 bytes: "ABSENT" is
    // 6 characters and "1" is 1.
    WriteDword(HKEY_CURRENT_USER, VLT_KEY_POLICIES_EXPLORER, "NoDesktop", 1);
    // Same clock minute, same file name, so the second snapshot overwrites the first rather than
    // adding a file.
    ASSERT_EQ(1, snapshot.TakeSnapshot(99));
    std::string second = ReadFileBytes(Path("Dic0520261835.DAT"));
    EXPECT_NE(std::string::npos, second.find("NoDesktop, BOOL, 1\r\n"));
    EXPECT_EQ(first.size() - 5, second.size());

    CFileFind find;
    int files = 0;
    // FindNextFile must run before the current match is used. It returns FALSE on the last match,
    // which is still counted.
    for (BOOL more = find.FindFile(folder + "\\*.DAT"); more;) {
        more = find.FindNextFile();
        ++files;
    }
    EXPECT_EQ(1, files);
}

TEST_F(Snapshot, MissingFolderIsCreatedAndAnImpossibleOneIsReported)
{
    CString nested = folder + "\\Nuevo";
    // The snapshot creates a folder that does not exist yet.
    CSettingsSnapshot created(nested);
    EXPECT_EQ(1, created.TakeSnapshot(99));
    EXPECT_TRUE(FileExists(nested + "\\Dic0520261835.DAT"));

    WriteFileBytes(Path("plain.txt"), "x");
    // A folder cannot be created under a regular file, so this snapshot fails with the
    // cannot-create-file message.
    CSettingsSnapshot impossible(Path("plain.txt") + "\\BackUp");
    EXPECT_EQ(0, impossible.TakeSnapshot(99));
    ASSERT_FALSE(impossible.Message().text.IsEmpty());
    EXPECT_EQ("No se puede crear un archivo de reg. de copia de seguridad.", impossible.Message().text.str());
    CString text;
    // The failed snapshot recorded nothing; the options still name the first file.
    EXPECT_EQ(1, CProgramOptions().GetLastBackupFileName(text));
    EXPECT_STREQ("Dic0520261835.DAT", text);  // from the first snapshot only
}

TEST_F(Snapshot, RoundTripBringsBackEveryTweak)
{
    ApplyState(true);
    const std::string stateA = ReadEverything();
    CSettingsSnapshot snapshot(folder);
    ASSERT_EQ(1, snapshot.TakeSnapshot(99));

    ApplyState(false);
    // Switching automatic logon off blanked the password; the user puts it back by hand (the
    // snapshot never carries it).
    WriteString(HKEY_LOCAL_MACHINE, VLT_KEY_WINLOGON, "DefaultPassword", "secreto");
    const std::string stateB = ReadEverything();
    // Every row really changed, so the restore has to bring each one back.
    std::vector<std::string> a = Lines(stateA), b = Lines(stateB);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_NE(a[i], b[i]);

    // Moves the clock so the recorded restore time differs from the backup time, proving the
    // restore stamps its own time.
    clock.m_now.wMinute = 50;
    // The name is resolved inside the snapshot's own folder.
    ASSERT_EQ(1, snapshot.RestoreSnapshot(snapshot.FileName()));
    std::vector<std::string> back = Lines(ReadEverything());
    ASSERT_EQ(a.size(), back.size());
    // After the restore, every row reads exactly as it did before the backup.
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], back[i]);

    ASSERT_FALSE(snapshot.Message().text.IsEmpty());
    EXPECT_EQ("El sistema se restaur\xF3 correctamente!", snapshot.Message().text.str());
    EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONINFORMATION), snapshot.Message().type);
    CString text;
    EXPECT_EQ(1, CProgramOptions().GetLastSystemRestoreTime(text));
    EXPECT_STREQ("Dic 05, 2026, S\xE1" "bado, 18:50 [+1]", text);
}

TEST_F(Snapshot, RestoreBringsBackTheSettingNotAlwaysTheStoredBytes)
{
    // "Beep" stored as "YES" reads as on; the restore writes the row's own on text "yes".
    WriteString(HKEY_CURRENT_USER, "Control Panel\\Sound", "Beep", "YES");
    // "LocalLoadHigh" stored as "5" reads as 5; its apply writes the on text "1".
    WritePrivateProfileStringA("386Enh", "LocalLoadHigh", "5", IniTweakSet().SystemIniPath());
    CSettingsSnapshot snapshot(folder);
    ASSERT_EQ(1, snapshot.TakeSnapshot(99));
    WriteString(HKEY_CURRENT_USER, "Control Panel\\Sound", "Beep", "no");
    ASSERT_EQ(1, snapshot.RestoreSnapshot(snapshot.FileName()));
    RawValue beep = ReadRaw(HKEY_CURRENT_USER, "Control Panel\\Sound", "Beep");
    // Registry string data includes its terminating NUL, hence the 4-byte comparison.
    EXPECT_EQ(std::string("yes\0", 4), std::string(beep.data.begin(), beep.data.end()));
    char buf[80] = {};
    GetPrivateProfileStringA("386Enh", "LocalLoadHigh", "", buf, sizeof buf, IniTweakSet().SystemIniPath());
    EXPECT_STREQ("1", buf);
}

TEST_F(Snapshot, EntriesStoredAsAbsentAreRemovedWhenTheyAppeared)
{
    // With no tweak values present, every entry is stored as ABSENT.
    CSettingsSnapshot snapshot(folder);
    ASSERT_EQ(1, snapshot.TakeSnapshot(99));
    std::string file = ReadFileBytes(Path("Dic0520261835.DAT"));
    EXPECT_NE(std::string::npos, file.find("NoDesktop, BOOL, ABSENT\r\n"));
    EXPECT_NE(std::string::npos, file.find("KeyBoostTime, STRING, ABSENT\r\n"));
    // MaxCmds and MaxThread are adjacent BOOL entries; the next test relies on their order.
    EXPECT_NE(std::string::npos, file.find("MaxCmds, BOOL, ABSENT\r\nMaxThread, BOOL, ABSENT\r\n"));
    // They appear after the backup; the restore takes them away again.
    WriteDword(HKEY_CURRENT_USER, VLT_KEY_POLICIES_EXPLORER, "NoDesktop", 1);
    WriteDword(HKEY_LOCAL_MACHINE, VLT_KEY_LANMAN_WS, "MaxCmds", 50);
    WriteDword(HKEY_LOCAL_MACHINE, VLT_KEY_LANMAN_WS, "MaxThread", 50);
    WritePrivateProfileStringA("386Enh", "KeyBoostTime", "0.004", IniTweakSet().SystemIniPath());
    ASSERT_EQ(1, snapshot.RestoreSnapshot(snapshot.FileName()));
    // Values stored as ABSENT that exist at restore time are deleted.
    EXPECT_FALSE(ReadRaw(HKEY_CURRENT_USER, VLT_KEY_POLICIES_EXPLORER, "NoDesktop").found);
    EXPECT_FALSE(ReadRaw(HKEY_LOCAL_MACHINE, VLT_KEY_LANMAN_WS, "MaxCmds").found);
    char buf[80] = {};
    GetPrivateProfileStringA("386Enh", "KeyBoostTime", "<none>", buf, sizeof buf, IniTweakSet().SystemIniPath());
    EXPECT_STREQ("<none>", buf);
}

TEST_F(Snapshot, LanmanLinesBothTakeTheLastNumber)
{
    CSettingsSnapshot snapshot(folder);
    ASSERT_EQ(1, snapshot.TakeSnapshot(99));
    std::string file = ReadFileBytes(Path("Dic0520261835.DAT"));
    size_t at = file.find("MaxCmds, BOOL, ABSENT\r\nMaxThread, BOOL, ABSENT\r\n");
    ASSERT_NE(std::string::npos, at);
    // The edited file gives MaxCmds 10 and MaxThread 25. After the restore, the registry holds 25
    // under MaxCmds, so both entries write one shared value and the later line decides it.
    file.replace(at, strlen("MaxCmds, BOOL, ABSENT\r\nMaxThread, BOOL, ABSENT\r\n"), "MaxCmds, BOOL, 10\r\nMaxThread, BOOL, 25\r\n");
    WriteFileBytes(Path("edited.DAT"), file);
    ASSERT_EQ(1, snapshot.RestoreSnapshot("edited.DAT"));
    long v = 0;
    EXPECT_EQ(1, PerformanceTweakSet().ReadMaxCmds(v));
    EXPECT_EQ(25, v);
    RawValue cmds = ReadRaw(HKEY_LOCAL_MACHINE, VLT_KEY_LANMAN_WS, "MaxCmds");
    ASSERT_TRUE(cmds.found);
    EXPECT_EQ(25u, *reinterpret_cast<DWORD*>(cmds.data.data()));
}

TEST_F(Snapshot, DamagedFilesChangeNothing)
{
    // Every row on, backed up, then every row off, so a restore that wrote anything would change
    // what ReadEverything reports.
    ApplyState(true);
    CSettingsSnapshot snapshot(folder);
    ASSERT_EQ(1, snapshot.TakeSnapshot(99));
    const std::string good = ReadFileBytes(Path("Dic0520261835.DAT"));
    ApplyState(false);
    // The state that every damaged restore must leave unchanged.
    const std::string before = ReadEverything();
    const std::vector<std::string> lines = Lines(good);

    auto without = [&](size_t from) {  // the file cut after line `from`
        std::string s;
        for (size_t i = 0; i < from; ++i) s += lines[i] + "\n";
        return s;
    };
    // Replaces only the first match. A pattern that is not found is reported, and the file is
    // returned whole.
    auto replaced = [&](const std::string& what, const std::string& with) {
        std::string s = good;
        size_t at = s.find(what);
        EXPECT_NE(std::string::npos, at) << what;
        if (at != std::string::npos) s.replace(at, what.size(), with);
        return s;
    };
    // Lines keeps each '\r', so the search appends one. The result is 1-based, or -1 when the line
    // is not found.
    auto lineOf = [&](const std::string& text) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == text + "\r") return static_cast<int>(i) + 1;
        return -1;
    };
    struct Case { const char* name; std::string bytes; int line; const char* shown; } cases[] = {
        {"truncated", without(100), 101, "el archivo termina antes de tiempo"},
        {"cut mid-line", good.substr(0, good.find("Hidden, BOOL, 1") + 9), lineOf("Hidden, BOOL, 1"), "Hidden, B"},
        {"bad type", replaced("NoDesktop, BOOL, 1", "NoDesktop, DWORD, 1"), lineOf("NoDesktop, BOOL, 1"),
         "NoDesktop, DWORD, 1"},
        {"no commas", replaced("FullScreen, BOOL, 1", "FullScreen BOOL 1"), lineOf("FullScreen, BOOL, 1"),
         "FullScreen BOOL 1"},
        {"not a number", replaced("DisableTaskMgr, BOOL, 1", "DisableTaskMgr, BOOL, si"),
         lineOf("DisableTaskMgr, BOOL, 1"), "DisableTaskMgr, BOOL, si"},
        {"string for a number", replaced("MaxPagingFileSize, LONG, 7", "MaxPagingFileSize, STRING, 7"),
         lineOf("MaxPagingFileSize, LONG, 7"), "MaxPagingFileSize, STRING, 7"},
        {"lines swapped", replaced("NoNetHood, BOOL, 1\r\nNoInternetIcon, BOOL, 1",
                                   "NoInternetIcon, BOOL, 1\r\nNoNetHood, BOOL, 1"),
         lineOf("NoNetHood, BOOL, 1"), "NoInternetIcon, BOOL, 1"},
        {"section renamed", replaced("-- System Tab Tweaks --", "-- System Tweaks --"),
         lineOf("-------------- Customization -- System Tab Tweaks --------------"),
         "-------------- Customization -- System Tweaks --------------"},
        {"header missing", good.substr(good.find("\n") + 1), 1, "\r"},
        {"extra line at the end", good + "Extra, BOOL, 1\r\n", static_cast<int>(lines.size()) + 1, "Extra, BOOL, 1"},
        {"empty file", "", 1, "el archivo termina antes de tiempo"},
        {"text without its quotes", replaced("PagingDrive, STRING, \"alfa\"", "PagingDrive, STRING, alfa"),
         lineOf("PagingDrive, STRING, \"alfa\""), "PagingDrive, STRING, alfa"},
        {"unknown format", replaced("Format: 2", "Format: 3"), 4, "Format: 3"},
    };
    // No case changes any setting, even one whose only fault is an extra last line. So the restore
    // checks the whole file before it writes anything.
    for (const Case& c : cases) {
        WriteFileBytes(Path("damaged.DAT"), c.bytes);
        EXPECT_EQ(0, snapshot.RestoreSnapshot("damaged.DAT")) << c.name;
        EXPECT_EQ(before, ReadEverything()) << c.name;
        ASSERT_FALSE(snapshot.Message().text.IsEmpty()) << c.name;
        // The message shows the bad line without its trailing '\r'.
        std::string shown = CString(c.shown).TrimRight('\r').str();
        std::string expected = "El archivo de copia de seguridad est\xE1 da\xF1" "ado y no se ha restaurado ning\xFAn "
                               "ajuste.\nPrimera l\xEDnea err\xF3nea (" + std::to_string(c.line) + "): " + shown;
        EXPECT_EQ(Printable(expected), Printable(snapshot.Message().text.str())) << c.name;
    }
    CString text;
    // No damaged restore recorded a restore time.
    EXPECT_EQ(0, CProgramOptions().GetLastSystemRestoreTime(text));

    // The good file still restores.
    EXPECT_EQ(1, snapshot.RestoreSnapshot(snapshot.FileName()));
    EXPECT_NE(before, ReadEverything());
}

TEST_F(Snapshot, FileThatCannotBeOpenedIsReported)
{
    CSettingsSnapshot snapshot(folder);
    // A file that does not exist gives the cannot-open message.
    EXPECT_EQ(0, snapshot.RestoreSnapshot("Ene0120260000.DAT"));
    ASSERT_FALSE(snapshot.Message().text.IsEmpty());
    EXPECT_EQ("No se puede crear un archivo de reg. de restauraci\xF3n.", snapshot.Message().text.str());
}

TEST(SnapshotText, QuotedTextsComeBackAsTheyWere)
{
    // Quoting wraps the text in double quotes. Backslash and quote are escaped with a backslash;
    // CR, LF and tab become \r, \n and \t. Other control bytes and 0x7F become \x with two
    // upper-case hex digits. Bytes from 0x80 up and commas pass unchanged. Quoting "ABSENT" keeps
    // it apart from the bare marker.
    struct Row { const char* text; const char* quoted; } rows[] = {
        {"", "\"\""},
        {"alfa", "\"alfa\""},
        {"  dos blancos  ", "\"  dos blancos  \""},
        {"uno\r\ndos", "\"uno\\r\\ndos\""},
        {"solo\nLF", "\"solo\\nLF\""},
        {"C:\\Archivos \"de\" programa", "\"C:\\\\Archivos \\\"de\\\" programa\""},
        {"tab\tbell\x07" "del\x7F", "\"tab\\tbell\\x07del\\x7F\""},
        {"coma, y m\xE1s", "\"coma, y m\xE1s\""},
        {"ABSENT", "\"ABSENT\""},
    };
    for (const Row& r : rows) {
        EXPECT_STREQ(r.quoted, QuoteSnapshotText(r.text)) << r.text;
        CString back = "untouched";
        EXPECT_EQ(1, UnquoteSnapshotText(r.quoted, back)) << r.quoted;
        EXPECT_STREQ(r.text, back) << r.quoted;
    }
    // These are refused: a missing opening or closing quote, an unescaped quote inside, a closing
    // quote that is itself escaped, an unknown escape, \x with fewer than two or non-hex digits,
    // \x00, and lower-case hex. The output stays "untouched" in every case.
    const char* refused[] = {"", "\"", "alfa", "\"alfa", "alfa\"", "\"a\"b\"", "\"fin\\\"", "\"\\q\"", "\"\\x4\"",
                             "\"\\xZZ\"", "\"\\x00\"", "\"\\x4a\""};
    for (const char* q : refused) {
        CString back = "untouched";
        EXPECT_EQ(0, UnquoteSnapshotText(q, back)) << q;
        EXPECT_STREQ("untouched", back) << q;
    }
}

TEST(SnapshotText, EntryLinesOfBothFormats)
{
    // In format 2, BOOL and LONG take a number or the bare word ABSENT. STRING takes a quoted
    // text, bare ABSENT or bare -1, so an unquoted or empty STRING value is kLineBadText.
    // Lower-case "absent" counts as a bad number. In format 1, texts stand as written, quotes
    // included, and ABSENT is plain text for STRING but a bad number for BOOL.
    struct Row { const char* line; int format; int rc; SnapshotLineError error; SnapshotType type; const char* value; bool absent; }
    rows[] = {
        {"NoDesktop, BOOL, ABSENT", 2, 1, kLineOk, kSnapshotBool, "", true},
        {"MaxPagingFileSize, LONG, ABSENT ", 2, 1, kLineOk, kSnapshotLong, "", true},
        {"TitleBar, STRING, ABSENT", 2, 1, kLineOk, kSnapshotString, "", true},
        {"TitleBar, STRING, \"ABSENT\"", 2, 1, kLineOk, kSnapshotString, "ABSENT", false},
        {"TitleBar, STRING, \"  a, b  \" ", 2, 1, kLineOk, kSnapshotString, "  a, b  ", false},
        {"TitleBar, STRING, \"\"", 2, 1, kLineOk, kSnapshotString, "", false},
        {"NoDesktop, BOOL, -1", 2, 1, kLineOk, kSnapshotBool, "-1", false},
        {"TitleBar, STRING, \"-1\"", 2, 1, kLineOk, kSnapshotString, "-1", false},
        {"TitleBar, STRING, a b", 2, 0, kLineBadText, kSnapshotNone, "", false},
        {"TitleBar, STRING, ", 2, 0, kLineBadText, kSnapshotNone, "", false},
        {"NoDesktop, BOOL, absent", 2, 0, kLineBadNumber, kSnapshotNone, "", false},
        {", BOOL, ABSENT", 2, 0, kLineEmptyName, kSnapshotNone, "", false},
        {"NoDesktop, DWORD, ABSENT", 2, 0, kLineUnknownType, kSnapshotNone, "", false},
        // Earlier files: texts as they stand, and no ABSENT.
        {"TitleBar, STRING, ABSENT", 1, 1, kLineOk, kSnapshotString, "ABSENT", false},
        {"TitleBar, STRING, \"x\"", 1, 1, kLineOk, kSnapshotString, "\"x\"", false},
        {"NoDesktop, BOOL, ABSENT", 1, 0, kLineBadNumber, kSnapshotNone, "", false},
    };
    for (const Row& r : rows) {
        CSnapshotEntryLine out;
        out.line.name = "untouched";
        SnapshotLineError error = kLineOk;
        EXPECT_EQ(r.rc, ParseSnapshotEntryLine(r.line, r.format, out, &error)) << r.line;
        EXPECT_EQ(r.error, error) << r.line;
        if (!r.rc) {
            EXPECT_STREQ("untouched", out.line.name) << r.line;
            continue;
        }
        EXPECT_EQ(r.type, out.line.type) << r.line;
        EXPECT_STREQ(r.value, out.line.value) << r.line;
        EXPECT_EQ(r.absent, out.absent) << r.line;
        // None of these rows sets unknown; only a bare -1 STRING in format 2 does, checked below.
        EXPECT_FALSE(out.unknown) << r.line;
    }
    // A bare -1 text: there, but it could not be read.
    CSnapshotEntryLine out;
    // Reuses out from the first call; the format-1 parse must clear unknown and put "-1" in as
    // text.
    ASSERT_EQ(1, ParseSnapshotEntryLine("TitleBar, STRING, -1", 2, out));
    EXPECT_TRUE(out.unknown);
    EXPECT_FALSE(out.absent);
    EXPECT_STREQ("", out.line.value);
    ASSERT_EQ(1, ParseSnapshotEntryLine("TitleBar, STRING, -1", 1, out));
    EXPECT_FALSE(out.unknown);
    EXPECT_STREQ("-1", out.line.value);
}

namespace {

// The REGEDIT4 text of every key a tweak lives in (whole subtrees), and every System.ini entry.
std::string ExportTweakPlaces()
{
    // The fixed keys, plus each non-rule row's key added below. The set drops duplicates and
    // sorts, so each call exports the same keys in the same order.
    std::set<std::pair<HKEY, std::string>> keys = {
        {HKEY_LOCAL_MACHINE, VLT_KEY_LANMAN_WS},
        {HKEY_CURRENT_USER, VLT_KEY_DESKTOP},
        {HKEY_CURRENT_USER, VLT_KEY_EXPLORER},
        {HKEY_CLASSES_ROOT, VLT_KEY_LNK_FILE},
        {HKEY_CLASSES_ROOT, VLT_KEY_PIF_FILE},
        {HKEY_CURRENT_USER, VLT_KEY_POLICIES_EXPLORER},
        {HKEY_LOCAL_MACHINE, VLT_KEY_POLICIES_EXPLORER},
        {HKEY_LOCAL_MACHINE, VLT_KEY_WINLOGON},
        {HKEY_CURRENT_USER, VLT_KEY_IE},
        {HKEY_CURRENT_USER, VLT_KEY_INTERNET_SETTINGS},
        {HKEY_CURRENT_USER, VLT_KEY_MEDIA_PLAYER_POLICY},
    };
    std::string ini;
    for (int t = 0; t < kTweakTabCount; ++t)
        for (int r = 0; r < TweakTab(t).count; ++r) {
            const CTweakRow& row = TweakTab(t).rows[r];
            if (row.family == kFamilyRule) continue;
            if (row.root) {
                keys.insert({row.root, row.key});
                continue;
            }
            char buf[80] = {};
            GetPrivateProfileStringA(row.key, row.value, "<none>", buf, sizeof buf, IniTweakSet().SystemIniPath());
            ini += std::string("[") + row.key + "] " + row.value + "=" + buf + "\n";
        }
    // Each key is added with its whole subtree, and Text() gives the combined REGEDIT4 text.
    CRegBackup backup;
    for (const auto& k : keys) backup.AddKeyTree(k.first, k.second.c_str());
    return backup.Text() + ini;
}

// The tab and row of the row with the label.
std::pair<int, int> RowOfLabel(int label)
{
    for (int t = 0; t < kTweakTabCount; ++t)
        for (int r = 0; r < TweakTab(t).count; ++r)
            if (static_cast<int>(TweakTab(t).rows[r].labelId) == label) return {t, r};
    // Reports the missing label and returns tab 0, row 0, so the caller can go on.
    ADD_FAILURE() << "no row " << label;
    return {0, 0};
}

std::string ReadLabel(int label)
{
    const std::pair<int, int> at = RowOfLabel(label);
    return ReadRow(at.first, at.second);
}

std::string FolderBytes(const CString& folder)
{
    std::string all;
    CFileFind find;
    // Same find loop as above; directories are skipped, so only file contents are concatenated.
    for (BOOL more = find.FindFile(folder + "\\*"); more;) {
        more = find.FindNextFile();
        if (!find.IsDirectory()) all += ReadFileBytes(find.GetFilePath());
    }
    return all;
}

}  // namespace

// A registry with texts that an unquoted line cannot carry, empty and absent values, a number kept
// as text and an automatic logon with its password: backup, every setting changed but the
// password, restore, and the tweak keys export byte for byte as before.
TEST_F(Snapshot, AwkwardValuesComeBackByteForByte)
{
    // Every row on except these labels, which stay without values.
    ApplyState(true, {238, 252, 283, 267, 313});
    WriteString(HKEY_CURRENT_USER, VLT_KEY_IE_TOOLBAR, "BackBitmap", "l\xEDnea uno\r\nl\xEDnea dos");
    WriteString(HKEY_CURRENT_USER, VLT_KEY_IE_MAIN, "Save Directory", "  C:\\Con blancos  ");
    WriteString(HKEY_CURRENT_USER, VLT_KEY_IE, "Download Directory", "");
    WriteString(HKEY_CURRENT_USER, VLT_KEY_IE_MAIN, "Window Title", "T\xEDtulo \"entre comillas\", con coma\t");
    WriteString(HKEY_CURRENT_USER, VLT_KEY_MEDIA_PLAYER_POLICY, "TitleBar", "");
    WriteString(HKEY_LOCAL_MACHINE, VLT_KEY_WINLOGON, "LegalNoticeText", "Primera\nSegunda ");  // no caption
    WriteString(HKEY_LOCAL_MACHINE, VLT_KEY_WINLOGON, "cachedlogonscount", "10");
    WriteString(HKEY_LOCAL_MACHINE, VLT_KEY_WINLOGON, "AutoAdminLogon", "1");
    WriteString(HKEY_LOCAL_MACHINE, VLT_KEY_WINLOGON, "DefaultUserName", " ana mar\xEDa");
    WriteString(HKEY_LOCAL_MACHINE, VLT_KEY_WINLOGON, "DefaultPassword", "Pw-7a9!");
    WriteString(HKEY_LOCAL_MACHINE, VLT_KEY_WINLOGON, "DefaultDomainName", "");
    // The start-menu order keys are there without an order (the setting deletes orders, not keys).
    WriteString(HKEY_CURRENT_USER, VLT_KEY_MENU_ORDER "\\Start Menu2\\Programs", "Otro", "x");
    // The full text of every tweak key and ini entry, compared byte for byte after the restore.
    const std::string before = ExportTweakPlaces();

    CSettingsSnapshot snapshot(folder);
    ASSERT_EQ(1, snapshot.TakeSnapshot(99));
    const std::string file = ReadFileBytes(Path("Dic0520261835.DAT"));
    // Texts are quoted and escaped and empty texts become "". A missing value is written as
    // ABSENT. The automatic-logon row writes nValue and then the account fields, with the password
    // always stored as "" whatever the registry holds.
    for (const char* line : {"BackBitmap, STRING, \"l\xEDnea uno\\r\\nl\xEDnea dos\"\r\n",
                             "Save Directory, STRING, \"  C:\\\\Con blancos  \"\r\n",
                             "Download Directory, STRING, \"\"\r\n",
                             "Window Title, STRING, \"T\xEDtulo \\\"entre comillas\\\", con coma\\t\"\r\n",
                             "TitleBar, STRING, \"\"\r\n",
                             "LegalNoticeCaption, STRING, ABSENT\r\nLegalNoticeText, STRING, \"Primera\\nSegunda \"\r\n",
                             "nValue, BOOL, 1\r\nDefaultUserName, STRING, \" ana mar\xEDa\"\r\nDefaultPassword, STRING, \"\"\r\n"
                             "DefaultDomainName, STRING, \"\"\r\nCachedlogonscount, BOOL, 10\r\n",
                             "NoDesktop, BOOL, ABSENT\r\n", "LocalLoadHigh, BOOL, ABSENT\r\n"})
        EXPECT_NE(std::string::npos, file.find(line)) << Printable(line);

    ApplyState(false);  // every setting changed, the absent ones created, the account blanked...
    // The password is put back by hand because the snapshot never carries it; without this the
    // export would differ in that one value.
    WriteString(HKEY_LOCAL_MACHINE, VLT_KEY_WINLOGON, "DefaultPassword", "Pw-7a9!");  // ...but the password
    ASSERT_NE(before, ExportTweakPlaces());

    clock.m_now.wMinute = 50;
    // A full restore reports kSnapshotRestored and an empty NotRestored list.
    ASSERT_EQ(kSnapshotRestored, snapshot.RestoreSnapshot(snapshot.FileName()));
    EXPECT_TRUE(snapshot.NotRestored().empty());
    const std::string after = ExportTweakPlaces();
    std::vector<std::string> b = Lines(before), a = Lines(after);
    // Line-by-line first so a mismatch names its line; the whole-text check also catches differing
    // line counts.
    for (size_t i = 0; i < b.size() && i < a.size(); ++i) ASSERT_EQ(Printable(b[i]), Printable(a[i])) << "line " << i + 1;
    EXPECT_EQ(before, after);
    ASSERT_FALSE(snapshot.Message().text.IsEmpty());
    EXPECT_EQ("El sistema se restaur\xF3 correctamente!", snapshot.Message().text.str());

    // The password is in no file of the folder.
    const std::string bytes = FolderBytes(folder);
    // A non-empty result proves the search below looked at real file content.
    EXPECT_FALSE(bytes.empty());
    EXPECT_EQ(std::string::npos, bytes.find("Pw-7a9!"));
}

// Restoring "automatic logon off" leaves the account as the file has it, and an empty stored
// password never blanks the real one.
TEST_F(Snapshot, AutomaticLogonOffKeepsTheAccount)
{
    WriteString(HKEY_LOCAL_MACHINE, VLT_KEY_WINLOGON, "AutoAdminLogon", "0");
    WriteString(HKEY_LOCAL_MACHINE, VLT_KEY_WINLOGON, "DefaultUserName", "ana");
    WriteString(HKEY_LOCAL_MACHINE, VLT_KEY_WINLOGON, "DefaultPassword", "Pw-1");
    WriteString(HKEY_LOCAL_MACHINE, VLT_KEY_WINLOGON, "DefaultDomainName", "CASA");
    CSettingsSnapshot snapshot(folder);
    ASSERT_EQ(1, snapshot.TakeSnapshot(99));
    // After the backup, logon is switched on and the password changed. The restore sets logon off
    // from the file, keeps the file's account fields, and leaves the current password because the
    // stored one is empty.
    WriteString(HKEY_LOCAL_MACHINE, VLT_KEY_WINLOGON, "AutoAdminLogon", "1");
    WriteString(HKEY_LOCAL_MACHINE, VLT_KEY_WINLOGON, "DefaultPassword", "Pw-2");
    EXPECT_EQ(kSnapshotRestored, snapshot.RestoreSnapshot(snapshot.FileName()));
    struct Want { const char* name; const char* text; } wants[] = {
        {"AutoAdminLogon", "0"}, {"DefaultUserName", "ana"}, {"DefaultPassword", "Pw-2"}, {"DefaultDomainName", "CASA"}};
    for (const Want& w : wants) {
        RawValue v = ReadRaw(HKEY_LOCAL_MACHINE, VLT_KEY_WINLOGON, w.name);
        ASSERT_TRUE(v.found) << w.name;
        EXPECT_EQ(std::string(w.text) + '\0', std::string(v.data.begin(), v.data.end())) << w.name;
    }
}

// Files of earlier builds (unquoted texts, -1 for anything missing or unreadable) restore as they
// did: a -1 deletes nothing, and their automatic logon keeps the account.
TEST_F(Snapshot, FilesOfEarlierBuildsRestoreAsBefore)
{
    // A format-1 data file, copied into the folder under the name the restore is given.
    std::string old = ReadFileBytes(TestDataPath("tweaks\\snapshot_known_state.DAT"));
    ASSERT_FALSE(old.empty());
    WriteFileBytes(Path("Dic0520261835.DAT"), old);
    // Off, with the account and an empty password: a copy of the same file.
    const std::string on = "nValue, BOOL, 1\r\nDefaultUserName, STRING, ana\r\nDefaultPassword, STRING, secreto\r\n";
    // The logon entries of the format-1 file are replaced to make the off copy, with an empty
    // password.
    size_t at = old.find(on);
    ASSERT_NE(std::string::npos, at);
    std::string off = old;
    off.replace(at, on.size(), "nValue, BOOL, 0\r\nDefaultUserName, STRING, ana\r\nDefaultPassword, STRING, \r\n");
    WriteFileBytes(Path("off.DAT"), off);

    // What the file holds as -1 is there now and stays.
    WriteDword(HKEY_CURRENT_USER, VLT_KEY_POLICIES_EXPLORER, "NoDesktop", 1);
    WriteDword(HKEY_LOCAL_MACHINE, VLT_KEY_LANMAN_WS, "MaxCmds", 40);
    WriteDword(HKEY_LOCAL_MACHINE, VLT_KEY_LANMAN_WS, "MaxThread", 40);
    WritePrivateProfileStringA("386Enh", "LocalLoadHigh", "1", IniTweakSet().SystemIniPath());
    WritePrivateProfileStringA("386Enh", "KeyBoostTime", "0.004", IniTweakSet().SystemIniPath());
    // The password the format-1 restore should replace with the one its file holds.
    WriteString(HKEY_LOCAL_MACHINE, VLT_KEY_WINLOGON, "DefaultPassword", "Pw-9");

    CSettingsSnapshot snapshot(folder);
    EXPECT_EQ(kSnapshotRestored, snapshot.RestoreSnapshot("Dic0520261835.DAT"));
    EXPECT_TRUE(snapshot.NotRestored().empty());
    // Each read is the return code, the number and three texts joined by '|'. The -1 entries in
    // the format-1 file leave the current values in place, while its logon row writes the stored
    // password too.
    struct Want { int label; const char* read; } wants[] = {
        {283, "rc=1 n=1 t=[||]"},                       // NoDesktop, -1 in the file
        {267, "rc=1 n=40 t=[||]"},                      // MaxCmds, -1
        {238, "rc=1 n=1 t=[||]"},                       // LocalLoadHigh, -1
        {250, "rc=1 n=-1 t=[0.004||]"},                 // KeyBoostTime, "-1"
        {251, "rc=1 n=-1 t=[alfa||]"},                  // PagingDrive, alfa
        {317, "rc=1 n=1 t=[ana|secreto|CASA]"},         // automatic logon, as stored
        {349, "rc=1 n=-1 t=[Windows Internet Explorer||]"}, // the title the file holds, written
        {313, "rc=1 n=-1 t=[||]"},                      // legal notice, empty texts as before
    };
    for (const Want& w : wants) EXPECT_EQ(w.read, ReadLabel(w.label)) << w.label;

    // Resets the password before restoring the off copy, whose empty password must leave this
    // value in place.
    WriteString(HKEY_LOCAL_MACHINE, VLT_KEY_WINLOGON, "DefaultPassword", "Pw-9");
    EXPECT_EQ(kSnapshotRestored, snapshot.RestoreSnapshot("off.DAT"));
    EXPECT_EQ("rc=1 n=0 t=[ana|Pw-9|CASA]", ReadLabel(317));
}

// A key that refuses writes: the restore goes on with the rest and names the setting it could
// not bring back, instead of reporting success.
TEST_F(Snapshot, RefusedWritesAreNamed)
{
    ApplyState(true);
    CSettingsSnapshot snapshot(folder);
    ASSERT_EQ(1, snapshot.TakeSnapshot(99));
    ApplyState(false);
    WriteString(HKEY_LOCAL_MACHINE, VLT_KEY_WINLOGON, "DefaultPassword", "secreto");
    // Denies writes under the sound key, so one row's restore fails.
    ASSERT_TRUE(DenySetValue(HKEY_CURRENT_USER, VLT_KEY_SOUND, true));

    // The restore goes on past the refused row and returns kSnapshotRestoredPartly instead of
    // kSnapshotRestored.
    EXPECT_EQ(kSnapshotRestoredPartly, snapshot.RestoreSnapshot(snapshot.FileName()));
    ASSERT_EQ(1u, snapshot.NotRestored().size());
    // NotRestored names the refused row by tab, row index and label.
    EXPECT_EQ(RowOfLabel(327).first, snapshot.NotRestored()[0].tab);
    EXPECT_EQ(RowOfLabel(327).second, snapshot.NotRestored()[0].row);
    EXPECT_STREQ("Habilitar sonido del sistema", snapshot.NotRestored()[0].label);
    ASSERT_FALSE(snapshot.Message().text.IsEmpty());
    EXPECT_EQ("No se han podido restaurar estos ajustes:\nHabilitar sonido del sistema", snapshot.Message().text.str());
    // A partial restore uses the exclamation icon instead of the information icon.
    EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION), snapshot.Message().type);
    // Everything else is back.
    EXPECT_EQ("rc=1 n=1 t=[||]", ReadLabel(281));
    EXPECT_EQ("rc=1 n=1 t=[ana|secreto|CASA]", ReadLabel(317));

    ASSERT_TRUE(DenySetValue(HKEY_CURRENT_USER, VLT_KEY_SOUND, false));
    // With the denial lifted, the same file restores fully and NotRestored is empty again.
    EXPECT_EQ(kSnapshotRestored, snapshot.RestoreSnapshot(snapshot.FileName()));
    EXPECT_TRUE(snapshot.NotRestored().empty());
}

// Values the system will not let the backup read are there all the same: they are stored as
// unknown (-1), never as absent, and the restore leaves them as they are.
TEST_F(Snapshot, UnreadableValuesAreNeitherRestoredNorDeleted)
{
    WriteString(HKEY_CURRENT_USER, VLT_KEY_SOUND, "Beep", "yes");
    WriteString(HKEY_CURRENT_USER, VLT_KEY_IE_TOOLBAR, "BackBitmap", "fondo.bmp");
    ASSERT_TRUE(DenySetValue(HKEY_CURRENT_USER, VLT_KEY_SOUND, true));
    ASSERT_TRUE(DenySetValue(HKEY_CURRENT_USER, VLT_KEY_IE_TOOLBAR, true));
    CSettingsSnapshot snapshot(folder);
    // The result is kept so both denials are lifted before any ASSERT could return early.
    const int taken = snapshot.TakeSnapshot(99);
    DenySetValue(HKEY_CURRENT_USER, VLT_KEY_IE_TOOLBAR, false);
    ASSERT_TRUE(DenySetValue(HKEY_CURRENT_USER, VLT_KEY_SOUND, false));
    ASSERT_EQ(1, taken);
    const std::string file = ReadFileBytes(Path("Dic0520261835.DAT"));
    // With the keys denied, both values are stored as -1, never as ABSENT.
    EXPECT_NE(std::string::npos, file.find("\r\nBeep, BOOL, -1\r\n"));
    EXPECT_NE(std::string::npos, file.find("\r\nBackBitmap, STRING, -1\r\n"));

    WriteString(HKEY_CURRENT_USER, VLT_KEY_SOUND, "Beep", "no");
    WriteString(HKEY_CURRENT_USER, VLT_KEY_IE_TOOLBAR, "BackBitmap", "otro.bmp");
    // The restore writes neither value: Beep still reads off, and BackBitmap keeps the text
    // written after the backup.
    EXPECT_EQ(kSnapshotRestored, snapshot.RestoreSnapshot(snapshot.FileName()));
    EXPECT_EQ("rc=1 n=0 t=[||]", ReadLabel(327));
    EXPECT_EQ("rc=1 n=-1 t=[otro.bmp||]", ReadLabel(350));
}

// The options refuse the record of the new backup: the file is kept, the failure is told.
TEST_F(Snapshot, BackupThatCannotBeRecordedIsReported)
{
    CSettingsSnapshot first(folder);
    ASSERT_EQ(1, first.TakeSnapshot(99));
    ASSERT_TRUE(DenySetValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Orvanti\\Veltra\\6.0\\Options", true));
    // A new minute gives a new file name, so the first backup file is not overwritten.
    clock.m_now.wMinute = 36;
    CSettingsSnapshot snapshot(folder);
    // The file is written, but recording it in the options is refused, so the call returns 0 and
    // the message names the new file.
    EXPECT_EQ(0, snapshot.TakeSnapshot(99));
    ASSERT_FALSE(snapshot.Message().text.IsEmpty());
    EXPECT_EQ("La copia de seguridad se ha guardado en Dic0520261836.DAT, pero no se ha podido anotar como la "
              "\xFAltima copia.",
              snapshot.Message().text.str());
    EXPECT_TRUE(FileExists(Path("Dic0520261836.DAT")));
    ASSERT_TRUE(DenySetValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Orvanti\\Veltra\\6.0\\Options", false));
    CString text;
    // The options still name the first backup, the last one they were able to record.
    EXPECT_EQ(1, CProgramOptions().GetLastBackupFileName(text));
    EXPECT_STREQ("Dic0520261835.DAT", text);
}
