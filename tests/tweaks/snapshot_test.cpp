// The settings snapshot: its line parser, its file of a known state byte for byte, the round trip
// over every tweak, and damaged files that change nothing.
#include "program_options.h"
#include "settings_snapshot.h"
#include "test_support.h"
#include "tweak_fixture.h"
#include "tweak_keys.h"

#include "fw/clock.h"
#include "fw/file.h"

#include <gtest/gtest.h>

using namespace tweaktest;
using namespace vlttest;

namespace {

const std::vector<int> kLeftAbsent = {238, 250, 252, 263, 267, 283, 313, 349, 354, 312};

// Every snapshot row's read, one line each.
std::string ReadEverything()
{
    std::string all;
    for (int t = 0; t < kTweakTabCount; ++t)
        for (int r = 0; r < TweakTab(t).count; ++r)
            if (SnapshotEntryCount(TweakTab(t).rows[r]) > 0)
                all += std::to_string(TweakTab(t).rows[r].labelId) + " " + ReadRow(t, r) + "\n";
    return all;
}

std::vector<std::string> Lines(const std::string& s)
{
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

class Snapshot : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearAllTweaks();
        DeleteTree(HKEY_LOCAL_MACHINE, "SOFTWARE\\Orvanti");
        folder = FreshFolder("BackUp");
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
        ClearAllTweaks();
        DeleteTree(HKEY_LOCAL_MACHINE, "SOFTWARE\\Orvanti");
        RemoveTree(folder);
    }
    CString Path(const char* name) const { return folder + "\\" + name; }

    CFakeClock clock;
    CClockScope scope{clock};
    CMessageCapture messages;
    CString folder;
};

}  // namespace

TEST(SnapshotLine, SplitsIntoNameTypeAndValue)
{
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
        out.name = "untouched";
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
    EXPECT_STREQ("Dic0520261835.DAT", SnapshotFileName(t));
    EXPECT_STREQ("Dic 05, 2026, S\xE1" "bado, 18:35 [+1]", SnapshotTimeStamp(t, "[+1]"));
    t.wMonth = 6; t.wDay = 30; t.wHour = 0; t.wMinute = 5; t.wDayOfWeek = 0;
    EXPECT_STREQ("Junio3020260005.DAT", SnapshotFileName(t));
    EXPECT_STREQ("Unknown", SnapshotMonthName(0));
    EXPECT_STREQ("Unknown", SnapshotMonthName(13));
    EXPECT_STREQ("Domingo", SnapshotWeekdayName(0));
    EXPECT_STREQ("Unknown", SnapshotWeekdayName(7));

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
    ApplyState(true, kLeftAbsent);
    CSettingsSnapshot snapshot(folder);
    ASSERT_EQ(1, snapshot.TakeSnapshot(0));
    EXPECT_STREQ("Dic0520261835.DAT", snapshot.FileName());

    const std::string expected = ReadFileBytes(TestDataPath("tweaks\\snapshot_known_state.DAT"));
    const std::string actual = ReadFileBytes(Path("Dic0520261835.DAT"));
    ASSERT_FALSE(expected.empty());
    std::vector<std::string> e = Lines(expected), a = Lines(actual);
    for (size_t i = 0; i < e.size() && i < a.size(); ++i)
        ASSERT_EQ(Printable(e[i]), Printable(a[i])) << "line " << i + 1;
    EXPECT_EQ(expected, actual);

    ASSERT_EQ(1u, messages.shown.size());
    EXPECT_EQ(std::string("Copia de seguridad del sistema completada el Dic 05, 2026, S\xE1" "bado, 18:35 [+1]"),
              messages.shown[0].text);
    EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONINFORMATION), messages.shown[0].type);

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
    ASSERT_EQ(1, snapshot.TakeSnapshot(99));
    EXPECT_TRUE(messages.shown.empty());
    std::string first = ReadFileBytes(Path("Dic0520261835.DAT"));
    EXPECT_NE(std::string::npos, first.find("NoDesktop, BOOL, -1\r\n"));

    WriteDword(HKEY_CURRENT_USER, VLT_KEY_POLICIES_EXPLORER, "NoDesktop", 1);
    ASSERT_EQ(1, snapshot.TakeSnapshot(99));
    std::string second = ReadFileBytes(Path("Dic0520261835.DAT"));
    EXPECT_NE(std::string::npos, second.find("NoDesktop, BOOL, 1\r\n"));
    EXPECT_EQ(first.size() - 1, second.size());

    CFileFind find;
    int files = 0;
    for (BOOL more = find.FindFile(folder + "\\*.DAT"); more;) {
        more = find.FindNextFile();
        ++files;
    }
    EXPECT_EQ(1, files);
}

TEST_F(Snapshot, MissingFolderIsCreatedAndAnImpossibleOneIsReported)
{
    CString nested = folder + "\\Nuevo";
    CSettingsSnapshot created(nested);
    EXPECT_EQ(1, created.TakeSnapshot(99));
    EXPECT_TRUE(FileExists(nested + "\\Dic0520261835.DAT"));

    WriteFileBytes(Path("plain.txt"), "x");
    CSettingsSnapshot impossible(Path("plain.txt") + "\\BackUp");
    EXPECT_EQ(0, impossible.TakeSnapshot(99));
    ASSERT_EQ(1u, messages.shown.size());
    EXPECT_EQ("No se puede crear un archivo de reg. de copia de seguridad.", messages.shown[0].text);
    CString text;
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
    const std::string stateB = ReadEverything();
    // Every row really changed, so the restore has to bring each one back.
    std::vector<std::string> a = Lines(stateA), b = Lines(stateB);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_NE(a[i], b[i]);

    clock.m_now.wMinute = 50;
    ASSERT_EQ(1, snapshot.RestoreSnapshot(snapshot.FileName()));
    std::vector<std::string> back = Lines(ReadEverything());
    ASSERT_EQ(a.size(), back.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], back[i]);

    ASSERT_EQ(1u, messages.shown.size());
    EXPECT_EQ("El sistema se restaur\xF3 correctamente!", messages.shown[0].text);
    EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONINFORMATION), messages.shown[0].type);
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
    EXPECT_EQ(std::string("yes\0", 4), std::string(beep.data.begin(), beep.data.end()));
    char buf[80] = {};
    GetPrivateProfileStringA("386Enh", "LocalLoadHigh", "", buf, sizeof buf, IniTweakSet().SystemIniPath());
    EXPECT_STREQ("1", buf);
}

TEST_F(Snapshot, EntriesStoredAsMissingStayAbsent)
{
    CSettingsSnapshot snapshot(folder);
    ASSERT_EQ(1, snapshot.TakeSnapshot(99));
    std::string file = ReadFileBytes(Path("Dic0520261835.DAT"));
    EXPECT_NE(std::string::npos, file.find("NoDesktop, BOOL, -1\r\n"));
    EXPECT_NE(std::string::npos, file.find("KeyBoostTime, STRING, -1\r\n"));
    ASSERT_EQ(1, snapshot.RestoreSnapshot(snapshot.FileName()));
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
    size_t at = file.find("MaxCmds, BOOL, -1\r\nMaxThread, BOOL, -1\r\n");
    ASSERT_NE(std::string::npos, at);
    file.replace(at, strlen("MaxCmds, BOOL, -1\r\nMaxThread, BOOL, -1\r\n"), "MaxCmds, BOOL, 10\r\nMaxThread, BOOL, 25\r\n");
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
    ApplyState(true);
    CSettingsSnapshot snapshot(folder);
    ASSERT_EQ(1, snapshot.TakeSnapshot(99));
    const std::string good = ReadFileBytes(Path("Dic0520261835.DAT"));
    ApplyState(false);
    const std::string before = ReadEverything();
    const std::vector<std::string> lines = Lines(good);

    auto without = [&](size_t from) {  // the file cut after line `from`
        std::string s;
        for (size_t i = 0; i < from; ++i) s += lines[i] + "\n";
        return s;
    };
    auto replaced = [&](const std::string& what, const std::string& with) {
        std::string s = good;
        size_t at = s.find(what);
        EXPECT_NE(std::string::npos, at) << what;
        if (at != std::string::npos) s.replace(at, what.size(), with);
        return s;
    };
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
    };
    for (const Case& c : cases) {
        messages.shown.clear();
        WriteFileBytes(Path("damaged.DAT"), c.bytes);
        EXPECT_EQ(0, snapshot.RestoreSnapshot("damaged.DAT")) << c.name;
        EXPECT_EQ(before, ReadEverything()) << c.name;
        ASSERT_EQ(1u, messages.shown.size()) << c.name;
        std::string shown = CString(c.shown).TrimRight('\r').str();
        std::string expected = "El archivo de copia de seguridad est\xE1 da\xF1" "ado y no se ha restaurado ning\xFAn "
                               "ajuste.\nPrimera l\xEDnea err\xF3nea (" + std::to_string(c.line) + "): " + shown;
        EXPECT_EQ(Printable(expected), Printable(messages.shown[0].text)) << c.name;
    }
    CString text;
    EXPECT_EQ(0, CProgramOptions().GetLastSystemRestoreTime(text));

    // The good file still restores.
    messages.shown.clear();
    EXPECT_EQ(1, snapshot.RestoreSnapshot(snapshot.FileName()));
    EXPECT_NE(before, ReadEverything());
}

TEST_F(Snapshot, FileThatCannotBeOpenedIsReported)
{
    CSettingsSnapshot snapshot(folder);
    EXPECT_EQ(0, snapshot.RestoreSnapshot("Ene0120260000.DAT"));
    ASSERT_EQ(1u, messages.shown.size());
    EXPECT_EQ("No se puede crear un archivo de reg. de restauraci\xF3n.", messages.shown[0].text);
}
