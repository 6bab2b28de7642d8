// The junk cleaner: the recycle bin and six folders of disposable data (Windows temporary files,
// recent documents, cookies, history, the profile's local temporary files and temporary Internet
// files), one operation per target, and a measuring pass that counts what a cleaning would remove.
//
// The folders are emptied through the file tree deleter (file_tree.h): links, junctions and mount
// points inside a target are never followed, paths of any length are handled, and every entry that
// stays is reported with its path and the reason. The recycle bin stays the shell's business.
//
// A target's folder is looked up with the wide shell calls (an 8-bit lookup turns letters outside
// the ANSI code page into others, and a profile's name into another user's), and a target that is,
// or contains, a folder no cleaning may empty (a drive root, the Windows, system and program
// folders, the profiles, a profile, Documents, the Desktop, Veltra's own folder) is refused before it
// is measured or emptied, and named in the report.
#pragma once

#include "file_tree.h"
#include "fw/cstring.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

// The targets, in their fixed order (the order of the operations and of the progress texts).
enum JunkTarget {
    JUNK_RECYCLE_BIN = 1,
    JUNK_WINDOWS_TEMP = 2,
    JUNK_RECENT_DOCUMENTS = 3,
    JUNK_COOKIES = 4,
    JUNK_HISTORY = 5,
    JUNK_LOCAL_TEMP = 6,
    JUNK_INTERNET_TEMP = 7,
};
const int kJunkTargetCount = 7;
// Progress indices: 0 opens a run, 1…7 announce their target, 8 closes the run.
const int kJunkProgressStart = 0;
const int kJunkProgressEnd = 8;
const DWORD kJunkProgressPauseMs = 2000;

// ---------------------------------------------------------------------------------------------
// Where each target lives: plain functions over the shell's folder paths.

// The special folder (CSIDL) that a folder target starts from: 0x24 (Windows) for target 2, 8, 0x21,
// 0x22 for targets 3 to 5, 0x28 (profile) for targets 6 and 7; -1 for the recycle bin and others.
int JunkTargetCsidl(int target);
// The Windows temporary folder: the Windows folder cut after its last backslash, then "TEMP"
// (C:\WINDOWS gives C:\TEMP). Empty when the path holds no backslash.
CString JunkWindowsTempFolder(const CString& windowsFolder);
std::wstring JunkWindowsTempFolder(const std::wstring& windowsFolder);
// The folder of a folder target from its base folder (what JunkTargetCsidl names); empty when the
// base is empty, holds no backslash (target 2), or the target is not a folder target.
CString JunkTargetFolderFrom(int target, const CString& baseFolder);
std::wstring JunkTargetFolderFrom(int target, const std::wstring& baseFolder);

// ---------------------------------------------------------------------------------------------
// Folders that no cleaning empties, nor any folder that holds one.

enum JunkGuardKind {
    JUNKGUARD_NONE = 0,
    JUNKGUARD_DRIVE_ROOT = 1,     // the root of a drive or a share
    JUNKGUARD_WINDOWS = 2,
    JUNKGUARD_SYSTEM = 3,
    JUNKGUARD_PROGRAM_FILES = 4,
    JUNKGUARD_PROFILES = 5,       // the folder that holds the users' profiles
    JUNKGUARD_PROFILE = 6,        // a user's profile folder
    JUNKGUARD_DOCUMENTS = 7,
    JUNKGUARD_DESKTOP = 8,
    JUNKGUARD_PROGRAM = 9,        // Veltra's own folder
};
const int kJunkGuardKindCount = 9;

struct CJunkGuardedFolder {
    std::wstring path;
    int kind = JUNKGUARD_NONE;
};

// A path in the form paths are compared in: without \\?\ (\\?\UNC\ gives \\), backslashes only,
// without empty and "." parts, ".." taken back, without a trailing backslash, upper-case. Empty for
// a path that is neither X:... nor \\server\share....
std::wstring JunkComparablePath(const std::wstring& path);
// The guarded folder that target is or contains (a target that is a drive or share root is that
// root); kind JUNKGUARD_NONE when there is none. A target inside a guarded folder is allowed (the
// profile's Temp folder is a target). Both sides are compared in their long form when longForm is
// given (it turns 8.3 short names into the long ones), then as JunkComparablePath gives them.
CJunkGuardedFolder JunkGuardFor(const std::wstring& target, const std::vector<CJunkGuardedFolder>& guarded,
                                const std::function<std::wstring(const std::wstring&)>& longForm = nullptr);

// The special folders and the guarded folders, as the system gives them (a seam for tests).
class CJunkFolders {
public:
    virtual ~CJunkFolders() = default;
    // Non-zero with the path (no trailing backslash) when the shell knows the folder, looked up
    // with the wide call (the 8-bit one on Windows 9x, where names are 8-bit anyway).
    virtual int GetSpecialFolderPath(std::wstring& path, unsigned int csidl);
    // The folders no target may be or contain, looked up with the wide calls: the Windows and
    // system folders, the program folders, the profiles folder and every profile the system lists
    // (ProfileList), the user's and the common Documents and Desktop, and Veltra's own folder.
    virtual void GuardedFolders(std::vector<CJunkGuardedFolder>& folders);
    // The long form of a path (GetLongPathNameW); the path itself when that fails.
    virtual std::wstring LongForm(const std::wstring& path);
};

// ---------------------------------------------------------------------------------------------
// Reports

// Why a target as a whole could not be cleaned or measured.
enum JunkTargetError {
    JUNKERR_NONE = 0,
    JUNKERR_NO_FOLDER = 1,      // the shell does not know the special folder, or its path is empty
    JUNKERR_MISSING = 2,        // the target folder does not exist
    JUNKERR_RECYCLE_BIN = 3,    // the shell's recycle-bin call failed (hresult in m_hresult)
    JUNKERR_CANCELLED = 4,      // the run was stopped (the page closed)
    JUNKERR_GUARDED = 5,        // the folder is, or contains, a folder no cleaning empties (in m_guarded)
};

struct CJunkFailure {
    CString path;       // in the system's ANSI code page
    DWORD error = 0;    // Win32 error
};

struct CJunkTargetReport {
    int target = 0;
    CString folder;                     // the target's folder (empty for the recycle bin), for showing
    std::wstring folderPath;            // the same, as the system gives it
    int error = JUNKERR_NONE;
    CJunkGuardedFolder guarded;         // JUNKERR_GUARDED: the guarded folder the target is or contains
    long hresult = 0;                   // the recycle bin's result
    unsigned long long files = 0;       // measured, or freed by a cleaning
    unsigned long long folders = 0;
    unsigned long long bytes = 0;
    unsigned long long leftFiles = 0;   // cleaning only: what is still there afterwards
    unsigned long long leftBytes = 0;
    std::vector<CJunkFailure> failures; // entries that could not be removed (or listed)
    // Non-zero when the target was cleaned (or measured) whole.
    int Succeeded() const { return error == JUNKERR_NONE && failures.empty(); }
};

// The reason shown for an entry that stayed: a string-table id for a Win32 error (in use, access
// denied, a link that is not followed, ...); 0 for an error without its own text.
UINT JunkFailureReasonId(DWORD error);
// The reason as text: the string, or "error N" for an error without its own text.
CString JunkFailureReason(DWORD error);
// The name of a kind of guarded folder ("el perfil de un usuario", ...), from the string table.
CString JunkGuardName(int kind);
// The text for a target that failed as a whole; empty for JUNKERR_NONE.
CString JunkTargetErrorText(const CJunkTargetReport& report);
// The target's name ("Papelera de reciclaje", ...), from the string table.
CString JunkTargetName(int target);
// A number in plain decimal digits.
CString JunkNumber(unsigned long long n);
// A size for people: bytes, KB, MB or GB with one decimal ("1,5 MB"; "512 bytes").
CString JunkSizeText(unsigned long long bytes);

// The lines of the console tool and the page's report, from a report. Preview: one line per
// target; clean: one line per target followed by one line per entry that stayed.
CString JunkPreviewLine(const CJunkTargetReport& r);
CString JunkCleanLine(const CJunkTargetReport& r);
CString JunkFailureLine(int target, const CJunkFailure& f);

// ---------------------------------------------------------------------------------------------
// Receives the progress of a run (the page posts it to its window; AutoTune sends WM_USER+5).
class CJunkProgress {
public:
    virtual ~CJunkProgress() = default;
    virtual void Stage(int index) = 0;                                      // 0…8
    virtual void TargetDone(const CJunkTargetReport& report) { (void)report; }
};

class CJunkCleaner {
public:
    // fs: the file system under the folders (null: the real one); folders: the special folders
    // (null: the shell's). Neither is owned.
    explicit CJunkCleaner(CFileTreeSystem* fs = nullptr, CJunkFolders* folders = nullptr);

    // The seven operations: non-zero when the target was cleaned whole. The report of the last
    // one is in LastReport().
    int EmptyRecycleBin();
    int CleanWindowsTemp();
    int CleanRecentDocuments();
    int CleanCookies();
    int CleanHistory();
    int CleanLocalTemp();
    int CleanInternetTempFiles();
    // Empties a folder (the folder stays): 0 when it does not exist, is or contains a guarded
    // folder, or something stayed.
    int DeleteFolderContents(const CString& folder);
    // Removes one folder with everything in it, never through a link: 0 on success, otherwise the
    // Win32 error of the first entry that stayed (ERROR_ACCESS_DENIED for a guarded folder).
    int DeleteFolderTree(const CString& folder);

    // The folder of a folder target; non-zero when the shell knows it.
    int TargetFolder(int target, CString& folder);
    int TargetFolder(int target, std::wstring& folder);
    // The guarded folder that folder is or contains (kind JUNKGUARD_NONE when none).
    CJunkGuardedFolder GuardFor(const std::wstring& folder);
    // Counts what cleaning the target would remove (files, folders, bytes, unreadable folders);
    // nothing is changed. Non-zero when the whole target could be measured.
    int MeasureTarget(int target, CJunkTargetReport& report);
    // Cleans the target and reports what went and what stayed, with the reasons.
    int CleanTarget(int target, CJunkTargetReport& report);
    // Cleans the ticked targets (ticked[1…7]) in the target order, with the progress 0, each
    // target's number, 8, and the pause after each through the clock. Stops between targets and
    // entries when cancel becomes true. Non-zero when every ticked target was cleaned whole.
    int Run(const bool ticked[kJunkTargetCount + 1], CJunkProgress* progress, const std::atomic<bool>* cancel = nullptr);

    // Makes the walks of this cleaner stop soon once *cancel becomes true (null: never).
    void SetCancel(const std::atomic<bool>* cancel) { m_cancel = cancel; }

    const CJunkTargetReport& LastReport() const { return m_last; }

private:
    int Clean(int target);
    int Folder(int target, CJunkTargetReport& report);
    int MeasureFolder(const std::wstring& folder, CJunkTargetReport& report);
    int EmptyFolder(const std::wstring& folder);
    int EmptyCheckedFolder(const std::wstring& folder);  // a folder already found not guarded
    CJunkFolders& Folders();
    int MeasureRecycleBin(CJunkTargetReport& report);
    void Pause(const std::atomic<bool>* cancel);

    CFileTreeSystem* m_fs;
    CJunkFolders* m_folders;
    CJunkFolders m_shell;           // the system's folders, when no others are given
    const std::atomic<bool>* m_cancel = nullptr;
    CJunkTargetReport m_last;
    CFileTreeReport m_walk;         // the last walk of DeleteFolderContents
    int m_walkError = JUNKERR_NONE;
};
