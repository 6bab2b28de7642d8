/*
 * Builds, inspects and removes a known set of registry entries and desktop and start-menu files
 * for the scanner tests. The clearing helpers empty the checked keys and the real desktop and
 * start-menu folders. SeedCategories and SeedCom then add entries whose files exist alongside
 * entries that point at missing paths, and the removal helpers delete what was seeded.
 * SeedCategories adds on top of whatever is already there, so calling ClearCategories first leaves
 * a scan seeing only the seeded entries. CTestScanSystem and CMessageBoxes replace the scanner's
 * registry opening and message boxes, and the remaining helpers turn results into text that is
 * compared with expected files.
 */
#include "scan_fixture.h"

#include "fw/messages.h"

#include "fw/app.h"

#include <gtest/gtest.h>
#include <shlobj.h>
#include <algorithm>
#include <cctype>

using namespace vlttest;

namespace scanfixture {

const char kFontsKey[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
const char kHelpKey[] = "SOFTWARE\\Microsoft\\Windows\\Help";
const char kSharedDllsKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDlls";
const char kUninstallKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
// Ends in a backslash so that each name in kRunKeys can be appended directly, for example kRunBase
// + "RunOnce".
const char kRunBase[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\";
const char kFileExtsKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts";

namespace {

// Each of these five names is cleared under both HKCU and HKLM by ClearCategories.
const char* const kRunKeys[5] = {"Run", "Run_Disabled", "RunOnce", "RunOnceEx", "RunServicesOnce"};

// Always enumerates index 0, because deleting a value shifts the rest down. The loop stops on the
// first failed enumeration or deletion, so a value that cannot be deleted cannot make it spin. A
// key that cannot be opened is left alone.
void DeleteAllValues(HKEY root, const CString& path)
{
    HKEY key;
    if (RegOpenKeyExA(root, path, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
    // 16384 bytes holds the longest value name the registry allows, which is 16383 characters plus
    // the terminator.
    char name[16384];
    for (;;) {
        // Must be reset on every pass, because RegEnumValueA overwrites n with the length of the
        // name it returned.
        DWORD n = sizeof name;
        if (RegEnumValueA(key, 0, name, &n, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        if (RegDeleteValueA(key, name) != ERROR_SUCCESS) break;
    }
    RegCloseKey(key);
}

// Uses the same index-0 pattern as DeleteAllValues.
void DeleteAllSubkeys(HKEY root, const CString& path)
{
    HKEY key;
    if (RegOpenKeyExA(root, path, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
    char name[1024];
    for (;;) {
        DWORD n = sizeof name;
        if (RegEnumKeyExA(key, 0, name, &n, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        CString sub = path + "\\" + name;
        DeleteTree(root, sub);
        // If DeleteTree left the subkey in place, index 0 would keep naming it forever, so the
        // loop stops instead.
        if (KeyExists(root, sub)) break;
    }
    RegCloseKey(key);
}

// On failure, ASSERT_EQ returns from this helper only, and the caller carries on; the failure
// message includes the path.
void CreateKey(HKEY root, const CString& path)
{
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr)) << path;
    RegCloseKey(key);
}

// Removes the whole folder and recreates it empty. An empty path returns before f[GetLength() - 1]
// could index before the start.
void EmptyFolder(const CString& folder)
{
    if (folder.IsEmpty()) return;
    CString f = folder;
    // Shell folder paths are used with a trailing backslash elsewhere in this file (desktop +
    // "Sub\\Deeper"), so one trailing backslash is dropped before the tree is removed.
    if (f[f.GetLength() - 1] == '\\') f.Truncate(f.GetLength() - 1);
    RemoveTree(f);
    CreateDirectoryA(f, nullptr);
}

// Join("", "CLSID") gives "CLSID" and Join("A", "CLSID") gives "A\\CLSID". This lets
// SeedCom(HKEY_CLASSES_ROOT, "") write at the top level of the root.
CString Join(const CString& base, const char* sub) { return base.IsEmpty() ? CString(sub) : base + "\\" + sub; }

// The search resumes after the inserted text, so a replacement that contains from is not
// rescanned. For example, ReplaceAll("%D%x%D%", "%D%", "C:\\") gives "C:\\xC:\\".
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Uses a plain CScanSystem, so the desktop and startMenu overrides of a CTestScanSystem never
// affect it.
CString RealFolder(int csidl)
{
    CScanSystem system;
    return system.ShellFolder(csidl);
}

}  // namespace

// Builds a lowercase "hkcu\\path" or "hklm\\path" (any other root becomes "?\\path") and records
// it in opened before checking the lists, so refused opens are logged too. Each list entry is
// lowercased in a copy before it is compared, which makes matching case-insensitive: with root
// HKLM and path "SOFTWARE\\Foo", the name is "hklm\\software\\foo" and it matches a denied entry
// "HKLM\\Software\\FOO".
LONG CTestScanSystem::OpenKey(HKEY root, const CString& path, REGSAM access, HKEY* key)
{
    std::string name = std::string(root == HKEY_CURRENT_USER ? "HKCU\\" : root == HKEY_LOCAL_MACHINE ? "HKLM\\" : "?\\") +
                       path.str();
    for (char& c : name) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    opened.push_back(name);
    // denied is checked before gone, so a key listed in both answers ERROR_ACCESS_DENIED.
    for (std::string d : denied) {
        for (char& c : d) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
        if (d == name) {
            *key = nullptr;
            return ERROR_ACCESS_DENIED;
        }
    }
    for (std::string g : gone) {
        for (char& c : g) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
        if (g == name) {
            *key = nullptr;
            return ERROR_FILE_NOT_FOUND;
        }
    }
    // Only keys in neither list reach the real registry.
    return CScanSystem::OpenKey(root, path, access, key);
}

// Only the desktop and start menu can be overridden; an empty override falls through to the real
// folder.
CString CTestScanSystem::ShellFolder(int csidl)
{
    if (csidl == CSIDL_DESKTOP && !desktop.IsEmpty()) return desktop;
    if (csidl == CSIDL_STARTMENU && !startMenu.IsEmpty()) return startMenu;
    return CScanSystem::ShellFolder(csidl);
}

namespace {
// Answers IDOK to every box whatever its type flags are, so no dialog waits for input during a
// test.
int RecordBox(const char* text, UINT)
{
    CMessageBoxes::Texts().push_back(text);
    return IDOK;
}
}  // namespace

// Keeps the previous hook for the destructor to restore and empties the shared text list, so each
// instance starts with no recorded boxes.
CMessageBoxes::CMessageBoxes() : m_previous(AfxSetMessageBoxHook(&RecordBox)) { Texts().clear(); }

CMessageBoxes::~CMessageBoxes() { AfxSetMessageBoxHook(m_previous); }

std::vector<std::string>& CMessageBoxes::Texts()
{
    // A single function-local vector is shared by every instance, because RecordBox is a free
    // function with no object to write to.
    static std::vector<std::string> texts;
    return texts;
}

CString FixtureFolder() { return ProgramDir() + "\\Fixture"; }

CString PresentExe() { return FixtureFolder() + "\\present.exe"; }

CString SystemProgram()
{
    char system[MAX_PATH];
    GetSystemDirectoryA(system, MAX_PATH);
    return CString(system) + "\\vltdumprep.exe";
}

// Clears the values of the font, help and shared-DLL keys, the subkeys of the uninstall key, the
// values of the five run keys under both roots, the HKCU FileExts subkeys, and the real desktop
// and start-menu folders. This works on the live registry, not on redirected keys.
void ClearCategories()
{
    DeleteAllValues(HKEY_LOCAL_MACHINE, kFontsKey);
    DeleteAllValues(HKEY_LOCAL_MACHINE, kHelpKey);
    DeleteAllValues(HKEY_LOCAL_MACHINE, kSharedDllsKey);
    DeleteAllSubkeys(HKEY_LOCAL_MACHINE, kUninstallKey);
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
        for (const char* run : kRunKeys) DeleteAllValues(root, CString(kRunBase) + run);
    DeleteAllSubkeys(HKEY_CURRENT_USER, kFileExtsKey);
    EmptyFolder(RealFolder(CSIDL_DESKTOP));
    EmptyFolder(RealFolder(CSIDL_STARTMENU));
}

// IPersistFile::Save takes a wide path, so path is converted through the ANSI code page, and TRUE
// makes the saved file the link's current file. If either ASSERT_TRUE fails, the helper returns
// before saving.
void MakeLink(const CString& path, const CString& target)
{
    CoInitialize(nullptr);
    IShellLinkA* link = nullptr;
    ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                           reinterpret_cast<void**>(&link))));
    link->SetPath(target);
    IPersistFile* file = nullptr;
    ASSERT_TRUE(SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))));
    wchar_t wide[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, path, -1, wide, MAX_PATH);
    EXPECT_TRUE(SUCCEEDED(file->Save(wide, TRUE))) << path;
    file->Release();
    link->Release();
}

namespace {

// A link whose target existed when it was made and is gone now.
void MakeBrokenLink(const CString& path)
{
    // The target is written first so that the link is made to an existing file, then deleted so
    // that the saved link points at a file that is gone.
    CString target = FixtureFolder() + "\\vanished.exe";
    WriteFileBytes(target, "MZ");
    MakeLink(path, target);
    DeleteFileA(target);
}

// Creates the parent folders first. Recursion stops when the last backslash is at index 2 or
// lower: for "C:\\A\\B", it creates "C:\\A" (slash at 2, no further recursion) and then
// "C:\\A\\B". A folder that already exists makes CreateDirectoryA fail harmlessly.
void Folder(const CString& path)
{
    int slash = path.ReverseFind('\\');
    if (slash > 2) Folder(path.Left(slash));
    CreateDirectoryA(path, nullptr);
}

}  // namespace

// Each category receives entries that resolve and entries that don't, plus values of odd types, so
// the scanner's results can be compared with the expected files.
void SeedCategories()
{
    Folder(FixtureFolder() + "\\Help");
    WriteFileBytes(PresentExe(), "MZ present");
    WriteFileBytes(FixtureFolder() + "\\Help\\sound.hlp", "help");
    char windows[MAX_PATH];
    GetWindowsDirectoryA(windows, MAX_PATH);
    Folder(CString(windows) + "\\Fonts");
    // Gives the relative font value "vltsound.ttf" written below a file to resolve to under the
    // Windows Fonts folder.
    WriteFileBytes(CString(windows) + "\\Fonts\\vltsound.ttf", "font");

    const HKEY lm = HKEY_LOCAL_MACHINE, cu = HKEY_CURRENT_USER;
    // The font entries are, in order: a relative name that exists, an absolute path that exists,
    // an absolute path that is missing, a relative name that is missing, and a DWORD value that is
    // not text.
    WriteString(lm, kFontsKey, "Veltra Sound (TrueType)", "vltsound.ttf");
    WriteString(lm, kFontsKey, "Veltra Absolute Sound", PresentExe());
    WriteString(lm, kFontsKey, "Veltra Gone (TrueType)", "C:\\Missing\\vltgone.ttf");
    WriteString(lm, kFontsKey, "Veltra Bare Gone", "vltbaregone.ttf");
    WriteDword(lm, kFontsKey, "Veltra Number", 7);

    // The help folder is written without and with a trailing backslash; only sound.hlp exists in
    // it.
    WriteString(lm, kHelpKey, "sound.hlp", FixtureFolder() + "\\Help");
    WriteString(lm, kHelpKey, "gone.hlp", FixtureFolder() + "\\Help\\");

    // Shared DLLs are value names carrying DWORD counts: one path exists and one is missing.
    WriteDword(lm, kSharedDllsKey, PresentExe(), 1);
    WriteDword(lm, kSharedDllsKey, "C:\\Missing\\shared.dll", 2);

    const CString un = kUninstallKey;
    // The first uninstall entry points at a missing uninstaller. The second has no UninstallString
    // and has a subkey. The third holds only a zero-length binary value.
    WriteString(lm, un + "\\VeltraSound", "DisplayName", "Sound");
    WriteString(lm, un + "\\VeltraSound", "UninstallString", "C:\\Missing\\uninst.exe");
    WriteString(lm, un + "\\VeltraBroken", "DisplayName", "Broken");
    WriteString(lm, un + "\\VeltraBroken\\Extra", "Note", "kept in the backup");
    WriteRaw(lm, un + "\\VeltraZeroSize", "NoModify", REG_BINARY, "", 0);

    const CString run = CString(kRunBase) + "Run";
    // The run entries cover a quoted existing path with arguments, an unquoted missing one, the
    // unnamed default value, one name under both HKCU RunOnce and HKLM Run, a Run_Disabled entry
    // and a DWORD value.
    WriteString(cu, run, "VeltraGood", "\"" + PresentExe() + "\" /min");
    WriteString(cu, run, "VeltraBad", "C:\\Missing\\bad.exe -x");
    WriteString(cu, run, "", "C:\\Missing\\default.exe");
    WriteString(cu, CString(kRunBase) + "RunOnce", "VeltraShared", PresentExe());
    WriteString(lm, run, "VeltraShared", "C:\\Missing\\shared.exe");
    WriteString(lm, CString(kRunBase) + "Run_Disabled", "VeltraDisabled", "C:\\Missing\\disabled.exe");
    WriteDword(cu, run, "VeltraNumber", 1);
    // A command longer than the old 512-byte buffer is judged on what it says.
    WriteString(cu, run, "VeltraLong", "\"" + PresentExe() + "\" " + CString('a', 700));
    // A name longer than the 200-character name buffer is never judged.
    WriteString(cu, run, CString('N', 250), "C:\\Missing\\longname.exe");
    // Working commands with arguments, read as the system starts them, and a rundll32 entry whose
    // DLL is gone.
    Folder(FixtureFolder() + "\\App Dir");
    WriteFileBytes(FixtureFolder() + "\\App Dir\\app.exe", "MZ app");
    WriteFileBytes(FixtureFolder() + "\\NvCpl.dll", "MZ dll");
    // Puts a file in the system folder for the environment-variable command and the bare-name
    // command below to name.
    WriteFileBytes(SystemProgram(), "MZ dumprep");
    // The path contains a space and is unquoted, and its argument itself contains a backslash
    // path.
    WriteString(cu, run, "VeltraArguments", FixtureFolder() + "\\App Dir\\app.exe /cfg=C:\\x\\app.ini");
    WriteString(cu, run, "VeltraEnvironment", "%SystemRoot%\\system32\\vltdumprep 0 -k");
    WriteString(cu, run, "VeltraBareName", "vltdumprep -k");
    WriteString(lm, run, "VeltraRundll", "RUNDLL32.EXE " + FixtureFolder() + "\\NvCpl.dll,NvStartup");
    WriteString(lm, run, "VeltraRundllGone", "rundll32.exe " + FixtureFolder() + "\\gone.dll,Entry");

    const CString fe = kFileExtsKey;
    // The extensions are: one with only a UserChoice key, one listing a missing program, one with
    // an empty OpenWithProgids default value, one whose ProgID resolves, one with three ProgIDs
    // whose commands are missing, and one whose ProgID has no class key.
    CreateKey(cu, fe + "\\.vltnoprogids\\UserChoice");
    WriteString(cu, fe + "\\.vltorphan\\OpenWithList", "a", "gone.exe");
    WriteString(cu, fe + "\\.vltempty\\UserChoice", "Progid", "Veltra.GoodFile");
    // ProgIDs under OpenWithProgids are zero-length REG_NONE value names.
    WriteRaw(cu, fe + "\\.vltgood\\OpenWithProgids", "Veltra.GoodFile", REG_NONE, "", 0);
    WriteRaw(cu, fe + "\\.vltdetail\\OpenWithProgids", "Veltra.ViewerA", REG_NONE, "", 0);
    WriteRaw(cu, fe + "\\.vltdetail\\OpenWithProgids", "Veltra.ViewerAExe", REG_NONE, "", 0);
    WriteRaw(cu, fe + "\\.vltdetail\\OpenWithProgids", "Veltra.ViewerB", REG_NONE, "", 0);
    WriteString(cu, fe + "\\.vltempty\\OpenWithProgids", "", "");
    WriteRaw(cu, fe + "\\.vltnamed\\OpenWithProgids", "Veltra.NoCommand", REG_NONE, "", 0);
    const CString classes = "SOFTWARE\\Classes\\";
    // The classes for those ProgIDs are written under HKLM\\SOFTWARE\\Classes. The three failing
    // commands name a missing non-exe file, a missing exe and a missing file without arguments.
    WriteString(lm, classes + "Veltra.GoodFile\\shell\\open\\command", "", "\"" + PresentExe() + "\" \"%1\"");
    WriteString(lm, classes + "Veltra.ViewerA\\shell\\open\\command", "", "C:\\Missing\\viewer.xyz %1");
    WriteString(lm, classes + "Veltra.ViewerAExe\\shell\\open\\command", "", "C:\\Missing\\gone.exe %1");
    WriteString(lm, classes + "Veltra.ViewerB\\shell\\open\\command", "", "C:\\Missing\\other.abc");

    const CString desktop = RealFolder(CSIDL_DESKTOP);
    const CString menu = RealFolder(CSIDL_STARTMENU);
    // If either folder cannot be found, the ASSERT returns from the function before any links are
    // made.
    ASSERT_FALSE(desktop.IsEmpty());
    ASSERT_FALSE(menu.IsEmpty());
    // The folder paths already end in a backslash, so names are appended directly.
    Folder(desktop + "Sub\\Deeper");
    Folder(menu + "Programs\\Veltra");
    // The shortcuts are: a good link, broken links at the top level, two levels deep, with an
    // uppercase extension and with a leading dot, a link to a folder, a file that is not a link, a
    // .url file, and a broken and a good link in the start menu.
    MakeLink(desktop + "vltgood.lnk", PresentExe());
    MakeBrokenLink(desktop + "vltbroken.lnk");
    MakeBrokenLink(desktop + "Sub\\Deeper\\vltdeep.lnk");
    MakeBrokenLink(desktop + "VLTUPPER.LNK");
    MakeBrokenLink(desktop + ".vlthidden.lnk");
    MakeLink(desktop + "vltfolder.lnk", FixtureFolder());
    WriteFileBytes(desktop + "vltcorrupt.lnk", "this is not a shell link at all");
    WriteFileBytes(desktop + "site.url", "[InternetShortcut]\r\nURL=http://example.invalid/\r\n");
    MakeBrokenLink(menu + "Programs\\Veltra\\vltmenu.lnk");
    MakeLink(menu + "Programs\\Veltra\\vltmenugood.lnk", PresentExe());
}

// ClearCategories empties the category keys wholesale, including entries that were there before
// seeding. The classes are deleted separately because ClearCategories does not touch
// SOFTWARE\\Classes.
void RemoveSeededCategories()
{
    ClearCategories();
    const CString classes = "SOFTWARE\\Classes\\";
    for (const char* p : {"Veltra.GoodFile", "Veltra.ViewerA", "Veltra.ViewerAExe", "Veltra.ViewerB"})
        DeleteTree(HKEY_LOCAL_MACHINE, classes + p);
    RemoveTree(FixtureFolder());
    DeleteFileA(SystemProgram());
}

// Writes three classes: one whose in-process server exists and has a ProgID, one whose server is
// missing and that names a type library, and one whose handler is missing. It also writes ProgIDs
// whose CLSID is lowercase, lacks braces, is unregistered, is an empty key, or is absent, plus two
// type libraries and three interfaces that reference a known library, an unknown one, or none.
void SeedCom(HKEY root, const CString& base)
{
    const CString clsid = Join(base, "CLSID") + "\\";
    const CString a1 = "{6A1C0001-0000-4000-8000-00000000A001}";
    const CString a2 = "{6A1C0001-0000-4000-8000-00000000A002}";
    const CString a3 = "{6A1C0001-0000-4000-8000-00000000A003}";
    // Creates one folder level only. present.exe lets the first class's server and the first type
    // library resolve.
    CreateDirectoryA(FixtureFolder(), nullptr);
    WriteFileBytes(PresentExe(), "MZ present");
    WriteString(root, clsid + a1, "", "Veltra Sound Class");
    WriteString(root, clsid + a1 + "\\InprocServer32", "", PresentExe());
    WriteString(root, clsid + a1 + "\\InprocServer32", "ThreadingModel", "Both");
    WriteString(root, clsid + a1 + "\\ProgID", "", "Veltra.Sound");
    WriteString(root, clsid + a2, "", "Veltra Broken Server");
    WriteString(root, clsid + a2 + "\\InprocServer32", "", "C:\\Missing\\server.dll");
    WriteString(root, clsid + a2 + "\\TypeLib", "", "{6A1C0002-0000-4000-8000-00000000B002}");
    WriteString(root, clsid + a3, "", "Veltra Broken Handler");
    WriteString(root, clsid + a3 + "\\InprocHandler", "", "C:\\Missing\\handler.dll");

    WriteString(root, Join(base, "Veltra.Sound"), "", "Sound");
    WriteString(root, Join(base, "Veltra.Sound\\CLSID"), "", "{6a1c0001-0000-4000-8000-00000000a001}");
    WriteString(root, Join(base, "Veltra.NoBraces\\CLSID"), "", "6A1C0001-0000-4000-8000-00000000A002");
    WriteString(root, Join(base, "Veltra.Orphan"), "", "Orphan");
    WriteString(root, Join(base, "Veltra.Orphan\\CLSID"), "", "{6A1C0001-0000-4000-8000-00000000AFFF}");
    CreateKey(root, Join(base, "Veltra.EmptyClsid\\CLSID"));
    WriteString(root, Join(base, "Veltra.NotProgId"), "", "no class");

    const CString typeLib = Join(base, "TypeLib") + "\\";
    WriteString(root, typeLib + "{6A1C0002-0000-4000-8000-00000000B001}\\1.0\\0\\win32", "", PresentExe());
    WriteString(root, typeLib + "{6A1C0002-0000-4000-8000-00000000B002}\\1.0\\0\\win32", "", "C:\\Missing\\lib.tlb");
    WriteString(root, typeLib + "{6A1C0002-0000-4000-8000-00000000B002}\\1.0\\FLAGS", "", "0");

    const CString itf = Join(base, "Interface") + "\\";
    WriteString(root, itf + "{6A1C0003-0000-4000-8000-00000000C001}\\TypeLib", "",
                "{6a1c0002-0000-4000-8000-00000000b001}");
    WriteString(root, itf + "{6A1C0003-0000-4000-8000-00000000C002}\\TypeLib", "",
                "{6A1C0002-0000-4000-8000-00000000BFFF}");
    WriteString(root, itf + "{6A1C0003-0000-4000-8000-00000000C003}", "", "No library");
}

// Deletes exactly the keys SeedCom wrote under the same root and base; present.exe is left in
// place.
void RemoveSeededCom(HKEY root, const CString& base)
{
    for (const char* id : {"{6A1C0001-0000-4000-8000-00000000A001}", "{6A1C0001-0000-4000-8000-00000000A002}",
                           "{6A1C0001-0000-4000-8000-00000000A003}"})
        DeleteTree(root, Join(base, "CLSID") + "\\" + id);
    for (const char* p : {"Veltra.Sound", "Veltra.NoBraces", "Veltra.Orphan", "Veltra.EmptyClsid", "Veltra.NotProgId"})
        DeleteTree(root, Join(base, p));
    for (const char* id : {"{6A1C0002-0000-4000-8000-00000000B001}", "{6A1C0002-0000-4000-8000-00000000B002}"})
        DeleteTree(root, Join(base, "TypeLib") + "\\" + id);
    for (const char* id : {"{6A1C0003-0000-4000-8000-00000000C001}", "{6A1C0003-0000-4000-8000-00000000C002}",
                           "{6A1C0003-0000-4000-8000-00000000C003}"})
        DeleteTree(root, Join(base, "Interface") + "\\" + id);
}

// An empty desktop or startMenu argument uses the real folder, so "%DESKTOP%x.lnk" becomes the
// real desktop path followed by "x.lnk".
std::string Expected(const char* name, const CString& desktop, const CString& startMenu)
{
    std::string text = ReadFileBytes(TestDataPath((CString("registry\\") + name)));
    text = ReplaceAll(text, "%DESKTOP%", (desktop.IsEmpty() ? RealFolder(CSIDL_DESKTOP) : desktop).str());
    text = ReplaceAll(text, "%STARTMENU%", (startMenu.IsEmpty() ? RealFolder(CSIDL_STARTMENU) : startMenu).str());
    return text;
}

// On a mismatch, the text is saved to ProgramDir\\actual\\<name>. CreateDirectoryA makes only that
// one level.
bool MatchesExpected(const char* name, const std::string& actual, const CString& desktop, const CString& startMenu)
{
    if (Expected(name, desktop, startMenu) == actual) return true;
    // The text as it came, beside the program, to compare by eye.
    CreateDirectoryA(ProgramDir() + "\\actual", nullptr);
    WriteFileBytes(ProgramDir() + "\\actual\\" + name, actual);
    return false;
}

std::string RegLogFile(const char* name) { return ReadFileBytes(ProgramDir() + "\\RegLog\\" + name); }

namespace {
// Writes "[HKCU\\path]", then one line per value as "  name = type:text" (a string value shows
// type 1), then each subkey, recursively. Value and subkey names are sorted so the output does not
// depend on enumeration order. A key that cannot be opened adds nothing.
void Dump(HKEY root, const CString& path, std::string& out)
{
    HKEY key;
    if (RegOpenKeyExA(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    out += "[" + std::string(root == HKEY_CURRENT_USER ? "HKCU" : root == HKEY_LOCAL_MACHINE ? "HKLM" : "?") + "\\" +
           path.str() + "]\n";
    std::vector<std::string> names;
    char name[16384];
    for (DWORD i = 0;; ++i) {
        DWORD n = sizeof name;
        if (RegEnumValueA(key, i, name, &n, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        // Building the string from n, the length returned by the call, leaves the terminator out.
        names.push_back(std::string(name, n));
    }
    std::sort(names.begin(), names.end());
    for (const std::string& v : names) {
        RawValue raw = ReadRaw(root, path, v.c_str());
        out += "  " + v + " = " + std::to_string(raw.type) + ":" +
               Printable(std::string(raw.data.begin(), raw.data.end())) + "\n";
    }
    std::vector<std::string> subs;
    for (DWORD i = 0;; ++i) {
        DWORD n = sizeof name;
        if (RegEnumKeyExA(key, i, name, &n, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        subs.push_back(std::string(name, n));
    }
    // Closed before recursing, so open handles do not pile up with the depth of the tree.
    RegCloseKey(key);
    std::sort(subs.begin(), subs.end());
    for (const std::string& s : subs) Dump(root, path + "\\" + s.c_str(), out);
}
}  // namespace

std::string DumpTree(HKEY root, const CString& path)
{
    std::string out;
    Dump(root, path, out);
    return out;
}

// Removes every message queued for the window. Only the two stage messages are recorded, for
// example a scan-stage message with wParam 3 becomes "scan 3", and every message is expected to
// carry lParam 0.
std::vector<std::string> DrainProgress(HWND window)
{
    std::vector<std::string> seen;
    MSG msg;
    while (PeekMessageA(&msg, window, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_VLT_REGSCAN_STAGE) seen.push_back("scan " + std::to_string(msg.wParam));
        else if (msg.message == WM_VLT_REGFIX_STAGE) seen.push_back("fix " + std::to_string(msg.wParam));
        EXPECT_EQ(0, msg.lParam);
    }
    return seen;
}

}  // namespace scanfixture
