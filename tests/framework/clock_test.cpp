/*
 * Checks the clock indirection: inside a CClockScope the Vlt wrappers use the given CFakeClock, so
 * sleeps add to its tick count and counters without real waiting. Once the scope ends, VltClock is
 * SystemClock again. It also checks that LoadSystemLibrary resolves names in the system folder
 * only.
 */
#include "fw/clock.h"

#include <gtest/gtest.h>

TEST(Clock, FakeClockTakesTheWaitsWithoutSleeping)
{
    CFakeClock fake;
    DWORD before = GetTickCount();
    {
        CClockScope scope(fake);
        VltSleep(5000);
        VltSleep(2000);
        EXPECT_EQ(1000u + 7000u, VltTickCount());
        SYSTEMTIME st;
        VltLocalTime(&st);
        EXPECT_EQ(2008, st.wYear);
    }
    // 7000 ms were requested, yet under 3000 ms of real time passed.
    EXPECT_LT(GetTickCount() - before, 3000u);
    EXPECT_EQ(7000u, fake.m_slept);
    EXPECT_EQ(2, fake.m_sleeps);
    EXPECT_EQ(&SystemClock(), &VltClock());
}

#include "fw/sysdll.h"

TEST(SystemLibrary, LoadsFromTheSystemFolderOnly)
{
    HMODULE kernel = LoadSystemLibrary("kernel32.dll");
    ASSERT_NE(nullptr, kernel);
    char path[MAX_PATH] = {}, system[MAX_PATH] = {};
    GetModuleFileNameA(kernel, path, MAX_PATH);
    GetSystemDirectoryA(system, MAX_PATH);
    EXPECT_EQ(0, _strnicmp(path, system, strlen(system))) << path;
    EXPECT_NE(nullptr, GetSystemProc<FARPROC>(kernel, "GetTickCount"));
    EXPECT_EQ(nullptr, GetSystemProc<FARPROC>(kernel, "NoSuchEntry"));
    EXPECT_EQ(nullptr, LoadSystemLibrary("no_such_library.dll"));
    EXPECT_EQ(nullptr, LoadSystemLibrary("..\\kernel32.dll"));
    EXPECT_EQ(nullptr, LoadSystemLibrary(""));
}
