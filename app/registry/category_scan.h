// The category stage of the registry scan: eight kinds of entries that point at files (fonts, help
// files, shared DLLs, uninstall entries, start-up entries, file extensions, desktop and Start menu
// shortcuts), each judged by whether what it names is there, and the registry's structure check.
// Files, folders, shortcuts and the keys' permissions are seen through the scan's system, so tests
// answer for them.
#pragma once

#include "fw/cstring.h"
#include "scan_findings.h"

class IScanSystem;
class IShortcutReader;
class CStopToken;
class CRegKey;

class CCategoryScan {
public:
    CCategoryScan(IScanSystem& system, const CStopToken* stop) : m_system(system), m_stop(stop) {}

    // Scans the eight categories into findings (each emptied first), in the order of
    // "Scan Result.txt". False when a stop came before the end: the lists are then incomplete.
    bool Run(CScanFindingArray (&findings)[SCANCAT_COUNT]);

    // The registry's structure: "" when every root has subkeys and every key the check names opens
    // with full access; otherwise the system's text for the first root that fails
    // ("HKEY_CURRENT_USER Structure Error!", or "Registy Key Main Structure Error!" for an empty
    // root).
    static CString CheckRegistryStructure();

private:
    bool Stopping() const;
    // Opens a key through the scan's system for reading (the scan changes nothing; a key the user
    // may read but not change is judged like any other, and the fix then reports what the system
    // refuses); the system's error code.
    LONG OpenKey(CRegKey& key, HKEY root, const CString& path, REGSAM access = KEY_READ);
    void ScanFonts(CScanFindingArray& list);
    void ScanHelpFiles(CScanFindingArray& list);
    void ScanSharedDlls(CScanFindingArray& list);
    void ScanUninstall(CScanFindingArray& list);
    void ScanStartUp(CScanFindingArray& list);
    void ScanFileExtensions(CScanFindingArray& list);
    void ScanShortcutFolder(const CString& folder, CScanFindingArray& list, IShortcutReader& reader, int depth);

    IScanSystem& m_system;
    const CStopToken* m_stop;
};
