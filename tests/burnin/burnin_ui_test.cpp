// The burn-in page of the real program under Xvfb: Optimization → tools → burn-in. The work per
// case is made small (VELTRA_BURNIN_WORK=1) or large for the stop test, and one case's known answer
// is made wrong (VELTRA_BURNIN_FAULT) to see the page name the failed case.
#include "resource.h"
#include "ui_driver.h"
#include "test_support.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <string>

using namespace vlttest;

namespace {

const char* const kIdle = "No se est\xE1 ejecutando ninguna prueba";
const char* const kPassed =
    "Ha finalizado la prueba de funcionamiento de la CPU. El procesador ha superado todas las pruebas de verificaci\xF3n.";

// Hands pred and the timeout, one minute by default, to PollUntil and returns its result.
template <class Pred>
bool WaitFor(Pred pred, DWORD timeoutMs = 60000) { return PollUntil(pred, timeoutMs); }

std::string ComboItem(HWND combo, int i)
{
    // Between processes the list text is read in wide characters, then turned into the ANSI page.
    WCHAR wide[256] = {};
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(wide));
    char buf[256] = {};
    // Code page 1252 is named outright so the accented letters come out as the same single bytes
    // the expected literals use.
    WideCharToMultiByte(1252, 0, wide, -1, buf, sizeof buf, nullptr, nullptr);
    return buf;
}

// Each test starts its own program with the burn-in variables set in the test process. TearDown
// clears them so later tests start without them.
class BurnInUi : public ::testing::Test {
protected:
    void TearDown() override
    {
        SetEnvironmentVariableA("VELTRA_BURNIN_WORK", nullptr);
        SetEnvironmentVariableA("VELTRA_BURNIN_FAULT", nullptr);
    }
    // Sets or clears both variables before Start so the program is launched with them; a null
    // fault removes any earlier value. WaitFor's result is not checked, so after 30 s without a
    // visible main window the return is whatever the last lookup found, possibly null.
    HWND Launch(const char* work, const char* fault = nullptr)
    {
        SetEnvironmentVariableA("VELTRA_BURNIN_WORK", work);
        SetEnvironmentVariableA("VELTRA_BURNIN_FAULT", fault);
        if (!m_program.Start()) return nullptr;
        HWND main = nullptr;
        WaitFor([&] {
            main = FindWindowA("VLT6_APP", nullptr);
            return main && IsWindowVisible(main);
        }, 30000);
        return main;
    }
    // Walks main's direct children in z-order and returns the first visible one of the standard
    // dialog class #32770.
    static HWND VisibleChildDialog(HWND main)
    {
        for (HWND child = GetWindow(main, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            char cls[32] = {};
            GetClassNameA(child, cls, sizeof cls);
            if (!strcmp(cls, "#32770") && IsWindowVisible(child)) return child;
        }
        return nullptr;
    }
    // Optimization → tools → CPU burn-in.
    HWND OpenBurnInPage(HWND main)
    {
        // After the menu command, the main window is asked through kQuery for a handle that
        // receives the tools item click. Each later step finds the child dialog that is now
        // visible and returns null if there is none.
        SendMessageA(main, WM_COMMAND, 0x9006, 0);
        HWND title = reinterpret_cast<HWND>(SendMessageA(main, kQuery, 4, 2));
        SendMessageA(title, WM_COMMAND, MAKEWPARAM(IDC_OPTIMIZE_ITEM_TOOLS, STN_CLICKED), 0);
        HWND tools = VisibleChildDialog(main);
        if (!tools) return nullptr;
        SendMessageA(tools, WM_COMMAND, MAKEWPARAM(IDC_TOOLS_ITEM_BURNIN, STN_CLICKED), 0);
        return VisibleChildDialog(main);
    }
    // CB_SETCURSEL sends no CBN_SELCHANGE notification, so the page is sent one by hand, as a
    // user's pick would send it.
    static void Choose(HWND page, int item)
    {
        HWND combo = GetDlgItem(page, IDC_BURN_COMBO);
        SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
        SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_BURN_COMBO, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    }
    static int Pos(HWND page, UINT bar) { return static_cast<int>(SendMessageA(GetDlgItem(page, bar), PBM_GETPOS, 0, 0)); }
    // PBM_GETRANGE with FALSE returns the bar's upper limit.
    static int Upper(HWND page, UINT bar) { return static_cast<int>(SendMessageA(GetDlgItem(page, bar), PBM_GETRANGE, FALSE, 0)); }
    static void Click(HWND page, UINT id) { SendMessageA(GetDlgItem(page, id), BM_CLICK, 0, 0); }
    static bool ResultShown(HWND page) { return IsWindowVisible(GetDlgItem(page, IDC_BURN_RESULT_LABEL)) != 0; }
    // The combo is taken as the run indicator: the tests expect it disabled while a run is under
    // way.
    static bool Idle(HWND page) { return IsWindowEnabled(GetDlgItem(page, IDC_BURN_COMBO)) != 0; }

    // Members are destroyed in reverse order, so m_program goes before m_options.
    ScratchKey m_options{HKEY_LOCAL_MACHINE, "SOFTWARE\\Orvanti"};
    ChildProgram m_program;
};

}  // namespace

// The combo lists runs of 8, 15 and 19 cases with the middle one selected. The total bar's upper
// limit follows the selected case count, and the case bar runs to 100.
TEST_F(BurnInUi, ARunWhereEveryCheckMatchesEndsWithThePassStatement)
{
    HWND main = Launch("1");
    ASSERT_NE(nullptr, main);
    HWND page = OpenBurnInPage(main);
    ASSERT_NE(nullptr, page);
    HWND combo = GetDlgItem(page, IDC_BURN_COMBO);
    EXPECT_EQ(3, SendMessageA(combo, CB_GETCOUNT, 0, 0));
    EXPECT_EQ("Prueba b\xE1sica (8 casos)", ComboItem(combo, 0));
    EXPECT_EQ("Prueba media (15 casos)", ComboItem(combo, 1));
    EXPECT_EQ("Prueba avanzada (19 casos)", ComboItem(combo, 2));
    EXPECT_EQ(1, SendMessageA(combo, CB_GETCURSEL, 0, 0));
    EXPECT_EQ(15, Upper(page, IDC_BURN_TOTAL_BAR));
    EXPECT_EQ(100, Upper(page, IDC_BURN_CASE_BAR));
    EXPECT_EQ(kIdle, Text(GetDlgItem(page, IDC_BURN_CASE_LABEL)));
    EXPECT_EQ(kIdle, Text(GetDlgItem(page, IDC_BURN_SUMMARY_LABEL)));
    EXPECT_EQ("Progreso de las pruebas totales:", Text(GetDlgItem(page, IDC_BURN_TOTAL_CAPTION)));
    EXPECT_EQ("Progreso de la prueba actual:", Text(GetDlgItem(page, IDC_BURN_CASE_CAPTION)));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(page, IDC_BURN_PICTURE)));
    EXPECT_FALSE(ResultShown(page));

    Choose(page, 0);
    EXPECT_EQ(8, Upper(page, IDC_BURN_TOTAL_BAR));
    // Starts the basic run of 8 cases with the smallest work per case.
    Click(page, IDC_BURN_BTN_START);
    // The result appears only when the run has ended (the start hides it).
    EXPECT_TRUE(WaitFor([&] { return ResultShown(page) && Idle(page); })) << "the run ends";
    EXPECT_TRUE(ResultShown(page));
    EXPECT_EQ(kPassed, Text(GetDlgItem(page, IDC_BURN_RESULT_LABEL)));
    EXPECT_EQ("Todos prueba finalizado", Text(GetDlgItem(page, IDC_BURN_CASE_LABEL)));
    EXPECT_EQ("8 de 8 Finalizado", Text(GetDlgItem(page, IDC_BURN_SUMMARY_LABEL)));
    EXPECT_EQ(8, Pos(page, IDC_BURN_TOTAL_BAR));
    EXPECT_EQ(100, Pos(page, IDC_BURN_CASE_BAR));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(page, IDC_BURN_PICTURE))) << "the picture is back";

    // Changing the selection resets the counters and texts.
    Choose(page, 2);
    EXPECT_EQ(19, Upper(page, IDC_BURN_TOTAL_BAR));
    EXPECT_EQ(0, Pos(page, IDC_BURN_TOTAL_BAR));
    EXPECT_EQ(kIdle, Text(GetDlgItem(page, IDC_BURN_CASE_LABEL)));
    EXPECT_FALSE(ResultShown(page));
}

TEST_F(BurnInUi, AFailedCheckIsNamedInsteadOfThePassStatement)
{
    // Fault 3 raises case 3's known answer by one, to 0x4573C001, while the kernel still returns
    // 0x4573C000.
    HWND main = Launch("1", "3");
    ASSERT_NE(nullptr, main);
    HWND page = OpenBurnInPage(main);
    ASSERT_NE(nullptr, page);
    Choose(page, 0);
    Click(page, IDC_BURN_BTN_START);
    EXPECT_TRUE(WaitFor([&] { return ResultShown(page) && Idle(page); }));
    ASSERT_TRUE(ResultShown(page));
    std::string result = Text(GetDlgItem(page, IDC_BURN_RESULT_LABEL));
    // The failure text stands at the very start of the result label and the pass statement is
    // absent, while all eight cases still count as finished.
    EXPECT_EQ(0u, result.find("La prueba 3 (Memoria: unos caminantes) ha fallado en el procesador ")) << result;
    EXPECT_NE(std::string::npos, result.find(": se esperaba 0x4573C001 y se obtuvo 0x4573C000.")) << result;
    EXPECT_EQ(std::string::npos, result.find("superado")) << result;
    EXPECT_EQ("8 de 8 Finalizado", Text(GetDlgItem(page, IDC_BURN_SUMMARY_LABEL)));
}

TEST_F(BurnInUi, StopEndsTheRunAndKeepsThePartialProgress)
{
    // A million repetitions per case keep case 1 running long enough to stop it, and the default
    // selection of 15 cases is kept.
    HWND main = Launch("1000000");
    ASSERT_NE(nullptr, main);
    HWND page = OpenBurnInPage(main);
    ASSERT_NE(nullptr, page);
    Click(page, IDC_BURN_BTN_START);
    EXPECT_TRUE(WaitFor([&] { return !Idle(page); }));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, IDC_BURN_PICTURE))) << "the fire burns in its place";
    EXPECT_TRUE(WaitFor([&] { return Text(GetDlgItem(page, IDC_BURN_CASE_LABEL)) == "ejecutando prueba casos 1"; }));
    Click(page, IDC_BURN_BTN_STOP);
    EXPECT_TRUE(WaitFor([&] { return Idle(page); })) << "stopped and joined";
    EXPECT_FALSE(ResultShown(page));
    EXPECT_EQ("ejecutando prueba casos 1", Text(GetDlgItem(page, IDC_BURN_CASE_LABEL)));
    // After Stop no result is shown and no case is counted, while the case label keeps the case
    // that was running.
    EXPECT_EQ("0 de 15 Finalizado", Text(GetDlgItem(page, IDC_BURN_SUMMARY_LABEL)));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(page, IDC_BURN_PICTURE)));
    // Starting again restarts from case 1.
    Click(page, IDC_BURN_BTN_START);
    EXPECT_TRUE(WaitFor([&] { return !Idle(page); }));
    // The total bar is back at 0 once the new run is under way.
    EXPECT_EQ(0, Pos(page, IDC_BURN_TOTAL_BAR));
    Click(page, IDC_BURN_BTN_STOP);
    EXPECT_TRUE(WaitFor([&] { return Idle(page); }));
}
