/*
 * Supplies the program's clock in three parts. A system clock sleeps and reads the time through
 * the system. A process-wide atomic pointer is read by VltClock and swapped by VltSetClock. A fake
 * clock's Sleep only advances counters. Waits that a stop event may cut short go through
 * WaitUnlessStopped.
 */
#include "fw/clock.h"

#include <atomic>

namespace {
class CSystemClock : public IClock {
public:
    void Sleep(DWORD ms) override { ::Sleep(ms); }
    bool WaitUnlessStopped(DWORD ms, HANDLE stop) override
    {
        if (!stop) {
            ::Sleep(ms);
            return true;
        }
        // Returns true only when the full time passed; a signalled event or a failed wait gives
        // false.
        return WaitForSingleObject(stop, ms) == WAIT_TIMEOUT;
    }
    DWORD TickCount() override { return ::GetTickCount(); }
    void LocalTime(SYSTEMTIME* st) override { ::GetLocalTime(st); }
    void TimeZone(TIME_ZONE_INFORMATION* tz, DWORD* id) override { *id = ::GetTimeZoneInformation(tz); }
};

CSystemClock g_system;
std::atomic<IClock*> g_clock{&g_system};
}

// This is the default for clocks that cannot wait on the event. It checks the event before and
// after a plain Sleep, so a stop asked for midway is seen only when the sleep ends.
bool IClock::WaitUnlessStopped(DWORD ms, HANDLE stop)
{
    if (stop && WaitForSingleObject(stop, 0) == WAIT_OBJECT_0) return false;
    Sleep(ms);
    return !(stop && WaitForSingleObject(stop, 0) == WAIT_OBJECT_0);
}

IClock& SystemClock() { return g_system; }
IClock& VltClock() { return *g_clock.load(); }

IClock* VltSetClock(IClock* clock)
{
    // Passing null restores the system clock. The previous clock is returned so a caller can put
    // it back.
    return g_clock.exchange(clock ? clock : &g_system);
}

CFakeClock::CFakeClock()
{
    m_now.wYear = 2008;
    m_now.wMonth = 3;
    m_now.wDay = 14;
    m_now.wDayOfWeek = 5;
    m_now.wHour = 9;
    m_now.wMinute = 30;
    m_now.wSecond = 15;
}

// Time passes without waiting: the tick moves by ms, and the total slept and the number of sleeps
// are recorded for checks.
void CFakeClock::Sleep(DWORD ms)
{
    m_tick += ms;
    m_slept += ms;
    ++m_sleeps;
}
