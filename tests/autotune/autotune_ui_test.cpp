// AutoTune in the real program under Xvfb, on the registry fixture, with the program seeing
// Windows XP and its fixed waits divided (VELTRA_CLOCK_DIVISOR): the analysis with its list, the
// tuning pass with every notification in order (the status log), the navigation locked while each
// phase runs, the report on the benchmark page, and a window closed in the middle of the pass.
#include "resource.h"
#include "ui_driver.h"
#include "scan_fixture.h"

#include <gtest/gtest.h>
#include <shlobj.h>
#include <string>
#include <vector>

using namespace vlttest;
using namespace scanfixture;

namespace {

const UINT kTopicOptimize = 0x9006;

template <class Pred>
bool WaitFor(Pred pred, DWORD timeoutMs = 10000) { return PollUntil(pred, timeoutMs, 10); }

std::string ProgramString(UINT id)
{
    static HMODULE module = LoadLibraryExA(ProgramDir() + "\\Veltra6.exe", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    char buf[4096];
    int n = LoadStringA(module, id, buf, sizeof buf);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

CString SpecialFolder(int csidl)
{
    char path[MAX_PATH] = {};
    SHGetSpecialFolderPathA(nullptr, path, csidl, TRUE);
    return path;
}

// What the test saw while a phase ran: each status text with the state of the navigation then.
struct CSample {
    std::string status;
    bool navigationFree;
    bool trayAnimated;
};

class AutoTuneUi : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset();
        ClearCategories();
        SeedCategories();
        // Keys every Windows has and a fresh prefix lacks, which the scan checks first.
        WriteString(HKEY_CURRENT_USER, "Console", "x", "y");
        WriteString(HKEY_LOCAL_MACHINE, "SAM", "x", "y");
        SetWineVersionFor("Veltra6.exe", "winxp");
        SetEnvironmentVariableA("VELTRA_CLOCK_DIVISOR", "10");
        SetEnvironmentVariableA("VELTRA_SIMULATED_MEMORY", "512,200");
        m_cookies = SpecialFolder(CSIDL_COOKIES);
        CreateDirectoryA("C:\\TEMP", nullptr);
        WriteFileBytes("C:\\TEMP\\vlt-autotune.tmp", std::string(2048, 't'));
        WriteFileBytes(m_cookies + "\\vlt@autotune.txt", "cookie");
    }
    void TearDown() override
    {
        SetEnvironmentVariableA("VELTRA_CLOCK_DIVISOR", nullptr);
        SetEnvironmentVariableA("VELTRA_SIMULATED_MEMORY", nullptr);
        SetWineVersionFor("Veltra6.exe", "");
        DeleteFileA("C:\\TEMP\\vlt-autotune.tmp");
        DeleteFileA(m_cookies + "\\vlt@autotune.txt");
        RemoveSeededCategories();
        DeleteTree(HKEY_CURRENT_USER, "Console");
        DeleteTree(HKEY_LOCAL_MACHINE, "SAM");
        Reset();
    }
    static void Reset()
    {
        for (const char* f : {"\\RegLog", "\\BackUp", "\\Log", "\\FeedbackSystem"}) RemoveTree(ProgramDir() + f);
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
    static HWND TitlePage(HWND main, int topic)
    {
        return reinterpret_cast<HWND>(SendMessageA(main, kQuery, 4, topic));
    }
    // Presses the start button, then records the status line and the navigation until done() holds.
    template <class Done>
    std::vector<CSample> RunPhase(HWND main, HWND page, Done done)
    {
        std::vector<CSample> samples;
        HWND status = GetDlgItem(page, IDC_AUTOTUNE_STATUS_TEXT);
        HWND optimize = GetDlgItem(main, kTopicOptimize);
        SendMessageA(page, WM_COMMAND, IDC_BTN_AUTOTUNE_START, 0);
        // The handler has locked the window before it returns.
        auto animated = [&] { return SendMessageA(main, kQuery, 6, 0) == 1; };
        samples.push_back({"(started)", IsWindowEnabled(optimize) != 0, animated()});
        WaitFor([&] {
            std::string text = Text(status);
            if (samples.back().status != text) samples.push_back({text, IsWindowEnabled(optimize) != 0, animated()});
            return done();
        }, 180000);
        WaitFor([&] { return !animated(); }, 5000);
        samples.push_back({"(done)", IsWindowEnabled(optimize) != 0, animated()});
        return samples;
    }

    ScratchKey m_options{HKEY_LOCAL_MACHINE, "SOFTWARE\\Orvanti"};
    CMessageBoxes m_boxes;
    ChildProgram m_program;
    CString m_cookies;
};

}  // namespace

TEST_F(AutoTuneUi, AnalysisThenTuningPassThenTheReportOnTheBenchmarkPage)
{
    HWND main = Launch();
    ASSERT_NE(nullptr, main);
    HWND page = TitlePage(main, 0);
    HWND start = GetDlgItem(page, IDC_BTN_AUTOTUNE_START);
    // The recommendation list is made when a run first needs it.
    auto list = [&] { return GetDlgItem(page, IDC_AUTOTUNE_LIST); };
    HWND item = GetDlgItem(page, IDC_AUTOTUNE_ITEM_BENCHMARK);
    ASSERT_TRUE(IsWindowEnabled(start));

    // First phase: the analysis.
    std::vector<CSample> analysis = RunPhase(main, page, [&] { return IsWindowVisible(list()) != 0; });
    ASSERT_TRUE(IsWindowVisible(list())) << "the analysis did not end";
    // Until the result shows, every text seen came with the navigation locked.
    const std::string analysed = "Haga clic en Autosintonizar para continuar.";
    for (size_t i = 0; i + 1 < analysis.size(); ++i) {
        if (analysis[i].status == analysed) continue;
        EXPECT_FALSE(analysis[i].navigationFree) << "navigation free while the analysis ran, at " << analysis[i].status;
        // The animation starts by a posted message: from the first notification on (sample 1 is
        // still the text from before the start).
        if (i > 1) {
            EXPECT_TRUE(analysis[i].trayAnimated) << "tray icon still while the analysis ran, at " << analysis[i].status;
        }
    }
    EXPECT_FALSE(analysis.back().trayAnimated) << "the tray animation stops with the analysis";
    EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(GetDlgItem(main, kTopicOptimize)) != 0; }))
        << "navigation free again once the analysis is done";
    EXPECT_TRUE(IsWindowEnabled(start));
    EXPECT_EQ("Veltra ha finalizado el an\xE1lisis del sistema.\n\nSe muestra una lista con las recomendaciones.",
              Text(GetDlgItem(page, IDC_AUTOTUNE_MAIN_TEXT)));
    EXPECT_EQ("Haga clic en Autosintonizar para continuar.", Text(GetDlgItem(page, IDC_AUTOTUNE_STATUS_TEXT)));
    std::string recommendations = Text(list());
    for (const char* line : {"\r\n    Veltra Gone (TrueType)\r\n", "\r\n    VeltraBroken\r\n", "\r\n    .vltorphan\r\n",
                             "\r\n    VeltraBad: C:\\Missing\\bad.exe -x\r\n",
                             "\r\nArchivos temporales de Windows: 1 archivos, 2,0 KB\r\n",
                             "\r\nMemoria f\xEDsica libre: 200 MB de 512 MB\r\n"})
        EXPECT_NE(std::string::npos, recommendations.find(line)) << line << "\n" << recommendations;
    EXPECT_EQ(0u, recommendations.find("Faltan fuentes del sistema: "));
    // The analysis changed nothing; the snapshot and the date were written at its start.
    EXPECT_TRUE(ReadRaw(HKEY_LOCAL_MACHINE, kFontsKey, "Veltra Gone (TrueType)").found);
    EXPECT_TRUE(FileExists("C:\\TEMP\\vlt-autotune.tmp"));
    WIN32_FIND_DATAA fd;
    HANDLE found = FindFirstFileA(ProgramDir() + "\\BackUp\\*.DAT", &fd);
    EXPECT_NE(INVALID_HANDLE_VALUE, found) << "settings snapshot 99";
    if (found != INVALID_HANDLE_VALUE) FindClose(found);
    SYSTEMTIME today;
    GetLocalTime(&today);
    char date[16];
    snprintf(date, sizeof date, "%02d%02d%d", today.wMonth, today.wDay, today.wYear);
    RawValue previous = ReadRaw(HKEY_LOCAL_MACHINE, "SOFTWARE\\Orvanti\\Veltra\\6.0\\Options", "Previous Auto Tune");
    ASSERT_TRUE(previous.found);
    EXPECT_STREQ(date, reinterpret_cast<const char*>(previous.data.data()));

    // Second phase: the tuning pass.
    std::vector<CSample> pass = RunPhase(main, page, [&] { return IsWindowVisible(item) != 0; });
    ASSERT_TRUE(IsWindowVisible(item)) << "the tuning pass did not end";
    const std::string completed = ProgramString(383);
    size_t seenLocked = 0;
    for (size_t i = 0; i + 1 < pass.size(); ++i) {
        if (pass[i].status == completed) continue;
        EXPECT_FALSE(pass[i].navigationFree) << "navigation free while the pass ran, at " << pass[i].status;
        if (i > 1) {
            EXPECT_TRUE(pass[i].trayAnimated) << "tray icon still while the pass ran, at " << pass[i].status;
        }
        ++seenLocked;
    }
    EXPECT_GE(seenLocked, 4u) << "the pass's stages were seen while it ran";
    EXPECT_TRUE(pass.back().navigationFree);
    EXPECT_EQ("1 0 Veltra est\xE1 analizando su sistema...\r\n"
              "2 0 Iniciar exploraci\xF3n del registro ...\r\n"
              "2 1 Explorando ra\xEDz del registro ...\r\n"
              "2 2 Explorando m\xE1quina local del registro ...\r\n"
              "2 3 Explorando varios del registro ...\r\n"
              "2 4 Exploraci\xF3n del registro finalizada.\r\n"
              "3 0 Se ha iniciado Arreglar registro ...\r\n"
              "3 1 Arreglando entradas de la ra\xEDz ...\r\n"
              "3 2 Arreglando entradas de m\xE1quina local ...\r\n"
              "3 3 Arreglando entradas de varios ...\r\n"
              "3 4 Arreglar registro ha finalizado.\r\n"
              "5 0 Se ha iniciado la limpieza de la papelera ...\r\n"
              "5 1 Limpiando la papelera de reciclaje ...\r\n"
              "5 2 Limpiando los archivos temporales de Windows ...\r\n"
              "5 3 Limpiando los documentos recientes...\r\n"
              "5 4 Limpiando cookies ...\r\n"
              "5 5 Limpiando historial ...\r\n"
              "5 6 Limpiando los archivos temporales locales ...\r\n"
              "5 7 Limpiando archivos temporales de internet ...\r\n"
              "5 8 La limpieza de la papelera ha finalizado.\r\n"
              "1 1 Veltra AutoTune is Completed.\r\n",
              ReadFileBytes(ProgramDir() + "\\Log\\AutoTuneStatus.dat"));
    // The completed state.
    EXPECT_EQ(ProgramString(382), Text(GetDlgItem(page, IDC_AUTOTUNE_MAIN_TEXT)));
    EXPECT_EQ(ProgramString(383), Text(GetDlgItem(page, IDC_AUTOTUNE_STATUS_TEXT)));
    EXPECT_EQ(ProgramString(216), Text(GetDlgItem(page, IDC_AUTOTUNE_NOTE)));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(page, IDC_AUTOTUNE_NOTE)));
    EXPECT_FALSE(IsWindowVisible(start));
    // What it did: the findings are gone, the backup holds them, the junk is gone.
    EXPECT_FALSE(ReadRaw(HKEY_LOCAL_MACHINE, kFontsKey, "Veltra Gone (TrueType)").found);
    EXPECT_TRUE(ReadRaw(HKEY_LOCAL_MACHINE, kFontsKey, "Veltra Sound (TrueType)").found);
    EXPECT_FALSE(FileExists("C:\\TEMP\\vlt-autotune.tmp"));
    EXPECT_FALSE(FileExists(m_cookies + "\\vlt@autotune.txt"));
    std::string html = ReadFileBytes(ProgramDir() + "\\FeedbackSystem\\results.html");
    EXPECT_EQ(0u, html.find("<!DOCTYPE html>\r\n"));
    EXPECT_NE(std::string::npos, html.find("<li class=\"sub\">Veltra Gone (TrueType)</li>"));
    EXPECT_NE(std::string::npos, html.find("<li>Copia de seguridad: C:\\Veltra\\BackUp\\"));
    EXPECT_NE(std::string::npos, html.find("<li>Archivos temporales de Windows: liberados 1 archivos, 2,0 KB; quedan 0 archivos</li>"));

    // A topic switch and back keeps the completed state; the item leads to the report.
    SendMessageA(main, WM_COMMAND, kTopicOptimize, 0);
    SendMessageA(main, WM_COMMAND, 0x9004, 0);
    EXPECT_TRUE(IsWindowVisible(item));
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_AUTOTUNE_ITEM_BENCHMARK, STN_CLICKED), 0);
    EXPECT_FALSE(IsWindowVisible(page));
    HWND benchmark = nullptr;
    for (HWND child = GetWindow(main, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (IsWindowVisible(child) && GetDlgItem(child, IDC_BENCHMARK_TEXT)) benchmark = child;
    ASSERT_NE(nullptr, benchmark);
    ASSERT_TRUE(IsWindowVisible(benchmark));
    HWND text = GetDlgItem(benchmark, IDC_BENCHMARK_TEXT);
    HWND browser = GetDlgItem(benchmark, IDC_BENCHMARK_BROWSER);
    if (IsWindowVisible(text)) {
        std::string shown = Text(text);
        EXPECT_EQ(0u, shown.find("Informe de Autosintonizar\r\n\r\nAn\xE1lisis del sistema\r\n")) << shown;
        EXPECT_NE(std::string::npos, shown.find("\r\n    Veltra Gone (TrueType)\r\n"));
        EXPECT_NE(std::string::npos, shown.find("\r\nAjuste realizado\r\n"));
        EXPECT_FALSE(browser && IsWindowVisible(browser));
    } else {
        EXPECT_TRUE(browser && IsWindowVisible(browser)) << "the report is shown one way or the other";
    }
    SendMessageA(GetDlgItem(benchmark, IDC_BTN_BACK), BM_CLICK, 0, 0);
    EXPECT_TRUE(IsWindowVisible(page)) << "back to AutoTune";
    EXPECT_FALSE(IsWindowVisible(benchmark));
}

TEST_F(AutoTuneUi, ClosingTheWindowDuringTheTuningPassEndsCleanly)
{
    HWND main = Launch();
    ASSERT_NE(nullptr, main);
    HWND page = TitlePage(main, 0);
    auto list = [&] { return GetDlgItem(page, IDC_AUTOTUNE_LIST); };
    SendMessageA(page, WM_COMMAND, IDC_BTN_AUTOTUNE_START, 0);
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(list()) != 0; }, 120000));
    SendMessageA(page, WM_COMMAND, IDC_BTN_AUTOTUNE_START, 0);
    // Close while the registry fix runs.
    HWND status = GetDlgItem(page, IDC_AUTOTUNE_STATUS_TEXT);
    ASSERT_TRUE(WaitFor([&] { return Text(status).find("Arreglando") == 0; }, 60000)) << Text(status);
    PostMessageA(main, WM_CLOSE, 0, 0);
    DWORD code = 1;
    ASSERT_TRUE(m_program.WaitExit(120000, &code)) << "the program did not end";
    EXPECT_EQ(0u, code);
    // Whatever backup exists is whole: the REGEDIT4 header and a complete last line.
    WIN32_FIND_DATAA fd;
    HANDLE found = FindFirstFileA(ProgramDir() + "\\BackUp\\*.reg", &fd);
    if (found != INVALID_HANDLE_VALUE) {
        std::string reg = ReadFileBytes(ProgramDir() + "\\BackUp\\" + fd.cFileName);
        EXPECT_EQ(0u, reg.find("REGEDIT4\r\n"));
        EXPECT_EQ("\r\n", reg.substr(reg.size() - 2));
        FindClose(found);
    }
    EXPECT_FALSE(FileExists(ProgramDir() + "\\FeedbackSystem\\results.html.tmp"));
    // A report written by a stopped pass says so.
    if (FileExists(ProgramDir() + "\\FeedbackSystem\\results.html")) {
        const std::string report = ReadFileBytes(ProgramDir() + "\\FeedbackSystem\\results.html");
        EXPECT_NE(std::string::npos, report.find("El ajuste se detuvo al cerrar la ventana.")) << report;
    }
}

namespace {

// The registry page, reached through Optimization.
HWND OpenRegistryPage(HWND main)
{
    SendMessageA(main, WM_COMMAND, kTopicOptimize, 0);
    HWND title = reinterpret_cast<HWND>(SendMessageA(main, kQuery, 4, 2));
    SendMessageA(title, WM_COMMAND, MAKEWPARAM(IDC_OPTIMIZE_ITEM_REGISTRY, STN_CLICKED), 0);
    for (HWND child = GetWindow(main, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (IsWindowVisible(child) && GetDlgItem(child, IDC_BTN_REGSCAN)) return child;
    return nullptr;
}

bool RegistryPageIdle(HWND page) { return IsWindowEnabled(GetDlgItem(page, IDC_BTN_REGSCAN)) != 0; }

// The lines of a text that start with prefix, each without its line end.
std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (line.compare(0, prefix.size(), prefix) == 0) lines.push_back(line);
        at = text.find_first_not_of("\r\n", end);
        if (at == std::string::npos) break;
    }
    return lines;
}

std::string Unescaped(std::string html)
{
    const std::pair<const char*, const char*> entities[] = {{"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"},
                                                            {"&#39;", "'"}, {"&amp;", "&"}};
    for (const auto& e : entities)
        for (size_t at; (at = html.find(e.first)) != std::string::npos;) html.replace(at, strlen(e.first), e.second);
    return html;
}

const char kRefused[] = "No se ha podido eliminar (el sistema lo impide): ";

}  // namespace

TEST_F(AutoTuneUi, AutoTuneAndARegistryFixRefuseEachOtherAndTheFilesAreThoseOfOneRun)
{
    HWND main = Launch();
    ASSERT_NE(nullptr, main);
    HWND autoTune = TitlePage(main, 0);
    HWND page = OpenRegistryPage(main);
    ASSERT_NE(nullptr, page);
    SendMessageA(GetDlgItem(page, IDC_BTN_REGSCAN), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(GetDlgItem(page, IDC_BTN_REGFIX)) != 0; }, 120000));

    // AutoTune while the fix runs: refused, and the box names the fix.
    PostMessageA(GetDlgItem(page, IDC_BTN_REGFIX), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return !RegistryPageIdle(page); }));
    PostMessageA(autoTune, WM_COMMAND, IDC_BTN_AUTOTUNE_START, 0);
    std::string said;
    ASSERT_TRUE(AnswerMessageBox(m_program.m_pi.dwProcessId, IDOK, said));
    EXPECT_EQ("Veltra est\xE1 ocupado con otra tarea: el arreglo del registro. Espere a que termine antes de empezar "
              "otra.",
              said);
    ASSERT_TRUE(WaitFor([&] { return RegistryPageIdle(page); }, 120000));
    EXPECT_EQ(0, SendMessageA(main, kQuery, 6, 0)) << "AutoTune did not start: the tray icon is still";
    EXPECT_FALSE(FileExists(ProgramDir() + "\\Log\\AutoTuneStatus.dat")) << "no notification of AutoTune came";
    // One fix ran: one backup, and the rescan after it left the result file of one scan.
    WIN32_FIND_DATAA fd;
    int backups = 0;
    HANDLE found = FindFirstFileA(ProgramDir() + "\\BackUp\\RegFix_*.reg", &fd);
    if (found != INVALID_HANDLE_VALUE) {
        do ++backups;
        while (FindNextFileA(found, &fd));
        FindClose(found);
    }
    EXPECT_EQ(1, backups);
    const std::string result = ReadFileBytes(ProgramDir() + "\\RegLog\\Scan Result.txt");
    EXPECT_EQ(1u, LinesStartingWith(result, "------------------------------System Font---").size()) << result;

    // The reverse: a registry scan while AutoTune's analysis runs is refused, and names AutoTune.
    SendMessageA(main, WM_COMMAND, IDC_BTN_TOPIC_AUTOTUNE, 0);
    SendMessageA(autoTune, WM_COMMAND, IDC_BTN_AUTOTUNE_START, 0);
    PostMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_BTN_REGSCAN, BN_CLICKED), 0);
    ASSERT_TRUE(AnswerMessageBox(m_program.m_pi.dwProcessId, IDOK, said));
    EXPECT_EQ("Veltra est\xE1 ocupado con otra tarea: AutoTune. Espere a que termine antes de empezar otra.", said);
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(GetDlgItem(autoTune, IDC_AUTOTUNE_LIST)) != 0; }, 120000));
}

TEST_F(AutoTuneUi, OnAFreshPrefixTheStructureLineIsInTheResultsAndClosingAtOnceEndsTheProcess)
{
    // A fresh prefix has no HKEY_CURRENT_USER\Console: the scan names it instead of stopping at a box.
    DeleteTree(HKEY_CURRENT_USER, "Console");
    HWND main = Launch();
    ASSERT_NE(nullptr, main);
    HWND page = TitlePage(main, 0);
    SendMessageA(page, WM_COMMAND, IDC_BTN_AUTOTUNE_START, 0);
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(GetDlgItem(page, IDC_AUTOTUNE_LIST)) != 0; }, 120000))
        << "the analysis ended without waiting for anyone";
    EXPECT_NE(std::string::npos, Text(GetDlgItem(page, IDC_AUTOTUNE_LIST)).find("\r\nHKEY_CURRENT_USER Structure Error!\r\n"));
    EXPECT_EQ(nullptr, FindProcessWindow(m_program.m_pi.dwProcessId, "#32770", "Veltra")) << "no message box";
    PostMessageA(main, WM_CLOSE, 0, 0);
    ASSERT_TRUE(m_program.WaitExit(60000));

    // Started again, AutoTune's analysis starts and the window closes at once: the process ends
    // (it used to wait for the scan's box for two minutes), and no window of it is left.
    Reset();
    main = Launch();
    ASSERT_NE(nullptr, main);
    page = TitlePage(main, 0);
    SendMessageA(page, WM_COMMAND, IDC_BTN_AUTOTUNE_START, 0);
    PostMessageA(main, WM_CLOSE, 0, 0);
    DWORD code = 1;
    ASSERT_TRUE(m_program.WaitExit(60000, &code)) << "the program did not end";
    EXPECT_EQ(0u, code);
    EXPECT_EQ(nullptr, FindProcessWindow(m_program.m_pi.dwProcessId, nullptr, "Veltra", true));
    EXPECT_EQ(nullptr, FindProcessWindow(m_program.m_pi.dwProcessId, nullptr, "Veltra 2008", true));
}

TEST_F(AutoTuneUi, TheFixReportNamesTheSameRefusalsOnThePageInAutoTuneAndInVltscan)
{
    // The start-up entries of the user's Run key may be read but not changed: the scan finds the
    // broken ones, the fix is refused and says so, with the system's reason.
    const CString run = CString(kRunBase) + "Run";
    ASSERT_TRUE(DenySetValue(HKEY_CURRENT_USER, run, true));
    std::vector<std::string> onPage, inAutoTune, inVltscan;
    {
        HWND main = Launch();
        ASSERT_NE(nullptr, main);
        HWND page = OpenRegistryPage(main);
        ASSERT_NE(nullptr, page);
        SendMessageA(GetDlgItem(page, IDC_BTN_REGSCAN), BM_CLICK, 0, 0);
        ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(GetDlgItem(page, IDC_BTN_REGFIX)) != 0; }, 120000));
        SendMessageA(GetDlgItem(page, IDC_BTN_REGFIX), BM_CLICK, 0, 0);
        ASSERT_TRUE(WaitFor([&] { return RegistryPageIdle(page); }, 120000));
        onPage = LinesStartingWith(Text(GetDlgItem(page, IDC_REG_RESULT)), kRefused);

        // AutoTune, in the same program, on the same entries.
        HWND autoTune = TitlePage(main, 0);
        SendMessageA(main, WM_COMMAND, IDC_BTN_TOPIC_AUTOTUNE, 0);
        SendMessageA(autoTune, WM_COMMAND, IDC_BTN_AUTOTUNE_START, 0);
        ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(GetDlgItem(autoTune, IDC_AUTOTUNE_LIST)) != 0; }, 120000));
        HWND item = GetDlgItem(autoTune, IDC_AUTOTUNE_ITEM_BENCHMARK);
        SendMessageA(autoTune, WM_COMMAND, IDC_BTN_AUTOTUNE_START, 0);
        ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(item) != 0; }, 180000));
        // The page says the fix did not do all it set out to do, and what.
        EXPECT_EQ(ProgramString(IDS_AUTOTUNE_DONE_INCOMPLETE), Text(GetDlgItem(autoTune, IDC_AUTOTUNE_MAIN_TEXT)));
        const std::string list = Text(GetDlgItem(autoTune, IDC_AUTOTUNE_LIST));
        EXPECT_EQ(onPage, LinesStartingWith(list, kRefused)) << list;
        inAutoTune = LinesStartingWith(Unescaped(ReadFileBytes(ProgramDir() + "\\FeedbackSystem\\results.html")),
                                       std::string("<li>") + kRefused);
        for (std::string& line : inAutoTune) line = line.substr(4, line.size() - 9);
        PostMessageA(main, WM_CLOSE, 0, 0);
        ASSERT_TRUE(m_program.WaitExit(60000));
    }
    std::string out;
    EXPECT_EQ(1, RunProcess("\"" + ProgramDir() + "\\vltscan.exe\" --fix", &out, 300000)) << out;
    inVltscan = LinesStartingWith(out, kRefused);
    DenySetValue(HKEY_CURRENT_USER, run, false);

    ASSERT_FALSE(onPage.empty());
    EXPECT_EQ(0u, onPage[0].find(std::string(kRefused) + "[HKEY_CURRENT_USER\\" + run.str() + "] \"VeltraBad\" (error 5: "))
        << onPage[0];
    EXPECT_EQ(onPage, inAutoTune);
    EXPECT_EQ(onPage, inVltscan);
    EXPECT_TRUE(ReadRaw(HKEY_CURRENT_USER, run, "VeltraBad").found) << "what the system refused is still there";
}
