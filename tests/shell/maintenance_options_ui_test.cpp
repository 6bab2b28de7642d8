// The system-log page and the Options page of the real program under Xvfb. System log: a backup
// and a restore from the page give back every tweak (a REGEDIT4 export of the tweak keys is the
// same before and after), each confirmation answered here; a registry fix's REGEDIT4 backup in the
// same folder is listed as such and restored through the importer, and a file that is no backup
// is refused. Options: Save on a machine without options stores 0,0,1,0,0,1 and no start-up entry;
// ticking Option5 writes the program's quoted path; an entry already there shows the box ticked.
#include "reg_backup.h"
#include "resource.h"
#include "test_support.h"
#include "tweak_fixture.h"
#include "tweak_keys.h"
#include "ui_driver.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace vlttest;
using namespace tweaktest;

namespace {

const char* const kOptionsKey = "SOFTWARE\\Orvanti\\Veltra\\6.0\\Options";
const char* const kRunKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
const char* const kTestKey = "Software\\VeltraSysLogPrueba";

template <class Pred>
bool WaitFor(Pred pred, DWORD timeoutMs = 30000) { return PollUntil(pred, timeoutMs); }

// The REGEDIT4 text of every place a tweak lives in: the keys of the settings with rules of their
// own and of the key settings (whole subtrees), the value of each value setting, and every
// System.ini entry.
std::string ExportTweakPlaces()
{
    std::vector<CTweakRow> values;
    std::set<std::pair<HKEY, std::string>> keys = {
        {HKEY_LOCAL_MACHINE, VLT_KEY_LANMAN_WS},          {HKEY_CURRENT_USER, VLT_KEY_DESKTOP},
        {HKEY_CURRENT_USER, VLT_KEY_EXPLORER},            {HKEY_CLASSES_ROOT, VLT_KEY_LNK_FILE},
        {HKEY_CLASSES_ROOT, VLT_KEY_PIF_FILE},            {HKEY_CURRENT_USER, VLT_KEY_POLICIES_EXPLORER},
        {HKEY_LOCAL_MACHINE, VLT_KEY_POLICIES_EXPLORER},  {HKEY_LOCAL_MACHINE, VLT_KEY_WINLOGON},
        {HKEY_CURRENT_USER, VLT_KEY_IE},                  {HKEY_CURRENT_USER, VLT_KEY_INTERNET_SETTINGS},
        {HKEY_CURRENT_USER, VLT_KEY_MEDIA_PLAYER_POLICY},
    };
    std::string ini;
    for (int t = 0; t < kTweakTabCount; ++t)
        for (int r = 0; r < TweakTab(t).count; ++r) {
            const CTweakRow& row = TweakTab(t).rows[r];
            if (row.family == kFamilyRule) continue;
            if (row.root) {
                // A key row's key with what lies below it; a value row's value alone (its key may
                // hold much that the system keeps changing).
                if (!row.value) keys.insert({row.root, row.key});
                else values.push_back(row);
                continue;
            }
            char buf[80] = {};
            GetPrivateProfileStringA(row.key, row.value, "<none>", buf, sizeof buf, IniTweakSet().SystemIniPath());
            ini += std::string("[") + row.key + "] " + row.value + "=" + buf + "\n";
        }
    CRegBackup backup;
    for (const auto& k : keys) backup.AddKeyTree(k.first, k.second.c_str());
    for (const CTweakRow& row : values) backup.AddValue(row.root, row.key, row.value);
    return backup.Text() + ini;
}

std::vector<std::string> Lines(const std::string& s)
{
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < s.size()) {
        size_t end = s.find('\n', pos);
        if (end == std::string::npos) end = s.size();
        out.push_back(s.substr(pos, end - pos));
        pos = end + 1;
    }
    return out;
}

std::string Dword(DWORD v) { return std::string(reinterpret_cast<const char*>(&v), sizeof v); }

class MaintenanceOptionsUi : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override
    {
        if (m_program.m_pi.hProcess && !m_program.WaitExit(0)) {
            PostMessageA(FindWindowA("VLT6_APP", nullptr), WM_CLOSE, 0, 0);
            m_program.WaitExit(60000);
        }
        Reset();
    }
    void Reset()
    {
        ClearAllTweaks();
        DeleteTree(HKEY_LOCAL_MACHINE, "SOFTWARE\\Orvanti");
        DeleteTree(HKEY_CURRENT_USER, kTestKey);
        DeleteTree(HKEY_CLASSES_ROOT, VLT_KEY_PIF_FILE);
        DeleteTree(HKEY_CURRENT_USER, VLT_KEY_MENU_ORDER);
        HKEY run;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kRunKey, 0, KEY_SET_VALUE, &run) == ERROR_SUCCESS) {
            RegDeleteValueA(run, "Veltra");
            RegCloseKey(run);
        }
        RemoveTree(ProgramDir() + "\\BackUp");
    }

    HWND Launch()
    {
        if (!m_program.Start()) return nullptr;
        HWND main = nullptr;
        WaitFor([&] { return (main = FindWindowA("VLT6_APP", nullptr)) && IsWindowVisible(main); });
        return main;
    }
    static HWND TitlePage(HWND main, int topic)
    {
        SendMessageA(main, WM_COMMAND, 0x9004 + topic, 0);
        return reinterpret_cast<HWND>(SendMessageA(main, kQuery, 4, topic));
    }
    // Maintenance → "Copia de seguridad y restauración".
    static HWND OpenSystemLog(HWND main)
    {
        HWND title = TitlePage(main, 4);
        SendMessageA(title, WM_COMMAND, MAKEWPARAM(IDC_REPORT_ITEM_BACKUP, STN_CLICKED), 0);
        for (HWND child = GetWindow(main, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            if (IsWindowVisible(child) && GetDlgItem(child, IDC_SYSLOG_BTN_BACKUP)) return child;
        return nullptr;
    }
    static std::string Text(HWND page, UINT id) { return vlttest::Text(GetDlgItem(page, static_cast<int>(id))); }
    static int Checked(HWND page, UINT id)
    {
        return static_cast<int>(SendMessageA(GetDlgItem(page, static_cast<int>(id)), BM_GETCHECK, 0, 0));
    }
    // A button press that may open a message box: posted, so the test is free to answer it.
    static void Press(HWND page, UINT id, UINT code = BN_CLICKED)
    {
        PostMessageA(page, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(GetDlgItem(page, static_cast<int>(id))));
    }
    std::vector<std::string> ListItems(HWND page)
    {
        HWND list = GetDlgItem(page, IDC_SYSLOG_FILE_LIST);
        std::vector<std::string> items;
        const int n = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
        // Across processes the text comes as the list holds it (wide); the page's texts are 1252.
        for (int i = 0; i < n; ++i) {
            wchar_t wide[512] = {};
            SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(wide));
            char buf[1024] = {};
            WideCharToMultiByte(1252, 0, wide, -1, buf, sizeof buf, nullptr, nullptr);
            items.push_back(buf);
        }
        return items;
    }
    // Waits for the program's message box, returns its text and answers it with the button.
    std::string Answer(UINT button)
    {
        std::string text;
        EXPECT_TRUE(AnswerMessageBox(m_program.m_pi.dwProcessId, button, text)) << "no message box";
        return text;
    }
    ChildProgram m_program;
};

}  // namespace

TEST_F(MaintenanceOptionsUi, BackupThenRestoreFromThePageBringsEveryTweakBack)
{
    // State B first, then A: the keys that state B creates (shortcut keys, start-menu orders, name
    // spaces) stand in both states, as they do on a machine where both were ever set.
    ApplyState(false);
    ApplyState(true);
    const RawValue password = ReadRaw(HKEY_LOCAL_MACHINE, VLT_KEY_WINLOGON, "DefaultPassword");
    const std::string before = ExportTweakPlaces();

    HWND main = Launch();
    ASSERT_NE(nullptr, main);
    HWND page = OpenSystemLog(main);
    ASSERT_NE(nullptr, page);
    EXPECT_EQ("No hay registro de copias de seguridad en el historial.", Text(page, IDC_SYSLOG_BACKUP_TEXT));
    EXPECT_EQ("No hay registro de restauraci\xF3n en el historial.", Text(page, IDC_SYSLOG_RESTORE_TEXT));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, IDC_SYSLOG_FILE_LIST)));

    // Restore before any backup: nothing to restore from.
    Press(page, IDC_SYSLOG_BTN_RESTORE);
    EXPECT_EQ("No hay registro de copias de seguridad en el historial.", Answer(IDOK));

    Press(page, IDC_SYSLOG_BTN_BACKUP);
    const std::string done = Answer(IDOK);
    EXPECT_EQ(0u, done.find("Copia de seguridad del sistema completada el ")) << done;
    CString name;
    {
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA(ProgramDir() + "\\BackUp\\*.DAT", &fd);
        ASSERT_NE(INVALID_HANDLE_VALUE, h);
        name = fd.cFileName;
        EXPECT_FALSE(FindNextFileA(h, &fd)) << "one file";
        FindClose(h);
    }
    const std::string stamp = done.substr(std::string("Copia de seguridad del sistema completada el ").size());
    // The file as written: its header with the stamp the message showed, CR LF line ends, no
    // password; and the options record it as the last backup.
    const std::string file = ReadFileBytes(ProgramDir() + "\\BackUp\\" + name);
    EXPECT_EQ(0u, file.find("-------------- Environment Settings --------------\r\n\r\nTime Stamp: " + stamp +
                            "\r\nFormat: 2\r\n\r\n-------------- Optimization -- Performance Tweaks Tab1 --------------\r\n\r\n"))
        << Printable(file.substr(0, 200));
    for (size_t at = file.find('\n'); at != std::string::npos; at = file.find('\n', at + 1))
        ASSERT_EQ('\r', file[at - 1]) << "a line feed alone at " << at;
    EXPECT_NE(std::string::npos, file.find("\r\nDefaultPassword, STRING, \"\"\r\n"));
    const RawValue last = ReadRaw(HKEY_LOCAL_MACHINE, kOptionsKey, "Last Backup File Name");
    EXPECT_EQ(std::string(name.GetString()) + std::string(1, '\0'), std::string(last.data.begin(), last.data.end()));
    EXPECT_EQ("La \xFAltima copia de seguridad de la configuraci\xF3n del sistema se realiz\xF3 en: " + stamp,
              Text(page, IDC_SYSLOG_BACKUP_TEXT));
    EXPECT_EQ("Puede restaurar la configuraci\xF3n desde que se activ\xF3 la \xFAltima copia de seguridad el: " + stamp,
              Text(page, IDC_SYSLOG_RESTORE_TEXT));

    // Every setting changed (the password put back by hand: the backup never carries it).
    ApplyState(false);
    WriteRaw(HKEY_LOCAL_MACHINE, VLT_KEY_WINLOGON, "DefaultPassword", password.type, password.data.data(),
             static_cast<DWORD>(password.data.size()));
    const std::string changed = ExportTweakPlaces();
    ASSERT_TRUE(before != changed);

    // "No" changes nothing; "Sí" restores the last backup.
    const std::string question = "\xBF" "Est\xE1 seguro? Desea restaurar la configuraci\xF3n del registro " +
                                 std::string(name.GetString());
    Press(page, IDC_SYSLOG_BTN_RESTORE);
    EXPECT_EQ(question, Answer(IDNO));
    EXPECT_TRUE(changed == ExportTweakPlaces()) << "\"No\" changed the registry";
    Press(page, IDC_SYSLOG_BTN_RESTORE);
    EXPECT_EQ(question, Answer(IDYES));
    EXPECT_EQ("El sistema se restaur\xF3 correctamente!", Answer(IDOK));
    const std::string after = ExportTweakPlaces();
    const std::vector<std::string> b = Lines(before), a = Lines(after);
    for (size_t i = 0; i < b.size() && i < a.size(); ++i) ASSERT_EQ(Printable(b[i]), Printable(a[i])) << "line " << i + 1;
    EXPECT_TRUE(before == after) << "the exports differ in length";

    // The file list: the snapshot, listed as what it is; choosing it names it.
    SendMessageA(GetDlgItem(page, IDC_SYSLOG_CHK_SELECT), BM_CLICK, 0, 0);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, IDC_SYSLOG_FILE_LIST)));
    EXPECT_EQ("Abra su archivo desde la carpeta de copia de seguridad", Text(page, IDC_SYSLOG_FILE_NOTE));
    const std::vector<std::string> items = ListItems(page);
    ASSERT_EQ(1u, items.size());
    EXPECT_EQ(std::string(name.GetString()) + "  [configuraci\xF3n del sistema]", items[0]);
    SendMessageA(GetDlgItem(page, IDC_SYSLOG_FILE_LIST), LB_SETCURSEL, 0, 0);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_SYSLOG_FILE_LIST, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(page, IDC_SYSLOG_FILE_LIST)));
    EXPECT_EQ("Est\xE1 restaurando actualmente desde: " + std::string(name.GetString()), Text(page, IDC_SYSLOG_FILE_NOTE));
}

TEST_F(MaintenanceOptionsUi, RegistryBackupIsListedAndRestoredThroughTheImporter)
{
    const std::string reg =
        "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\VeltraSysLogPrueba]\r\n\"Nombre\"=\"Jos\xE9 \\\"P\\\"\"\r\n"
        "\"Cuenta\"=dword:0000002a\r\n\r\n";
    const std::string notBackup = "Notas de la copia\r\n";
    CreateDirectoryA(ProgramDir() + "\\BackUp", nullptr);
    WriteFileBytes(ProgramDir() + "\\BackUp\\RegFix_20261205_183500.reg", reg);
    WriteFileBytes(ProgramDir() + "\\BackUp\\Notas.DAT", notBackup);
    // A snapshot with a registry file's name is listed as the snapshot it is.
    WriteFileBytes(ProgramDir() + "\\BackUp\\Trampa.reg",
                   "-------------- Environment Settings --------------\r\n\r\nTime Stamp: x\r\n");
    ASSERT_FALSE(KeyExists(HKEY_CURRENT_USER, kTestKey));

    HWND main = Launch();
    ASSERT_NE(nullptr, main);
    HWND page = OpenSystemLog(main);
    ASSERT_NE(nullptr, page);
    SendMessageA(GetDlgItem(page, IDC_SYSLOG_CHK_SELECT), BM_CLICK, 0, 0);
    const std::vector<std::string> expected = {
        "Notas.DAT  [no es una copia de seguridad]",
        "RegFix_20261205_183500.reg  [copia del registro (REGEDIT4)]",
        "Trampa.reg  [configuraci\xF3n del sistema]",
    };
    EXPECT_EQ(expected, ListItems(page));

    // Restore with the box ticked but nothing chosen: the page asks for a file.
    Press(page, IDC_SYSLOG_BTN_RESTORE);
    EXPECT_EQ("Seleccione un archivo de la lista.", Answer(IDOK));

    // The file that is no backup: confirmed, then refused; nothing is written.
    SendMessageA(GetDlgItem(page, IDC_SYSLOG_FILE_LIST), LB_SETCURSEL, 0, 0);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_SYSLOG_FILE_LIST, LBN_SELCHANGE), 0);
    Press(page, IDC_SYSLOG_BTN_RESTORE);
    EXPECT_EQ("\xBF" "Est\xE1 seguro? Desea restaurar la configuraci\xF3n del registro Notas.DAT", Answer(IDYES));
    EXPECT_EQ("Este archivo no es una copia de seguridad de la configuraci\xF3n ni del registro; no se ha restaurado "
              "nada:\nNotas.DAT",
              Answer(IDOK));
    EXPECT_EQ(notBackup, ReadFileBytes(ProgramDir() + "\\BackUp\\Notas.DAT"));

    // The registry backup goes through the importer: its key and values are back.
    SendMessageA(GetDlgItem(page, IDC_SYSLOG_FILE_LIST), LB_SETCURSEL, 1, 0);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_SYSLOG_FILE_LIST, LBN_SELCHANGE), 0);
    EXPECT_EQ("Est\xE1 restaurando actualmente desde: RegFix_20261205_183500.reg", Text(page, IDC_SYSLOG_FILE_NOTE));
    Press(page, IDC_SYSLOG_BTN_RESTORE);
    EXPECT_EQ("\xBF" "Est\xE1 seguro? Desea restaurar la configuraci\xF3n del registro RegFix_20261205_183500.reg",
              Answer(IDYES));
    const std::string outcome = Answer(IDOK);
    EXPECT_EQ("Restauraci\xF3n completa.\r\nRestaurado desde: " +
                  std::string((ProgramDir() + "\\BackUp\\RegFix_20261205_183500.reg").GetString()),
              outcome);
    const RawValue nameValue = ReadRaw(HKEY_CURRENT_USER, kTestKey, "Nombre");
    ASSERT_TRUE(nameValue.found) << outcome;
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), nameValue.type);
    EXPECT_EQ(std::string("Jos\xE9 \"P\"", 9), std::string(nameValue.data.begin(), nameValue.data.end()));
    const RawValue count = ReadRaw(HKEY_CURRENT_USER, kTestKey, "Cuenta");
    EXPECT_EQ(static_cast<DWORD>(REG_DWORD), count.type);
    EXPECT_EQ(Dword(42), std::string(count.data.begin(), count.data.end()));
    EXPECT_EQ(reg, ReadFileBytes(ProgramDir() + "\\BackUp\\RegFix_20261205_183500.reg")) << "the backup stays";
}

TEST_F(MaintenanceOptionsUi, SaveOnAFreshMachineAndTheStartUpEntry)
{
    HWND main = Launch();
    ASSERT_NE(nullptr, main);
    HWND page = TitlePage(main, 5);
    ASSERT_NE(nullptr, page);
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(page) != 0; }));
    const struct {
        UINT check, label;
        const char* text;
        bool shown;
        int ticked;
    } rows[] = {
        {1009, 1010, "Mostrar ventana de presentaci\xF3n al iniciar el programa", true, 0},
        {1011, 1012, "Mostrar texto de ayuda al iniciar el programa", false, 0},
        {1013, 1014, "Mostrar barra del monitor de memoria al minimizar la ventana", true, 1},
        {1015, 1016, "Mostrar el marco de la ventana en la barra de herramientas al minimizar la ventana", true, 0},
        {1017, 1018, "Ejecutar Veltra al iniciar Windows", true, 0},
        {1019, 1020, "Deshabilitar la notificaci\xF3n de advertencia para ajustes avanzados", true, 1},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.text, Text(page, row.label)) << row.check;
        EXPECT_EQ(row.shown, IsWindowVisible(GetDlgItem(page, static_cast<int>(row.check))) != 0) << row.check;
        EXPECT_EQ(row.shown, IsWindowVisible(GetDlgItem(page, static_cast<int>(row.label))) != 0) << row.label;
        EXPECT_EQ(row.ticked, Checked(page, row.check)) << row.check;
    }
    RECT pr{}, br{};
    GetWindowRect(page, &pr);
    GetWindowRect(GetDlgItem(page, IDC_BTN_OPTION_SAVE), &br);
    EXPECT_EQ(86, br.left - pr.left);
    EXPECT_EQ(305, br.top - pr.top);

    SendMessageA(page, WM_COMMAND, IDC_BTN_OPTION_SAVE, 0);
    const DWORD stored[6] = {0, 0, 1, 0, 0, 1};
    for (int i = 0; i < 6; ++i) {
        const std::string value = "Option" + std::to_string(i + 1);
        const RawValue v = ReadRaw(HKEY_LOCAL_MACHINE, kOptionsKey, value.c_str());
        ASSERT_TRUE(v.found) << value;
        EXPECT_EQ(static_cast<DWORD>(REG_DWORD), v.type) << value;
        EXPECT_EQ(Dword(stored[i]), std::string(v.data.begin(), v.data.end())) << value;
    }
    EXPECT_FALSE(ReadRaw(HKEY_LOCAL_MACHINE, kRunKey, "Veltra").found);

    // Ticking "Ejecutar Veltra al iniciar Windows": the program's path, quoted.
    SendMessageA(GetDlgItem(page, 1017), BM_CLICK, 0, 0);
    SendMessageA(page, WM_COMMAND, IDC_BTN_OPTION_SAVE, 0);
    const RawValue run = ReadRaw(HKEY_LOCAL_MACHINE, kRunKey, "Veltra");
    ASSERT_TRUE(run.found);
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), run.type);
    const std::string quoted = "\"" + std::string((ProgramDir() + "\\Veltra6.exe").GetString()) + "\"";
    EXPECT_EQ(quoted + std::string(1, '\0'), std::string(run.data.begin(), run.data.end()));
    EXPECT_EQ(Dword(1), [&] { RawValue v = ReadRaw(HKEY_LOCAL_MACHINE, kOptionsKey, "Option5"); return std::string(v.data.begin(), v.data.end()); }());

    // Unticked again: the entry is deleted.
    SendMessageA(GetDlgItem(page, 1017), BM_CLICK, 0, 0);
    SendMessageA(page, WM_COMMAND, IDC_BTN_OPTION_SAVE, 0);
    EXPECT_FALSE(ReadRaw(HKEY_LOCAL_MACHINE, kRunKey, "Veltra").found);

    // The memory monitor bar's restore has the page copy the options record into its boxes again,
    // without the look at the start-up entry: a box ticked without saving goes back to the record.
    SendMessageA(GetDlgItem(page, 1009), BM_CLICK, 0, 0);
    WriteString(HKEY_LOCAL_MACHINE, kRunKey, "Veltra", "C:\\Veltra\\Veltra6.exe");
    ASSERT_EQ(1, Checked(page, 1009));
    // The bar's window is made once the main window has been painted and is idle.
    HWND monitor = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (monitor = FindProcessWindow(m_program.m_pi.dwProcessId, nullptr, "Monitor de memoria de Veltra", true)) != nullptr; }));
    DWORD_PTR r = 0;
    SendMessageTimeoutA(monitor, WM_NULL, 0, 0, SMTO_BLOCK, 10000, &r);  // after its initialisation
    SendMessageA(monitor, WM_COMMAND, IDC_MEMMON_RESTORE, 0);
    EXPECT_EQ(0, Checked(page, 1009));
    EXPECT_EQ(1, Checked(page, 1013));
    EXPECT_EQ(0, Checked(page, 1017)) << "the refill does not look at the start-up entry";
    EXPECT_EQ(1, Checked(page, 1019));
}

TEST_F(MaintenanceOptionsUi, StoredValuesAndAnEntryThatIsThereShowAsTheyAre)
{
    // An entry written unquoted by an earlier version, with blanks in its path, still counts.
    WriteString(HKEY_LOCAL_MACHINE, kRunKey, "Veltra", "C:\\Program Files\\Veltra\\Veltra6.exe");
    const struct {
        const char* name;
        DWORD value;
    } stored[] = {{"Option1", 2}, {"Option3", 0}, {"Option4", 7}, {"Option5", 0}};
    for (const auto& s : stored) WriteDword(HKEY_LOCAL_MACHINE, kOptionsKey, s.name, s.value);
    // Option2 and Option6 are not stored: -1.

    HWND main = Launch();
    ASSERT_NE(nullptr, main);
    HWND page = TitlePage(main, 5);
    ASSERT_NE(nullptr, page);
    const struct {
        UINT check;
        int ticked;
    } boxes[] = {{1009, 1}, {1011, 0}, {1013, 0}, {1015, 0}, {1017, 1}, {1019, 1}};
    for (const auto& b : boxes) EXPECT_EQ(b.ticked, Checked(page, b.check)) << b.check;

    // Saving rewrites the entry with the quoted path.
    SendMessageA(page, WM_COMMAND, IDC_BTN_OPTION_SAVE, 0);
    const RawValue run = ReadRaw(HKEY_LOCAL_MACHINE, kRunKey, "Veltra");
    const std::string quoted = "\"" + std::string((ProgramDir() + "\\Veltra6.exe").GetString()) + "\"";
    EXPECT_EQ(quoted + std::string(1, '\0'), std::string(run.data.begin(), run.data.end()));
    const DWORD saved[6] = {1, 0, 0, 0, 1, 1};
    for (int i = 0; i < 6; ++i) {
        const std::string value = "Option" + std::to_string(i + 1);
        const RawValue v = ReadRaw(HKEY_LOCAL_MACHINE, kOptionsKey, value.c_str());
        EXPECT_EQ(Dword(saved[i]), std::string(v.data.begin(), v.data.end())) << value;
    }
}
