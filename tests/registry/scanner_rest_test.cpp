// The eight categories, "Scan Result.txt" byte for byte, the structure check, and the fix with
// its backup.
#include "category_scan.h"
#include "scan_fixture.h"

#include "fw/clock.h"

#include <gtest/gtest.h>
#include <shlobj.h>
#include <algorithm>
#include <cctype>

using namespace vlttest;
using namespace scanfixture;

namespace {

// The fixture seeds every category and hooks the test system into the scanner. It keeps the
// desktop and Start Menu folders that system reports, for building paths.
class RestStageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: leftovers are removed, then the categories are cleared, then seeded,
        // so each test sees exactly the fixture's entries.
        Reset();
        ClearCategories();
        SeedCategories();
        // m_system is declared before m_scanner. The scanner is therefore destroyed first and
        // never holds a pointer to a system that no longer exists.
        m_scanner.SetScanSystem(&m_system);
        // These folder paths end in a backslash, since file names are appended to them directly
        // below.
        m_desktop = m_system.ShellFolder(CSIDL_DESKTOP);
        m_menu = m_system.ShellFolder(CSIDL_STARTMENU);
    }
    void TearDown() override
    {
        RemoveSeededCategories();
        Reset();
    }
    // This Reset leaves the Log folder alone, because the rest stage on its own keeps no progress
    // log.
    static void Reset()
    {
        RemoveTree(ProgramDir() + "\\RegLog");
        RemoveTree(ProgramDir() + "\\BackUp");
        DeleteTree(HKEY_CURRENT_USER, "Console");
        DeleteTree(HKEY_LOCAL_MACHINE, "SAM");
    }
    // Categories concatenates dumps of every key the rest stage reads, in a fixed order. One
    // string comparison then catches a change anywhere, including ten Run-type keys across both
    // roots.
    std::string Categories()
    {
        std::string all;
        all += DumpTree(HKEY_LOCAL_MACHINE, kFontsKey);
        all += DumpTree(HKEY_LOCAL_MACHINE, kHelpKey);
        all += DumpTree(HKEY_LOCAL_MACHINE, kSharedDllsKey);
        all += DumpTree(HKEY_LOCAL_MACHINE, kUninstallKey);
        for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
            for (const char* run : {"Run", "Run_Disabled", "RunOnce", "RunOnceEx", "RunServicesOnce"})
                all += DumpTree(root, CString(kRunBase) + run);
        all += DumpTree(HKEY_CURRENT_USER, kFileExtsKey);
        return all;
    }

    CFakeClock m_clock;
    CClockScope m_clockScope{m_clock};
    CMessageBoxes m_boxes;
    CTestScanSystem m_system;
    CRegistryScanner m_scanner;
    CString m_desktop, m_menu;
};

}  // namespace

TEST_F(RestStageTest, FindsTheBrokenEntriesOfEveryCategoryAndWritesScanResult)
{
    m_scanner.ScanRegistryRest();
    EXPECT_EQ(Printable(Expected("Scan Result.txt")), Printable(RegLogFile("Scan Result.txt")));
    // The counts are read as REGCOUNT_FONTS + i, so the eight count ids must be consecutive. The
    // values match the record lists below: 2 fonts, 1 help, 1 shared DLL, 2 uninstall, 4 startup,
    // 5 extension, 2 desktop and 1 Start Menu.
    const char* counts[8] = {"(2)", "(1)", "(1)", "(2)", "(4)", "(5)", "(2)", "(1)"};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(counts[i], m_scanner.GetCountText(REGCOUNT_FONTS + i)) << i;
    EXPECT_EQ(1, m_scanner.IsScanned(REGSTAGE_REST));
    // The prefix has no HKCU\Console and no HKLM\SAM: the check names the first in the scan's
    // result, without a message box, and the scan goes on.
    EXPECT_EQ(std::vector<CString>{"HKEY_CURRENT_USER Structure Error!"}, m_scanner.Result().problems);
    EXPECT_TRUE(m_boxes.Texts().empty());
    // The rest stage itself waits for nothing.
    EXPECT_EQ(0u, m_clock.m_slept);
}

TEST_F(RestStageTest, ARepeatedRestStageCollectsAfresh)
{
    m_scanner.ScanRegistryRest();
    // A second run replaces the findings and rewrites the file instead of adding to them, so the
    // count stays 2 and the file matches the same expected text.
    m_scanner.ScanRegistryRest();
    EXPECT_EQ(2, m_scanner.GetFindingCount(SCANCAT_FONTS));
    EXPECT_EQ(Printable(Expected("Scan Result.txt")), Printable(RegLogFile("Scan Result.txt")));
}

TEST_F(RestStageTest, OnTheVistaFamilyTheStructureCheckDoesNotRunButEveryCategoryDoes)
{
    // The family is changed on the test system only, which skips the structure check. The result
    // file stays the same.
    m_system.family = OS_VISTA;
    m_scanner.ScanRegistryRest();
    EXPECT_TRUE(m_scanner.Result().problems.empty());
    EXPECT_EQ(Printable(Expected("Scan Result.txt")), Printable(RegLogFile("Scan Result.txt")));
}

TEST_F(RestStageTest, StructureCheckReportsTheFirstMissingKeyOfEachRoot)
{
    // The check is static and reads the registry directly, so it needs no scanner.
    EXPECT_EQ("HKEY_CURRENT_USER Structure Error!", CCategoryScan::CheckRegistryStructure());
    WriteString(HKEY_CURRENT_USER, "Console", "x", "y");
    EXPECT_EQ("HKEY_LOCAL_MACHINE Structure Error!", CCategoryScan::CheckRegistryStructure());
    WriteString(HKEY_LOCAL_MACHINE, "SAM", "x", "y");
    // Once both keys exist, it returns an empty string.
    EXPECT_EQ("", CCategoryScan::CheckRegistryStructure());
    EXPECT_TRUE(m_boxes.Texts().empty());
}

TEST_F(RestStageTest, FoldersThatCannotBeListedContributeNothing)
{
    // The desktop path does not exist, and the Start Menu path points inside a file. Neither
    // folder can be listed.
    m_system.desktop = "C:\\No such folder\\";
    m_system.startMenu = FixtureFolder() + "\\present.exe\\";
    m_scanner.ScanRegistryRest();
    EXPECT_EQ(0, m_scanner.GetFindingCount(SCANCAT_DESKTOP));
    EXPECT_EQ(0, m_scanner.GetFindingCount(SCANCAT_START_MENU));
    EXPECT_EQ("(0)", m_scanner.GetCountText(REGCOUNT_DESKTOP));
}

TEST_F(RestStageTest, AResultFileThatCannotBeCreatedWritesNoSection)
{
    CreateDirectoryA(ProgramDir() + "\\RegLog", nullptr);
    // A directory with the result file's own name makes creating that file fail.
    CreateDirectoryA(ProgramDir() + "\\RegLog\\Scan Result.txt", nullptr);
    // The Vista family skips the structure check, so the file problem is the only entry in
    // problems.
    m_system.family = OS_VISTA;
    m_scanner.ScanRegistryRest();
    EXPECT_EQ(std::vector<CString>{"No se puede crear un archivo de registro. " + ProgramDir() + "\\RegLog\\Scan Result.txt"},
              m_scanner.Result().problems);
    EXPECT_TRUE(m_boxes.Texts().empty());
    // The counts are still worked out even though the file could not be written.
    EXPECT_EQ("(2)", m_scanner.GetCountText(REGCOUNT_FONTS));
    RemoveDirectoryA(ProgramDir() + "\\RegLog\\Scan Result.txt");
}

TEST_F(RestStageTest, FixDeletesExactlyTheFindingsWhereTheyWereFound)
{
    m_scanner.ScanRegistryRest();
    std::string before = Categories();
    // This fixed time gives the backup name RegFix_20240506_070809: four-digit year, then month,
    // day, hour, minute and second as two digits each.
    SYSTEMTIME now{};
    now.wYear = 2024;
    now.wMonth = 5;
    now.wDay = 6;
    now.wHour = 7;
    now.wMinute = 8;
    now.wSecond = 9;
    m_clock.m_now = now;
    const CRegFixReport report = m_scanner.FixRegistryRest();
    ASSERT_EQ(CRegFixReport::kDone, report.outcome);
    // The fix waits once, for 2000.
    EXPECT_EQ(2000u, m_clock.m_slept);
    EXPECT_TRUE(MatchesExpected("after fix.txt", Categories()));

    // The same name elsewhere is another entry: only the one found broken goes.
    EXPECT_FALSE(ReadRaw(HKEY_LOCAL_MACHINE, CString(kRunBase) + "Run", "VeltraShared").found);
    // VeltraShared also exists under HKCU RunOnce. Only the HKLM Run copy was found broken, so the
    // HKCU one stays.
    EXPECT_TRUE(ReadRaw(HKEY_CURRENT_USER, CString(kRunBase) + "RunOnce", "VeltraShared").found);
    EXPECT_TRUE(ReadRaw(HKEY_CURRENT_USER, CString(kRunBase) + "Run", "VeltraLong").found);
    // A value name 250 characters long and the unnamed value are not findings, so both survive.
    EXPECT_TRUE(ReadRaw(HKEY_CURRENT_USER, CString(kRunBase) + "Run", CString('N', 250)).found);
    EXPECT_TRUE(ReadRaw(HKEY_CURRENT_USER, CString(kRunBase) + "Run", "").found);

    // Shortcuts in nested folders are deleted as well as those at the top of the desktop.
    EXPECT_FALSE(FileExists(m_desktop + "vltbroken.lnk"));
    EXPECT_FALSE(FileExists(m_desktop + "Sub\\Deeper\\vltdeep.lnk"));
    EXPECT_FALSE(FileExists(m_menu + "Programs\\Veltra\\vltmenu.lnk"));
    // Sound, upper-case, hidden, folder-target, corrupt and .url entries on the desktop are all
    // left in place.
    for (const char* kept : {"vltgood.lnk", "VLTUPPER.LNK", ".vlthidden.lnk", "vltfolder.lnk", "vltcorrupt.lnk", "site.url"})
        EXPECT_TRUE(FileExists(m_desktop + kept)) << kept;
    EXPECT_TRUE(FileExists(m_menu + "Programs\\Veltra\\vltmenugood.lnk"));

    const CString backup = ProgramDir() + "\\BackUp\\RegFix_20240506_070809";
    EXPECT_EQ(backup + ".reg", report.backupPath);
    EXPECT_TRUE(MatchesExpected("RegFix.reg", ReadFileBytes(backup + ".reg")));
    // The backup folder mirrors each deleted file under Desktop or Start Menu, keeping its
    // subfolders.
    EXPECT_TRUE(FileExists(backup + "\\Desktop\\vltbroken.lnk"));
    EXPECT_TRUE(FileExists(backup + "\\Desktop\\Sub\\Deeper\\vltdeep.lnk"));
    EXPECT_TRUE(FileExists(backup + "\\Start Menu\\Programs\\Veltra\\vltmenu.lnk"));
    // There are 18 findings in all. The three .vltdetail records are marked keep, and the other 15
    // are deleted.
    EXPECT_EQ(15u, report.deleted.size());
    EXPECT_EQ(0u, report.kept.size());

    // The fix leaves its lists for the page; the combined run clears them.
    EXPECT_EQ(2, m_scanner.GetFindingCount(SCANCAT_FONTS));

    // Importing the backup brings every deleted entry back.
    ASSERT_EQ(0, RunProcess("regedit /s \"" + backup + ".reg\""));
    EXPECT_EQ(Printable(before), Printable(Categories()));
}

TEST_F(RestStageTest, WithoutABackupNothingIsDeleted)
{
    // A file standing at the BackUp path stops the backup folder from being created.
    WriteFileBytes(ProgramDir() + "\\BackUp", "a file where the folder should be");
    m_scanner.ScanRegistryRest();
    std::string before = Categories();
    const CRegFixReport report = m_scanner.FixRegistryRest();
    EXPECT_EQ(CRegFixReport::kBackupFailed, report.outcome);
    EXPECT_EQ(Printable(before), Printable(Categories()));
    EXPECT_TRUE(FileExists(m_desktop + "vltbroken.lnk"));
    EXPECT_TRUE(FileExists(m_menu + "Programs\\Veltra\\vltmenu.lnk"));
    EXPECT_TRUE(m_boxes.Texts().empty()) << "the report says it; the engine shows nothing";
    EXPECT_EQ(std::vector<CString>{"No se puede escribir la copia de seguridad del registro. No se ha borrado nada."},
              RegFixReportLines(report, true));
    EXPECT_EQ("", report.backupPath);
    EXPECT_EQ(0u, report.deleted.size());
    // The blocking file is removed, because Reset only removes folders.
    DeleteFileA(ProgramDir() + "\\BackUp");
}

TEST_F(RestStageTest, AShortcutThatCannotBeDeletedDoesNotEndTheFix)
{
    m_scanner.ScanRegistryRest();
    // A read-only shortcut cannot be deleted. The fix goes on to the Start Menu shortcut and the
    // registry entries anyway.
    SetFileAttributesA(m_desktop + "vltbroken.lnk", FILE_ATTRIBUTE_READONLY);
    ASSERT_EQ(CRegFixReport::kDone, m_scanner.FixRegistryRest().outcome);
    EXPECT_TRUE(FileExists(m_desktop + "vltbroken.lnk"));
    EXPECT_FALSE(FileExists(m_menu + "Programs\\Veltra\\vltmenu.lnk"));
    EXPECT_FALSE(ReadRaw(HKEY_CURRENT_USER, CString(kRunBase) + "Run", "VeltraBad").found);
    // The attribute is cleared again so the seeded files can be removed and reseeded later.
    SetFileAttributesA(m_desktop + "vltbroken.lnk", FILE_ATTRIBUTE_NORMAL);
}

TEST_F(RestStageTest, AFixOnAScannerThatHasNotScannedScansFirst)
{
    // With no scan beforehand, the fix runs the rest stage itself. It deletes only the broken font
    // and keeps the sound one.
    ASSERT_EQ(CRegFixReport::kDone, m_scanner.FixRegistryRest().outcome);
    EXPECT_EQ(1, m_scanner.IsScanned(REGSTAGE_REST));
    EXPECT_FALSE(ReadRaw(HKEY_LOCAL_MACHINE, kFontsKey, "Veltra Gone (TrueType)").found);
    EXPECT_TRUE(ReadRaw(HKEY_LOCAL_MACHINE, kFontsKey, "Veltra Sound (TrueType)").found);
}

TEST_F(RestStageTest, StartUpEntriesAreJudgedByTheProgramTheyReallyStart)
{
    m_scanner.ScanRegistryRest();
    std::vector<std::string> found;
    // The texts are sorted, since only which entries are found matters here, not their order.
    for (int i = 0; i < m_scanner.GetFindingCount(SCANCAT_START_UP); ++i) found.push_back(m_scanner.GetFindings(SCANCAT_START_UP)[i].text.str());
    std::sort(found.begin(), found.end());
    // Only the commands whose program (or rundll32's DLL) is missing.
    const std::vector<std::string> expected = {"VeltraBad", "VeltraDisabled", "VeltraRundllGone", "VeltraShared"};
    EXPECT_EQ(expected, found);

    ASSERT_EQ(CRegFixReport::kDone, m_scanner.FixRegistryRest().outcome);
    const CString run = CString(kRunBase) + "Run";
    // Commands with arguments, environment variables or a bare program name are kept when the
    // program they start exists.
    for (const char* kept : {"VeltraGood", "VeltraArguments", "VeltraEnvironment", "VeltraBareName", "VeltraLong"})
        EXPECT_TRUE(ReadRaw(HKEY_CURRENT_USER, run, kept).found) << kept;
    EXPECT_TRUE(ReadRaw(HKEY_LOCAL_MACHINE, run, "VeltraRundll").found);
    EXPECT_FALSE(ReadRaw(HKEY_LOCAL_MACHINE, run, "VeltraRundllGone").found);
    EXPECT_FALSE(ReadRaw(HKEY_CURRENT_USER, run, "VeltraBad").found);
}

TEST_F(RestStageTest, WhatItsPermissionsKeepClosedIsNeitherAFindingNorDeleted)
{
    // These paths are written as the seam's denied list expects them: short root name, then the
    // key.
    const std::string un = std::string("HKLM\\") + kUninstallKey + "\\VeltraBroken";
    const std::string run = std::string("HKCU\\") + kRunBase + "Run";
    const std::string orphan = std::string("HKCU\\") + kFileExtsKey + "\\.vltorphan\\OpenWithProgids";
    m_system.denied = {un, run, orphan};
    m_scanner.ScanRegistryRest();
    // The seam was asked for each of them.
    for (const std::string& key : m_system.denied) {
        std::string lower = key;
        // The seam records the keys it opened in lower case. Casting to unsigned char keeps
        // tolower defined for characters above 127.
        for (char& c : lower) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
        EXPECT_NE(m_system.opened.end(), std::find(m_system.opened.begin(), m_system.opened.end(), lower)) << key;
    }
    for (int i = 0; i < m_scanner.GetFindingCount(SCANCAT_ADD_REMOVE); ++i) EXPECT_NE("VeltraBroken", m_scanner.GetFindings(SCANCAT_ADD_REMOVE)[i].text);
    // Only VeltraZeroSize is left in the uninstall category.
    EXPECT_EQ(1, m_scanner.GetFindingCount(SCANCAT_ADD_REMOVE));
    for (int i = 0; i < m_scanner.GetFindingCount(SCANCAT_START_UP); ++i) {
        // With the HKCU Run key closed, no startup finding may come from HKEY_CURRENT_USER.
        EXPECT_NE(HKEY_CURRENT_USER, m_scanner.GetFindings(SCANCAT_START_UP)[i].root) << m_scanner.GetFindings(SCANCAT_START_UP)[i].text;
    }
    for (int i = 0; i < m_scanner.GetFindingCount(SCANCAT_FILE_EXT); ++i) EXPECT_NE(".vltorphan", m_scanner.GetFindings(SCANCAT_FILE_EXT)[i].text);

    // The fix leaves the three closed entries in place but still deletes the findings it could
    // reach.
    ASSERT_EQ(CRegFixReport::kDone, m_scanner.FixRegistryRest().outcome);
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, CString(kUninstallKey) + "\\VeltraBroken"));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, CString(kUninstallKey) + "\\VeltraZeroSize"));
    EXPECT_TRUE(ReadRaw(HKEY_CURRENT_USER, CString(kRunBase) + "Run", "VeltraBad").found);
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, CString(kFileExtsKey) + "\\.vltorphan"));
    EXPECT_FALSE(ReadRaw(HKEY_LOCAL_MACHINE, CString(kRunBase) + "Run", "VeltraShared").found);
}

TEST_F(RestStageTest, AnExtensionLosesOnlyItsBrokenEntryAndKeepsTheUserChoiceBesideIt)
{
    const CString fe = kFileExtsKey;
    m_scanner.ScanRegistryRest();
    bool orphan = false, chosen = false;
    for (int i = 0; i < m_scanner.GetFindingCount(SCANCAT_FILE_EXT); ++i) {
        orphan |= m_scanner.GetFindings(SCANCAT_FILE_EXT)[i].text == ".vltorphan";
        chosen |= m_scanner.GetFindings(SCANCAT_FILE_EXT)[i].text == ".vltnoprogids";
    }
    EXPECT_TRUE(orphan);
    // A user's choice of program keeps an extension in use, with or without an OpenWithProgids list.
    EXPECT_FALSE(chosen);

    ASSERT_EQ(CRegFixReport::kDone, m_scanner.FixRegistryRest().outcome);
    // The broken unnamed entry of the list goes; the list and the choice beside it stay.
    EXPECT_FALSE(ReadRaw(HKEY_CURRENT_USER, fe + "\\.vltempty\\OpenWithProgids", "").found);
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, fe + "\\.vltempty\\OpenWithProgids"));
    const RawValue choice = ReadRaw(HKEY_CURRENT_USER, fe + "\\.vltempty\\UserChoice", "Progid");
    // The length 16 is the 15 characters of Veltra.GoodFile plus the terminating null stored with
    // the string value.
    EXPECT_EQ(std::string("Veltra.GoodFile", 16), std::string(choice.data.begin(), choice.data.end()));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, fe + "\\.vltnoprogids\\UserChoice"));
    // An extension with neither a list nor a choice is an orphan and goes whole.
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, fe + "\\.vltorphan"));
}

TEST_F(RestStageTest, AnOpenCommandIsJudgedByTheProgramItStarts)
{
    const CString fe = kFileExtsKey;
    const CString classes = "SOFTWARE\\Classes\\";
    // Each ProgID is a zero-length REG_NONE value named after it, inside OpenWithProgids.
    WriteRaw(HKEY_CURRENT_USER, fe + "\\.vltnoext\\OpenWithProgids", "Veltra.NoExtViewer", REG_NONE, "", 0);
    WriteRaw(HKEY_CURRENT_USER, fe + "\\.vltnoext\\OpenWithProgids", "Veltra.GoneViewer", REG_NONE, "", 0);
    // A program in the system folder named without its extension, with an argument.
    WriteString(HKEY_LOCAL_MACHINE, classes + "Veltra.NoExtViewer\\shell\\open\\command", "",
                "%SystemRoot%\\system32\\vltdumprep %1");
    WriteString(HKEY_LOCAL_MACHINE, classes + "Veltra.GoneViewer\\shell\\open\\command", "", "C:\\Missing\\viewer %1");
    m_scanner.ScanRegistryRest();
    // The class keys are deleted right after the scan, before any ASSERT, so they are gone even if
    // a later check ends the test.
    DeleteTree(HKEY_LOCAL_MACHINE, classes + "Veltra.NoExtViewer");
    DeleteTree(HKEY_LOCAL_MACHINE, classes + "Veltra.GoneViewer");
    std::vector<std::string> entries;
    for (int i = 0; i < m_scanner.GetFindingCount(SCANCAT_FILE_EXT); ++i)
        if (m_scanner.GetFindings(SCANCAT_FILE_EXT)[i].text.Left(9) == ".vltnoext") entries.push_back(m_scanner.GetFindings(SCANCAT_FILE_EXT)[i].text.str());
    // Only the missing viewer is in the details (an entry is written after each value once the
    // details are not empty); the program named without its extension is found.
    ASSERT_FALSE(entries.empty());
    // Every collected entry names only the missing viewer. The system-folder program named without
    // its extension was found and so adds nothing.
    for (const std::string& e : entries) EXPECT_EQ(".vltnoext\tC:\\Missing\\viewer %1", e);
}

namespace {

// ReasonName turns a reason into the words used in the expected records, and gives "?" for any
// other value.
const char* ReasonName(ScanReason r)
{
    switch (r) {
    case ScanReason::kFileMissing: return "file missing";
    case ScanReason::kEntryUnreadable: return "entry unreadable";
    case ScanReason::kNoUninstallCommand: return "no uninstall command";
    case ScanReason::kProgramMissing: return "program missing";
    case ScanReason::kNoOpenWithList: return "no open-with list";
    case ScanReason::kUnnamedProgId: return "unnamed ProgID";
    case ScanReason::kOpenCommandMissing: return "open command missing";
    case ScanReason::kTargetMissing: return "target missing";
    case ScanReason::kLinkUnresolved: return "link unresolved";
    }
    return "?";
}

// FixName shows kNone as "keep", which is how records left in place by the fix read.
const char* FixName(ScanFix f)
{
    switch (f) {
    case ScanFix::kNone: return "keep";
    case ScanFix::kDeleteValue: return "delete value";
    case ScanFix::kDeleteKey: return "delete key";
    case ScanFix::kDeleteFile: return "delete file";
    }
    return "?";
}

// A record as one line: text | data | where | why (target) | how.
std::string RecordLine(const CScanFinding& f)
{
    // The where part is built from the root prefix and key, then " : value" when a value is
    // deleted or named, then the file. For .vltempty this gives "...OpenWithProgids : " with an
    // empty name. Shortcut findings have no key, so the file path alone fills it.
    std::string where = f.root == HKEY_CURRENT_USER ? "HKCU\\" : f.root == HKEY_LOCAL_MACHINE ? "HKLM\\" : "";
    where += f.key.str();
    if (f.fix == ScanFix::kDeleteValue || !f.value.IsEmpty()) where += " : " + f.value.str();
    where += f.file.str();
    return f.text.str() + " | " + f.data.str() + " | " + where + " | " + ReasonName(f.reason) + " (" + f.target.str() +
           ") | " + FixName(f.fix);
}

// Records keeps the order in which the scanner holds each category's findings.
std::vector<std::string> Records(const CRegistryScanner& scanner, int category)
{
    std::vector<std::string> lines;
    for (const CScanFinding& f : scanner.GetFindings(category)) lines.push_back(RecordLine(f));
    return lines;
}

// Reads shortcuts as the real reader does, except that the links named in unresolved do not resolve.
class CUnresolvingReader : public IShortcutReader {
public:
    // CUnresolvingReader owns the real reader it wraps and keeps its own copy of the names of
    // links that must fail to resolve.
    CUnresolvingReader(std::unique_ptr<IShortcutReader> real, const std::vector<std::string>& unresolved)
        : m_real(std::move(real)), m_unresolved(unresolved)
    {
    }
    scanrules::CLinkReading ReadLink(const CString& path) override
    {
        // The real reading is kept, target included, and only resolve is set to -1 for paths
        // ending in a listed name. The record therefore still shows the target.
        scanrules::CLinkReading r = m_real->ReadLink(path);
        for (const std::string& name : m_unresolved)
            if (path.Right(static_cast<int>(name.size())) == name.c_str()) r.resolve = -1;
        return r;
    }
    void OpenUrl(const CString& path) override { m_real->OpenUrl(path); }

private:
    std::unique_ptr<IShortcutReader> m_real;
    std::vector<std::string> m_unresolved;
};

// The unresolved list is copied into each new reader when that reader is made, so it must be set
// before the scan starts.
class CUnresolvingSystem : public CTestScanSystem {
public:
    std::vector<std::string> unresolved;
    std::unique_ptr<IShortcutReader> NewShortcutReader() override
    {
        return std::unique_ptr<IShortcutReader>(new CUnresolvingReader(CTestScanSystem::NewShortcutReader(), unresolved));
    }
};

}  // namespace

TEST_F(RestStageTest, EveryFindingSaysWhatWhereWhyAndHowTheFixRemovesIt)
{
    m_scanner.ScanRegistryRest();
    char windows[MAX_PATH];
    // A font given by a bare file name is checked under the Windows folder's Fonts subfolder.
    GetWindowsDirectoryA(windows, MAX_PATH);
    const std::string fixture = FixtureFolder().str();
    const std::string fonts = std::string("HKLM\\") + kFontsKey;
    const std::string run = std::string(kRunBase);
    const std::string fe = std::string("HKCU\\") + kFileExtsKey;
    const std::string desktop = m_desktop.str(), menu = m_menu.str();
    const std::string vanished = fixture + "\\vanished.exe";

    // There is one list per category, in the order of the category ids, and each list is in the
    // scanner's own order.
    const std::vector<std::vector<std::string>> expected = {
        {"Veltra Bare Gone | vltbaregone.ttf | " + fonts + " : Veltra Bare Gone | file missing (" + windows +
             "\\Fonts\\vltbaregone.ttf) | delete value",
         "Veltra Gone (TrueType) | C:\\Missing\\vltgone.ttf | " + fonts +
             " : Veltra Gone (TrueType) | file missing (C:\\Missing\\vltgone.ttf) | delete value"},
        {fixture + "\\Help\\gone.hlp |  | HKLM\\" + kHelpKey + " : gone.hlp | file missing (" + fixture +
         "\\Help\\gone.hlp) | delete value"},
        {"C:\\Missing\\shared.dll |  | HKLM\\" + std::string(kSharedDllsKey) +
         " : C:\\Missing\\shared.dll | file missing (C:\\Missing\\shared.dll) | delete value"},
        {"VeltraBroken |  | HKLM\\" + std::string(kUninstallKey) + "\\VeltraBroken | no uninstall command () | delete key",
         "VeltraZeroSize |  | HKLM\\" + std::string(kUninstallKey) +
             "\\VeltraZeroSize | no uninstall command () | delete key"},
        {"VeltraBad | C:\\Missing\\bad.exe -x | HKCU\\" + run +
             "Run : VeltraBad | program missing (C:\\Missing\\bad.exe -x) | delete value",
         "VeltraRundllGone | rundll32.exe " + fixture + "\\gone.dll,Entry | HKLM\\" + run +
             "Run : VeltraRundllGone | program missing (rundll32.exe " + fixture + "\\gone.dll,Entry) | delete value",
         "VeltraShared | C:\\Missing\\shared.exe | HKLM\\" + run +
             "Run : VeltraShared | program missing (C:\\Missing\\shared.exe) | delete value",
         "VeltraDisabled | C:\\Missing\\disabled.exe | HKLM\\" + run +
             "Run_Disabled : VeltraDisabled | program missing (C:\\Missing\\disabled.exe) | delete value"},
        {".vltdetail\tC:\\Missing\\viewer.xyz %1 |  | " + fe +
             "\\.vltdetail | open command missing (C:\\Missing\\viewer.xyz %1) | keep",
         ".vltdetail\tC:\\Missing\\viewer.xyz %1 |  | " + fe +
             "\\.vltdetail | open command missing (C:\\Missing\\viewer.xyz %1) | keep",
         ".vltdetail\tC:\\Missing\\viewer.xyz %1\tC:\\Missing\\other.abc |  | " + fe +
             "\\.vltdetail | open command missing (C:\\Missing\\viewer.xyz %1\tC:\\Missing\\other.abc) | keep",
         ".vltempty\t |  | " + fe + "\\.vltempty\\OpenWithProgids :  | unnamed ProgID () | delete value",
         ".vltorphan |  | " + fe + "\\.vltorphan | no open-with list () | delete key"},
        {desktop + "Sub\\Deeper\\vltdeep.lnk |  | " + desktop + "Sub\\Deeper\\vltdeep.lnk | target missing (" +
             vanished + ") | delete file",
         desktop + "vltbroken.lnk |  | " + desktop + "vltbroken.lnk | target missing (" + vanished + ") | delete file"},
        {menu + "Programs\\Veltra\\vltmenu.lnk |  | " + menu + "Programs\\Veltra\\vltmenu.lnk | target missing (" +
         vanished + ") | delete file"},
    };
    for (int c = 0; c < SCANCAT_COUNT; ++c) {
        // Both the records and the finding count are compared for every category.
        EXPECT_EQ(expected[c], Records(m_scanner, c)) << c;
        EXPECT_EQ(static_cast<int>(expected[c].size()), m_scanner.GetFindingCount(c)) << c;
    }
    // Out of range: nothing.
    EXPECT_EQ(0, m_scanner.GetFindingCount(SCANCAT_COUNT));

    // The combined run empties the records, as it empties the counts' lists.
    m_scanner.ClearResults();
    // After ClearResults, every category reports zero findings.
    for (int c = 0; c < SCANCAT_COUNT; ++c) EXPECT_EQ(0, m_scanner.GetFindingCount(c)) << c;
}

// This test builds its own setup because it needs a system that fails to open one key and fails to
// resolve one link.
TEST(RestStageReasons, AnEntryThatCannotBeOpenedAndALinkThatDoesNotResolveSayWhy)
{
    CFakeClock clock;
    CClockScope scope(clock);
    CMessageBoxes boxes;
    RemoveTree(ProgramDir() + "\\RegLog");
    ClearCategories();
    SeedCategories();
    CUnresolvingSystem system;
    // The uninstall key listed in gone cannot be read. It is reported as entry unreadable but is
    // still marked for deleting the key.
    system.gone = {std::string("HKLM\\") + kUninstallKey + "\\VeltraBroken"};
    system.unresolved = {"\\vltbroken.lnk"};
    CRegistryScanner scanner;
    scanner.SetScanSystem(&system);
    scanner.ScanRegistryRest();
    const std::string desktop = system.ShellFolder(CSIDL_DESKTOP).str();
    EXPECT_EQ((std::vector<std::string>{
                  "VeltraBroken |  | HKLM\\" + std::string(kUninstallKey) + "\\VeltraBroken | entry unreadable () | delete key",
                  "VeltraZeroSize |  | HKLM\\" + std::string(kUninstallKey) +
                      "\\VeltraZeroSize | no uninstall command () | delete key"}),
              Records(scanner, SCANCAT_ADD_REMOVE));
    const std::vector<std::string> shortcuts = Records(scanner, SCANCAT_DESKTOP);
    // The desktop category still has two findings. The unresolved link is the second, after the
    // nested shortcut, and it keeps its target in the record.
    ASSERT_EQ(2u, shortcuts.size());
    EXPECT_EQ(desktop + "vltbroken.lnk |  | " + desktop + "vltbroken.lnk | link unresolved (" + FixtureFolder().str() +
                  "\\vanished.exe) | delete file",
              shortcuts[1]);
    // Everything seeded is removed explicitly, since no fixture TearDown runs for this test.
    RemoveSeededCategories();
    RemoveTree(ProgramDir() + "\\RegLog");
}
