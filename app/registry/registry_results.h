// What the registry optimizer hands its readers: the scan's result and the fix's report, as values.
// The registry page, AutoTune and vltscan each receive a copy and render it with the same routines
// below, so they cannot tell the user different things. The engine never shows them itself.
#pragma once

#include "fw/cstring.h"
#include "scan_findings.h"

#include <vector>

// The sixteen count texts, in the order the pages show them.
enum {
    REGCOUNT_ROOT_CLSID, REGCOUNT_ROOT_PROGID, REGCOUNT_ROOT_TYPELIB, REGCOUNT_ROOT_INTERFACE,
    REGCOUNT_LM_CLSID, REGCOUNT_LM_PROGID, REGCOUNT_LM_TYPELIB, REGCOUNT_LM_INTERFACE,
    REGCOUNT_FONTS, REGCOUNT_HELP, REGCOUNT_SHARED_DLLS, REGCOUNT_ADD_REMOVE,
    REGCOUNT_START_UP, REGCOUNT_FILE_EXT, REGCOUNT_DESKTOP, REGCOUNT_START_MENU,
    REGCOUNT_TOTAL
};

// The scan stages.
enum { REGSTAGE_ROOT, REGSTAGE_LM, REGSTAGE_REST, REGSTAGE_COUNT };

// The string-table number of the label the pages show beside a count text (REGCOUNT_*).
UINT RegCountLabelId(int which);

// What a scan found.
struct CRegScanResult {
    // The stages that have run on the scanner (REGSTAGE_*).
    bool scanned[REGSTAGE_COUNT] = {false, false, false};
    // A stop came before the scan's end: what is here is what the stages that ended found.
    bool stopped = false;
    // The sixteen count texts ("(3)"; "" for a list not yet written).
    CString countText[REGCOUNT_TOTAL];
    // Broken COM registrations of both COM stages (recorded in the RegLog files, never deleted).
    int comFindings = 0;
    // What the category stage found, per category (SCANCAT_*), in the order of "Scan Result.txt".
    CScanFindingArray findings[SCANCAT_COUNT];
    // What the scan met that is not a finding, as the system's own texts: the registry's structure
    // check ("HKEY_CURRENT_USER Structure Error!"), a result file that could not be written.
    std::vector<CString> problems;

    int FindingCount(int category) const;
    int TotalFindings() const;
};

// An entry the fix could not delete: what it is (as CFixStep::Describe gives it) and the system's
// error code for the refusal.
struct CRegFixRefusal {
    CString what;
    DWORD error = 0;
};

// What a fix did.
struct CRegFixReport {
    enum Outcome {
        kDone,          // the fix ran to its end (refusals and kept entries are listed)
        kBackupFailed,  // the backup could not be written: nothing was deleted
        kStopped,       // the window closed: what is listed as deleted went, the rest stays; the
                        // backup covers all of it
    };
    Outcome outcome = kDone;
    CString backupPath;      // "" when there was nothing to back up or it could not be written
    std::vector<CString> deleted;
    std::vector<CRegFixRefusal> refused;
    std::vector<CString> kept;  // left because it could not be backed up exactly

    // The fix deleted what it found, as far as the system allowed: not when the backup failed or
    // a stop came before the end.
    bool Ran() const { return outcome == kDone; }
};

// The report as the readers show it, one line each: the backup (where it is, that there was
// nothing to do, or that it failed and nothing was deleted), with detail every deleted entry (each
// after detailIndent), the count of deleted entries, each refusal with the system's reason, each
// entry kept, and a line when a stop cut the fix short.
std::vector<CString> RegFixReportLines(const CRegFixReport& report, bool detail, const char* detailIndent = "");
