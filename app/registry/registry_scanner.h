// CRegistryScanner: the registry optimizer's engine. It scans in three stages (COM registrations
// under HKEY_CLASSES_ROOT, the same under HKEY_LOCAL_MACHINE\SOFTWARE\Classes, then eight
// categories of entries that point at files), records the COM findings in the RegLog files and the
// category findings in "Scan Result.txt", and the fix deletes the category findings, after writing
// a backup of everything it is about to delete. A whole scan writes the progress log
// "\log\AutoTuning.dat". It hands its readers values: the scan's result (CRegScanResult) and the
// fix's report (CRegFixReport); it never talks to the user. Progress goes to a window only by
// posted messages. One thread at a time uses a scanner.
//
// The pieces: com_scan (the COM passes), category_scan (the eight categories and the structure
// check), scan_files (the result files), registry_fix (the fix), registry_results (the values and
// how readers show them).
#pragma once

#include "com_scan.h"
#include "fw/file.h"
#include "registry_results.h"
#include "scan_findings.h"
#include "scan_system.h"

#include <memory>
#include <vector>

class CStopToken;

class CRegistryScanner {
public:
    CRegistryScanner();
    ~CRegistryScanner();

    // The stop token the runs look at (null: none); set by the worker that runs the scanner. Once it
    // is set, the fixed waits end at once, a stage stops between two keys (and leaves its earlier
    // results and files as they were), and a fix stops between two deletions. Not owned.
    void SetStopToken(const CStopToken* stop) { m_stop = stop; }
    bool IsStopping() const;
    // A fixed wait of the runs, through the clock; it ends at once on a stop.
    void Pause(DWORD ms) { Wait(ms, 0); }

    // The three scan stages; a stage that already ran on this scanner only waits. Each posts
    // WM_VLT_REGSCAN_STAGE 1, 2 or 3 to progress as it starts.
    void ScanRegistryRoot(HWND progress = nullptr);
    void ScanLocalMachine(HWND progress = nullptr);
    void ScanRegistryRest(HWND progress = nullptr);

    // The full scan with the progress log (WM_VLT_REGSCAN_STAGE 0 … 4 when progress is given);
    // returns what it found.
    CRegScanResult ScanRegistry(HWND progress = nullptr);
    // The fix, with its stages on every Windows family, so that what a scan of all three stages
    // found is fixed there too (WM_VLT_REGFIX_STAGE 0 … 4 when progress is given).
    CRegFixReport FixRegistry(HWND progress = nullptr);
    // Scan, fix and clear, on the caller's thread.
    CRegFixReport ScanAndFixRegistry(HWND progress = nullptr);

    // The fix stages. The root and local-machine stages delete nothing; the rest stage deletes the
    // category findings (FixCategoryFindings, registry_fix.h).
    void FixRegistryRoot(HWND progress = nullptr);
    void FixLocalMachine(HWND progress = nullptr);
    CRegFixReport FixRegistryRest(HWND progress = nullptr);

    // Empties the COM lists and the eight category lists; flags and count texts stay.
    void ClearResults();

    // What the stages found so far, as a value.
    CRegScanResult Result() const;

    // The count text of list REGCOUNT_* ("(3)"); "" before the list was first written.
    const CString& GetCountText(int which) const;

    // Another system for the file test, folders, shortcuts, family and random numbers (tests);
    // nullptr restores the real one. The scanner does not own it.
    void SetScanSystem(IScanSystem* system);

    // What the rest stage found in a category (SCANCAT_*), in the order of "Scan Result.txt"; empty
    // before the stage ran and after ClearResults.
    const CScanFindingArray& GetFindings(int category) const;
    int GetFindingCount(int category) const;

    // The reference lists and findings of a COM stage (REGSTAGE_ROOT or REGSTAGE_LM).
    const CComScanLists& GetComLists(int stage) const;

    // 1 once the stage (REGSTAGE_*) ran on this scanner to its end.
    int IsScanned(int stage) const;

private:
    void ScanComStage(bool localMachine);
    void Log(const char* line);
    void Post(HWND window, UINT message, int stage);
    void Wait(DWORD fixedMs, int randomFactor);

    IScanSystem& System();

    std::unique_ptr<CScanSystem> m_ownSystem;
    IScanSystem* m_system = nullptr;
    const CStopToken* m_stop = nullptr;

    // The reference lists and findings of the root and local-machine stages.
    CComScanLists m_com[2];
    // The findings of the eight categories.
    CScanFindingArray m_findings[SCANCAT_COUNT];
    // What each stage met that is not a finding (REGSTAGE_*).
    std::vector<CString> m_problems[REGSTAGE_COUNT];

    int m_scanned[REGSTAGE_COUNT] = {0, 0, 0};

    // Count texts of the COM lists and of the categories (REGCOUNT_* order).
    CString m_countText[REGCOUNT_TOTAL];

    // The progress log "\log\AutoTuning.dat", open from a whole scan's start to its fix's end.
    CStdioFile m_log;
};
