// The junk cleaner: the recycle bin and six folders of disposable data (Windows temporary files,
// recent documents, cookies, history, the profile's local temporary files and temporary Internet
// files), one operation per target, and a measuring pass that counts what a cleaning would remove.
//
// The folders are emptied through the file tree deleter (file_tree.h): links, junctions and mount
// points inside a target are never followed, paths of any length are handled, and every entry that
// stays is reported with its path and the reason. The recycle bin stays the shell's business.
#pragma once

#include "file_tree.h"
#include "fw/cstring.h"

#include <atomic>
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
// The folder of a folder target from its base folder (what JunkTargetCsidl names); empty when the
// base is empty, holds no backslash (target 2), or the target is not a folder target.
CString JunkTargetFolderFrom(int target, const CString& baseFolder);

// The special folders, as the shell gives them (a seam for tests).
class CJunkFolders {
public:
    virtual ~CJunkFolders() = default;
    // Non-zero with the path (no trailing backslash) when the shell knows the folder.
    virtual int GetSpecialFolderPath(CString& path, unsigned int csidl);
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
};

struct CJunkFailure {
    CString path;       // in the system's ANSI code page
    DWORD error = 0;    // Win32 error
};

struct CJunkTargetReport {
    int target = 0;
    CString folder;                     // the target's folder (empty for the recycle bin)
    int error = JUNKERR_NONE;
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
    // Empties a folder (the folder stays): 0 when it does not exist or something stayed.
    int DeleteFolderContents(const CString& folder);
    // Removes one folder with everything in it, never through a link: 0 on success, otherwise the
    // Win32 error of the first entry that stayed.
    int DeleteFolderTree(const CString& folder);

    // The folder of a folder target; non-zero when the shell knows it.
    int TargetFolder(int target, CString& folder);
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
    int MeasureFolder(const CString& folder, CJunkTargetReport& report);
    int MeasureRecycleBin(CJunkTargetReport& report);
    void Pause(const std::atomic<bool>* cancel);

    CFileTreeSystem* m_fs;
    CJunkFolders* m_folders;
    const std::atomic<bool>* m_cancel = nullptr;
    CJunkTargetReport m_last;
    CFileTreeReport m_walk;         // the last walk of DeleteFolderContents
    int m_walkError = JUNKERR_NONE;
};
