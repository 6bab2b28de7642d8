// The program uninstaller's registry side: the catalogue read from the Windows Installer data and
// the Uninstall key, the clean uninstall with its REGEDIT4 backup and the copy of the cached
// package, its undo, and running an uninstaller until its process ends.
#pragma once

#include "fw/worker.h"

#include "program_catalogue.h"

#include <string>
#include <vector>

class CRegTreeCalls;

// Where the catalogue lives. The defaults are the system's places; a test points them at keys of
// its own.
struct CUninstallPlaces {
    HKEY machine = HKEY_LOCAL_MACHINE;
    CString userData = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer\\UserData";
    CString uninstall = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
    HKEY classes = HKEY_CLASSES_ROOT;
    CString products = "Installer\\Products";
};

// Reads the Installer products, then the Uninstall key, then merges duplicates.
void LoadPrograms(const CUninstallPlaces& places, std::vector<CProgramRecord>& records);

// One key a clean uninstall deletes, with the root's name ("HKEY_LOCAL_MACHINE\...").
struct CCleanUninstallItem {
    CString what;        // a key path with its root's name, or the package's path
    long error = 0;      // why it could not be removed
};

struct CCleanUninstallReport {
    CString backupPath;                        // the REGEDIT4 backup ("" when none was written)
    bool backupFailed = false;                 // the backup could not be written: nothing was deleted
    std::vector<CCleanUninstallItem> removed;
    std::vector<CCleanUninstallItem> failed;
    bool Complete() const { return !backupFailed && failed.empty(); }
};

// The keys a clean uninstall of the program deletes: the products under Installer\Products whose
// ProductName is the name, the UserData products whose InstallProperties carry it as DisplayName,
// and the Uninstall subkeys with that DisplayName (names compared exactly).
struct CCleanUninstallKey {
    HKEY root;
    CString path;
};
std::vector<CCleanUninstallKey> CleanUninstallKeys(const CUninstallPlaces& places, const CString& name);

// The clean uninstall: writes "<backupFolder>\Uninstall_YYYYMMDD_HHMMSS.reg" with every key it is
// about to delete and copies the cached package into the folder of the same name beside it; only
// then deletes the keys (CRegistryTree) and the package. Nothing is deleted when the backup cannot
// be written. Returns 1 when everything named went. calls: the registry calls of the deleter (null: the real ones).
int CleanUninstall(const CUninstallPlaces& places, const CProgramRecord& record, const CString& backupFolder,
                   CCleanUninstallReport& report, CRegTreeCalls* calls = nullptr);

// The text the page shows after a clean uninstall: what went, what stayed and where the backup is.
CString CleanUninstallSummary(const CString& name, const CCleanUninstallReport& report);

// The key path of a root with its name.
CString RootedKeyPath(HKEY root, const CString& path);

// Waiting for an uninstaller. Many uninstallers (NSIS ones above all) copy themselves to the
// temporary folder, start the copy and end at once; the copy does the work. So the run starts the
// command suspended inside a job object, which every process it starts joins, and waits until the
// job is empty. Something the uninstaller leaves running for good (a browser it opens at the end)
// must not keep the page waiting: once the first process has ended, the wait also ends when the
// program's uninstall entry has gone from the registry. Where the system refuses the job (a program
// already inside a job on Windows before 8), only the first process is waited for.
namespace uninst {

struct CWaitState {
    bool firstEnded = false;   // the process the command started has ended
    bool jobTracked = false;   // its descendants are held in a job object
    DWORD activeInJob = 0;     // processes still running in the job
    bool entryPresent = true;  // the watched uninstall entry is still registered (true when none is watched)
};

enum WaitStep { kKeepWaiting, kWaitDone };

// Whether to go on waiting for an uninstaller run in this state.
WaitStep NextWaitStep(const CWaitState& state);

// The pause between two looks at the job and the registry, once the first process has ended.
const DWORD kWaitPollMs = 250;

}  // namespace uninst

// The uninstall entry whose removal ends the wait (an empty path: none). An entry that does not
// exist when the run starts is not watched.
struct CWatchedEntry {
    HKEY root = nullptr;
    CString path;
};

// How a run waited.
struct CRunWait {
    bool jobTracked = false;  // every process the command started was waited for, not only the first
    bool entryGone = false;   // the wait ended because the watched entry went
    bool stopped = false;     // the stop event ended the wait
};

// Runs a command line (built by BuildProgramCommand) and waits for it as described above. Returns
// 1 with the exit code of the process it started, or 0 with the system's error when it could not
// start. stop (may be null): an event that ends the wait at once; the programs go on running.
int RunCommandAndWait(const CString& line, DWORD& exitCode, DWORD& error, const CWatchedEntry& entry = CWatchedEntry(),
                      HANDLE stop = nullptr, CRunWait* how = nullptr);

// What a run of an uninstaller or modify command hands back to the page (a worker's result).
struct CProgramRun : CWorkResult {
    DWORD exitCode = 0;
    DWORD error = 0;  // the system's error when the command could not start, 0 when it started
    CRunWait wait;
};
// Runs the command and waits as RunCommandAndWait does, the stop token ending the wait; the job of
// the page's worker.
std::unique_ptr<CProgramRun> RunProgramCommand(const CString& line, const CWatchedEntry& entry, const CStopToken& stop);
