#include "registry_fix.h"

#include "fw/clock.h"
#include "fw/worker.h"
#include "reg_backup.h"
#include "registry_tree.h"
#include "scan_rules.h"
#include "system32.h"
#include "work_folders.h"

namespace {

// Deletes one step: ERROR_SUCCESS when it went, ERROR_FILE_NOT_FOUND when it was gone already,
// otherwise the system's reason for refusing.
DWORD DeleteStep(const scanfindings::CFixStep& s)
{
    using scanfindings::CFixStep;
    if (s.kind == CFixStep::kValue) {
        if (CSystem32::DeleteRegistryValue(s.key, s.value, s.root)) return ERROR_SUCCESS;
        const DWORD rc = GetLastError();
        return rc == ERROR_SUCCESS ? ERROR_ACCESS_DENIED : rc;
    }
    if (s.kind == CFixStep::kKey) {
        CRegTreeReport report;
        if (CRegistryTree::DeleteTree(s.root, s.key, &report)) return report.deleted ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
        return report.firstError ? static_cast<DWORD>(report.firstError) : ERROR_ACCESS_DENIED;
    }
    // A shortcut that cannot be deleted (in use, read-only) stays; the fix goes on.
    if (DeleteFileA(s.value)) return ERROR_SUCCESS;
    const DWORD rc = GetLastError();
    return rc == ERROR_PATH_NOT_FOUND ? ERROR_FILE_NOT_FOUND : rc;
}

}  // namespace

CRegFixReport FixCategoryFindings(const CScanFindingArray (&findings)[SCANCAT_COUNT], const CString& desktop,
                                  const CString& startMenu, const CStopToken* stop)
{
    CRegFixReport report;
    if (stop && stop->IsStopping()) {
        report.outcome = CRegFixReport::kStopped;
        return report;
    }

    // What the fix deletes, in its order; each finding only where it was found.
    using scanfindings::CFixStep;
    std::vector<CFixStep> steps = scanfindings::PlanFix(findings, desktop, startMenu);

    // The way back comes first: nothing is deleted unless all of it is written.
    CRegBackup backup;
    for (CFixStep& s : steps) {
        int ok = 1;
        if (s.kind == CFixStep::kValue) ok = backup.AddValue(s.root, s.key, s.value);
        else if (s.kind == CFixStep::kKey) ok = backup.AddKeyTree(s.root, s.key);
        else if (GetFileAttributesA(s.value) != INVALID_FILE_ATTRIBUTES) backup.AddFile(s.value, s.subFolder, s.relative);
        if (!ok) {
            s.keep = true;
            report.kept.push_back(s.Describe());
        }
    }
    if (!backup.IsEmpty()) {
        SYSTEMTIME now;
        VltLocalTime(&now);
        if (!backup.Write(BackUpFolder(), scanrules::BackupBaseName(now), report.backupPath)) {
            report.backupPath.Empty();
            report.kept.clear();
            report.outcome = CRegFixReport::kBackupFailed;
            return report;
        }
    }

    for (const CFixStep& s : steps) {
        if (s.keep) continue;
        if (stop && stop->IsStopping()) {
            report.outcome = CRegFixReport::kStopped;
            break;
        }
        const DWORD rc = DeleteStep(s);
        if (rc == ERROR_SUCCESS) report.deleted.push_back(s.Describe());
        else if (rc != ERROR_FILE_NOT_FOUND) report.refused.push_back(CRegFixRefusal{s.Describe(), rc});
    }
    return report;
}
