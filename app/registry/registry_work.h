// The registry runs that the main window's worker carries out for the registry page and AutoTune:
// plain functions over a scanner that post stage numbers to a window and never touch a control.
#pragma once

#include "registry_scanner.h"

// What a run does.
enum {
    REGWORK_SCAN,      // the page's scan: all three stages on every family
    REGWORK_FIX,       // FixRegistry on the findings the scanner holds
    REGWORK_SCAN_FIX,  // the scan, then the fix
};

// The page's scan: posts WM_REGSCAN_PROGRESS (WM_USER+2) 0 to notify and waits 2000 ms, runs the
// root, local-machine and category stages (each posts 1, 2, 3 as it starts) on every Windows
// family, then posts 4. A stop asked for on the scanner ends it between stages.
void RunPageScan(CRegistryScanner& scanner, HWND notify);

// The run of kind work (REGWORK_*): the scan as above and/or FixRegistry, which posts
// WM_REGFIX_PROGRESS (WM_USER+3) 0 to 4 to notify and writes the backup before anything is
// deleted. Returns the fix's result (1, or 0 when nothing was deleted because the backup could not
// be written or a stop came first); 1 for a scan alone.
int RunRegistryWork(CRegistryScanner& scanner, int work, HWND notify);
