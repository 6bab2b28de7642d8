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
#include "scan_rules.h"
#include "scan_system.h"

#include <memory>
#include <vector>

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
    // Returns 1, or 0 when the backup could not be written (then nothing was deleted).
    int FixRegistry(HWND progress = nullptr);
    // Scan, fix and clear, on the caller's thread.
    int ScanAndFixRegistry(HWND progress = nullptr);

    // The fix stages. The root and local-machine stages delete nothing.
    void FixRegistryRoot(HWND progress = nullptr);
    void FixLocalMachine(HWND progress = nullptr);
    // Returns 1, or 0 when the backup could not be written (then nothing was deleted).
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

    // Reference lists and findings of the COM stages.
    CRegClsidArray m_arrRootAllClsid;
    CRegProgIdArray m_arrRootAllProgId;
    CRegTypeLibArray m_arrRootAllTypeLib;
    CRegInterfaceArray m_arrRootAllInterface;
    CRegClsidArray m_arrRootInvalidClsid;
    CRegProgIdArray m_arrRootInvalidProgId;
    CRegTypeLibArray m_arrRootInvalidTypeLib;
    CRegInterfaceArray m_arrRootInvalidInterface;
    CRegClsidArray m_arrLMAllClsid;
    CRegProgIdArray m_arrLMAllProgId;
    CRegTypeLibArray m_arrLMAllTypeLib;
    CRegInterfaceArray m_arrLMAllInterface;
    CRegClsidArray m_arrLMInvalidClsid;
    CRegProgIdArray m_arrLMInvalidProgId;
    CRegTypeLibArray m_arrLMInvalidTypeLib;
    CRegInterfaceArray m_arrLMInvalidInterface;

    // The eight categories, in the order of "Scan Result.txt".
    CScanPairArray m_arrFonts;        // (value name, data), found in the Fonts key
    CStringArray m_arrHelpFiles;      // full help-file path
    CStringArray m_arrSharedDlls;     // DLL path (the value name)
    CStringArray m_arrAddRemove;      // uninstall subkey name
    CScanPairArray m_arrStartUp;      // (value name, command), with the root and key it stands in
    CStringArray m_arrFileExt;        // extension, optionally followed by tab-separated commands
    CStringArray m_arrDesktop;        // shortcut file path
    CStringArray m_arrStartMenu;      // shortcut file path

    // Where the help findings stand, one per finding: the help value's own name.
    CStringArray m_arrHelpValueNames;
    // Where each file-extension finding stands: the key below "FileExts" that the fix deletes
    // ("" when the finding names nothing to delete), or, when value is set, one value of that key.
    struct CExtTarget {
        CString key;
        bool value = false;
        CString valueName;
    };
    std::vector<CExtTarget> m_fileExtTargets;

    int m_bRootScanned = 0;
    int m_bLMScanned = 0;
    int m_bRestScanned = 0;

    // After FixRegistryRest: the registry backup written (""), what was deleted, and what was left
    // because it could not be backed up exactly.
    CString m_strBackupPath;
    CStringArray m_arrDeleted;
    CStringArray m_arrKept;

private:
    void ScanComStage(bool localMachine);
    // Empties the eight category lists of the rest stage.
    void ClearRestResults();
    void ClassPass(HKEY root, const char* path, CRegClsidArray& all, CRegClsidArray& invalid);
    void ProgIdPass(HKEY root, const char* path, CRegClsidArray& classes, CRegProgIdArray& all,
                    CRegProgIdArray& invalid);
    void TypeLibPass(HKEY root, const char* path, CRegTypeLibArray& all, CRegTypeLibArray& invalid);
    void InterfacePass(HKEY root, const char* path, CRegTypeLibArray& typeLibs, CRegInterfaceArray& all,
                       CRegInterfaceArray& invalid);

    void ScanFonts();
    void ScanHelpFiles();
    void ScanSharedDlls();
    void ScanUninstall();
    void ScanStartUp();
    void ScanFileExtensions();
    void ScanShortcutFolder(const CString& folder, CStringArray& list, IShortcutReader& reader, int depth);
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

    // Count texts of the COM lists, the item counter of the result file, count texts of the
    // categories.
    CString m_strComCount[8];
    int m_nItem = 0;
    CString m_strCategoryCount[8];
};
