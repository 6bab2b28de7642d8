// CRegistryScanner: the registry optimizer's engine. It scans in three stages (COM registrations
// under HKEY_CLASSES_ROOT, the same under HKEY_LOCAL_MACHINE\SOFTWARE\Classes, then eight
// categories of entries that point at files), records the COM findings in the RegLog files and the
// category findings in "Scan Result.txt", and the fix deletes the category findings, after writing
// a backup of everything it is about to delete. The base text file is the progress log
// "\log\AutoTuning.dat". Progress goes to a window only by posted messages; the scanner never
// touches a control. One thread at a time uses a scanner.
#pragma once

#include "fw/carray.h"
#include "fw/file.h"
#include "registry_objects.h"
#include "scan_findings.h"
#include "scan_rules.h"
#include "scan_system.h"

#include <memory>

// Posted to the progress window; wParam is the stage: 0 start, 1 root, 2 local machine, 3 rest,
// 4 finished. lParam is 0.
#define WM_REGSCAN_PROGRESS (WM_USER + 2)
#define WM_REGFIX_PROGRESS (WM_USER + 3)

// The sixteen count texts, in the order the pages show them.
enum {
    REGCOUNT_ROOT_CLSID, REGCOUNT_ROOT_PROGID, REGCOUNT_ROOT_TYPELIB, REGCOUNT_ROOT_INTERFACE,
    REGCOUNT_LM_CLSID, REGCOUNT_LM_PROGID, REGCOUNT_LM_TYPELIB, REGCOUNT_LM_INTERFACE,
    REGCOUNT_FONTS, REGCOUNT_HELP, REGCOUNT_SHARED_DLLS, REGCOUNT_ADD_REMOVE,
    REGCOUNT_START_UP, REGCOUNT_FILE_EXT, REGCOUNT_DESKTOP, REGCOUNT_START_MENU,
    REGCOUNT_TOTAL
};

// The scan stages.
enum { REGSTAGE_ROOT, REGSTAGE_LM, REGSTAGE_REST };

// What a COM stage collects: every registration of each kind (the reference lists the ProgID and
// interface checks look classes and type libraries up in) and the broken ones (the findings,
// written to the RegLog files).
struct CComScanLists {
    CRegClsidArray allClsid;
    CRegProgIdArray allProgId;
    CRegTypeLibArray allTypeLib;
    CRegInterfaceArray allInterface;
    CRegClsidArray invalidClsid;
    CRegProgIdArray invalidProgId;
    CRegTypeLibArray invalidTypeLib;
    CRegInterfaceArray invalidInterface;
    void RemoveAll();
};

class CRegistryScanner : public CStdioFile {
public:
    CRegistryScanner();
    ~CRegistryScanner();

    // The three scan stages; a stage that already ran on this scanner only waits.
    void ScanRegistryRoot(HWND progress = nullptr);
    void ScanLocalMachine(HWND progress = nullptr);
    void ScanRegistryRest(HWND progress = nullptr);
    // 1 when every root has subkeys and every checked key opens with full access; else shows the
    // root's message and returns 0.
    int CheckRegistryStructure();

    // The full scan and the fix, with the progress log.
    void ScanRegistry(HWND progress = nullptr);
    // Runs the three fix stages on every Windows family, so that what a scan of all three stages
    // found is fixed there too. Returns 1, or 0 when the backup could not be written or a stop was
    // asked for before it (then nothing was deleted).
    int FixRegistry(HWND progress = nullptr);
    // Scan, fix and clear, on the caller's thread.
    int ScanAndFixRegistry(HWND progress = nullptr);

    // The fix stages. The root and local-machine stages delete nothing.
    void FixRegistryRoot(HWND progress = nullptr);
    void FixLocalMachine(HWND progress = nullptr);
    // Returns 1, or 0 when the backup could not be written or a stop was asked for before it
    // (then nothing was deleted). A deletion the system refuses is listed in GetRefused.
    int FixRegistryRest(HWND progress = nullptr);

    // Empties the sixteen arrays and the eight category lists; flags and count texts stay.
    void ClearResults();

    // The count text of list REGCOUNT_* ("(3)"); "" before the list was first written.
    const CString& GetCountText(int which) const;
    // The string-table number of the label the pages show beside a count text.
    static UINT CountLabelId(int which);

    // Another system for the file test, folders, shortcuts, family and random numbers (tests);
    // nullptr restores the real one. The scanner does not own it.
    void SetScanSystem(IScanSystem* system);

    // What the rest stage found in a category (SCANCAT_*), in the order of "Scan Result.txt"; empty
    // before the stage ran and after ClearResults.
    const CScanFindingArray& GetFindings(int category) const;
    int GetFindingCount(int category) const;

    // The reference lists and findings of a COM stage (REGSTAGE_ROOT or REGSTAGE_LM).
    const CComScanLists& GetComLists(int stage) const;

    // 1 once the stage (REGSTAGE_*) ran on this scanner.
    int IsScanned(int stage) const;

    // After FixRegistryRest: the registry backup written ("" when there was nothing to back up or
    // it could not be written), what was deleted, and what was left because it could not be backed
    // up exactly, each as the fix describes it ("[HKEY_...\key] "value"", "[HKEY_...\key]" or a
    // file's path).
    const CString& GetBackupPath() const { return m_strBackupPath; }
    const CStringArray& GetDeleted() const { return m_arrDeleted; }
    const CStringArray& GetKept() const { return m_arrKept; }
    // After FixRegistryRest: what the system refused to delete (it stays, and is reported).
    const CStringArray& GetRefused() const { return m_arrRefused; }

    // Asks a run on another thread to end soon (the window is closing): the waits end at once, and
    // a fix that has not yet written its backup deletes nothing. Any thread may call it; ResumeRuns
    // clears it for the next run.
    void RequestStop() { m_stop = 1; }
    void ResumeRuns() { m_stop = 0; }
    bool IsStopping() const { return m_stop != 0; }

private:
    void ScanComStage(bool localMachine);
    // Empties the eight category lists of the rest stage.
    void ClearRestResults();
    void ProgIdPass(HKEY root, const char* path, const CRegClsidArray& classes, CRegProgIdArray& all,
                    CRegProgIdArray& invalid);
    void InterfacePass(HKEY root, const char* path, const CRegTypeLibArray& typeLibs, CRegInterfaceArray& all,
                       CRegInterfaceArray& invalid);

    void ScanFonts();
    void ScanHelpFiles();
    void ScanSharedDlls();
    void ScanUninstall();
    void ScanStartUp();
    void ScanFileExtensions();
    void ScanShortcutFolder(const CString& folder, CScanFindingArray& list, IShortcutReader& reader, int depth);
    void WriteScanResult();

    // Opens a result file in the RegLog folder with the retries; shows message 219 when it fails.
    bool OpenResultFile(CStdioFile& file, const char* name);
    template <class ARRAY>
    void WriteRegLog(const char* fileName, const ARRAY& list, CString& countText);

    void Log(const char* line);
    void Post(HWND window, UINT message, int stage);
    void Wait(DWORD fixedMs, int randomFactor);

    IScanSystem& System();

    std::unique_ptr<CScanSystem> m_ownSystem;
    IScanSystem* m_system = nullptr;

    // The reference lists and findings of the root and local-machine stages.
    CComScanLists m_com[2];
    // The findings of the eight categories.
    CScanFindingArray m_findings[SCANCAT_COUNT];

    int m_bRootScanned = 0;
    int m_bLMScanned = 0;
    int m_bRestScanned = 0;

    CString m_strBackupPath;
    CStringArray m_arrDeleted;
    CStringArray m_arrKept;
    CStringArray m_arrRefused;
    volatile LONG m_stop = 0;

    // Count texts of the COM lists, the item counter of the result file, count texts of the
    // categories.
    CString m_strComCount[8];
    int m_nItem = 0;
    CString m_strCategoryCount[8];
};
