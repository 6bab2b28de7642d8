/*
 * Runs the page's scan, fix or both against one scanner on a worker thread, posting stage numbers
 * to a window and returning the outcome in a heap-allocated result owned by the caller.
 */
#include "registry_work.h"

#include "fw/messages.h"

void RunPageScan(CRegistryScanner& scanner, HWND notify)
{
    if (notify) PostMessageA(notify, WM_VLT_REGSCAN_STAGE, 0, 0);
    // A stop ends the pause at once and skips every later stage, but 4 is still posted, so the
    // window always sees the scan's end.
    scanner.Pause(2000);
    if (!scanner.IsStopping()) scanner.ScanRegistryRoot(notify);
    if (!scanner.IsStopping()) scanner.ScanLocalMachine(notify);
    if (!scanner.IsStopping()) scanner.ScanRegistryRest(notify);
    if (notify) PostMessageA(notify, WM_VLT_REGSCAN_STAGE, 4, 0);
}

std::unique_ptr<CRegistryRunResult> RunRegistryWork(CRegistryScanner& scanner, int work, HWND notify,
                                                    const CStopToken* stop)
{
    scanner.SetStopToken(stop);
    std::unique_ptr<CRegistryRunResult> result(new CRegistryRunResult);
    result->work = work;
    if (work == REGWORK_SCAN || work == REGWORK_SCAN_FIX) RunPageScan(scanner, notify);
    if (work != REGWORK_SCAN) {
        result->fixed = true;
        // A stop during the scan reports the fix as stopped without calling FixRegistry, so this
        // path backs up and deletes nothing.
        if (scanner.IsStopping()) result->fix.outcome = CRegFixReport::kStopped;
        else result->fix = scanner.FixRegistry(notify);
    }
    result->scan = scanner.Result();
    // Clearing the token means the scanner keeps no pointer to it after this run.
    scanner.SetStopToken(nullptr);
    return result;
}
