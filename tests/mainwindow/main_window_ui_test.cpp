// Starts the real program under Xvfb and drives its main window from outside, as a user would:
// topic buttons, item pages and back, the help panel, Enter and Escape, minimising and restoring
// from the tray, start in the tray, worker notifications, the page-load logs and closing.
#include "resource.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <string>

using namespace vlttest;

namespace {

const char* const kOptionsKey = "SOFTWARE\\Orvanti\\Veltra\\6.0\\Options";
const UINT kQuery = RegisterWindowMessageA("VLT6_STATE_QUERY");

HWND FindMainWindow() { return FindWindowA("VLT6_APP", nullptr); }

template <class Pred>
bool WaitFor(Pred pred, DWORD timeoutMs = 10000) { return PollUntil(pred, timeoutMs); }


std::string ProgramString(UINT id)
{
    static HMODULE module = LoadLibraryExA(ProgramDir() + "\\Veltra6.exe", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    char buf[4096];
    int n = LoadStringA(module, id, buf, sizeof buf);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

std::string TextOf(HWND h)
{
    char buf[4096] = {};
    if (!h || GetWindowTextA(h, buf, sizeof buf) <= 0) return std::string();
    return buf;
}

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override { RemoveTree(ProgramDir() + "\\Log"); }

    // Starts the program with the given options stored (-1: not stored) and waits for its window.
    HWND Launch(int option4 = -1, int option5 = -1, bool waitVisible = true)
    {
        if (option4 >= 0) WriteDword(HKEY_LOCAL_MACHINE, kOptionsKey, "Option4", static_cast<DWORD>(option4));
        if (option5 >= 0) WriteDword(HKEY_LOCAL_MACHINE, kOptionsKey, "Option5", static_cast<DWORD>(option5));
        if (!m_program.Start()) return nullptr;
        HWND main = nullptr;
        WaitFor([&] {
            main = FindMainWindow();
            return main && (!waitVisible || IsWindowVisible(main));
        }, 30000);
        return main;
    }
    static LRESULT Query(HWND main, WPARAM question, LPARAM arg = 0) { return SendMessageA(main, kQuery, question, arg); }
    static HWND TitlePage(HWND main, int topic) { return reinterpret_cast<HWND>(Query(main, 4, topic)); }
    // The one visible page of the main window that is not a title page (an item page), or null.
    static HWND VisibleItemPage(HWND main)
    {
        for (HWND child = GetWindow(main, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            char cls[32] = {};
            GetClassNameA(child, cls, sizeof cls);
            if (strcmp(cls, "#32770") || !IsWindowVisible(child)) continue;
            bool title = false;
            for (int t = 0; t < 6; ++t) title = title || child == TitlePage(main, t);
            if (!title) return child;
        }
        return nullptr;
    }
    static void Command(HWND main, UINT id) { SendMessageA(main, WM_COMMAND, id, 0); }

    ScratchKey m_options{HKEY_LOCAL_MACHINE, "SOFTWARE\\Orvanti"};
    ChildProgram m_program;
};

}  // namespace

TEST_F(MainWindow, EveryTopicButtonSwitchesToItsTopic)
{
    HWND main = Launch();
    ASSERT_NE(nullptr, main) << "the main window did not appear";
    EXPECT_EQ("Veltra 2008", TextOf(main));
    EXPECT_EQ(0, Query(main, 0)) << "AutoTune first";

    const UINT buttons[6] = {0x9004, 0x9005, 0x9006, 0x9007, 0x9008, 0x9009};
    // In the order of the topic row, then back to the first.
    for (int topic : {0, 2, 3, 4, 1, 5, 0}) {
        HWND button = GetDlgItem(main, static_cast<int>(buttons[topic]));
        ASSERT_NE(nullptr, button);
        ASSERT_TRUE(IsWindowEnabled(button) || topic == Query(main, 0));
        SendMessageA(button, BM_CLICK, 0, 0);
        EXPECT_EQ(topic, Query(main, 0));
        EXPECT_EQ(1 << topic, Query(main, 1)) << "exactly one topic flag";
        for (int t = 0; t < 6; ++t) {
            EXPECT_EQ(t != topic, IsWindowEnabled(GetDlgItem(main, static_cast<int>(buttons[t]))) != 0)
                << "button of topic " << t << " while on " << topic;
            EXPECT_EQ(t == topic, IsWindowVisible(TitlePage(main, t)) != 0)
                << "page of topic " << t << " while on " << topic;
        }
        EXPECT_EQ(nullptr, VisibleItemPage(main));
    }
    // The selected topic's button is disabled: a click on it changes nothing.
    SendMessageA(GetDlgItem(main, 0x9004), BM_CLICK, 0, 0);
    EXPECT_EQ(0, Query(main, 0));
}

TEST_F(MainWindow, TopicItemsOpenTheirPagesAndBackReturnsToTheTopic)
{
    HWND main = Launch();
    ASSERT_NE(nullptr, main);
    struct Row {
        int topic;
        UINT topicButton, item;
    } rows[] = {{2, 0x9006, IDC_OPTIMIZE_ITEM_REGISTRY}, {2, 0x9006, IDC_OPTIMIZE_ITEM_TOOLS},
                {3, 0x9007, IDC_CUSTOMIZE_ITEM_SECURITY}, {1, 0x9005, IDC_STATUS_ITEM_PROCESS},
                {4, 0x9008, IDC_REPORT_ITEM_CLEANER}, {4, 0x9008, IDC_REPORT_ITEM_LOCALTOOLS}};
    for (const Row& row : rows) {
        Command(main, row.topicButton);
        HWND title = TitlePage(main, row.topic);
        HWND item = GetDlgItem(title, static_cast<int>(row.item));
        ASSERT_NE(nullptr, item) << row.item;
        EXPECT_TRUE(IsWindowVisible(item));
        SendMessageA(title, WM_COMMAND, MAKEWPARAM(row.item, STN_CLICKED), reinterpret_cast<LPARAM>(item));
        EXPECT_FALSE(IsWindowVisible(title)) << row.item;
        HWND page = VisibleItemPage(main);
        ASSERT_NE(nullptr, page) << row.item;
        HWND back = GetDlgItem(page, IDC_BTN_BACK);
        ASSERT_NE(nullptr, back);
        EXPECT_EQ("Volver", TextOf(GetDlgItem(page, IDC_BACK_LABEL)));
        // The tools page lists the optimization tools, the cleaner has its "Borrar", the registry page
        // its scan button, the process page its tables, the local tools page its launcher, the
        // security page its tweak tab.
        if (row.item == IDC_OPTIMIZE_ITEM_TOOLS)
            EXPECT_NE(nullptr, GetDlgItem(page, IDC_TOOLS_ITEM_BURNIN));
        else if (row.item == IDC_REPORT_ITEM_CLEANER)
            EXPECT_NE(nullptr, GetDlgItem(page, IDC_GARBAGE_BTN_CLEAN));
        else if (row.item == IDC_OPTIMIZE_ITEM_REGISTRY)
            EXPECT_NE(nullptr, GetDlgItem(page, IDC_BTN_REGSCAN));
        else if (row.item == IDC_STATUS_ITEM_PROCESS)
            EXPECT_NE(nullptr, GetDlgItem(page, IDC_PROCESS_TEXT));
        else if (row.item == IDC_REPORT_ITEM_LOCALTOOLS)
            EXPECT_NE(nullptr, GetDlgItem(page, IDC_TOOLS_BUTTON_FIRST));
        else if (row.item == IDC_CUSTOMIZE_ITEM_SECURITY)
            EXPECT_NE(nullptr, GetDlgItem(page, IDC_TWEAK_TAB)) << "the security tweak tab";
        else
            ADD_FAILURE() << "no check for item " << row.item;
        SendMessageA(back, BM_CLICK, 0, 0);
        EXPECT_TRUE(IsWindowVisible(title)) << row.item;
        EXPECT_EQ(nullptr, VisibleItemPage(main));
        EXPECT_EQ(row.topic, Query(main, 0));
    }
    // A topic switch leaves an open item page; the back label works like the back button.
    Command(main, 0x9006);
    HWND title = TitlePage(main, 2);
    SendMessageA(title, WM_COMMAND, MAKEWPARAM(IDC_OPTIMIZE_ITEM_HDD, STN_CLICKED), 0);
    ASSERT_NE(nullptr, VisibleItemPage(main));
    Command(main, 0x9009);
    EXPECT_EQ(nullptr, VisibleItemPage(main));
    Command(main, 0x9006);
    SendMessageA(title, WM_COMMAND, MAKEWPARAM(IDC_OPTIMIZE_ITEM_HDD, STN_CLICKED), 0);
    HWND page = VisibleItemPage(main);
    ASSERT_NE(nullptr, page);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_BACK_LABEL, STN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(page, IDC_BACK_LABEL)));
    EXPECT_TRUE(IsWindowVisible(title));
}

TEST_F(MainWindow, BenchmarkItemOfAutoTuneLeadsToTheBenchmarkPageAndBack)
{
    HWND main = Launch();
    ASSERT_NE(nullptr, main);
    HWND autoTune = TitlePage(main, 0);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(autoTune, IDC_AUTOTUNE_ITEM_BENCHMARK))) << "hidden in the ready state";
    SendMessageA(autoTune, WM_COMMAND, MAKEWPARAM(IDC_AUTOTUNE_ITEM_BENCHMARK, STN_CLICKED), 0);
    HWND page = VisibleItemPage(main);
    ASSERT_NE(nullptr, page);
    EXPECT_FALSE(IsWindowVisible(autoTune));
    SendMessageA(GetDlgItem(page, IDC_BTN_BACK), BM_CLICK, 0, 0);
    EXPECT_TRUE(IsWindowVisible(autoTune));
    EXPECT_EQ(0, Query(main, 0));
}

TEST_F(MainWindow, AutoTuneShowsItsTextsAndItsStartButtonFollowsTheNotifications)
{
    HWND main = Launch();
    ASSERT_NE(nullptr, main);
    HWND page = TitlePage(main, 0);
    EXPECT_EQ(ProgramString(380), TextOf(GetDlgItem(page, IDC_AUTOTUNE_MAIN_TEXT)));
    EXPECT_EQ(ProgramString(381), TextOf(GetDlgItem(page, IDC_AUTOTUNE_STATUS_TEXT)));
    HWND start = GetDlgItem(page, IDC_BTN_AUTOTUNE_START);
    ASSERT_NE(nullptr, start);
    EXPECT_TRUE(IsWindowVisible(start));
    EXPECT_TRUE(IsWindowEnabled(start)) << "ready to run";
    // The start of an analysis disables the button, the completion frees it again.
    SendMessageA(main, WM_APP + 1, 0, 0);
    EXPECT_FALSE(IsWindowEnabled(start));
    SendMessageA(main, WM_APP + 1, 1, 0);
    EXPECT_TRUE(IsWindowEnabled(start));
    // Another number leaves the button as it is and the text empty.
    SendMessageA(main, WM_APP + 1, 2, 0);
    EXPECT_TRUE(IsWindowEnabled(start));
    EXPECT_EQ("", TextOf(GetDlgItem(page, IDC_AUTOTUNE_STATUS_TEXT)));
}

TEST_F(MainWindow, WorkerNotificationsReachTheAutoTuneStatusLine)
{
    HWND main = Launch();
    ASSERT_NE(nullptr, main);
    HWND status = GetDlgItem(TitlePage(main, 0), IDC_AUTOTUNE_STATUS_TEXT);
    struct Row {
        UINT msg;
        WPARAM stage;
        const char* text;
    } rows[] = {{WM_APP + 2, 1, "Explorando ra\xEDz del registro ..."},
                {WM_APP + 3, 3, "Arreglando entradas de varios ..."},
                {WM_APP + 5, 5, "Limpiando historial ..."},
                {WM_APP + 1, 0, "Veltra est\xE1 analizando su sistema..."},
                {WM_APP + 2, 7, ""}};
    for (const Row& r : rows) {
        PostMessageA(main, r.msg, r.stage, 0);
        EXPECT_TRUE(WaitFor([&] { return TextOf(status) == r.text; }, 5000))
            << r.msg - WM_APP << "/" << r.stage << ": " << TextOf(status);
    }
    // Coming back to AutoTune shows the ready text again.
    Command(main, 0x9006);
    Command(main, 0x9004);
    EXPECT_EQ(ProgramString(381), TextOf(status));
}

TEST_F(MainWindow, HelpButtonOpensAndClosesThePanelWithTheTopicsText)
{
    HWND main = Launch();
    ASSERT_NE(nullptr, main);
    HWND panel = reinterpret_cast<HWND>(Query(main, 3));
    ASSERT_NE(nullptr, panel);
    HWND text = GetDlgItem(panel, IDC_HELP_TEXT);
    EXPECT_EQ(0, Query(main, 2));
    EXPECT_FALSE(IsWindowVisible(panel));

    Command(main, 0x9006);  // Optimization
    Command(main, 0x9002);
    EXPECT_EQ(1, Query(main, 2));
    EXPECT_TRUE(IsWindowVisible(panel));
    EXPECT_EQ(ProgramString(134), TextOf(text));
    // The panel stands at the right of the window.
    RECT w{}, p{};
    GetWindowRect(main, &w);
    GetWindowRect(panel, &p);
    EXPECT_GE(p.left, w.right - 10);

    // Switching topics with the panel open changes its text.
    const struct {
        UINT button, help;
    } topics[] = {{0x9007, 136}, {0x9008, 138}, {0x9005, 135}, {0x9009, 137}, {0x9004, 133}};
    for (const auto& t : topics) {
        Command(main, t.button);
        EXPECT_EQ(ProgramString(t.help), TextOf(text)) << t.help;
    }
    Command(main, 0x9002);
    EXPECT_EQ(0, Query(main, 2));
    EXPECT_FALSE(IsWindowVisible(panel));

    // Opened again on another topic: that topic's text; the panel's own close button closes it.
    Command(main, 0x9007);
    Command(main, 0x9002);
    EXPECT_EQ(ProgramString(136), TextOf(text));
    SendMessageA(GetDlgItem(panel, IDC_BTN_HELP_CLOSE), BM_CLICK, 0, 0);
    EXPECT_EQ(0, Query(main, 2));
    EXPECT_FALSE(IsWindowVisible(panel));
}

// Which key presses the window's message filter hands straight to their control is its rule's
// table (KeyFilter in the rule tests); here the whole window: neither the keys nor the OK and Cancel
// commands they would become close it.
TEST_F(MainWindow, EnterAndEscapeDoNotCloseTheWindow)
{
    HWND main = Launch();
    ASSERT_NE(nullptr, main);
    HWND targets[] = {main, GetDlgItem(main, 0x9006), TitlePage(main, 0),
                      GetDlgItem(TitlePage(main, 0), IDC_AUTOTUNE_MAIN_TEXT)};
    for (HWND target : targets) {
        ASSERT_NE(nullptr, target);
        for (WPARAM key : {WPARAM(VK_ESCAPE), WPARAM(VK_RETURN)}) {
            PostMessageA(target, WM_KEYDOWN, key, 1);
            PostMessageA(target, WM_KEYUP, key, 0xC0000001);
        }
    }
    SendMessageA(main, WM_COMMAND, IDOK, 0);
    SendMessageA(main, WM_COMMAND, IDCANCEL, 0);
    SendMessageA(TitlePage(main, 0), WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(m_program.WaitExit(500));
    EXPECT_TRUE(IsWindowVisible(main));
    EXPECT_TRUE(IsWindow(TitlePage(main, 0)));
    // The close button ends the program.
    PostMessageA(main, WM_COMMAND, 0x9001, 0);
    DWORD code = 99;
    ASSERT_TRUE(m_program.WaitExit(30000, &code));
    EXPECT_EQ(0u, code);
}

// Started, the window is the active one and the keyboard focus is on its first control (the dialog
// hands it on when it is activated), not on a page.
TEST_F(MainWindow, StartedTheWindowIsActiveWithTheFocusOnItsFirstControl)
{
    HWND main = Launch();
    ASSERT_NE(nullptr, main);
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetGUIThreadInfo(GetWindowThreadProcessId(main, nullptr), &info));
    EXPECT_EQ(main, info.hwndActive);
    EXPECT_EQ(GetDlgItem(main, IDC_BTN_MINIMIZE), info.hwndFocus);
    char cls[32] = {};
    GetClassNameA(info.hwndFocus, cls, sizeof cls);
    EXPECT_STREQ("Button", cls);
}

TEST_F(MainWindow, MinimiseWithoutOption4HidesAndTheTrayRestores)
{
    struct Row {
        int option4;
        bool stored;
    } rows[] = {{-1, false}, {0, true}};
    for (const Row& row : rows) {
        ChildProgram program;
        if (row.stored) WriteDword(HKEY_LOCAL_MACHINE, kOptionsKey, "Option4", static_cast<DWORD>(row.option4));
        ASSERT_TRUE(program.Start());
        HWND main = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (main = FindMainWindow()) && IsWindowVisible(main); }, 30000));

        PostMessageA(main, WM_COMMAND, 0x9000, 0);
        EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(main); })) << "Option4 " << row.option4;
        // "Mostrar Programa" of the tray menu brings it back.
        PostMessageA(main, WM_COMMAND, ID_TRAY_SHOW, 0);
        EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(main) && !IsIconic(main); }));

        // "Ocultar Programa", then a left click on the tray icon.
        PostMessageA(main, WM_COMMAND, ID_TRAY_HIDE, 0);
        EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(main); }));
        PostMessageA(main, WM_APP, 155, WM_LBUTTONDOWN);
        EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(main) && !IsIconic(main); }));

        // "Salir" closes the program.
        PostMessageA(main, WM_COMMAND, ID_TRAY_EXIT, 0);
        ASSERT_TRUE(program.WaitExit(30000));
        DeleteTree(HKEY_LOCAL_MACHINE, kOptionsKey);
    }
}

TEST_F(MainWindow, MinimiseWithOption4KeepsTheWindowOnTheTaskbar)
{
    HWND main = Launch(1);
    ASSERT_NE(nullptr, main);
    PostMessageA(main, WM_COMMAND, 0x9000, 0);
    EXPECT_TRUE(WaitFor([&] { return IsIconic(main) != 0; }));
    Sleep(200);
    EXPECT_TRUE(IsWindowVisible(main));
    EXPECT_TRUE(IsIconic(main));
    PostMessageA(main, WM_COMMAND, ID_TRAY_SHOW, 0);
    EXPECT_TRUE(WaitFor([&] { return !IsIconic(main); }));
}

TEST_F(MainWindow, CentreMovesTheWindowToTheMiddleOfTheScreen)
{
    HWND main = Launch();
    ASSERT_NE(nullptr, main);
    SetWindowPos(main, nullptr, 3, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    PostMessageA(main, WM_COMMAND, ID_TRAY_CENTRE, 0);
    RECT r{};
    int x = GetSystemMetrics(SM_CXSCREEN) / 2 - 351, y = GetSystemMetrics(SM_CYSCREEN) / 2 - 271;
    EXPECT_TRUE(WaitFor([&] {
        GetWindowRect(main, &r);
        return r.left == x && r.top == y;
    })) << r.left << "," << r.top;
    EXPECT_EQ(702, r.right - r.left);
    EXPECT_EQ(542, r.bottom - r.top);
}

TEST_F(MainWindow, StartedWithWindowsItComesUpInTheTrayAndASecondStartShowsIt)
{
    HWND main = Launch(-1, 1, false);
    ASSERT_NE(nullptr, main);
    Sleep(1500);
    EXPECT_FALSE(IsWindowVisible(main)) << "Option5: hidden in the tray";
    // Starting the program again brings the running window forward.
    ChildProgram second;
    ASSERT_TRUE(second.Start());
    ASSERT_TRUE(second.WaitExit(30000));
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(main) != 0; }));
    // Once restored it minimises and restores as usual.
    PostMessageA(main, WM_COMMAND, ID_TRAY_HIDE, 0);
    EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(main); }));
    PostMessageA(main, WM_COMMAND, ID_TRAY_SHOW, 0);
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(main) != 0; }));
}

TEST_F(MainWindow, PageLoadLogsHoldTheirLines)
{
    HWND main = Launch();
    ASSERT_NE(nullptr, main);
    // The topics not shown at start are made once the window has painted; the last line says so.
    const std::string last = "PROGRAM HAVE BEEN LOADED SUCCESSFULLY ...\r\n";
    EXPECT_TRUE(WaitFor([&] {
        std::string log = ReadFileBytes(ProgramDir() + "\\Log\\Loading.dat");
        return log.size() >= last.size() && log.compare(log.size() - last.size(), last.size(), last) == 0;
    }));
    struct Row {
        const char* file;
        const char* bytes;
    } rows[] = {
        {"\\Log\\Loading.dat",
         "Auto Tune Page Loaded ...\r\nSystem Information Page Loaded ...\r\nOptimize Page Loaded ...\r\n"
         "Customize Page Loaded ...\r\nMaintenance Page Loaded ...\r\nOption Page Loaded ...\r\n"
         "PROGRAM HAVE BEEN LOADED SUCCESSFULLY ...\r\n"},
        {"\\log\\LoadingOpt.dat",
         "Registry Optimizer Loaded ...\r\nHard Disk Optimizer Loaded ...\r\nPerformance Tweaks Loaded ...\r\n"
         "Optimize Tools Loaded ...\r\nWarning Popup Loaded ...\r\n"},
        {"\\log\\LoadingCsut.dat",
         "User Interface page Loaded ...\r\nSystem page Loaded ...\r\nLog on Off page Loaded ...\r\n"
         "Network page Loaded ...\r\nSecurity page Loaded ...\r\nC Misc page Loaded ...\r\nWarning Popup Loaded ...\r\n"},
        {"\\log\\LoadingOptTools.dat",
         "Free Memory page Loaded ...\r\nBurn In Test page Loaded ...\r\nUninstall Program page Loaded ...\r\n"},
    };
    for (const Row& r : rows) EXPECT_EQ(Printable(r.bytes), Printable(ReadFileBytes(ProgramDir() + r.file))) << r.file;
}

TEST_F(MainWindow, TopicsNotShownAtStartAreMadeAfterTheFirstPaint)
{
    // The start-up marks tell the order: AutoTune's page is made before the window shows, the other
    // title pages only once the window has painted.
    const CString marks = ProgramDir() + "\\startup-order.txt";
    DeleteFileA(marks);
    SetEnvironmentVariableA("VELTRA_STARTUP_TRACE", marks);
    HWND main = Launch();
    SetEnvironmentVariableA("VELTRA_STARTUP_TRACE", nullptr);
    ASSERT_NE(nullptr, main);
    std::string text;
    EXPECT_TRUE(WaitFor([&] {
        text = ReadFileBytes(marks);
        return text.find("\tmark\tidle\t") != std::string::npos;
    }));
    const char* const inOrder[] = {"\tbegin\tCTopicTitleDlg_Autotune\t", "\tmark\tshown\t", "\tmark\tpainted\t",
                                   "\tbegin\tCTopicTitleDlg_Status\t", "\tbegin\tCTopicTitleDlg_Option\t",
                                   "\tmark\tidle\t"};
    size_t at = 0;
    for (const char* mark : inOrder) {
        size_t found = text.find(mark);
        ASSERT_NE(std::string::npos, found) << mark;
        EXPECT_LT(at, found) << mark << " out of order";
        at = found;
    }
    DeleteFileA(marks);
}

TEST_F(MainWindow, TheWindowCarriesTheProgramIconInBothSizes)
{
    HWND main = Launch();
    ASSERT_NE(nullptr, main);
    // Set once the window has painted: the large one is the class's, the small one its own.
    HICON small = nullptr;
    EXPECT_TRUE(WaitFor([&] {
        small = reinterpret_cast<HICON>(Query(main, 8, ICON_SMALL));
        return small != nullptr;
    }));
    HICON big = reinterpret_cast<HICON>(Query(main, 8, ICON_BIG));
    ASSERT_NE(nullptr, big);
    EXPECT_EQ(Query(main, 9), reinterpret_cast<LRESULT>(big));
    EXPECT_NE(big, small);
}

TEST_F(MainWindow, SplashOnlyWhenOption1IsOne)
{
    struct Row {
        DWORD option1;
        bool splash;
    } rows[] = {{1, true}, {2, false}};
    for (const Row& row : rows) {
        WriteDword(HKEY_LOCAL_MACHINE, kOptionsKey, "Option1", row.option1);
        ChildProgram program;
        ASSERT_TRUE(program.Start());
        // The splash is the program's 480 × 300 window before the main window exists.
        bool seen = false;
        HWND main = nullptr;
        WaitFor([&] {
            HWND w = nullptr;
            while ((w = FindWindowExA(nullptr, w, nullptr, nullptr)) != nullptr) {
                DWORD pid = 0;
                GetWindowThreadProcessId(w, &pid);
                RECT r{};
                GetWindowRect(w, &r);
                if (pid == program.m_pi.dwProcessId && IsWindowVisible(w) && r.right - r.left == 480 &&
                    r.bottom - r.top == 300)
                    seen = true;
            }
            main = FindMainWindow();
            return main && IsWindowVisible(main);
        }, 30000);
        ASSERT_NE(nullptr, main);
        EXPECT_EQ(row.splash, seen) << "Option1 " << row.option1;
        PostMessageA(main, WM_CLOSE, 0, 0);
        ASSERT_TRUE(program.WaitExit(30000));
    }
}
