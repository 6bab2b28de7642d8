/*
 * Reads the installed programs from the registry, removes what a program left behind, and runs an
 * uninstaller while waiting for it to end. LoadPrograms gathers records from each user's installer
 * products under places.userData and from the subkeys of places.uninstall, then merges them by
 * name. CleanUninstall finds every key carrying the program's exact name and backs those keys and
 * the cached package up. Only after that write succeeds does it delete them; CleanUninstallSummary
 * turns its report into text. RunCommandAndWait starts a command inside a job object and waits on
 * the first process, the job's remaining processes and a watched registry entry.
 */
#include "program_uninstaller.h"

#include "reg_backup.h"
#include "registry_tree.h"

#include "fw/clock.h"
#include "fw/handles.h"

#include <windows.h>

namespace {

// The names of a key's subkeys ("" names and unreadable keys give none).
std::vector<CString> SubkeyNames(HKEY root, const CString& path)
{
    std::vector<CString> names;
    CRegKey key;
    if (key.Open(root, path, KEY_READ) != ERROR_SUCCESS) return names;
    // Enumeration stops at ERROR_NO_MORE_ITEMS or at any error but ERROR_MORE_DATA. A name too
    // long for the 256-character buffer is skipped, and the next index is tried.
    for (DWORD i = 0;; ++i) {
        char name[256] = {};
        DWORD size = sizeof name;
        LONG rc = RegEnumKeyExA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (rc == ERROR_NO_MORE_ITEMS) break;
        if (rc == ERROR_SUCCESS) names.push_back(CString(name, static_cast<int>(size)));
        else if (rc != ERROR_MORE_DATA) break;
    }
    return names;
}

// A string value; "" when missing or not a string.
CString StringValue(HKEY key, const char* name)
{
    DWORD type = 0, size = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return CString();
    if ((type != REG_SZ && type != REG_EXPAND_SZ) || size == 0) return CString();
    std::string data(size, '\0');
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&data[0]), &size) != ERROR_SUCCESS)
        return CString();
    // The second call reports the bytes actually written. Trailing NULs are then dropped, so a
    // value holding only NULs comes back empty, and an expandable string stays unexpanded.
    data.resize(size);
    while (!data.empty() && data.back() == '\0') data.pop_back();
    return CString(data);
}

CString StringValue(HKEY root, const CString& path, const char* name)
{
    CRegKey key;
    return key.Open(root, path, KEY_READ) == ERROR_SUCCESS ? StringValue(key, name) : CString();
}

void ReadRecord(HKEY key, const CString& keyName, CProgramRecord& r)
{
    r.name = StringValue(key, "DisplayName");
    r.publisher = StringValue(key, "Publisher");
    r.installDate = uninst::ProgramDateText(StringValue(key, "InstallDate"));
    r.keyName = keyName;
    r.uninstallCmd = StringValue(key, "UninstallString");
    r.modifyCmd = StringValue(key, "ModifyPath");
    r.localPackage = StringValue(key, "LocalPackage");
}

// The cached package of a product code, looked up under each user's products.
CString PackageOfProduct(const CUninstallPlaces& places, const CString& keyName)
{
    const CString packed = uninst::PackedProductKey(keyName);
    if (packed.IsEmpty()) return CString();
    // Users are searched in enumeration order, and the first non-empty LocalPackage wins.
    for (const CString& user : SubkeyNames(places.machine, places.userData)) {
        CString package = StringValue(places.machine,
                                      places.userData + "\\" + user + "\\Products\\" + packed + "\\InstallProperties",
                                      "LocalPackage");
        if (!package.IsEmpty()) return package;
    }
    return CString();
}

}  // namespace

void LoadPrograms(const CUninstallPlaces& places, std::vector<CProgramRecord>& records)
{
    records.clear();
    // Installer records are read before Uninstall records. Since MergePrograms keeps the first
    // record of each name, an installer record keeps its fields and takes only missing ones from
    // the matching Uninstall entry.
    for (const CString& user : SubkeyNames(places.machine, places.userData)) {
        const CString products = places.userData + "\\" + user + "\\Products";
        for (const CString& product : SubkeyNames(places.machine, products)) {
            CRegKey key;
            if (key.Open(places.machine, products + "\\" + product + "\\InstallProperties", KEY_READ) != ERROR_SUCCESS)
                continue;
            CProgramRecord r;
            ReadRecord(key, product, r);
            records.push_back(r);
        }
    }
    for (const CString& sub : SubkeyNames(places.machine, places.uninstall)) {
        CRegKey key;
        if (key.Open(places.machine, places.uninstall + "\\" + sub, KEY_READ) != ERROR_SUCCESS) continue;
        CProgramRecord r;
        ReadRecord(key, sub, r);
        CString package = PackageOfProduct(places, sub);
        // A package found under the installer data overrides any LocalPackage the Uninstall entry
        // carries itself.
        if (!package.IsEmpty()) r.localPackage = package;
        records.push_back(r);
    }
    uninst::MergePrograms(records);
}

CString RootedKeyPath(HKEY root, const CString& path)
{
    const char* name = root == HKEY_LOCAL_MACHINE   ? "HKEY_LOCAL_MACHINE"
                       : root == HKEY_CURRENT_USER  ? "HKEY_CURRENT_USER"
                       : root == HKEY_CLASSES_ROOT  ? "HKEY_CLASSES_ROOT"
                       : root == HKEY_USERS         ? "HKEY_USERS"
                                                    : "HKEY_CURRENT_CONFIG";
    return CString(name) + "\\" + path;
}

std::vector<CCleanUninstallKey> CleanUninstallKeys(const CUninstallPlaces& places, const CString& name)
{
    std::vector<CCleanUninstallKey> keys;
    // StringValue gives empty text for a missing value, so an empty name would match every key
    // lacking one; no keys are returned instead.
    if (name.IsEmpty()) return keys;
    for (const CString& product : SubkeyNames(places.classes, places.products)) {
        const CString path = places.products + "\\" + product;
        // Three places are searched with an exact, case-sensitive match. Products under
        // places.classes are matched by ProductName and each user's installer products by their
        // InstallProperties DisplayName, with the whole product key taken. Uninstall subkeys are
        // matched by DisplayName.
        if (StringValue(places.classes, path, "ProductName").Compare(name) == 0) keys.push_back({places.classes, path});
    }
    for (const CString& user : SubkeyNames(places.machine, places.userData)) {
        const CString products = places.userData + "\\" + user + "\\Products";
        for (const CString& product : SubkeyNames(places.machine, products)) {
            const CString path = products + "\\" + product;
            if (StringValue(places.machine, path + "\\InstallProperties", "DisplayName").Compare(name) == 0)
                keys.push_back({places.machine, path});
        }
    }
    for (const CString& sub : SubkeyNames(places.machine, places.uninstall)) {
        const CString path = places.uninstall + "\\" + sub;
        if (StringValue(places.machine, path, "DisplayName").Compare(name) == 0) keys.push_back({places.machine, path});
    }
    return keys;
}

int CleanUninstall(const CUninstallPlaces& places, const CProgramRecord& record, const CString& backupFolder,
                   CCleanUninstallReport& report, CRegTreeCalls* calls)
{
    report = CCleanUninstallReport();
    const std::vector<CCleanUninstallKey> keys = CleanUninstallKeys(places, record.name);
    CString package = record.localPackage;
    package.Trim();
    // The package is handled only when its file exists now, so a recorded but missing package is
    // neither backed up nor reported.
    const bool hasPackage = !package.IsEmpty() && GetFileAttributesA(package) != INVALID_FILE_ATTRIBUTES;

    // The way back first: every key as it stands, and the cached package.
    CRegBackup backup;
    bool readable = true;
    // AddKeyTree is called before && is tested, so every key is still added after one fails. Any
    // failure stops the clean-up before anything is written or deleted.
    for (const CCleanUninstallKey& k : keys) readable = backup.AddKeyTree(k.root, k.path) && readable;
    if (hasPackage) {
        const int slash = package.ReverseFind('\\');
        backup.AddFile(package, "Package", slash >= 0 ? package.Mid(slash + 1) : package);
    }
    if (!readable) {
        report.backupFailed = true;
        return 0;
    }
    // With no keys and no package, no file is written and backupPath stays empty.
    if (!backup.IsEmpty()) {
        SYSTEMTIME t{};
        GetLocalTime(&t);
        CString base;
        base.Format("Uninstall_%04u%02u%02u_%02u%02u%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
        if (!backup.Write(backupFolder, base, report.backupPath)) {
            report.backupPath.Empty();
            report.backupFailed = true;
            return 0;
        }
    }

    for (const CCleanUninstallKey& k : keys) {
        CRegTreeReport tree;
        CCleanUninstallItem item;
        item.what = RootedKeyPath(k.root, k.path);
        // Each key is deleted on its own, so one failure does not stop the rest. A failure records
        // the tree's first error.
        if (CRegistryTree::DeleteTree(k.root, k.path.GetString(), &tree, calls)) {
            report.removed.push_back(item);
        } else {
            item.error = tree.firstError;
            report.failed.push_back(item);
        }
    }
    if (hasPackage) {
        CCleanUninstallItem item;
        item.what = package;
        // Attributes are reset first so a read-only package can be deleted.
        SetFileAttributesA(package, FILE_ATTRIBUTE_NORMAL);
        if (DeleteFileA(package)) {
            report.removed.push_back(item);
        } else {
            item.error = static_cast<long>(GetLastError());
            report.failed.push_back(item);
        }
    }
    return report.Complete() ? 1 : 0;
}

CString CleanUninstallSummary(const CString& name, const CCleanUninstallReport& report)
{
    CString text;
    // A failed backup is reported first, because nothing was removed then. Otherwise, a report
    // with no items means no key or package was found.
    if (report.backupFailed) {
        text.Format("No se pudo escribir la copia de seguridad: no se ha eliminado nada de %s.", name.GetString());
        return text;
    }
    if (report.failed.empty() && report.removed.empty()) {
        text.Format("No se ha encontrado nada que eliminar de %s.", name.GetString());
        return text;
    }
    if (report.failed.empty()) text.Format("%s se ha eliminado por completo.", name.GetString());
    else text.Format("%s no se ha podido eliminar por completo.", name.GetString());
    if (!report.removed.empty()) {
        text += "\n\nEliminado:";
        for (const CCleanUninstallItem& i : report.removed) text += "\n" + i.what;
    }
    if (!report.failed.empty()) {
        text += "\n\nNo se pudo eliminar:";
        for (const CCleanUninstallItem& i : report.failed) {
            CString line;
            line.Format("\n%s (error %ld)", i.what.GetString(), i.error);
            text += line;
        }
    }
    if (!report.backupPath.IsEmpty()) text += "\n\nCopia de seguridad: " + report.backupPath;
    return text;
}

namespace uninst {

WaitStep NextWaitStep(const CWaitState& state)
{
    // The wait lasts until the first process has ended. After that it keeps going only while the
    // job is tracked, still has running processes and the entry is present. ActiveInJob also gives
    // 0 when the query fails, so that too ends the wait.
    if (!state.firstEnded) return kKeepWaiting;
    if (!state.jobTracked) return kWaitDone;  // nothing more is known to wait for
    if (state.activeInJob == 0) return kWaitDone;
    if (!state.entryPresent) return kWaitDone;
    return kKeepWaiting;
}

}  // namespace uninst

namespace {

// Whether a key is there: only a key the system says is missing counts as gone (one that cannot
// be opened for another reason is still registered).
bool EntryPresent(const CWatchedEntry& entry)
{
    CRegKey key;
    return key.Open(entry.root, entry.path, KEY_READ) != ERROR_FILE_NOT_FOUND;
}

// The processes still running in the job (0 when the system cannot tell).
DWORD ActiveInJob(HANDLE job)
{
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION info{};
    if (!QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &info, sizeof info, nullptr)) return 0;
    return info.ActiveProcesses;
}

bool Signalled(HANDLE h) { return h && WaitForSingleObject(h, 0) == WAIT_OBJECT_0; }

}  // namespace

int RunCommandAndWait(const CString& line, DWORD& exitCode, DWORD& error, const CWatchedEntry& entry, HANDLE stop,
                      CRunWait* how)
{
    CRunWait wait;
    exitCode = 0;
    error = 0;
    // The entry is watched only when it is named and present before the launch. Otherwise
    // entryPresent stays true, and the job alone decides when the wait ends.
    const bool watched = !entry.path.IsEmpty() && entry.root && EntryPresent(entry);
    std::string buffer = line.str();
    // CreateProcessA may write into its command line, so the text is copied into a writable,
    // NUL-terminated buffer.
    buffer.push_back('\0');
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // The process starts suspended so it joins the job before it can start children of its own. A
    // launch failure returns 0 with the system error and a default wait record.
    if (!CreateProcessA(nullptr, &buffer[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr, &si, &pi)) {
        error = GetLastError();
        if (how) *how = wait;
        return 0;
    }
    CHandle process(pi.hProcess), childThread(pi.hThread);
    // The job has no kill-on-close limit: closing it (the page going away) leaves the uninstaller running.
    CHandle job(CreateJobObjectA(nullptr, nullptr));
    // If the process cannot join the job, the job is dropped. jobTracked is then false, and the
    // wait ends as soon as the first process exits.
    if (job.IsValid() && !AssignProcessToJobObject(job, process)) job.Close();
    wait.jobTracked = job.IsValid();
    ResumeThread(childThread);
    childThread.Close();

    const HANDLE first[2] = {process, stop};
    // Without a stop handle only the process is waited on. Any result but the process ending
    // first, whether a stop or a failed wait, counts as stopped, and no exit code is read.
    if (WaitForMultipleObjects(stop ? 2 : 1, first, FALSE, INFINITE) != WAIT_OBJECT_0) {
        wait.stopped = true;
    } else {
        GetExitCodeProcess(process, &exitCode);
        for (;;) {
            uninst::CWaitState state;
            state.firstEnded = true;
            state.jobTracked = job.IsValid();
            state.activeInJob = job.IsValid() ? ActiveInJob(job) : 0;
            state.entryPresent = !watched || EntryPresent(entry);
            if (uninst::NextWaitStep(state) == uninst::kWaitDone) {
                // entryGone marks a wait ended by the entry's removal while the job still had
                // processes running.
                wait.entryGone = !state.entryPresent && state.activeInJob != 0;
                break;
            }
            // The pause between looks ends at once when the stop comes.
            if (!VltWaitUnlessStopped(uninst::kWaitPollMs, stop)) {
                wait.stopped = true;
                break;
            }
        }
    }
    if (how) *how = wait;
    // 1 means the command was launched, whatever the wait's outcome.
    return 1;
}

std::unique_ptr<CProgramRun> RunProgramCommand(const CString& line, const CWatchedEntry& entry, const CStopToken& stop)
{
    std::unique_ptr<CProgramRun> run(new CProgramRun);
    // The return value is dropped; a launch failure shows as a non-zero error in the run.
    RunCommandAndWait(line, run->exitCode, run->error, entry, stop.Event(), &run->wait);
    return run;
}
