// The registry runs that the registry page and the Optimization page start on their workers: plain
// functions over a scanner that post stage numbers to a window, never touch a control, and hand
// back what they did as a value.
#pragma once

#include "fw/worker.h"
#include "registry_scanner.h"

// What a run does.
enum {
    REGWORK_SCAN,      // the page's scan: all three stages on every family
    REGWORK_FIX,       // FixRegistry on the findings the scanner holds
    REGWORK_SCAN_FIX,  // the scan, then the fix
};

// What a run hands back to the page that started it (lParam of the worker's done message).
struct CRegistryRunResult : CWorkResult {
    int work = REGWORK_SCAN;
    CRegScanResult scan;  // what the scanner holds after the run
    bool fixed = false;   // a fix ran (or was stopped before its backup): fix is its report
    CRegFixReport fix;
};

// The page's scan: posts WM_VLT_REGSCAN_STAGE 0 to notify and waits 2000 ms, runs the root,
// local-machine and category stages (each posts 1, 2, 3 as it starts) on every Windows family,
// then posts 4. A stop ends it between stages.
void RunPageScan(CRegistryScanner& scanner, HWND notify);

// The run of kind work (REGWORK_*): the scan as above and/or FixRegistry, which posts
// WM_VLT_REGFIX_STAGE 0 to 4 to notify and writes the backup before anything is deleted. The
// scanner looks at stop throughout.
std::unique_ptr<CRegistryRunResult> RunRegistryWork(CRegistryScanner& scanner, int work, HWND notify,
                                                    const CStopToken* stop);
