// The free-memory page and the memory monitor bar of the real program under Xvfb, on a simulated
// machine of 64 MB with 32 MB available (the environment variable VELTRA_SIMULATED_MEMORY), so that
// a run allocates a 48 MB block. A named event holds each run until the test lets it finish, so the
// disabled button is seen for certain.
#include "resource.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace vlttest;

namespace {

const char* const kOptionsKey = "SOFTWARE\\Orvanti\\Veltra\\6.0\\Options";
const char* const kMonitorTitle = "Monitor de memoria de Veltra";
const UINT kQuery = RegisterWindowMessageA("VLT6_STATE_QUERY");

template <class Pred>
bool WaitFor(Pred pred, DWORD timeoutMs = 10000) { return PollUntil(pred, timeoutMs); }

std::string TextOf(HWND h)
{
    char buf[4096] = {};
    if (!h || GetWindowTextA(h, buf, sizeof buf) <= 0) return std::string();
    return buf;
}

struct CWindowSearch {
    DWORD pid;
    const char* title;
    HWND found;
};

BOOL CALLBACK FindProcessWindow(HWND h, LPARAM arg)
{
    CWindowSearch* s = reinterpret_cast<CWindowSearch*>(arg);
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    char cls[32] = {};
    GetClassNameA(h, cls, sizeof cls);
    if (pid == s->pid && !strcmp(cls, "#32770") && TextOf(h) == s->title) {
        s->found = h;
        return FALSE;
    }
    return TRUE;
}

// An edit box of another process answers WM_GETTEXT only (GetWindowText reads the caption store).
std::string EditText(HWND h)
{
    char buf[256] = {};
    SendMessageA(h, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf));
    return buf;
}
void SetEditText(HWND h, const char* text) { SendMessageA(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)); }

// The texts of a message box's static controls.
std::vector<std::string> StaticTexts(HWND box)
{
    std::vector<std::string> texts;
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char cls[32] = {};
        GetClassNameA(c, cls, sizeof cls);
        if (!_stricmp(cls, "Static")) texts.push_back(TextOf(c));
    }
    return texts;
}

class MemoryUi : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_gate = CreateEventA(nullptr, TRUE, FALSE, kGateName);
        SetEnvironmentVariableA("VELTRA_SIMULATED_MEMORY", (std::string("64,32,") + kGateName).c_str());
    }
    void TearDown() override
    {
        SetEnvironmentVariableA("VELTRA_SIMULATED_MEMORY", nullptr);
        SetEvent(m_gate);  // a run still held ends, so the program can close
        CloseHandle(m_gate);
    }

    HWND Launch(bool waitVisible = true)
    {
        if (!m_program.Start()) return nullptr;
        HWND main = nullptr;
        WaitFor([&] {
            main = FindWindowA("VLT6_APP", nullptr);
            return main && (!waitVisible || IsWindowVisible(main));
        }, 30000);
        // The bar's window comes once the main window has painted (at once when it is to show).
        WaitFor([&] { return (m_monitor = Find(kMonitorTitle)) != nullptr; }, 30000);
        // It may be found while it is being made: a message it answers comes after its initialisation.
        DWORD_PTR r = 0;
        if (m_monitor) SendMessageTimeoutA(m_monitor, WM_NULL, 0, 0, SMTO_BLOCK, 10000, &r);
        return main;
    }
    HWND Find(const char* title)
    {
        CWindowSearch s{m_program.m_pi.dwProcessId, title, nullptr};
        EnumWindows(&FindProcessWindow, reinterpret_cast<LPARAM>(&s));
        return s.found;
    }
    static LRESULT Query(HWND main, WPARAM question, LPARAM arg = 0) { return SendMessageA(main, kQuery, question, arg); }
    static HWND VisibleChildDialog(HWND main, HWND except)
    {
        for (HWND child = GetWindow(main, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            char cls[32] = {};
            GetClassNameA(child, cls, sizeof cls);
            if (!strcmp(cls, "#32770") && IsWindowVisible(child) && child != except) return child;
        }
        return nullptr;
    }
    // Optimization → tools → free memory.
    HWND OpenFreeMemoryPage(HWND main)
    {
        SendMessageA(main, WM_COMMAND, 0x9006, 0);
        HWND title = reinterpret_cast<HWND>(Query(main, 4, 2));
        SendMessageA(title, WM_COMMAND, MAKEWPARAM(IDC_OPTIMIZE_ITEM_TOOLS, STN_CLICKED), 0);
        HWND tools = VisibleChildDialog(main, nullptr);
        if (!tools) return nullptr;
        SendMessageA(tools, WM_COMMAND, MAKEWPARAM(IDC_TOOLS_ITEM_FREEMEMORY, STN_CLICKED), 0);
        return VisibleChildDialog(main, nullptr);
    }
    static void Click(HWND button) { SendMessageA(button, BM_CLICK, 0, 0); }
    static void Command(HWND wnd, UINT id) { SendMessageA(wnd, WM_COMMAND, id, 0); }

    static constexpr const char* kGateName = "VLT6_TEST_MEMORY_GATE";
    ScratchKey m_options{HKEY_LOCAL_MACHINE, "SOFTWARE\\Orvanti"};
    ChildProgram m_program;
    HANDLE m_gate = nullptr;
    HWND m_monitor = nullptr;
};

}  // namespace

TEST_F(MemoryUi, FreeMemoryPageShowsTheMachineAndItsButtonIsDisabledWhileARunGoes)
{
    HWND main = Launch();
    ASSERT_NE(nullptr, main);
    HWND page = OpenFreeMemoryPage(main);
    ASSERT_NE(nullptr, page);
    EXPECT_EQ("64", TextOf(GetDlgItem(page, IDC_MEM_TOTAL_VALUE)));
    EXPECT_EQ("64 MB", TextOf(GetDlgItem(page, IDC_MEM_SCALE_TOP)));
    EXPECT_EQ("0 MB", TextOf(GetDlgItem(page, IDC_MEM_SCALE_BOTTOM)));
    EXPECT_EQ("32", TextOf(GetDlgItem(page, IDC_MEM_USED_VALUE)));
    EXPECT_EQ("Habilitar optimizaci\xF3n autom\xE1tica de memoria", TextOf(GetDlgItem(page, IDC_MEM_AUTO_LABEL)));
    EXPECT_EQ("Umbral liber. autom. mem :", TextOf(GetDlgItem(page, IDC_MEM_THRESHOLD_CAPTION)));
    // No stored threshold: automatic freeing is off and its box disabled.
    EXPECT_EQ(BST_UNCHECKED, SendMessageA(GetDlgItem(page, IDC_MEM_AUTO_CHECK), BM_GETCHECK, 0, 0));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, IDC_MEM_THRESHOLD_EDIT)));

    HWND button = GetDlgItem(page, IDC_BTN_FREE_MEMORY);
    ASSERT_NE(nullptr, button);
    EXPECT_TRUE(IsWindowEnabled(button));
    Click(button);
    EXPECT_FALSE(IsWindowEnabled(button)) << "disabled while the run holds the lock";
    Sleep(700);  // ticks of the sampling timer meanwhile change nothing
    EXPECT_FALSE(IsWindowEnabled(button));
    SetEvent(m_gate);
    EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(button) != 0; })) << "enabled again when the worker is done";
    EXPECT_EQ(nullptr, Find("Veltra")) << "a run of the page that allocated reports nothing";
}

TEST_F(MemoryUi, ThresholdBoxRulesAutomaticFreeingAndTheSavedThreshold)
{
    HWND main = Launch();
    ASSERT_NE(nullptr, main);
    HWND page = OpenFreeMemoryPage(main);
    ASSERT_NE(nullptr, page);
    HWND box = GetDlgItem(page, IDC_MEM_AUTO_CHECK);
    HWND edit = GetDlgItem(page, IDC_MEM_THRESHOLD_EDIT);
    HWND button = GetDlgItem(page, IDC_BTN_FREE_MEMORY);
    Click(box);
    EXPECT_TRUE(IsWindowEnabled(edit)) << "the threshold box follows the check box";

    // Typing 150: replaced at once by the current percentage.
    SetEditText(edit, "150");
    EXPECT_EQ("90", EditText(edit));
    // 40 % of 64 MB is 25 MB, below the 32 MB in use: once the box is left, the next tick starts a run.
    SetEditText(edit, "40");
    EXPECT_TRUE(IsWindowEnabled(button)) << "no run before the ratio is taken";
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_MEM_THRESHOLD_EDIT, EN_KILLFOCUS), reinterpret_cast<LPARAM>(edit));
    EXPECT_EQ("40", EditText(edit));
    EXPECT_TRUE(WaitFor([&] { return !IsWindowEnabled(button); })) << "an automatic run";
    SetEvent(m_gate);
    EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(button) != 0; }));
    ResetEvent(m_gate);

    // A number in 0…100 stays when the box is left.
    SetEditText(edit, "7");
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_MEM_THRESHOLD_EDIT, EN_KILLFOCUS), reinterpret_cast<LPARAM>(edit));
    EXPECT_EQ("7", EditText(edit));
    SetEvent(m_gate);  // any run started meanwhile ends

    // Closing saves the ticked threshold; unticked, the value is removed.
    PostMessageA(main, WM_CLOSE, 0, 0);
    ASSERT_TRUE(m_program.WaitExit(30000));
    RawValue saved = ReadRaw(HKEY_LOCAL_MACHINE, kOptionsKey, "AutoFreeThreshold");
    ASSERT_TRUE(saved.found);
    EXPECT_EQ(std::string("7"), std::string(reinterpret_cast<const char*>(saved.data.data())));

    // Started again, the stored threshold ticks the box and fills it.
    ResetEvent(m_gate);
    main = Launch();
    ASSERT_NE(nullptr, main);
    page = OpenFreeMemoryPage(main);
    ASSERT_NE(nullptr, page);
    edit = GetDlgItem(page, IDC_MEM_THRESHOLD_EDIT);
    EXPECT_EQ(BST_CHECKED, SendMessageA(GetDlgItem(page, IDC_MEM_AUTO_CHECK), BM_GETCHECK, 0, 0));
    EXPECT_TRUE(IsWindowEnabled(edit));
    EXPECT_EQ("7", EditText(edit));
    SetEvent(m_gate);
    Click(GetDlgItem(page, IDC_MEM_AUTO_CHECK));
    EXPECT_FALSE(IsWindowEnabled(edit));
    PostMessageA(main, WM_CLOSE, 0, 0);
    ASSERT_TRUE(m_program.WaitExit(30000));
    EXPECT_FALSE(ReadRaw(HKEY_LOCAL_MACHINE, kOptionsKey, "AutoFreeThreshold").found);
}

// The automatic mode works from the start, before the page is ever opened, and closing a window whose
// page was never opened keeps the stored threshold.
TEST_F(MemoryUi, AStoredThresholdActsFromTheStartAndStaysWhenThePageWasNeverOpened)
{
    // 40 % of 64 MB is 25 MB, below the 32 MB in use.
    WriteString(HKEY_LOCAL_MACHINE, kOptionsKey, "AutoFreeThreshold", "40");
    HWND main = Launch();
    ASSERT_NE(nullptr, main);
    Sleep(1200);  // two ticks of the sampling timer with the page never shown: a run starts and waits
    HWND page = OpenFreeMemoryPage(main);
    ASSERT_NE(nullptr, page);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, IDC_BTN_FREE_MEMORY))) << "the run started before the page showed";
    EXPECT_EQ(BST_CHECKED, SendMessageA(GetDlgItem(page, IDC_MEM_AUTO_CHECK), BM_GETCHECK, 0, 0));
    EXPECT_EQ("40", EditText(GetDlgItem(page, IDC_MEM_THRESHOLD_EDIT)));
    SetEvent(m_gate);
    PostMessageA(main, WM_CLOSE, 0, 0);
    ASSERT_TRUE(m_program.WaitExit(30000));

    // Never opened: the threshold is saved as it was read.
    ResetEvent(m_gate);
    WriteString(HKEY_LOCAL_MACHINE, kOptionsKey, "AutoFreeThreshold", "7");
    main = Launch();
    ASSERT_NE(nullptr, main);
    SetEvent(m_gate);
    PostMessageA(main, WM_CLOSE, 0, 0);
    ASSERT_TRUE(m_program.WaitExit(30000));
    RawValue saved = ReadRaw(HKEY_LOCAL_MACHINE, kOptionsKey, "AutoFreeThreshold");
    ASSERT_TRUE(saved.found);
    EXPECT_EQ(std::string("7"), std::string(reinterpret_cast<const char*>(saved.data.data())));
}

TEST_F(MemoryUi, StartedInTheTrayTheMonitorShowsAndItsRestoreButtonBringsTheWindowBack)
{
    WriteDword(HKEY_LOCAL_MACHINE, kOptionsKey, "Option5", 1);
    HWND main = Launch(false);
    ASSERT_NE(nullptr, main);
    ASSERT_NE(nullptr, m_monitor) << "the application object creates the bar";
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(m_monitor) != 0; })) << "Option5: the bar comes up in the tray";
    EXPECT_FALSE(IsWindowVisible(main));

    RECT r{};
    GetWindowRect(m_monitor, &r);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN) - 56, r.left);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN) * 7 / 10, r.top);
    EXPECT_EQ(272, r.right - r.left);
    EXPECT_TRUE(GetWindowLongA(m_monitor, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ("64 MB", TextOf(GetDlgItem(m_monitor, IDC_MEMMON_TOTAL)));
    EXPECT_EQ("32 MB", TextOf(GetDlgItem(m_monitor, IDC_MEMMON_AVAIL)));
    // Half the memory available: the middle indicator, and a bar of half the 120 pixels.
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(m_monitor, IDC_MEMMON_INDICATOR_HIGH)));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(m_monitor, IDC_MEMMON_INDICATOR_MID)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(m_monitor, IDC_MEMMON_INDICATOR_LOW)));
    RECT bar{};
    GetWindowRect(GetDlgItem(m_monitor, IDC_MEMMON_BAR), &bar);
    EXPECT_EQ(60, bar.right - bar.left);

    // The restore button hides the bar, brings the main window back and has the Options page refill.
    EXPECT_EQ(0, Query(main, 7));
    Command(m_monitor, IDC_MEMMON_RESTORE);
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(main) && !IsWindowVisible(m_monitor); }));
    EXPECT_EQ(1, Query(main, 7)) << "the Options page was asked to refill its boxes";
}

TEST_F(MemoryUi, MonitorSlidesOutFreesMemoryAndReportsTheReclaimedAmount)
{
    WriteDword(HKEY_LOCAL_MACHINE, kOptionsKey, "Option5", 1);
    HWND main = Launch(false);
    ASSERT_NE(nullptr, main);
    ASSERT_NE(nullptr, m_monitor);
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(m_monitor) != 0; }));
    int right = GetSystemMetrics(SM_CXSCREEN);

    Command(m_monitor, IDC_MEMMON_INDICATOR_MID);  // any indicator slides the bar out
    RECT r{};
    GetWindowRect(m_monitor, &r);
    EXPECT_EQ(right - 272, r.left);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(m_monitor, IDC_MEMMON_COLLAPSE)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(m_monitor, IDC_MEMMON_INDICATOR_MID)));
    Sleep(2300);  // the indicator timer is stopped while the bar is out
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(m_monitor, IDC_MEMMON_INDICATOR_MID)));

    HWND free = GetDlgItem(m_monitor, IDC_MEMMON_FREE);
    Command(m_monitor, IDC_MEMMON_FREE);
    EXPECT_FALSE(IsWindowEnabled(free));
    Command(m_monitor, IDC_MEMMON_NOTHING);
    SetEvent(m_gate);
    HWND box = nullptr;
    // The box's window exists before its initialisation has written the texts; it shows after.
    ASSERT_TRUE(WaitFor([&] { return (box = Find("Veltra")) != nullptr && IsWindowVisible(box); }, 30000)) << "the report";
    std::vector<std::string> texts = StaticTexts(box);
    bool found = false;
    for (const std::string& t : texts)
        found = found || t == "Optimizaci\xF3n De la Memoria ha finalizado.\n\nVeltra ha reclamado 0MB (0%) de la memoria f\xEDsica.";
    EXPECT_TRUE(found) << (texts.empty() ? std::string("no text") : texts.back());
    EXPECT_TRUE(IsWindowEnabled(free));
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(WaitFor([&] { return Find("Veltra") == nullptr; }));

    Command(m_monitor, IDC_MEMMON_COLLAPSE);
    GetWindowRect(m_monitor, &r);
    EXPECT_EQ(right - 56, r.left);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(m_monitor, IDC_MEMMON_INDICATOR_MID)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(m_monitor, IDC_MEMMON_COLLAPSE)));
}

TEST_F(MemoryUi, MinimisingShowsTheMonitorOnlyWithOption3)
{
    struct Row {
        int option3;
        bool shown;
    } rows[] = {{1, true}, {0, false}, {-1, false}};
    for (const Row& row : rows) {
        DeleteTree(HKEY_LOCAL_MACHINE, kOptionsKey);
        if (row.option3 >= 0) WriteDword(HKEY_LOCAL_MACHINE, kOptionsKey, "Option3", static_cast<DWORD>(row.option3));
        HWND main = Launch();
        ASSERT_NE(nullptr, main);
        ASSERT_NE(nullptr, m_monitor);
        EXPECT_FALSE(IsWindowVisible(m_monitor)) << "hidden while the window is shown";
        PostMessageA(main, WM_COMMAND, 0x9000, 0);
        ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(main); }));
        Sleep(300);
        EXPECT_EQ(row.shown, IsWindowVisible(m_monitor) != 0) << "Option3 " << row.option3;
        // Restored from the tray, the bar goes away.
        PostMessageA(main, WM_APP, 155, WM_LBUTTONDOWN);
        EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(main) && !IsWindowVisible(m_monitor); }));
        PostMessageA(main, WM_CLOSE, 0, 0);
        ASSERT_TRUE(m_program.WaitExit(30000));
    }
}
