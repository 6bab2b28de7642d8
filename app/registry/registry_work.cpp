#include "registry_work.h"

#include "fw/clock.h"

void RunPageScan(CRegistryScanner& scanner, HWND notify)
{
    if (notify) PostMessageA(notify, WM_REGSCAN_PROGRESS, 0, 0);
    if (!scanner.IsStopping()) VltSleep(2000);
    if (!scanner.IsStopping()) scanner.ScanRegistryRoot(notify);
    if (!scanner.IsStopping()) scanner.ScanLocalMachine(notify);
    if (!scanner.IsStopping()) scanner.ScanRegistryRest(notify);
    if (notify) PostMessageA(notify, WM_REGSCAN_PROGRESS, 4, 0);
}

int RunRegistryWork(CRegistryScanner& scanner, int work, HWND notify)
{
    if (work == REGWORK_SCAN || work == REGWORK_SCAN_FIX) RunPageScan(scanner, notify);
    if (work == REGWORK_SCAN) return 1;
    if (scanner.IsStopping()) return 0;
    return scanner.FixRegistry(notify);
}
