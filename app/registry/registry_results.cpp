/*
 * Renders the scan result and the fix report into the label ids, counts and text lines that every
 * reader shows, so each one words a result the same way.
 */
#include "registry_results.h"

#include "fw/app.h"
#include "fw/system_error.h"
#include "registry_strings.h"
#include "resource.h"

// The labels are consecutive string ids in REGCOUNT_* order; the index is not checked.
UINT RegCountLabelId(int which) { return IDS_REGCOUNT_LABEL_FIRST + static_cast<UINT>(which); }

int CRegScanResult::FindingCount(int category) const
{
    // A category outside the range counts as 0 findings.
    return category >= 0 && category < SCANCAT_COUNT ? findings[category].GetSize() : 0;
}

int CRegScanResult::TotalFindings() const
{
    int n = 0;
    for (int c = 0; c < SCANCAT_COUNT; ++c) n += findings[c].GetSize();
    return n;
}

std::vector<CString> RegFixReportLines(const CRegFixReport& report, bool detail, const char* detailIndent)
{
    std::vector<CString> lines;
    // A failed backup gives this single line, since nothing was deleted.
    if (report.outcome == CRegFixReport::kBackupFailed) {
        lines.push_back(LoadStringText(IDS_REGFIX_BACKUP_FAILED));
        return lines;
    }
    if (!report.backupPath.IsEmpty()) lines.push_back(LoadStringText(IDS_REGFIX_BACKUP_PATH) + report.backupPath);
    else lines.push_back(LoadStringText(IDS_REGFIX_NOTHING));
    if (detail)
        for (const CString& d : report.deleted) lines.push_back(detailIndent + LoadStringText(IDS_REGFIX_DELETED) + d);
    CString count;
    count.Format("%d", static_cast<int>(report.deleted.size()));
    // The count line is always present, even when it says 0.
    lines.push_back(LoadStringText(IDS_REGFIX_DELETED_COUNT) + count);
    for (const CRegFixRefusal& r : report.refused) {
        CString reason;
        // The reason gives the code and the system's text for it. Error 5, for example, gives "
        // (error 5: " followed by the access-denied text.
        reason.Format(" (error %lu: %s)", static_cast<unsigned long>(r.error), SystemErrorText(r.error).GetString());
        lines.push_back(LoadStringText(IDS_REGPAGE_REFUSED) + r.what + reason);
    }
    for (const CString& k : report.kept) lines.push_back(LoadStringText(IDS_REGFIX_KEPT) + k);
    if (report.outcome == CRegFixReport::kStopped) lines.push_back(LoadStringText(IDS_REGFIX_STOPPED));
    return lines;
}
