// The registry optimizer page of the real program under Xvfb, on the scan fixture seeded into this
// test's prefix. Veltra6.exe is set to Windows XP through Wine's AppDefaults (one test keeps the
// Vista family of a default prefix) and runs without its fixed waits (VELTRA_NO_WAITS).
#include "reg_backup.h"
#include "resource.h"
#include "scan_fixture.h"
#include "ui_driver.h"

#include <gtest/gtest.h>
#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace vlttest;
using namespace scanfixture;

namespace {

const UINT kQuery = RegisterWindowMessageA("VLT6_STATE_QUERY");

template <class Pred>
bool WaitFor(Pred pred, DWORD timeoutMs = 240000) { return PollUntil(pred, timeoutMs); }

std::string TextOf(HWND h)
{
    char buf[8192] = {};
    if (!h) return std::string();
    SendMessageA(h, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf));
    return buf;
}

// The sixteen labels as the string table holds them.
const char* const kLabels[16] = {
    " Valores de ID de clase",
    " Valores de ID de programa",
    " Valores de Biblioteca de tipos",
    " Valores en Interfaz de registro",
    " Valores en ID de clase de m\xE1quina local",
    " Valores en ID de programa de m\xE1quina local",
    " Valores en Biblioteca de tipos de m\xE1quina local",
    " Valores en Interfaz de registro de m\xE1quina local",
    "      Faltan fuentes del sistema",
    "      Faltan archivos de ayuda",
    "      Faltan archivos Dll",
    "      Falta a\xF1""adir o quitar programas ",
    "      Error en programa de inicio",
    "      Extensi\xF3n de archivo desconocida",
    "      Faltan accesos directos en el escritorio",
    "      Faltan programas en el men\xFA de\ninicio",
};

// The category block for the given eight counts.
std::string CategoryBlock(const std::vector<int>& counts)
{
    std::string text;
    for (int i = 0; i < 8; ++i) {
        if (i) text += "\n";
        text += std::string(kLabels[8 + i]) + "(" + std::to_string(counts[static_cast<size_t>(i)]) + ")";
    }
    return text;
}

// The eight COM lines: each label followed by "(N)"; the numbers, in order.
bool ParseComBlock(const std::string& block, std::vector<int>& numbers)
{
    const std::string head = "Registry Optimizer:\n\n";
    if (block.compare(0, head.size(), head) != 0) return false;
    size_t at = head.size();
    for (int i = 0; i < 8; ++i) {
        std::string label = kLabels[i];
        if (block.compare(at, label.size(), label) != 0) return false;
        at += label.size();
        if (at >= block.size() || block[at] != '(') return false;
        size_t close = block.find(")\n", at);
        if (close == std::string::npos) return false;
        numbers.push_back(std::stoi(block.substr(at + 1, close - at - 1)));
        at = close + 2;
    }
    return at == block.size();
}

// A REGEDIT4 export of a key with its subtree, values and subkeys in name order (a restored value
// is stored after the others, and the order of values carries no meaning).
void ExportKey(HKEY root, const CString& path, std::vector<CRegBackupKey>& keys)
{
    HKEY key;
    if (RegOpenKeyExA(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    CRegBackupKey entry;
    entry.path = CString(root == HKEY_CURRENT_USER ? "HKEY_CURRENT_USER\\" : "HKEY_LOCAL_MACHINE\\") + path;
    char name[16384];
    for (DWORD i = 0;; ++i) {
        DWORD n = sizeof name;
        if (RegEnumValueA(key, i, name, &n, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        RawValue raw = ReadRaw(root, path, std::string(name, n).c_str());
        CRegBackupValue v;
        v.name = CString(std::string(name, n).c_str());
        v.type = raw.type;
        v.data.assign(raw.data.begin(), raw.data.end());
        entry.values.push_back(v);
    }
    std::sort(entry.values.begin(), entry.values.end(),
              [](const CRegBackupValue& a, const CRegBackupValue& b) { return a.name.str() < b.name.str(); });
    std::vector<std::string> subs;
    for (DWORD i = 0;; ++i) {
        DWORD n = sizeof name;
        if (RegEnumKeyExA(key, i, name, &n, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        subs.push_back(std::string(name, n));
    }
    RegCloseKey(key);
    keys.push_back(entry);
    std::sort(subs.begin(), subs.end());
    for (const std::string& s : subs) ExportKey(root, path + "\\" + s.c_str(), keys);
}

std::string ExportSeededKeys()
{
    std::vector<CRegBackupKey> keys;
    const HKEY lm = HKEY_LOCAL_MACHINE, cu = HKEY_CURRENT_USER;
    ExportKey(lm, kFontsKey, keys);
    ExportKey(lm, kHelpKey, keys);
    ExportKey(lm, kSharedDllsKey, keys);
    ExportKey(lm, kUninstallKey, keys);
    for (const char* run : {"Run", "Run_Disabled", "RunOnce", "RunOnceEx", "RunServicesOnce"}) {
        ExportKey(cu, CString(kRunBase) + run, keys);
        ExportKey(lm, CString(kRunBase) + run, keys);
    }
    ExportKey(cu, kFileExtsKey, keys);
    return regexport::FormatRegFile(keys);
}

// Every file below a folder with its bytes, in name order.
void CollectFiles(const CString& folder, std::vector<std::pair<std::string, std::string>>& files)
{
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(folder + "\\*", &fd);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        std::string name = fd.cFileName;
        if (name == "." || name == "..") continue;
        CString path = folder + "\\" + fd.cFileName;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) CollectFiles(path, files);
        else files.emplace_back(path.str(), ReadFileBytes(path));
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    std::sort(files.begin(), files.end());
}

CString ShellFolder(int csidl)
{
    char path[MAX_PATH] = {};
    SHGetSpecialFolderPathA(nullptr, path, csidl, FALSE);
    return path;
}

std::vector<std::pair<std::string, std::string>> ShortcutFiles()
{
    std::vector<std::pair<std::string, std::string>> files;
    CollectFiles(ShellFolder(CSIDL_DESKTOPDIRECTORY), files);
    CollectFiles(ShellFolder(CSIDL_STARTMENU), files);
    return files;
}

std::vector<std::string> FilesIn(const CString& folder, const char* pattern)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(folder + "\\" + pattern, &fd);
    if (h == INVALID_HANDLE_VALUE) return names;
    do names.push_back(fd.cFileName);
    while (FindNextFileA(h, &fd));
    FindClose(h);
    return names;
}

class RegistryPageUi : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset();
        ClearCategories();
        SeedCategories();
        // The structure check of the XP family finds every key it looks for.
        CreateKey(HKEY_CURRENT_USER, "Console");
        CreateKey(HKEY_LOCAL_MACHINE, "SAM");
        SetWineVersionFor("Veltra6.exe", "winxp");
        SetEnvironmentVariableA("VELTRA_NO_WAITS", "1");
    }
    void TearDown() override
    {
        if (m_program.m_pi.hProcess && !m_program.WaitExit(0)) {
            PostMessageA(FindWindowA("VLT6_APP", nullptr), WM_CLOSE, 0, 0);
            m_program.WaitExit(60000);
        }
        SetEnvironmentVariableA("VELTRA_NO_WAITS", nullptr);
        SetWineVersionFor("Veltra6.exe", "");
        RemoveSeededCategories();
        RemoveSeededCom(HKEY_CLASSES_ROOT, "");
        DeleteTree(HKEY_CURRENT_USER, "Console");
        DeleteTree(HKEY_LOCAL_MACHINE, "SAM");
        Reset();
    }
    static void Reset()
    {
        RemoveTree(ProgramDir() + "\\RegLog");
        RemoveTree(ProgramDir() + "\\BackUp");
        RemoveTree(ProgramDir() + "\\Log");
    }
    static void CreateKey(HKEY root, const char* path)
    {
        HKEY key;
        if (RegCreateKeyExA(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) == ERROR_SUCCESS)
            RegCloseKey(key);
    }

    HWND Launch()
    {
        if (!m_program.Start()) return nullptr;
        HWND main = nullptr;
        WaitFor([&] {
            main = FindWindowA("VLT6_APP", nullptr);
            return main && IsWindowVisible(main);
        }, 30000);
        return main;
    }
    static LRESULT Query(HWND main, WPARAM question, LPARAM arg = 0) { return SendMessageA(main, kQuery, question, arg); }
    static HWND OptimizeTitle(HWND main)
    {
        SendMessageA(main, WM_COMMAND, 0x9006, 0);
        return reinterpret_cast<HWND>(Query(main, 4, 2));
    }
    // Optimization → registry optimizer.
    static HWND OpenRegistryPage(HWND main)
    {
        HWND title = OptimizeTitle(main);
        SendMessageA(title, WM_COMMAND, MAKEWPARAM(IDC_OPTIMIZE_ITEM_REGISTRY, STN_CLICKED), 0);
        for (HWND child = GetWindow(main, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            if (IsWindowVisible(child) && GetDlgItem(child, IDC_BTN_REGSCAN)) return child;
        return nullptr;
    }
    static std::string Text(HWND page, UINT id) { return TextOf(GetDlgItem(page, static_cast<int>(id))); }
    static bool Enabled(HWND page, UINT id) { return IsWindowEnabled(GetDlgItem(page, static_cast<int>(id))) != 0; }
    static void Click(HWND page, UINT id) { SendMessageA(GetDlgItem(page, static_cast<int>(id)), BM_CLICK, 0, 0); }
    // A run of the page ends when the scan button is enabled again.
    static bool WaitIdle(HWND page) { return WaitFor([&] { return Enabled(page, IDC_BTN_REGSCAN); }); }
    static int FindingRows(HWND page)
    {
        return static_cast<int>(SendMessageA(GetDlgItem(page, IDC_REG_FINDINGS), LVM_GETITEMCOUNT, 0, 0));
    }
    static bool Shown(HWND page, UINT id) { return IsWindowVisible(GetDlgItem(page, static_cast<int>(id))) != 0; }

    ChildProgram m_program;
};

// The fixture's findings per category: fonts, help, shared DLLs, add/remove, start-up, extensions,
// desktop and start menu.
const std::vector<int> kSeededCounts = {2, 1, 1, 2, 4, 5, 2, 1};
const std::vector<int> kNoCounts = {0, 0, 0, 0, 0, 0, 0, 0};
// Without the extension whose three entries only name commands that start no program.
const std::vector<int> kFixableCounts = {2, 1, 1, 2, 4, 2, 2, 1};
const std::vector<int> kUnfixableCounts = {0, 0, 0, 0, 0, 3, 0, 0};

}  // namespace

TEST_F(RegistryPageUi, ScanShowsItsStagesTheSixteenLinesAndTheFixForCategoryFindings)
{
    HWND main = Launch();
    ASSERT_NE(nullptr, main);
    HWND page = OpenRegistryPage(main);
    ASSERT_NE(nullptr, page);
    EXPECT_EQ("Optimizador de registro:\n\nCon la optimizaci\xF3n de registro puede explorar, arreglar y optimizar el "
              "registro de Windows\xAE con tan s\xF3lo unos clics. Los problemas con el registro de Windows\xAE provocan "
              "frecuentemente bloqueos de Windows\xAE, un lento rendimiento y la aparici\xF3n de mensajes de error.",
              Text(page, IDC_REG_EXPLAIN));
    EXPECT_NE(std::string::npos, Text(page, IDC_REG_EXPLAIN2).find("Haga clic en Explorar registro para explorar el registro."));
    EXPECT_TRUE(Enabled(page, IDC_BTN_REGSCAN));
    EXPECT_FALSE(Enabled(page, IDC_BTN_REGFIX)) << "nothing to fix before a scan";
    EXPECT_FALSE(Shown(page, IDC_REG_SUMMARY1));

    // The stage numbers the worker posts (WM_APP+2) become the page's stage texts.
    const char* const stages[4] = {
        "Preparando para explorar el registro del sistema",
        "Explorando la ra\xEDz del registro",
        "Explorando la m\xE1quina local",
        "Explorando los accesos directos, DLL, fuentes y extensiones de archivos...",
    };
    for (int stage = 0; stage < 4; ++stage) {
        SendMessageA(page, WM_APP + 2, static_cast<WPARAM>(stage), 0);
        EXPECT_EQ(stages[stage], Text(page, IDC_REG_STAGE)) << stage;
    }

    Click(page, IDC_BTN_REGSCAN);
    EXPECT_EQ("Optimizador de registro:\n\nExplorando el registro del sistema. Puede tardar unos minutos, espere.",
              Text(page, IDC_REG_STATUS));
    EXPECT_TRUE(Shown(page, IDC_REG_STATUS));
    EXPECT_FALSE(Shown(page, IDC_REG_EXPLAIN2));
    // A second scan while one runs starts nothing; a stage command of the title page is refused,
    // and says what runs.
    Click(page, IDC_BTN_REGSCAN);
    PostMessageA(OptimizeTitle(main), WM_COMMAND, IDC_OPTIMIZE_STAGE_ROOT, 0);
    std::string said;
    ASSERT_TRUE(AnswerMessageBox(m_program.m_pi.dwProcessId, IDOK, said));
    EXPECT_EQ("Veltra est\xE1 ocupado con otra tarea: la exploraci\xF3n del registro. Espere a que termine antes "
              "de empezar otra.",
              said);
    ASSERT_TRUE(WaitIdle(page));
    EXPECT_EQ(0, Query(main, 6)) << "the page's scan does not animate the tray; no stage was started";
    SendMessageA(OptimizeTitle(main), WM_COMMAND, IDC_OPTIMIZE_ITEM_REGISTRY, 0);

    EXPECT_EQ("Cuando el proceso de registro de exploraci\xF3n haya finalizado, pulse Arreglar registro para ajustar los "
              "fallos en el registro, o pulse en Explorar registro para volver a explorarlo.",
              Text(page, IDC_REG_EXPLAIN));
    std::vector<int> com;
    EXPECT_TRUE(ParseComBlock(Text(page, IDC_REG_SUMMARY1), com)) << Printable(Text(page, IDC_REG_SUMMARY1));
    EXPECT_EQ(Printable(CategoryBlock(kSeededCounts)), Printable(Text(page, IDC_REG_SUMMARY2)));
    EXPECT_TRUE(Enabled(page, IDC_BTN_REGFIX));
    EXPECT_EQ(18, FindingRows(page)) << "one row per category finding";
    EXPECT_EQ("Registry Optimizer Loaded ...\r\nHard Disk Optimizer Loaded ...\r\nPerformance Tweaks Loaded ...\r\n"
              "Optimize Tools Loaded ...\r\nWarning Popup Loaded ...\r\n",
              ReadFileBytes(ProgramDir() + "\\log\\LoadingOpt.dat"));
    // The scan deleted nothing.
    EXPECT_TRUE(ReadRaw(HKEY_CURRENT_USER, CString(kRunBase) + "Run", "VeltraBad").found);
}

TEST_F(RegistryPageUi, BrokenComRegistrationsAloneLeaveTheFixDisabled)
{
    ClearCategories();
    SeedCom(HKEY_CLASSES_ROOT, "");
    HWND main = Launch();
    ASSERT_NE(nullptr, main);
    HWND page = OpenRegistryPage(main);
    ASSERT_NE(nullptr, page);
    Click(page, IDC_BTN_REGSCAN);
    ASSERT_TRUE(WaitIdle(page));
    std::vector<int> com;
    ASSERT_TRUE(ParseComBlock(Text(page, IDC_REG_SUMMARY1), com)) << Printable(Text(page, IDC_REG_SUMMARY1));
    EXPECT_GT(com[0] + com[1] + com[2] + com[3], 0) << "the seeded broken registrations are counted";
    EXPECT_EQ(Printable(CategoryBlock(kNoCounts)), Printable(Text(page, IDC_REG_SUMMARY2)));
    EXPECT_FALSE(Enabled(page, IDC_BTN_REGFIX)) << "the COM counts play no part in the fix button";
    EXPECT_EQ(0, FindingRows(page));
}

TEST_F(RegistryPageUi, FixBacksUpDeletesAndRescansToZero)
{
    // Every finding left is one the fix can remove (an extension whose entry only names commands
    // that start no program names nothing to delete; the next test keeps those).
    DeleteTree(HKEY_CURRENT_USER, CString(kFileExtsKey) + "\\.vltdetail");
    HWND main = Launch();
    ASSERT_NE(nullptr, main);
    HWND page = OpenRegistryPage(main);
    ASSERT_NE(nullptr, page);
    Click(page, IDC_BTN_REGSCAN);
    ASSERT_TRUE(WaitIdle(page));
    EXPECT_EQ(Printable(CategoryBlock(kFixableCounts)), Printable(Text(page, IDC_REG_SUMMARY2)));
    ASSERT_TRUE(Enabled(page, IDC_BTN_REGFIX));

    Click(page, IDC_BTN_REGFIX);
    EXPECT_FALSE(Enabled(page, IDC_BTN_REGSCAN));
    EXPECT_EQ("Optimizador de registro:\n\nArreglando el registro del sistema. Antes de eliminar nada se guarda una "
              "copia de seguridad de todo lo que se va a eliminar.",
              Text(page, IDC_REG_STATUS));
    ASSERT_TRUE(WaitIdle(page));
    // The page says where the backup is; it is complete (no part-written file beside it).
    const std::string result = Text(page, IDC_REG_RESULT);
    const std::string prefix = "Copia de seguridad: " + (ProgramDir() + "\\BackUp\\RegFix_").str();
    ASSERT_EQ(0u, result.find(prefix)) << result;
    const std::string backup = result.substr(20, result.find("\r\n") - 20);
    EXPECT_TRUE(FileExists(backup.c_str()));
    EXPECT_NE(std::string::npos, result.find("\r\nElementos eliminados: 15")) << result;
    EXPECT_EQ(std::string::npos, result.find("No se ha podido eliminar")) << result;
    EXPECT_TRUE(FilesIn(ProgramDir() + "\\BackUp", "*.partial").empty());
    const std::string backupText = ReadFileBytes(backup.c_str());
    EXPECT_EQ(0u, backupText.find("REGEDIT4\r\n"));
    EXPECT_NE(std::string::npos, backupText.find("\"VeltraBad\"=\"C:\\\\Missing\\\\bad.exe -x\""));
    // The rescan shows what honestly remains: nothing.
    EXPECT_EQ(Printable(CategoryBlock(kNoCounts)), Printable(Text(page, IDC_REG_SUMMARY2)));
    EXPECT_FALSE(Enabled(page, IDC_BTN_REGFIX));
    EXPECT_EQ(0, FindingRows(page));
    EXPECT_FALSE(ReadRaw(HKEY_CURRENT_USER, CString(kRunBase) + "Run", "VeltraBad").found);
}

TEST_F(RegistryPageUi, UndoPutsTheRegistryAndTheShortcutsBackByteForByte)
{
    const std::string registryBefore = ExportSeededKeys();
    const auto filesBefore = ShortcutFiles();
    ASSERT_FALSE(filesBefore.empty());
    HWND main = Launch();
    ASSERT_NE(nullptr, main);
    HWND page = OpenRegistryPage(main);
    ASSERT_NE(nullptr, page);
    EXPECT_FALSE(Enabled(page, IDC_BTN_REGUNDO)) << "no fix to undo yet";
    Click(page, IDC_BTN_REGSCAN);
    ASSERT_TRUE(WaitIdle(page));
    Click(page, IDC_BTN_REGFIX);
    ASSERT_TRUE(WaitIdle(page));
    const std::string result = Text(page, IDC_REG_RESULT);
    ASSERT_EQ(0u, result.find("Copia de seguridad: ")) << result;
    const std::string backup = result.substr(20, result.find("\r\n") - 20);
    ASSERT_NE(registryBefore, ExportSeededKeys());
    ASSERT_FALSE(filesBefore == ShortcutFiles());

    ASSERT_TRUE(Enabled(page, IDC_BTN_REGUNDO));
    Click(page, IDC_BTN_REGUNDO);
    ASSERT_TRUE(WaitIdle(page));
    // A REGEDIT4 export of the seeded keys and the shortcut files are as they were before the fix.
    EXPECT_EQ(registryBefore, ExportSeededKeys());
    EXPECT_TRUE(filesBefore == ShortcutFiles());
    EXPECT_EQ("Restauraci\xF3n completa.\r\nRestaurado desde: " + backup, Text(page, IDC_REG_RESULT));
    // The scan after it counts the restored findings again.
    EXPECT_EQ(Printable(CategoryBlock(kSeededCounts)), Printable(Text(page, IDC_REG_SUMMARY2)));
    EXPECT_TRUE(Enabled(page, IDC_BTN_REGFIX));
    EXPECT_EQ(18, FindingRows(page));
    EXPECT_FALSE(Enabled(page, IDC_BTN_REGUNDO)) << "that fix is undone";

    // Started again, the page offers the newest backup of an earlier run.
    PostMessageA(main, WM_CLOSE, 0, 0);
    ASSERT_TRUE(m_program.WaitExit(60000));
    main = Launch();
    ASSERT_NE(nullptr, main);
    page = OpenRegistryPage(main);
    ASSERT_NE(nullptr, page);
    EXPECT_TRUE(Enabled(page, IDC_BTN_REGUNDO));
}

TEST_F(RegistryPageUi, OnTheVistaFamilyTheFixDeletesWhatThePageFound)
{
    SetWineVersionFor("Veltra6.exe", "vista");
    HWND main = Launch();
    ASSERT_NE(nullptr, main);
    HWND page = OpenRegistryPage(main);
    ASSERT_NE(nullptr, page);
    Click(page, IDC_BTN_REGSCAN);
    ASSERT_TRUE(WaitIdle(page));
    EXPECT_EQ(Printable(CategoryBlock(kSeededCounts)), Printable(Text(page, IDC_REG_SUMMARY2)))
        << "the page's scan runs all three stages on this family too";
    Click(page, IDC_BTN_REGFIX);
    ASSERT_TRUE(WaitIdle(page));
    EXPECT_NE(std::string::npos, Text(page, IDC_REG_RESULT).find("Elementos eliminados: 15")) << Text(page, IDC_REG_RESULT);
    EXPECT_FALSE(ReadRaw(HKEY_CURRENT_USER, CString(kRunBase) + "Run", "VeltraBad").found);
    // What remains is what the fix cannot remove: the extension entries that only name commands
    // starting no program. The scan says so; they stay in the list with their reason.
    EXPECT_EQ(Printable(CategoryBlock(kUnfixableCounts)), Printable(Text(page, IDC_REG_SUMMARY2)));
    EXPECT_EQ(3, FindingRows(page));
}

TEST_F(RegistryPageUi, ClosingDuringAScanOrAFixEndsCleanly)
{
    // Without HKCU\Console the scan names the registry's structure in its result and goes on; no
    // message box holds it.
    DeleteTree(HKEY_CURRENT_USER, "Console");
    HWND main = Launch();
    ASSERT_NE(nullptr, main);
    HWND page = OpenRegistryPage(main);
    ASSERT_NE(nullptr, page);
    Click(page, IDC_BTN_REGSCAN);
    ASSERT_TRUE(WaitIdle(page));
    EXPECT_EQ("HKEY_CURRENT_USER Structure Error!", Text(page, IDC_REG_RESULT));
    EXPECT_EQ(nullptr, FindProcessWindow(m_program.m_pi.dwProcessId, "#32770", "Veltra")) << "no message box";
    EXPECT_EQ(Printable(CategoryBlock(kSeededCounts)), Printable(Text(page, IDC_REG_SUMMARY2)));
    PostMessageA(main, WM_CLOSE, 0, 0);
    ASSERT_TRUE(m_program.WaitExit(60000));
    CreateKey(HKEY_CURRENT_USER, "Console");
    Reset();

    // With its real waits, the scan is in its first pause when the window closes: the program ends
    // (the pause ends at once) and no result file is written half way.
    SetEnvironmentVariableA("VELTRA_NO_WAITS", nullptr);
    main = Launch();
    SetEnvironmentVariableA("VELTRA_NO_WAITS", "1");
    ASSERT_NE(nullptr, main);
    page = OpenRegistryPage(main);
    ASSERT_NE(nullptr, page);
    Click(page, IDC_BTN_REGSCAN);
    ASSERT_FALSE(Enabled(page, IDC_BTN_REGSCAN));
    PostMessageA(main, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(main) || !IsWindowVisible(main); }, 30000));
    DWORD code = 1;
    ASSERT_TRUE(m_program.WaitExit(60000, &code)) << "the program ended under a running scan";
    EXPECT_EQ(0u, code) << "no crash";
    EXPECT_FALSE(FileExists(ProgramDir() + "\\RegLog\\Scan Result.txt"));

    // During a fix: either the backup was not yet written and nothing went, or it is complete
    // and what it holds is gone (a stop comes between two deletions); never a part-written backup.
    main = Launch();
    ASSERT_NE(nullptr, main);
    page = OpenRegistryPage(main);
    ASSERT_NE(nullptr, page);
    Click(page, IDC_BTN_REGSCAN);
    ASSERT_TRUE(WaitIdle(page));
    Click(page, IDC_BTN_REGFIX);
    PostMessageA(main, WM_CLOSE, 0, 0);
    code = 1;
    ASSERT_TRUE(m_program.WaitExit(120000, &code));
    EXPECT_EQ(0u, code) << "no crash";
    EXPECT_TRUE(FilesIn(ProgramDir() + "\\BackUp", "*.partial").empty());
    std::vector<std::string> backups = FilesIn(ProgramDir() + "\\BackUp", "RegFix_*.reg");
    bool badGone = !ReadRaw(HKEY_CURRENT_USER, CString(kRunBase) + "Run", "VeltraBad").found;
    if (backups.empty()) {
        EXPECT_FALSE(badGone) << "nothing is deleted without a backup";
    } else {
        ASSERT_EQ(1u, backups.size());
        EXPECT_NE(std::string::npos, ReadFileBytes(ProgramDir() + "\\BackUp\\" + backups[0].c_str()).find("\"VeltraBad\""))
            << "whatever went, the backup holds it";
    }
}

TEST_F(RegistryPageUi, BackgroundStageCommandsAnimateTheTrayWhileTheirStageRuns)
{
    // With its real waits, a stage that ran already only waits (five seconds and more): long enough
    // for the test to look while it runs.
    SetEnvironmentVariableA("VELTRA_NO_WAITS", nullptr);
    HWND main = Launch();
    SetEnvironmentVariableA("VELTRA_NO_WAITS", "1");
    ASSERT_NE(nullptr, main);
    HWND title = OptimizeTitle(main);
    ASSERT_NE(nullptr, title);
    EXPECT_EQ(0, Query(main, 6));
    // The root stage command runs that stage alone.
    SendMessageA(title, WM_COMMAND, IDC_OPTIMIZE_STAGE_ROOT, 0);
    EXPECT_TRUE(WaitFor([&] { return FileExists(ProgramDir() + "\\RegLog\\RegLog_RootCLSID.txt") && Query(main, 6) == 0; }))
        << "stopped when the stage ends";
    EXPECT_FALSE(FileExists(ProgramDir() + "\\RegLog\\RegLog_LMCLSID.txt"));
    EXPECT_FALSE(FileExists(ProgramDir() + "\\RegLog\\Scan Result.txt"));

    SendMessageA(title, WM_COMMAND, IDC_OPTIMIZE_STAGE_ROOT, 0);
    EXPECT_TRUE(WaitFor([&] { return Query(main, 6) == 1; }, 10000)) << "the tray animates while the stage runs";
    // Another stage command meanwhile is refused, and says what runs.
    PostMessageA(title, WM_COMMAND, IDC_OPTIMIZE_STAGE_REST, 0);
    std::string said;
    ASSERT_TRUE(AnswerMessageBox(m_program.m_pi.dwProcessId, IDOK, said));
    EXPECT_EQ("Veltra est\xE1 ocupado con otra tarea: la exploraci\xF3n del registro. Espere a que termine antes "
              "de empezar otra.",
              said);
    EXPECT_TRUE(WaitFor([&] { return Query(main, 5) > 1; }, 10000)) << "the frames advance";
    EXPECT_TRUE(WaitFor([&] { return Query(main, 6) == 0; }, 60000)) << "stopped when the stage ends";
    EXPECT_FALSE(FileExists(ProgramDir() + "\\RegLog\\Scan Result.txt")) << "the refused stage did not run";
}
