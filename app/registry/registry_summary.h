// What the registry page shows, as plain functions of the scanner's count texts and findings.
#pragma once

#include "fw/cstring.h"
#include "scan_findings.h"

// The page's text for a scan stage (WM_REGSCAN_PROGRESS 0 to 3); "" for any other number.
const char* RegistryScanStageText(int stage);

// One summary line: the label followed directly by the count text.
CString RegistrySummaryLine(const CString& label, const CString& count);
// The first summary block: "Registry Optimizer:\n\n" and the lines of the eight COM counts, each
// ending in "\n"; labels and counts are in the scanner's order (REGCOUNT_*).
CString RegistrySummaryCom(const CString (&labels)[16], const CString (&counts)[16]);
// The second block: the lines of the eight category counts, separated by "\n".
CString RegistrySummaryCategories(const CString (&labels)[16], const CString (&counts)[16]);

// The fix button's rule: some category count text (the last eight) says something other than
// "(0)". The eight COM counts play no part (the fix does not delete COM registrations); an empty
// text (the category stage did not run) has nothing to fix.
bool RegistryCanFix(const CString (&counts)[16]);

// A finding as the page's list shows it: where it stands ("HKEY_...\key" with "\value" for a
// value, or the shortcut's file) and why it is broken (a string-table number).
CString RegistryFindingPlace(const CScanFinding& finding);
UINT RegistryReasonTextId(ScanReason reason);
