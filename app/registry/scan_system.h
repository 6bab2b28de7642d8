// What the registry scan asks of the system: the opening of the category keys, the file test, the
// reading of start-up commands, shortcut files, the shell's folders, the operating-system family
// and random numbers. The scanner uses the real system unless a test gives it another.
#pragma once

#include "fw/cstring.h"
#include "scan_rules.h"
#include "startup_command.h"
#include "system32.h"

#include <memory>

// Reads shortcut files; one reader serves a whole folder.
class IShortcutReader {
public:
    virtual ~IShortcutReader() = default;
    // Loads a ".lnk" file and resolves it without user interface.
    virtual scanrules::CLinkReading ReadLink(const CString& path) = 0;
    // Opens an Internet shortcut (".url"); its content plays no part in the scan.
    virtual void OpenUrl(const CString& path) = 0;
};

class IScanSystem {
public:
    virtual ~IScanSystem() = default;
    // CRegistryObject::FileVerified: 1 when the path or command line names an existing file; 1 too
    // when the system answers "access denied" for it (not judged, so never a finding).
    virtual int FileVerified(const CString& path) = 0;
    // A command line as the system starts it (StartupCommandVerdict): found, missing, or not
    // judged because its files cannot be seen.
    virtual startup::Verdict CommandVerdict(const CString& command) = 0;
    // RegOpenKeyExA: the category keys are opened through here, so that a test can answer "access
    // denied" for a key of its choice. Returns the system's error code.
    virtual LONG OpenKey(HKEY root, const CString& path, REGSAM access, HKEY* key) = 0;
    // GetSystemDirectoryA ("C:\windows\system32").
    virtual CString SystemFolder() = 0;
    // A shell folder (CSIDL_DESKTOP, CSIDL_STARTMENU) with a backslash appended; "" when unknown.
    virtual CString ShellFolder(int csidl) = 0;
    virtual OPERATESYSTEM OsFamily() = 0;
    // A random number from 0 to 999.
    virtual int Random() = 0;
    virtual std::unique_ptr<IShortcutReader> NewShortcutReader() = 0;
};

// The real system.
class CScanSystem : public IScanSystem {
public:
    CScanSystem();
    int FileVerified(const CString& path) override;
    startup::Verdict CommandVerdict(const CString& command) override;
    LONG OpenKey(HKEY root, const CString& path, REGSAM access, HKEY* key) override;
    CString SystemFolder() override;
    CString ShellFolder(int csidl) override;
    OPERATESYSTEM OsFamily() override;
    int Random() override;
    std::unique_ptr<IShortcutReader> NewShortcutReader() override;

private:
    unsigned int m_seed = 0;
    bool m_seeded = false;
};
