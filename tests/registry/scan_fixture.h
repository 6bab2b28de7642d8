// A known set of broken and sound registrations in every category the registry optimizer checks,
// built in the test's own Wine prefix, and the pieces the scanner tests share.
#pragma once

#include "fw/app.h"
#include "registry_scanner.h"
#include "test_support.h"

#include <string>
#include <vector>

namespace scanfixture {

// The scanner's system with a chosen family and fixed random numbers; the rest is the real one.
// Keys listed in denied ("HKCU\\path" or "HKLM\\path", any case) answer "access denied" when
// opened, as keys owned by the system do for a standard user.
class CTestScanSystem : public CScanSystem {
public:
    OPERATESYSTEM family = OS_WINXP;
    int random = 500;
    CString desktop;     // "" : the real one
    CString startMenu;
    std::vector<std::string> denied;
    // Keys listed here answer "not found" when opened, as a key deleted between the listing of its
    // parent and its opening does.
    std::vector<std::string> gone;
    std::vector<std::string> opened;  // every key opened through here, as "HKCU\\path"
    OPERATESYSTEM OsFamily() override { return family; }
    int Random() override { return random; }
    CString ShellFolder(int csidl) override;
    LONG OpenKey(HKEY root, const CString& path, REGSAM access, HKEY* key) override;
};

// Message boxes are answered OK and recorded.
class CMessageBoxes {
public:
    CMessageBoxes();
    ~CMessageBoxes();
    static std::vector<std::string>& Texts();

private:
    AfxMessageBoxHook m_previous;
};

// Registry paths the fixture uses.
extern const char kFontsKey[];
extern const char kHelpKey[];
extern const char kSharedDllsKey[];
extern const char kUninstallKey[];
extern const char kRunBase[];
extern const char kFileExtsKey[];

// The fixture's own files: C:\Veltra\Fixture\present.exe and so on.
CString FixtureFolder();
CString PresentExe();
// A program the fixture puts in the system folder: "<system>\vltdumprep.exe".
CString SystemProgram();

// Empties the eight categories (their keys' values and subkeys, the desktop and start-menu folders)
// so that a scan sees only what a test puts there.
void ClearCategories();
// Seeds the broken and sound entries of every category (on top of whatever is there).
void SeedCategories();
// Removes what SeedCategories added.
void RemoveSeededCategories();

// The COM fixture below a base key: "CLSID", "TypeLib", "Interface" and top-level ProgIDs.
void SeedCom(HKEY root, const CString& base);
void RemoveSeededCom(HKEY root, const CString& base);

// A shell link at path pointing at target (the target must exist while the link is made).
void MakeLink(const CString& path, const CString& target);

// An expected file of tests/data/registry with %DESKTOP% and %STARTMENU% replaced.
std::string Expected(const char* name, const CString& desktop = "", const CString& startMenu = "");

// Whether a text equals the expected file; when not, the text is written to "actual\<name>"
// beside the program for a look.
bool MatchesExpected(const char* name, const std::string& actual, const CString& desktop = "",
                     const CString& startMenu = "");

// Reads a RegLog or result file.
std::string RegLogFile(const char* name);

// Every value and subkey below a key, for before-and-after comparisons.
std::string DumpTree(HKEY root, const CString& path);

// The messages waiting for a window, as "scan N" / "fix N".
std::vector<std::string> DrainProgress(HWND window);

}  // namespace scanfixture
