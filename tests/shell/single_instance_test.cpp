// Starts the real program under Xvfb and drives it from outside, as a user would.
#include "test_support.h"

#include <gtest/gtest.h>

using namespace vlttest;

namespace {

HWND WaitForMainWindow(DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    while (GetTickCount() - start < timeoutMs) {
        HWND h = FindWindowA("VLT6_APP", nullptr);
        if (h && IsWindowVisible(h)) return h;
        Sleep(50);
    }
    return nullptr;
}

BOOL CALLBACK CountIfMain(HWND h, LPARAM p)
{
    char cls[64] = {};
    GetClassNameA(h, cls, sizeof cls);
    if (!strcmp(cls, "VLT6_APP")) ++*reinterpret_cast<int*>(p);
    return TRUE;
}

int CountMainWindows()
{
    int n = 0;
    EnumWindows(CountIfMain, reinterpret_cast<LPARAM>(&n));
    return n;
}


class SingleInstance : public ::testing::Test {
protected:
    ScratchKey options{HKEY_LOCAL_MACHINE, "SOFTWARE\\Orvanti"};
};

}  // namespace

TEST_F(SingleInstance, SecondStartRestoresTheFirstWindowAndLeaves)
{
    ChildProgram first;
    ASSERT_TRUE(first.Start());
    HWND main = WaitForMainWindow(30000);
    ASSERT_NE(nullptr, main) << "the main window did not appear";
    char title[64] = {};
    GetWindowTextA(main, title, sizeof title);
    EXPECT_STREQ("Veltra 2008", title);

    const int hides[] = {SW_MINIMIZE, SW_HIDE};
    for (int how : hides) {
        ShowWindow(main, how);
        Sleep(200);
        ASSERT_TRUE(how == SW_HIDE ? !IsWindowVisible(main) : IsIconic(main) != 0);

        ChildProgram second;
        ASSERT_TRUE(second.Start());
        DWORD code = 99;
        ASSERT_TRUE(second.WaitExit(30000, &code)) << "the second instance did not leave";
        EXPECT_EQ(0u, code);
        Sleep(200);
        EXPECT_TRUE(IsWindowVisible(main)) << how;
        EXPECT_FALSE(IsIconic(main)) << how;
        EXPECT_EQ(main, GetForegroundWindow()) << how;
        EXPECT_EQ(1, CountMainWindows());
    }
    // The second start touched no options.
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Orvanti\\Veltra\\6.0\\Options"));

    // Enter and Escape do not close the window; its close command does.
    SendMessageA(main, WM_COMMAND, IDOK, 0);
    SendMessageA(main, WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(first.WaitExit(300));
    EXPECT_TRUE(IsWindow(main));
    PostMessageA(main, WM_SYSCOMMAND, SC_CLOSE, 0);
    DWORD code = 99;
    ASSERT_TRUE(first.WaitExit(30000, &code));
    EXPECT_EQ(0u, code);
}

// The single-instance mutex, as installers test for it.
const char* const kInstanceMutex = "Local\\Orvanti.Veltra6.Running";

bool MutexExists()
{
    HANDLE h = OpenMutexA(SYNCHRONIZE, FALSE, kInstanceMutex);
    if (h) CloseHandle(h);
    return h != nullptr;
}

TEST_F(SingleInstance, TheNamedMutexDecidesEvenBeforeAnyWindowExists)
{
    ASSERT_FALSE(MutexExists());
    {
        // Another process (here: the test) holds the mutex and has no window yet, as an instance that
        // is still starting: the new start leaves at once and shows nothing.
        HANDLE held = CreateMutexA(nullptr, FALSE, kInstanceMutex);
        ASSERT_NE(nullptr, held);
        ChildProgram second;
        ASSERT_TRUE(second.Start());
        DWORD code = 99;
        EXPECT_TRUE(second.WaitExit(30000, &code)) << "the start did not see the mutex";
        EXPECT_EQ(0u, code);
        EXPECT_EQ(0, CountMainWindows());
        EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Orvanti\\Veltra\\6.0\\Options"));
        CloseHandle(held);
    }
    ASSERT_FALSE(MutexExists());

    // A running instance holds the mutex from start-up to its exit.
    ChildProgram first;
    ASSERT_TRUE(first.Start());
    HWND main = WaitForMainWindow(30000);
    ASSERT_NE(nullptr, main);
    EXPECT_TRUE(MutexExists());
    PostMessageA(main, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(first.WaitExit(30000));
    EXPECT_FALSE(MutexExists());
}

TEST_F(SingleInstance, TwoStartsAtTheSameMomentGiveOneWindow)
{
    ChildProgram a, b;
    ASSERT_TRUE(a.Start());
    ASSERT_TRUE(b.Start());
    HWND main = WaitForMainWindow(30000);
    ASSERT_NE(nullptr, main);
    // One of the two leaves; the other runs the one window.
    HANDLE both[] = {a.m_pi.hProcess, b.m_pi.hProcess};
    DWORD left = WaitForMultipleObjects(2, both, FALSE, 30000);
    ASSERT_TRUE(left == WAIT_OBJECT_0 || left == WAIT_OBJECT_0 + 1) << "neither start left";
    ChildProgram& leaver = left == WAIT_OBJECT_0 ? a : b;
    ChildProgram& runner = left == WAIT_OBJECT_0 ? b : a;
    DWORD code = 99;
    ASSERT_TRUE(leaver.WaitExit(0, &code));
    EXPECT_EQ(0u, code);
    EXPECT_FALSE(runner.WaitExit(0));
    EXPECT_EQ(1, CountMainWindows());
    PostMessageA(main, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(runner.WaitExit(30000));
}
