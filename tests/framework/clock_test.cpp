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
    EXPECT_LT(GetTickCount() - before, 3000u);
    EXPECT_EQ(7000u, fake.m_slept);
    EXPECT_EQ(2, fake.m_sleeps);
    EXPECT_EQ(&SystemClock(), &VltClock());
}
