// How the registry scan grows with the registry. A synthetic registry (classes, ProgIDs, type
// libraries, interfaces and the eight categories, about half of each broken) is built below a key of
// this prefix at two sizes, n and 2n; each stage scans it with its root pointed there. The fixed waits
// go to a fake clock. In the same run a baseline enumerates the same keys, reads the same values and
// looks up the same files. Printed: scan / baseline at both sizes, and scan(2n) / scan(n).
#include "fw/app.h"
#include "fw/clock.h"
#include "registry_objects.h"
#include "registry_scanner.h"

#include <shlobj.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>
#include <vector>

namespace {

// Every synthetic key lives below this key in HKEY_CURRENT_USER, with one subkey per tag ("n" and
// "2n"), so both sizes exist side by side and no real machine-wide key is written.
const char kBase[] = "Software\\VeltraBench";

// The first four counts are built once under each of the two classes roots; perCategory sets the
// entries in each of fonts, help, SharedDlls, Run, Uninstall and FileExts; shortcuts is the total
// number of .lnk files.
struct Sizes {
    int classes, progIds, typeLibs, interfaces, perCategory, shortcuts;
};

// Fixed answers for the scanner: a constant OS family, a random value of 0, and shell folders
// inside the benchmark's own folder, so every run sees the same input.
class CBenchSystem : public CScanSystem {
public:
    CString folder;
    OPERATESYSTEM OsFamily() override { return OS_WINXP; }
    int Random() override { return 0; }
    CString ShellFolder(int csidl) override { return folder + (csidl == CSIDL_DESKTOP ? "\\Desktop\\" : "\\Menu\\"); }
    CString SystemFolder() override { return "C:\\windows\\system32"; }
};

// Installed as the message box hook in main, it answers IDOK at once so no box stops an unattended
// run.
int Quiet(const char*, UINT) { return IDOK; }

// The handle belongs to the caller and goes back through Close; the result of RegCreateKeyExA is
// not checked, and key starts as nullptr so that Close can skip it.
HKEY Create(HKEY root, const std::string& path)
{
    HKEY key = nullptr;
    RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    return key;
}

void SetText(HKEY key, const char* name, const std::string& text)
{
    // The size counts the terminating NUL, as REG_SZ data should; an empty name sets the key's
    // default value.
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), static_cast<DWORD>(text.size() + 1));
}

// The kind fills the first group and i the last twelve hex digits, so kinds never collide: kind 2,
// i 5 gives "{6A1C0002-0000-4000-8000-000000000005}".
std::string Guid(int kind, int i)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "{%08X-0000-4000-8000-%012X}", 0x6A1C0000 + kind, i);
    return buf;
}

std::string Present() { return "C:\\windows\\system32\\kernel32.dll"; }
// Missing(i) gives a distinct path per index under C:\Missing, a folder nothing here creates.
std::string Missing(int i) { return "C:\\Missing\\file" + std::to_string(i) + ".dll"; }

void Close(HKEY k)
{
    if (k) RegCloseKey(k);
}

// Builds the synthetic registry below HKCU\Software\VeltraBench\<tag>: "CR" (classes root),
// "LM" (local machine), "CU" (current user).
void Build(const std::string& tag, const Sizes& s, const CString& folder)
{
    const std::string base = std::string(kBase) + "\\" + tag;
    // The same classes, ProgIDs, type libraries and interfaces are built under both the classes
    // root and the local machine's Classes key.
    for (const char* classesBase : {"CR", "LM\\SOFTWARE\\Classes"}) {
        HKEY cr = Create(HKEY_CURRENT_USER, base + "\\" + classesBase);
        for (int i = 0; i < s.classes; ++i) {
            HKEY c = Create(cr, "CLSID\\" + Guid(1, i));
            SetText(c, "", "Class " + std::to_string(i));
            HKEY srv = Create(c, "InprocServer32");
            // Odd classes get a missing server file, so half of them are broken.
            SetText(srv, "", i % 2 ? Missing(i) : Present());
            Close(srv);
            Close(c);
        }
        for (int i = 0; i < s.progIds; ++i) {
            HKEY p = Create(cr, "Bench.Prog" + std::to_string(i) + "\\CLSID");
            // Even ProgIDs point at class i % classes, which is built; odd ones point at i +
            // classes, past every built class. With 3000 classes, i 4 gives class 4 and i 5 gives
            // class 3005, which is never built.
            SetText(p, "", Guid(1, i % 2 ? i + s.classes : i % s.classes));
            Close(p);
        }
        for (int i = 0; i < s.typeLibs; ++i) {
            // The type library path follows the version, locale and platform layout, with the file
            // in the win32 key's default value.
            HKEY t = Create(cr, "TypeLib\\" + Guid(2, i) + "\\1.0\\0\\win32");
            SetText(t, "", i % 2 ? Missing(i) : Present());
            Close(t);
        }
        for (int i = 0; i < s.interfaces; ++i) {
            HKEY t = Create(cr, "Interface\\" + Guid(3, i) + "\\TypeLib");
            // Interfaces follow the ProgID scheme against type libraries. With 900 libraries, i
            // 1000 gives 1000 % 900 = 100, and i 7 gives 907, which is not built.
            SetText(t, "", Guid(2, i % 2 ? i + s.typeLibs : i % s.typeLibs));
            Close(t);
        }
        Close(cr);
    }
    // Both prefixes end with a backslash, so the paths below are appended directly.
    const std::string lm = base + "\\LM\\", cu = base + "\\CU\\";
    HKEY fonts = Create(HKEY_CURRENT_USER, lm + "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts");
    HKEY help = Create(HKEY_CURRENT_USER, lm + "SOFTWARE\\Microsoft\\Windows\\Help");
    HKEY shared = Create(HKEY_CURRENT_USER, lm + "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDlls");
    HKEY run = Create(HKEY_CURRENT_USER, cu + "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run");
    for (int i = 0; i < s.perCategory; ++i) {
        std::string n = std::to_string(i);
        SetText(fonts, ("Font " + n).c_str(), i % 2 ? Missing(i) : Present());
        // Help entries name a file and give its folder as data; odd entries give C:\Missing.
        SetText(help, ("help" + n + ".hlp").c_str(), i % 2 ? "C:\\Missing" : "C:\\windows\\system32");
        DWORD one = 1;
        // SharedDlls keeps the path in the value name with a DWORD count of 1 as data; n makes
        // each even name unique, and NameLookups in the baseline reads these names.
        RegSetValueExA(shared, (i % 2 ? Missing(i) : Present() + "\\..\\kernel32.dll" + n).c_str(), 0, REG_DWORD,
                       reinterpret_cast<BYTE*>(&one), 4);
        // Odd Run entries add an argument after the missing path.
        SetText(run, ("Run " + n).c_str(), i % 2 ? Missing(i) + " /x" : Present());
        HKEY u = Create(HKEY_CURRENT_USER, lm + "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\App" + n);
        SetText(u, "DisplayName", "App " + n);
        // Every application gets a DisplayName, but only even ones get an UninstallString.
        if (i % 2 == 0) SetText(u, "UninstallString", Present());
        Close(u);
        // Even extensions get an OpenWithProgids key whose value name is a built ProgID, with no
        // data; odd ones get an empty UserChoice key.
        HKEY e = Create(HKEY_CURRENT_USER, cu + "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.b" + n +
                                               (i % 2 ? "\\UserChoice" : "\\OpenWithProgids"));
        if (i % 2 == 0) RegSetValueExA(e, ("Bench.Prog" + n).c_str(), 0, REG_NONE, nullptr, 0);
        Close(e);
    }
    Close(fonts);
    Close(help);
    Close(shared);
    Close(run);

    // These folders are the ones CBenchSystem::ShellFolder returns for this size.
    CreateDirectoryA(folder, nullptr);
    CreateDirectoryA(folder + "\\Desktop", nullptr);
    CreateDirectoryA(folder + "\\Menu", nullptr);
    CoInitialize(nullptr);
    for (int i = 0; i < s.shortcuts; ++i) {
        IShellLinkA* link = nullptr;
        // If no shell link object can be created, the loop stops and fewer shortcuts exist.
        if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                    reinterpret_cast<void**>(&link))))
            break;
        // An odd target is created as an empty file before SetPath and deleted after Save, so the
        // link was saved against a target that existed and then went away.
        std::string target = i % 2 ? std::string(folder) + "\\gone" + std::to_string(i) + ".exe" : Present();
        if (i % 2) {
            HANDLE h = CreateFileA(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            CloseHandle(h);
        }
        link->SetPath(target.c_str());
        IPersistFile* file = nullptr;
        link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
        // Indexes divisible by 3 go to Menu and the rest to Desktop: 0, 3, 6 go to Menu, and 1, 2,
        // 4, 5 to Desktop.
        std::string path = std::string(folder) + (i % 3 ? "\\Desktop\\l" : "\\Menu\\l") + std::to_string(i) + ".lnk";
        wchar_t wide[MAX_PATH];
        MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH);
        file->Save(wide, TRUE);
        file->Release();
        link->Release();
        if (i % 2) DeleteFileA(target.c_str());
    }
}

// While an instance lives, the predefined key maps to target for this process; the destructor
// passes nullptr to restore the real key, so each scope in ScanOnce redirects exactly one stage.
class CRedirect {
public:
    CRedirect(HKEY predefined, HKEY target) : m_root(predefined) { RegOverridePredefKey(m_root, target); }
    ~CRedirect() { RegOverridePredefKey(m_root, nullptr); }

private:
    HKEY m_root;
};

// Opens, creating if needed, the three roots of one tag. These handles must outlive any CRedirect
// aimed at them, which is why ScanOnce declares roots first.
struct Roots {
    HKEY cr = nullptr, lm = nullptr, cu = nullptr;
    explicit Roots(const std::string& tag)
    {
        const std::string base = std::string(kBase) + "\\" + tag;
        cr = Create(HKEY_CURRENT_USER, base + "\\CR");
        lm = Create(HKEY_CURRENT_USER, base + "\\LM");
        cu = Create(HKEY_CURRENT_USER, base + "\\CU");
    }
    ~Roots()
    {
        Close(cr);
        Close(lm);
        Close(cu);
    }
};

// Returns seconds.
double Now()
{
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

// The three scanner stages run in this order, each inside its own redirect scope.
double ScanOnce(const std::string& tag, const CString& folder)
{
    Roots roots(tag);
    CBenchSystem system;
    system.folder = folder;
    CRegistryScanner scanner;
    scanner.SetScanSystem(&system);
    double t0 = Now();
    {
        CRedirect r(HKEY_CLASSES_ROOT, roots.cr);
        scanner.ScanRegistryRoot();
    }
    double t1 = Now();
    {
        CRedirect r(HKEY_LOCAL_MACHINE, roots.lm);
        scanner.ScanLocalMachine();
    }
    double t2 = Now();
    {
        CRedirect a(HKEY_LOCAL_MACHINE, roots.lm);
        // The last stage reads both the local machine and the current user keys, so both are
        // redirected together.
        CRedirect b(HKEY_CURRENT_USER, roots.cu);
        scanner.ScanRegistryRest();
    }
    double t3 = Now();
    const CComScanLists& com = scanner.GetComLists(REGSTAGE_ROOT);
    // Setting VLT_BENCH_DETAIL to any value prints the time of each stage and the counts found, to
    // show that the scan really saw the built data.
    if (getenv("VLT_BENCH_DETAIL"))
        std::printf("  stages %.3f %.3f %.3f; classes %d/%d progids %d/%d typelibs %d interfaces %d fonts %d "
                    "shortcuts %d+%d\n",
                    t1 - t0, t2 - t1, t3 - t2, com.allClsid.GetSize(), com.invalidClsid.GetSize(),
                    com.allProgId.GetSize(), com.invalidProgId.GetSize(), com.allTypeLib.GetSize(),
                    com.allInterface.GetSize(), scanner.GetFindingCount(SCANCAT_FONTS),
                    scanner.GetFindingCount(SCANCAT_DESKTOP), scanner.GetFindingCount(SCANCAT_START_MENU));
    // The figure also includes the detail print when it is on.
    return Now() - t0;
}

// The baseline: the same keys enumerated, the same values read, the same files looked up; no
// records, no checks against reference lists, no result files.
struct CBaseline {
    int files = 0;
    void Values(HKEY key, bool lookUp)
    {
        char name[512];
        BYTE data[1024];
        for (DWORD i = 0;; ++i) {
            DWORD n = sizeof name, size = sizeof data - 1, type = 0;
            if (RegEnumValueA(key, i, name, &n, nullptr, &type, data, &size) != ERROR_SUCCESS) break;
            data[size] = 0;
            // Only paths are looked up, as the scan does (names and identifiers are not files).
            if (lookUp && type == REG_SZ && std::strstr(reinterpret_cast<char*>(data), ":\\")) {
                CRegistryObject::FileVerified(CString(reinterpret_cast<char*>(data)));
                ++files;
            }
        }
    }
    // Depth first, with each key's values read before its subkeys; a subkey that fails to open is
    // skipped.
    void Walk(HKEY key, int depth, bool lookUp)
    {
        Values(key, lookUp);
        char name[512];
        for (DWORD i = 0;; ++i) {
            DWORD n = sizeof name;
            if (RegEnumKeyExA(key, i, name, &n, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
            HKEY sub;
            if (RegOpenKeyExA(key, name, 0, KEY_ALL_ACCESS, &sub) != ERROR_SUCCESS) continue;
            Walk(sub, depth + 1, lookUp);
            RegCloseKey(sub);
        }
    }
    // SharedDlls keeps its paths in the value names, so the names, not the data, are looked up.
    void NameLookups(HKEY key)
    {
        char name[512];
        for (DWORD i = 0;; ++i) {
            DWORD n = sizeof name;
            if (RegEnumValueA(key, i, name, &n, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
            CRegistryObject::FileVerified(CString(name));
            ++files;
        }
    }
    // The folder must end with a backslash. One link object is created and reused by loading each
    // file in turn; names starting with '.' are skipped, and so is any file that fails to load.
    void Links(const CString& folder)
    {
        CoInitialize(nullptr);
        IShellLinkA* link = nullptr;
        IPersistFile* file = nullptr;
        CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, reinterpret_cast<void**>(&link));
        link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA(folder + "*", &fd);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                if (fd.cFileName[0] == '.') continue;
                wchar_t wide[MAX_PATH];
                MultiByteToWideChar(CP_ACP, 0, folder + fd.cFileName, -1, wide, MAX_PATH);
                char target[MAX_PATH] = {};
                if (SUCCEEDED(file->Load(wide, STGM_READ)) &&
                    SUCCEEDED(link->GetPath(target, MAX_PATH, nullptr, SLGP_UNCPRIORITY))) {
                    link->Resolve(nullptr, SLR_NO_UI);
                    GetFileAttributesA(target);
                    CRegistryObject::FileVerified(CString(target));
                }
            } while (FindNextFileA(h, &fd));
            FindClose(h);
        }
        file->Release();
        link->Release();
    }
};

// Covers the same keys the three stages are given: both classes roots, then fonts, help and
// uninstall, then the SharedDlls names, then the user's CurrentVersion (which holds Run and
// Explorer\FileExts), then both shortcut folders.
double BaselineOnce(const std::string& tag, const CString& folder)
{
    Roots roots(tag);
    CBaseline b;
    double t0 = Now();
    b.Walk(roots.cr, 0, true);
    HKEY classes;
    if (RegOpenKeyExA(roots.lm, "SOFTWARE\\Classes", 0, KEY_ALL_ACCESS, &classes) == ERROR_SUCCESS) {
        b.Walk(classes, 0, true);
        RegCloseKey(classes);
    }
    for (const char* p : {"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", "SOFTWARE\\Microsoft\\Windows\\Help",
                          "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall"}) {
        HKEY k;
        if (RegOpenKeyExA(roots.lm, p, 0, KEY_ALL_ACCESS, &k) == ERROR_SUCCESS) {
            b.Walk(k, 0, true);
            RegCloseKey(k);
        }
    }
    HKEY k;
    if (RegOpenKeyExA(roots.lm, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDlls", 0, KEY_ALL_ACCESS, &k) ==
        ERROR_SUCCESS) {
        b.NameLookups(k);
        RegCloseKey(k);
    }
    if (RegOpenKeyExA(roots.cu, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", 0, KEY_ALL_ACCESS, &k) == ERROR_SUCCESS) {
        b.Walk(k, 0, true);
        RegCloseKey(k);
    }
    b.Links(folder + "\\Desktop\\");
    b.Links(folder + "\\Menu\\");
    return Now() - t0;
}

// Scan and baseline alternate, so that both see the same load of a shared machine; the median of
// the runs is kept.
void Measure(const std::string& tag, const CString& folder, int runs, double& scan, double& base)
{
    std::vector<double> s, b;
    for (int i = 0; i < runs; ++i) {
        s.push_back(ScanOnce(tag, folder));
        b.push_back(BaselineOnce(tag, folder));
    }
    std::sort(s.begin(), s.end());
    std::sort(b.begin(), b.end());
    // With 5 runs, index 2 of the sorted list is the middle value; an even count would take the
    // upper of the two middle values.
    scan = s[s.size() / 2];
    base = b[b.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    // Unbuffered output, so the build progress shows up during a long run.
    setvbuf(stdout, nullptr, _IONBF, 0);
    AfxSetMessageBoxHook(&Quiet);
    // The fake clock stays in scope for the whole of main; its m_slept total is printed at the
    // end.
    CFakeClock clock;
    CClockScope scope(clock);
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    CString folder(exe);
    // The folder of the executable, with no trailing backslash; the result folders and "RegLog"
    // are created beside it.
    folder = folder.Left(folder.ReverseFind('\\'));
    CreateDirectoryA(folder + "\\RegLog", nullptr);

    // A scale factor on the command line: 1 gives 10000 classes at n; the default 0.3 keeps a run
    // within a few minutes under Wine.
    double scale = argc > 1 ? std::atof(argv[1]) : 0.3;
    // A value of zero or less, which includes text atof cannot read, falls back to 1.0, not to the
    // default 0.3.
    if (scale <= 0) scale = 1.0;
    // Truncates: at 0.3, 10000 becomes 3000, 3000 becomes 900, 1000 becomes 300 and 100 becomes
    // 30.
    auto at = [scale](int v) { return static_cast<int>(v * scale); };
    const Sizes n{at(10000), at(10000), at(3000), at(10000), at(1000), at(100)};
    // Doubling the already truncated counts makes 2n exactly twice n in every kind.
    const Sizes n2{2 * n.classes, 2 * n.progIds, 2 * n.typeLibs, 2 * n.interfaces, 2 * n.perCategory, 2 * n.shortcuts};
    double t0 = Now();
    Build("n", n, folder + "\\bench_n");
    std::printf("built size n in %.1f s\n", Now() - t0);
    t0 = Now();
    Build("2n", n2, folder + "\\bench_2n");
    std::printf("built size 2n in %.1f s\n", Now() - t0);
    std::printf("n:  %d classes, %d ProgIDs, %d type libraries, %d interfaces (each under both roots), "
                "%d entries in each of six categories, %d shortcuts; about half broken\n",
                n.classes, n.progIds, n.typeLibs, n.interfaces, n.perCategory, n.shortcuts);
    std::printf("2n: twice each\n");

    const int runs = 5;
    double scanN, baseN, scan2N, base2N;
    // The sizes are measured one after the other, each with its own median, so scan(2n) / scan(n)
    // compares medians.
    Measure("n", folder + "\\bench_n", runs, scanN, baseN);
    Measure("2n", folder + "\\bench_2n", runs, scan2N, base2N);
    std::printf("scan n      %8.3f s   baseline n   %8.3f s   scan / baseline %.2f (target <= 1.5)\n", scanN, baseN,
                scanN / baseN);
    std::printf("scan 2n     %8.3f s   baseline 2n  %8.3f s   scan / baseline %.2f (target <= 1.5)\n", scan2N, base2N,
                scan2N / base2N);
    std::printf("scan 2n / scan n %.2f (target <= 2.2); baseline 2n / baseline n %.2f\n", scan2N / scanN, base2N / baseN);
    std::printf("fixed waits skipped by the fake clock: %lu ms\n", static_cast<unsigned long>(clock.m_slept));
    return 0;
}
