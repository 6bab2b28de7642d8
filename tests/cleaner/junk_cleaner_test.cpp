// The junk cleaner: where each target lives, the "Borrar" rule, the progress with its pauses, the
// seam cases (links to files, reparse tags, attributes that cannot be reset, a run stopped midway),
// and the real folders of the prefix: preview equals clean, read-only and hidden files, a file in
// use, a path longer than 260 characters, and vltclean's lines and exit codes.
#include "garbage_page.h"
#include "junk_cleaner.h"
#include "memory_file_tree.h"
#include "system32.h"
#include "test_support.h"

#include "fw/clock.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <shellapi.h>
#include <shlobj.h>
#include <string>

using namespace vlttest;

namespace {

// ---------------------------------------------------------------------------------------------
// Target folders from the shell's folders

TEST(JunkTargets, FoldersAreDerivedFromTheShellFolders)
{
    // Each row gives a target number, the shell folder's path it starts from, and the folder the
    // target resolves to.
    struct Row {
        int target;
        const char* base;
        const char* folder;  // "" when the target fails
    } rows[] = {
        {2, "C:\\WINDOWS", "C:\\TEMP"},
        {2, "D:\\Sys\\WINNT", "D:\\Sys\\TEMP"},
        {2, "C:\\WINDOWS\\", "C:\\WINDOWS\\TEMP"},
        {2, "WINDOWS", ""},
        {2, "", ""},
        {3, "C:\\Documents and Settings\\ana\\Reciente", "C:\\Documents and Settings\\ana\\Reciente"},
        {4, "C:\\Documents and Settings\\ana\\Cookies", "C:\\Documents and Settings\\ana\\Cookies"},
        {5, "C:\\Documents and Settings\\ana\\Configuración local\\Historial",
         "C:\\Documents and Settings\\ana\\Configuración local\\Historial"},
        {6, "C:\\Documents and Settings\\ana", "C:\\Documents and Settings\\ana\\Local Settings\\Temp"},
        {7, "C:\\Documents and Settings\\ana",
         "C:\\Documents and Settings\\ana\\Local Settings\\Temporary Internet Files"},
        {6, "", ""},
        {1, "C:\\x", ""},
        {8, "C:\\x", ""},
    };
    // Target 2 drops the last part of the Windows folder and adds TEMP: "C:\WINDOWS\" ends in its
    // backslash, so nothing is dropped and it becomes "C:\WINDOWS\TEMP", while "WINDOWS" has no
    // backslash and fails. Targets 3 to 5 take the shell folder as it is, 6 and 7 add their Local
    // Settings path to the profile, and 1 and 8 never resolve to a folder.
    for (const Row& r : rows)
        EXPECT_STREQ(r.folder, JunkTargetFolderFrom(r.target, r.base).GetString()) << r.target << " " << r.base;
    // The shell folder each target asks for, indexed by target 0 to 8; -1 means the target has
    // none, and targets 6 and 7 share 0x28, the profile folder they both build on.
    const int csidl[] = {-1, -1, 0x24, 8, 0x21, 0x22, 0x28, 0x28, -1};
    for (int t = 0; t <= 8; ++t) EXPECT_EQ(csidl[t], JunkTargetCsidl(t)) << t;
}

// The shell's folders as a table: a folder the shell does not know fails the target untouched.
class CTableFolders : public CJunkFolders {
public:
    // Returns 0 for any CSIDL not in the table, as the shell does for a folder it cannot give;
    // otherwise it widens each char of the stored path as it is and returns 1.
    int GetSpecialFolderPath(std::wstring& path, unsigned int csidl) override
    {
        auto it = paths.find(csidl);
        if (it == paths.end()) return 0;
        path.assign(it->second.begin(), it->second.end());
        return 1;
    }
    // The guard list is handed back exactly as the test set it.
    void GuardedFolders(std::vector<CJunkGuardedFolder>& folders) override { folders = guarded; }
    // No short names are expanded, so paths are compared as written.
    std::wstring LongForm(const std::wstring& path) override { return path; }
    std::map<unsigned int, std::string> paths;
    std::vector<CJunkGuardedFolder> guarded;
};

// Target 2 fails because "WINDOWS" has no backslash, 6 and 7 because the profile path is empty,
// and 3 to 5 because their folders are not in the table. The cleaner gets no file tree, so every
// target has to fail on its folder alone.
TEST(JunkTargets, AnUnknownOrEmptyShellFolderFailsTheTarget)
{
    CTableFolders folders;
    folders.paths[0x24] = "WINDOWS";  // no backslash
    folders.paths[0x28] = "";
    CJunkCleaner cleaner(nullptr, &folders);
    for (int t = 2; t <= 7; ++t) {
        CJunkTargetReport r;
        EXPECT_EQ(0, cleaner.MeasureTarget(t, r)) << t;
        EXPECT_EQ(JUNKERR_NO_FOLDER, r.error) << t;
    }
    // The per-target clean methods return 0 on failure and leave the details in LastReport.
    EXPECT_EQ(0, cleaner.CleanCookies());
    EXPECT_EQ(JUNKERR_NO_FOLDER, cleaner.LastReport().error);
}

// ---------------------------------------------------------------------------------------------
// Folders no cleaning empties

std::string Narrow(const std::wstring& w)
{
    // Used only in test messages: anything outside ASCII prints as '?'.
    std::string s;
    for (wchar_t c : w) s += c < 0x80 ? static_cast<char>(c) : '?';
    return s;
}

TEST(JunkGuard, PathsAreComparedWithoutTheirSpellingDifferences)
{
    struct Row {
        const wchar_t* path;
        const wchar_t* comparable;
    } rows[] = {
        {L"c:\\Windows", L"C:\\WINDOWS"},
        {L"C:/Program Files//Veltra/", L"C:\\PROGRAM FILES\\VELTRA"},
        {L"\\\\?\\c:\\a\\.\\b\\..\\c\\", L"C:\\A\\C"},
        {L"\\??\\C:\\x", L"C:\\X"},
        {L"C:\\..\\..\\x", L"C:\\X"},
        {L"C:\\", L"C:"},
        {L"\\\\?\\UNC\\srv\\sh\\x", L"\\\\SRV\\SH\\X"},
        {L"\\\\srv\\sh\\..\\..", L"\\\\SRV\\SH"},
        {L"\\\\srv", L""},
        {L"relative\\x", L""},
        {L"", L""},
        // Letters outside the ANSI code page keep their own upper case.
        {L"C:\\Users\\\x0142ukasz", L"C:\\USERS\\\x0141UKASZ"},
    };
    for (const Row& r : rows) EXPECT_EQ(std::wstring(r.comparable), JunkComparablePath(r.path)) << Narrow(r.path);
}

TEST(JunkGuard, ATargetThatIsOrHoldsAGuardedFolderIsRefusedAndOneInsideIsNot)
{
    // Guarded folders in mixed spellings, one of them in its 8.3 form, so matching has to go by
    // the comparable path.
    const std::vector<CJunkGuardedFolder> guarded = {
        {L"C:\\WINDOWS", JUNKGUARD_WINDOWS},
        {L"C:\\WINDOWS\\system32", JUNKGUARD_SYSTEM},
        {L"C:\\ARCHIV~1", JUNKGUARD_PROGRAM_FILES},  // in its short form
        {L"C:\\Documents and Settings", JUNKGUARD_PROFILES},
        {L"C:\\Documents and Settings\\ana", JUNKGUARD_PROFILE},
        {L"\\\\srv\\perfiles\\luis", JUNKGUARD_PROFILE},
        {L"C:\\Documents and Settings\\ana\\Mis documentos", JUNKGUARD_DOCUMENTS},
        {L"C:\\Documents and Settings\\ana\\Escritorio", JUNKGUARD_DESKTOP},
        {L"D:\\Apps\\Veltra", JUNKGUARD_PROGRAM},
    };
    // The 8.3 names the system would give back in their long form.
    const std::map<std::wstring, std::wstring> longNames = {
        {L"C:\\ARCHIV~1", L"C:\\Archivos de programa"},
        {L"C:\\DOCUME~1\\ana", L"C:\\Documents and Settings\\ana"},
        {L"C:\\DOCUME~1\\ana\\CONFIG~1\\Temp", L"C:\\Documents and Settings\\ana\\Configuraci\x00F3n local\\Temp"},
    };
    // Maps the three listed short paths to their long forms and returns any other path unchanged.
    auto longForm = [&](const std::wstring& path) {
        auto it = longNames.find(path);
        return it == longNames.end() ? path : it->second;
    };
    // A target is refused when it equals a guarded folder or holds one, and any drive root or UNC
    // share root is refused on its own. The named folder keeps the guard list's spelling
    // ("C:\ARCHIV~1"), while roots are named in their own form ("C:\"). A target equal to a
    // guarded folder names that one even if it holds others, as "C:\WINDOWS" holds system32.
    // Matching goes by whole path parts, so "anabel", "an", "App" and "Veltra2" pass.
    struct Row {
        const wchar_t* target;
        int kind;
        const wchar_t* named;  // the guarded folder named in the report
    } rows[] = {
        {L"C:\\", JUNKGUARD_DRIVE_ROOT, L"C:\\"},
        {L"c:", JUNKGUARD_DRIVE_ROOT, L"C:\\"},
        {L"\\\\?\\D:\\", JUNKGUARD_DRIVE_ROOT, L"D:\\"},
        {L"\\\\srv\\perfiles\\", JUNKGUARD_DRIVE_ROOT, L"\\\\SRV\\PERFILES"},
        {L"C:\\WINDOWS", JUNKGUARD_WINDOWS, L"C:\\WINDOWS"},
        {L"c:\\windows\\", JUNKGUARD_WINDOWS, L"C:\\WINDOWS"},
        {L"C:\\Windows\\System32", JUNKGUARD_SYSTEM, L"C:\\WINDOWS\\system32"},
        {L"C:\\Archivos de programa", JUNKGUARD_PROGRAM_FILES, L"C:\\ARCHIV~1"},
        {L"C:\\Documents and Settings", JUNKGUARD_PROFILES, L"C:\\Documents and Settings"},
        {L"C:\\Documents and Settings\\ana", JUNKGUARD_PROFILE, L"C:\\Documents and Settings\\ana"},
        {L"C:\\DOCUMENTS AND SETTINGS\\ANA\\\\", JUNKGUARD_PROFILE, L"C:\\Documents and Settings\\ana"},
        {L"C:\\DOCUME~1\\ana", JUNKGUARD_PROFILE, L"C:\\Documents and Settings\\ana"},
        {L"\\\\?\\C:\\Documents and Settings\\ana", JUNKGUARD_PROFILE, L"C:\\Documents and Settings\\ana"},
        {L"C:\\Documents and Settings\\ana\\Mis documentos\\..", JUNKGUARD_PROFILE, L"C:\\Documents and Settings\\ana"},
        {L"\\\\?\\UNC\\srv\\perfiles\\luis", JUNKGUARD_PROFILE, L"\\\\srv\\perfiles\\luis"},
        {L"C:\\Documents and Settings\\ana\\Mis documentos", JUNKGUARD_DOCUMENTS,
         L"C:\\Documents and Settings\\ana\\Mis documentos"},
        {L"C:\\Documents and Settings\\ana\\Escritorio\\", JUNKGUARD_DESKTOP, L"C:\\Documents and Settings\\ana\\Escritorio"},
        {L"D:\\Apps\\Veltra", JUNKGUARD_PROGRAM, L"D:\\Apps\\Veltra"},
        // A folder that holds a guarded one.
        {L"D:\\Apps", JUNKGUARD_PROGRAM, L"D:\\Apps\\Veltra"},
        {L"C:\\Documents and Settings\\..\\Documents and Settings", JUNKGUARD_PROFILES, L"C:\\Documents and Settings"},
        // Targets inside guarded folders, and folders beside them.
        {L"C:\\TEMP", JUNKGUARD_NONE, L""},
        {L"C:\\WINDOWS\\TEMP", JUNKGUARD_NONE, L""},
        {L"C:\\Documents and Settings\\ana\\Cookies", JUNKGUARD_NONE, L""},
        {L"C:\\Documents and Settings\\ana\\Local Settings\\Temp", JUNKGUARD_NONE, L""},
        {L"C:\\DOCUME~1\\ana\\CONFIG~1\\Temp", JUNKGUARD_NONE, L""},
        {L"C:\\Documents and Settings\\ana\\Mis documentos\\Cache", JUNKGUARD_NONE, L""},
        {L"C:\\Documents and Settings\\anabel", JUNKGUARD_NONE, L""},
        {L"C:\\Documents and Settings\\an", JUNKGUARD_NONE, L""},
        {L"D:\\App", JUNKGUARD_NONE, L""},
        {L"D:\\Apps\\Veltra2", JUNKGUARD_NONE, L""},
        {L"", JUNKGUARD_NONE, L""},
        {L"relative", JUNKGUARD_NONE, L""},
    };
    for (const Row& r : rows) {
        // Both sides go through longForm: "C:\DOCUME~1\ana" hits the profile, "C:\Archivos de
        // programa" hits "C:\ARCHIV~1", and "C:\DOCUME~1\ana\CONFIG~1\Temp" lands inside the
        // profile and passes.
        CJunkGuardedFolder hit = JunkGuardFor(r.target, guarded, longForm);
        EXPECT_EQ(r.kind, hit.kind) << Narrow(r.target);
        EXPECT_EQ(std::wstring(r.named), hit.path) << Narrow(r.target);
    }
    // Without the long forms, a short name is another name.
    EXPECT_EQ(JUNKGUARD_NONE, JunkGuardFor(L"C:\\DOCUME~1\\ana", guarded).kind);
}

// Cookies sent to the profile folder by the user's shell folders: the target is refused before
// anything is listed, and the report names the profile.
TEST(JunkGuard, TheCleanerRefusesAGuardedTargetBeforeTouchingIt)
{
    // Cookies resolves to the profile itself and Recent to the documents folder, each the same as
    // a guarded folder.
    CTableFolders folders;
    folders.paths[CSIDL_COOKIES] = "C:\\Documents and Settings\\ana";
    folders.paths[CSIDL_RECENT] = "C:\\Documents and Settings\\ana\\Mis documentos";
    folders.guarded = {{L"C:\\Documents and Settings\\ana", JUNKGUARD_PROFILE},
                       {L"C:\\Documents and Settings\\ana\\Mis documentos", JUNKGUARD_DOCUMENTS}};
    CMemoryFileTree fs;
    fs.File(L"C:\\Documents and Settings\\ana\\NTUSER.DAT", 100);
    fs.File(L"C:\\Documents and Settings\\ana\\Mis documentos\\carta.doc", 200);
    CJunkCleaner cleaner(&fs, &folders);
    CJunkTargetReport preview, cleaned, recent;
    EXPECT_EQ(0, cleaner.MeasureTarget(JUNK_COOKIES, preview));
    EXPECT_EQ(0, cleaner.CleanTarget(JUNK_COOKIES, cleaned));
    EXPECT_EQ(0, cleaner.CleanTarget(JUNK_RECENT_DOCUMENTS, recent));
    // The direct folder calls refuse too: emptying the profile returns 0, and removing the folder
    // of profiles returns ERROR_ACCESS_DENIED.
    EXPECT_EQ(0, cleaner.DeleteFolderContents("C:\\Documents and Settings\\ana"));
    EXPECT_EQ(int(ERROR_ACCESS_DENIED), cleaner.DeleteFolderTree("C:\\Documents and Settings"));
    // The message after << is built only when the check fails, so front() is read only when calls
    // holds an entry; an empty list shows that none of the five calls reached the tree.
    EXPECT_TRUE(fs.calls.empty()) << "touched: " << Narrow(fs.calls.front());
    EXPECT_EQ(JUNKERR_GUARDED, cleaned.error);
    EXPECT_EQ(JUNKGUARD_PROFILE, cleaned.guarded.kind);
    EXPECT_STREQ("4 Cookies: la carpeta C:\\Documents and Settings\\ana no se vac\xED" "a porque es o contiene el perfil de "
                 "un usuario (C:\\Documents and Settings\\ana)",
                 JunkCleanLine(cleaned).GetString());
    // A refused target gives the same line in the preview and in the result.
    EXPECT_STREQ(JunkCleanLine(cleaned).GetString(), JunkPreviewLine(preview).GetString());
    EXPECT_STREQ("3 Documentos recientes: la carpeta C:\\Documents and Settings\\ana\\Mis documentos no se vac\xED" "a porque "
                 "es o contiene la carpeta de documentos (C:\\Documents and Settings\\ana\\Mis documentos)",
                 JunkCleanLine(recent).GetString());
}

TEST(JunkGuard, EachKindOfGuardedFolderHasItsName)
{
    // Indexed by kind: kind 0 and the one past the last kind give "", so the array holds
    // kJunkGuardKindCount + 2 entries and must grow with the kinds.
    const char* const names[] = {"",
                                 "la ra\xEDz de una unidad",
                                 "la carpeta de Windows",
                                 "la carpeta del sistema",
                                 "la carpeta de programas",
                                 "la carpeta de los perfiles de usuario",
                                 "el perfil de un usuario",
                                 "la carpeta de documentos",
                                 "el escritorio",
                                 "la carpeta de Veltra",
                                 ""};
    for (int kind = 0; kind <= kJunkGuardKindCount + 1; ++kind) EXPECT_STREQ(names[kind], JunkGuardName(kind).GetString()) << kind;
}

TEST(JunkPage, CleanButtonIsEnabledExactlyWhenABoxIsTicked)
{
    // Indexed by target number; index 0 is no target, so ticking only it leaves "Borrar" disabled.
    bool ticked[8] = {};
    EXPECT_FALSE(GarbageCleanEnabled(ticked));
    for (int t = 1; t <= 7; ++t) {
        bool one[8] = {};
        one[t] = true;
        EXPECT_TRUE(GarbageCleanEnabled(one)) << t;
    }
    ticked[0] = true;  // not a target
    EXPECT_FALSE(GarbageCleanEnabled(ticked));
    // Pins the dialog id of each target's box, with index 0 unused.
    const UINT ids[8] = {0, 1011, 1139, 1012, 1141, 1136, 1143, 1137};
    for (int t = 1; t <= 7; ++t) EXPECT_EQ(ids[t], CTopicItemDlg_Optimize_Garbage::CheckBoxId(t)) << t;
}

TEST(JunkTexts, ReasonsAndSizes)
{
    struct Row {
        DWORD error;
        const char* text;
    } rows[] = {{ERROR_SHARING_VIOLATION, "en uso por otro programa"},
                {ERROR_ACCESS_DENIED, "acceso denegado"},
                {ERROR_REPARSE_TAG_INVALID, "es un enlace a otra carpeta y no se sigue"},
                {ERROR_REPARSE_ATTRIBUTE_CONFLICT, "es un enlace a otra carpeta y no se sigue"},
                {ERROR_DIR_NOT_EMPTY, "la carpeta no est\xE1 vac\xED" "a"},
                {ERROR_CANCELLED, "detenido al cerrar la ventana"},
                {FILETREE_ERROR_REPLACED, "se sustituy\xF3 por otro elemento mientras se borraba; no se toca"},
                {FILETREE_ERROR_SHARED_READONLY,
                 "es de solo lectura y tiene otros nombres (v\xEDnculos f\xEDsicos); no se cambia"},
                {1117, "error 1117"}};
    // Both reparse errors share one text, and an unknown code falls back to "error" followed by
    // its number.
    for (const Row& r : rows) EXPECT_EQ(std::string(r.text), JunkFailureReason(r.error).GetString()) << r.error;
    struct Size {
        unsigned long long bytes;
        const char* text;
    } sizes[] = {{0, "0 bytes"}, {1023, "1023 bytes"}, {1536, "1,5 KB"}, {5u * 1024 * 1024, "5,0 MB"},
                 {3ull << 30, "3,0 GB"}};
    // Sizes under 1024 bytes stay in bytes; larger ones take one decimal with a comma: 1536 / 1024
    // = 1.5 gives "1,5 KB", and 5 MiB and 3 GiB give "5,0 MB" and "3,0 GB".
    for (const Size& s : sizes) EXPECT_STREQ(s.text, JunkSizeText(s.bytes).GetString()) << s.bytes;
}

// ---------------------------------------------------------------------------------------------
// The enumeration seam

class JunkSeam : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With the Windows folder at C:\WINDOWS, target 2 resolves to C:\TEMP, the folder filled
        // below; no other shell folder is in the table, so the other folder targets fail.
        folders.paths[0x24] = "C:\\WINDOWS";
        fs.Folder(L"C:\\TEMP");
        fs.File(L"C:\\TEMP\\a.tmp", 100);
        // ro.tmp is read-only and hidden, so its attributes have to be reset before it can go.
        fs.File(L"C:\\TEMP\\ro.tmp", 7, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
        fs.File(L"C:\\TEMP\\sub\\b.tmp", 20);
        // A junction, a directory symbolic link, a file symbolic link and a mount point: each goes
        // as the entry itself; what they lead to is not in the tree and never asked for.
        fs.File(L"C:\\Kept\\j.txt", 1);
        fs.File(L"C:\\Kept\\file.txt", 5000);
        fs.Link(L"C:\\TEMP\\junction", L"C:\\Kept", IO_REPARSE_TAG_MOUNT_POINT);
        fs.Link(L"C:\\TEMP\\dirlink", L"C:\\Kept", IO_REPARSE_TAG_SYMLINK);
        fs.Link(L"C:\\TEMP\\filelink", L"C:\\Kept\\file.txt", IO_REPARSE_TAG_SYMLINK, false, 5000);
        // A deduplicated file is the file's own data kept elsewhere: deleted and counted as a file.
        fs.Link(L"C:\\TEMP\\dedup.bin", L"C:\\Store", IO_REPARSE_TAG_DEDUP, false, 300);
        // A reparse point without a tag: a link of unknown kind, kept and reported.
        fs.File(L"C:\\Unknown\\inside.txt", 9);
        fs.Link(L"C:\\TEMP\\unknown", L"C:\\Unknown", 0);
    }
    CTableFolders folders;
    CMemoryFileTree fs;
};

// a.tmp, ro.tmp, b.tmp and dedup.bin, plus junction, dirlink and filelink as entries, make 7
// files; bytes are 100 + 7 + 20 + 300 = 427, so the links' own sizes, even filelink's 5000, are
// not counted. The junction and the directory link count as files, leaving sub as the only folder.
// Measure and clean both return 0 because of the unknown link.
TEST_F(JunkSeam, LinksGoAsEntriesAndTheMeasureMatchesTheCleaning)
{
    CJunkCleaner cleaner(&fs, &folders);
    CJunkTargetReport preview, cleaned;
    EXPECT_EQ(0, cleaner.MeasureTarget(JUNK_WINDOWS_TEMP, preview)) << "the unknown link is reported";
    EXPECT_EQ(0, cleaner.CleanTarget(JUNK_WINDOWS_TEMP, cleaned));
    // Files: a.tmp, ro.tmp, b.tmp, dedup.bin, and the three links as entries.
    EXPECT_EQ(7u, preview.files);
    EXPECT_EQ(427u, preview.bytes);
    EXPECT_EQ(1u, preview.folders);
    EXPECT_EQ(preview.files, cleaned.files);
    EXPECT_EQ(preview.bytes, cleaned.bytes);
    EXPECT_EQ(preview.folders, cleaned.folders);
    ASSERT_EQ(1u, cleaned.failures.size());
    EXPECT_STREQ("C:\\TEMP\\unknown", cleaned.failures[0].path.GetString());
    EXPECT_EQ(DWORD(ERROR_REPARSE_TAG_INVALID), cleaned.failures[0].error);
    EXPECT_STREQ("2   no borrado: C:\\TEMP\\unknown (es un enlace a otra carpeta y no se sigue)",
                 JunkFailureLine(2, cleaned.failures[0]).GetString());
    EXPECT_TRUE(fs.Has(L"C:\\TEMP")) << "the target folder stays";
    EXPECT_TRUE(fs.Has(L"C:\\Unknown\\inside.txt"));
    EXPECT_TRUE(fs.Has(L"C:\\Kept\\j.txt"));
    EXPECT_TRUE(fs.Has(L"C:\\Kept\\file.txt"));
    // None of the recorded calls may name the unknown link or anything under it.
    for (const std::wstring& c : fs.calls) EXPECT_EQ(std::wstring::npos, c.find(L"unknown")) << "touched a link";
}

TEST_F(JunkSeam, AFileWhoseAttributesCannotBeResetIsReportedAndTheTargetGoesOn)
{
    // Resetting ro.tmp's attributes fails with a sharing violation, so it is reported and stays.
    fs.failAttributes[L"C:\\TEMP\\ro.tmp"] = ERROR_SHARING_VIOLATION;
    CJunkCleaner cleaner(&fs, &folders);
    EXPECT_EQ(0, cleaner.CleanWindowsTemp());
    const CJunkTargetReport& r = cleaner.LastReport();
    bool reported = false;
    for (const CJunkFailure& f : r.failures) reported = reported || f.path == "C:\\TEMP\\ro.tmp";
    EXPECT_TRUE(reported);
    EXPECT_TRUE(fs.Has(L"C:\\TEMP\\ro.tmp"));
    // Entries after it in the walk went all the same.
    EXPECT_FALSE(fs.Has(L"C:\\TEMP\\sub\\b.tmp"));
    EXPECT_FALSE(fs.Has(L"C:\\TEMP\\a.tmp"));
    // The 7 files of the seam, less ro.tmp, leave 6 removed.
    EXPECT_EQ(6u, r.files);
}

// The progress of a run: 0, each ticked target's number, 8, and 2000 ms on the clock after each
// step but the last, without sleeping.
class CRecordedProgress : public CJunkProgress {
public:
    // Records each stage with the fake clock's slept time at that moment, so the pauses show
    // without real sleeping.
    explicit CRecordedProgress(CFakeClock& clock) : m_clock(clock) {}
    void Stage(int index) override { stages.push_back({index, m_clock.m_slept}); }
    void TargetDone(const CJunkTargetReport& r) override { done.push_back(r.target); }
    std::vector<std::pair<int, DWORD>> stages;
    std::vector<int> done;

private:
    CFakeClock& m_clock;
};

TEST_F(JunkSeam, ProgressRunsZeroToEightWithThePauseAfterEachStep)
{
    CFakeClock clock;
    CClockScope scope(clock);
    // Every folder target in the empty tree of folders fails; the order and pauses are the same.
    CJunkCleaner cleaner(&fs, &folders);
    bool all[8] = {false, false, true, true, true, true, true, true};
    CRecordedProgress progress(clock);
    // With targets 2 to 7 ticked, stage 0 comes at 0 ms, each target 2000 ms after the one before,
    // and stage 8 after seven pauses at 14000 ms; nothing is paused after 8.
    cleaner.Run(all, &progress);
    const std::vector<std::pair<int, DWORD>> expected = {{0, 0},     {2, 2000},  {3, 4000},  {4, 6000},
                                                         {5, 8000},  {6, 10000}, {7, 12000}, {8, 14000}};
    EXPECT_EQ(expected, progress.stages);
    EXPECT_EQ((std::vector<int>{2, 3, 4, 5, 6, 7}), progress.done);

    bool some[8] = {false, false, false, true, false, false, false, true};
    // A new clock starts the second run's times at 0 again; with 3 and 7 ticked, stage 8 comes
    // after three pauses at 6000 ms.
    CFakeClock clock2;
    CClockScope scope2(clock2);
    CRecordedProgress progress2(clock2);
    cleaner.Run(some, &progress2);
    const std::vector<std::pair<int, DWORD>> expected2 = {{0, 0}, {3, 2000}, {7, 4000}, {8, 6000}};
    EXPECT_EQ(expected2, progress2.stages);
}

TEST_F(JunkSeam, AStoppedRunEndsAfterTheEntryItIsOnAndReportsTheRest)
{
    CFakeClock clock;
    CClockScope scope(clock);
    std::atomic<bool> cancel{false};
    // The tree raises the flag right after the first removal, as a window closing mid-run would.
    fs.cancelAfterFirstRemove = &cancel;
    CJunkCleaner cleaner(&fs, &folders);
    bool ticked[8] = {false, false, true, true, false, false, false, false};
    CRecordedProgress progress(clock);
    // A stopped run still returns 0, reports targets 2 and 3 as done and reaches stage 8, but
    // removes nothing more.
    EXPECT_EQ(0, cleaner.Run(ticked, &progress, &cancel));
    EXPECT_EQ(1u, fs.removed.size()) << "nothing removed after the stop";
    EXPECT_EQ((std::vector<int>{2, 3}), progress.done);
    EXPECT_EQ(8, progress.stages.back().first);
}

// ---------------------------------------------------------------------------------------------
// The real folders of the prefix

std::wstring Wide(const CString& s)
{
    std::wstring w;
    // Each byte goes through unsigned char, so bytes above 0x7F widen to their own value instead
    // of a negative one.
    for (int i = 0; i < s.GetLength(); ++i) w += static_cast<wchar_t>(static_cast<unsigned char>(s[i]));
    return w;
}

void WriteWide(const std::wstring& path, const std::string& bytes)
{
    HANDLE h = CreateFileW((L"\\\\?\\" + path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    // A failed ASSERT leaves only this helper, which is why it returns void; the calling test goes
    // on after it.
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    DWORD n = 0;
    WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
    CloseHandle(h);
}

void Make(const CString& folder) { SHCreateDirectoryExA(nullptr, folder, nullptr); }

class JunkReal : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every target 2 to 7 must resolve to a folder on this machine; each is emptied by
        // removing and re-creating it.
        for (int t = 2; t <= 7; ++t) {
            ASSERT_TRUE(m_cleaner.TargetFolder(t, m_folders[t])) << t;
            RemoveTree(m_folders[t]);
            Make(m_folders[t]);
        }
    }
    // The folders are left empty, not removed: the shell knows a special folder only while it exists.
    void TearDown() override
    {
        for (int t = 2; t <= 7; ++t) {
            RemoveTree(m_folders[t]);
            Make(m_folders[t]);
        }
    }
    // Some files and folders in a target: 3 files of 10, 200 and 4096 bytes, 2 folders.
    void Fill(int t)
    {
        // Makes one.tmp, cache\two.dat and cache\deep\three.dat: 10 + 200 + 4096 = 4306 bytes in 3
        // files and 2 folders.
        const CString& f = m_folders[t];
        Make(f + "\\cache\\deep");
        WriteFileBytes(f + "\\one.tmp", std::string(10, 'a'));
        WriteFileBytes(f + "\\cache\\two.dat", std::string(200, 'b'));
        WriteFileBytes(f + "\\cache\\deep\\three.dat", std::string(4096, 'c'));
    }
    CJunkCleaner m_cleaner;
    CString m_folders[8];
};

TEST_F(JunkReal, PreviewEqualsCleanAndTheTargetFolderStays)
{
    for (int t = 2; t <= 7; ++t) {
        Fill(t);
        // Cookies (4) also gets ro.txt of 5 bytes, giving 4 files and 4311 bytes, and its cache
        // folder is made read-only.
        if (t == 4) {
            // Read-only, hidden and system files and a read-only folder go too.
            WriteFileBytes(m_folders[t] + "\\ro.txt", "12345");
            SetFileAttributesA(m_folders[t] + "\\ro.txt", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                                              FILE_ATTRIBUTE_SYSTEM);
            SetFileAttributesA(m_folders[t] + "\\cache", FILE_ATTRIBUTE_READONLY);
        }
        CJunkTargetReport preview, cleaned;
        // MeasureTarget and CleanTarget return 1 on success.
        EXPECT_EQ(1, m_cleaner.MeasureTarget(t, preview)) << t;
        const unsigned long long files = t == 4 ? 4 : 3, bytes = t == 4 ? 4311 : 4306;
        EXPECT_EQ(files, preview.files) << t;
        EXPECT_EQ(2u, preview.folders) << t;
        EXPECT_EQ(bytes, preview.bytes) << t;
        EXPECT_EQ(1, m_cleaner.CleanTarget(t, cleaned)) << t;
        EXPECT_EQ(preview.files, cleaned.files) << t;
        EXPECT_EQ(preview.folders, cleaned.folders) << t;
        EXPECT_EQ(preview.bytes, cleaned.bytes) << t;
        EXPECT_EQ(0u, cleaned.leftFiles) << t;
        DWORD a = GetFileAttributesA(m_folders[t]);
        EXPECT_TRUE(a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY)) << "the folder stays " << t;
        EXPECT_FALSE(FileExists(m_folders[t] + "\\one.tmp")) << t;
    }
}

TEST_F(JunkReal, AMissingFolderFailsAndAnEmptyOneSucceeds)
{
    // An empty target folder still cleans with 1; once the folder is removed, cleaning and
    // measuring fail with JUNKERR_MISSING.
    EXPECT_EQ(1, m_cleaner.CleanLocalTemp());
    RemoveTree(m_folders[6]);
    EXPECT_EQ(0, m_cleaner.CleanLocalTemp());
    EXPECT_EQ(JUNKERR_MISSING, m_cleaner.LastReport().error);
    EXPECT_EQ(0, m_cleaner.DeleteFolderContents(m_folders[6]));
    CJunkTargetReport r;
    EXPECT_EQ(0, m_cleaner.MeasureTarget(6, r));
    EXPECT_EQ(JUNKERR_MISSING, r.error);
}

TEST_F(JunkReal, AFileInUseIsReportedAndTheRestGoes)
{
    Fill(2);
    CString held = m_folders[2] + "\\cache\\held.log";
    WriteFileBytes(held, "busy");
    HANDLE h = CreateFileA(held, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    EXPECT_EQ(0, m_cleaner.CleanWindowsTemp());
    CJunkTargetReport r = m_cleaner.LastReport();
    CloseHandle(h);
    ASSERT_EQ(1u, r.failures.size());
    EXPECT_EQ(held, r.failures[0].path);
    EXPECT_EQ(DWORD(ERROR_SHARING_VIOLATION), r.failures[0].error);
    // one.tmp, two.dat and three.dat go; deep goes, but cache still holds held.log, so one folder
    // is removed and held.log's 4 bytes are left.
    EXPECT_EQ(3u, r.files);
    EXPECT_EQ(1u, r.folders) << "deep went; cache stays with the file";
    EXPECT_EQ(1u, r.leftFiles);
    EXPECT_EQ(4u, r.leftBytes);
    EXPECT_TRUE(FileExists(held));
    EXPECT_FALSE(FileExists(m_folders[2] + "\\one.tmp"));
}

TEST_F(JunkReal, PathsLongerThan260CharactersAreDeleted)
{
    std::wstring path = Wide(m_folders[7]);
    for (int i = 0; i < 6; ++i) {
        path += L"\\" + std::wstring(60, static_cast<wchar_t>(L'a' + i));
        CreateDirectoryW((L"\\\\?\\" + path).c_str(), nullptr);
    }
    ASSERT_GT(path.size(), 300u);
    WriteWide(path + L"\\long.txt", "0123456789");
    CJunkTargetReport preview;
    // The preview counts the six folders and the one 10-byte file at the bottom.
    EXPECT_EQ(1, m_cleaner.MeasureTarget(7, preview));
    EXPECT_EQ(1u, preview.files);
    EXPECT_EQ(6u, preview.folders);
    EXPECT_EQ(1, m_cleaner.CleanInternetTempFiles());
    EXPECT_EQ(10u, m_cleaner.LastReport().bytes);
    // The first-level folder is gone, so the whole chain went.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((L"\\\\?\\" + Wide(m_folders[7]) + L"\\" +
                                                           std::wstring(60, L'a')).c_str()));
}

TEST_F(JunkReal, DeleteFolderTreeRemovesOneFolderWithItsContent)
{
    Fill(3);
    // DeleteFolderTree removes the named folder itself, not only its content, and returns 0 on
    // success; the file beside it stays.
    EXPECT_EQ(0, m_cleaner.DeleteFolderTree(m_folders[3] + "\\cache"));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(m_folders[3] + "\\cache"));
    EXPECT_TRUE(FileExists(m_folders[3] + "\\one.tmp"));
}

TEST_F(JunkReal, TheRecycleBinIsMeasuredAndEmptiedByTheShell)
{
    // A file sent to the recycle bin (the sandbox's own trash) the way Explorer sends it.
    CString file = m_folders[2] + "\\binned.txt";
    WriteFileBytes(file, std::string(1000, 'r'));
    // pFrom must end in two nulls; the buffer is zeroed and lstrcpynA copies at most MAX_PATH - 1
    // chars plus one null, so the second null is always there.
    char from[MAX_PATH + 2] = {};
    lstrcpynA(from, file, MAX_PATH);
    SHFILEOPSTRUCTA op{};
    op.wFunc = FO_DELETE;
    op.pFrom = from;
    // FOF_ALLOWUNDO sends the file to the recycle bin instead of deleting it, and the other flags
    // keep the shell from showing any dialog.
    op.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
    ASSERT_EQ(0, SHFileOperationA(&op));
    ASSERT_FALSE(FileExists(file));
    CJunkTargetReport preview;
    EXPECT_EQ(1, m_cleaner.MeasureTarget(JUNK_RECYCLE_BIN, preview));
    EXPECT_EQ(1u, preview.files);
    EXPECT_EQ(1000u, preview.bytes);
    EXPECT_EQ(1, m_cleaner.EmptyRecycleBin());
    EXPECT_EQ(1u, m_cleaner.LastReport().files);
    EXPECT_EQ(1000u, m_cleaner.LastReport().bytes);
    EXPECT_EQ(0u, m_cleaner.LastReport().leftFiles);
    CJunkTargetReport after;
    EXPECT_EQ(1, m_cleaner.MeasureTarget(JUNK_RECYCLE_BIN, after));
    EXPECT_EQ(0u, after.files);
    // An empty bin empties with success too.
    EXPECT_EQ(1, m_cleaner.EmptyRecycleBin());
}

// vltclean, run as a program: its lines (with the profile folder put in for <P>) and exit codes.
std::string Expand(std::string text, const CString& profile)
{
    // Replaces every "<P>" with the profile folder, searching from the start each time.
    for (size_t at; (at = text.find("<P>")) != std::string::npos;) text.replace(at, 3, profile.GetString());
    return text;
}

TEST_F(JunkReal, VltcleanPrintsThePreviewAndTheCleaningAndExitsWithItsCodes)
{
    CString profile;
    // 0x28 is the profile folder; local temp lies under it.
    ASSERT_TRUE(CSystem32::GetSpecialFolderPath(profile, 0x28));
    Fill(2);
    Fill(6);
    std::string out;
    // Without --clean, vltclean prints only the preview for the target numbers given and exits
    // with 0.
    EXPECT_EQ(0, RunProcess(ProgramDir() + "\\vltclean.exe 2 6", &out));
    EXPECT_EQ(Expand("2 Archivos temporales de Windows: 3 archivos, 2 carpetas, 4306 bytes en C:\\TEMP\r\n"
                     "6 Archivos temporales locales: 3 archivos, 2 carpetas, 4306 bytes en <P>\\Local Settings\\Temp\r\n",
                     profile),
              out);
    CString held = m_folders[6] + "\\cache\\held.log";
    WriteFileBytes(held, "busy");
    HANDLE h = CreateFileA(held, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    // Lines come in target order whatever the argument order, and a file left behind makes the
    // exit code 1.
    EXPECT_EQ(1, RunProcess(ProgramDir() + "\\vltclean.exe --clean 6 2", &out));
    CloseHandle(h);
    EXPECT_EQ(Expand("2 Archivos temporales de Windows: borrados 3 archivos, 2 carpetas, 4306 bytes; quedan 0 archivos, 0 bytes\r\n"
                     "6 Archivos temporales locales: borrados 3 archivos, 1 carpetas, 4306 bytes; quedan 1 archivos, 4 bytes\r\n"
                     "6   no borrado: <P>\\Local Settings\\Temp\\cache\\held.log (en uso por otro programa)\r\n",
                     profile),
              out);
    // The second clean takes the now-free held.log (4 bytes) and the cache folder it kept; nothing
    // fails, so the exit code is 0.
    EXPECT_EQ(0, RunProcess(ProgramDir() + "\\vltclean.exe --clean 2 6", &out));
    EXPECT_EQ(Expand("2 Archivos temporales de Windows: borrados 0 archivos, 0 carpetas, 0 bytes; quedan 0 archivos, 0 bytes\r\n"
                     "6 Archivos temporales locales: borrados 1 archivos, 1 carpetas, 4 bytes; quedan 0 archivos, 0 bytes\r\n",
                     profile),
              out);
    RemoveTree(m_folders[2]);
    // A missing folder prints its own line and exits with 1.
    EXPECT_EQ(1, RunProcess(ProgramDir() + "\\vltclean.exe 2", &out));
    EXPECT_EQ("2 Archivos temporales de Windows: la carpeta C:\\TEMP no existe\r\n", out);
    // The numbers 0, 8 and 12 and unknown options all exit with 2.
    for (const char* wrong : {"0", "8", "12", "--fix", "-c"})
        EXPECT_EQ(2, RunProcess(ProgramDir() + "\\vltclean.exe " + wrong, &out)) << wrong;
}

}  // namespace
