// The one clock of the system: every fixed wait (the repeated scan's pause, the fix stages' waits,
// slide steps, the splash delay) and every reading of the local time goes through it, so tests can
// replace it and never sleep.
#pragma once

#include "fw/fwdefs.h"

class VLT_FW_API IClock {
public:
    virtual ~IClock() = default;
    virtual void Sleep(DWORD ms) = 0;
    // Waits ms, ending early when stop (an event; may be null) is set. False when the wait ended
    // because of it (or it was set already). The base checks the event, then sleeps through Sleep;
    // the system's clock waits on the event itself.
    virtual bool WaitUnlessStopped(DWORD ms, HANDLE stop);
    virtual DWORD TickCount() = 0;
    virtual void LocalTime(SYSTEMTIME* st) = 0;
    // Bias of the local time zone in minutes (UTC = local + bias) and its name, as the system gives them.
    virtual void TimeZone(TIME_ZONE_INFORMATION* tz, DWORD* id) = 0;
};

// The system's clock: Sleep, GetTickCount, GetLocalTime, GetTimeZoneInformation.
VLT_FW_API IClock& SystemClock();
// The clock in use now (the system's unless replaced).
VLT_FW_API IClock& VltClock();
// Replaces the clock in use (nullptr restores the system's); returns the previous one.
VLT_FW_API IClock* VltSetClock(IClock* clock);

inline void VltSleep(DWORD ms) { VltClock().Sleep(ms); }
inline bool VltWaitUnlessStopped(DWORD ms, HANDLE stop) { return VltClock().WaitUnlessStopped(ms, stop); }
inline DWORD VltTickCount() { return VltClock().TickCount(); }
inline void VltLocalTime(SYSTEMTIME* st) { VltClock().LocalTime(st); }

// A clock for tests: Sleep advances the time at once and records the waits asked for.
class VLT_FW_API CFakeClock : public IClock {
public:
    CFakeClock();
    void Sleep(DWORD ms) override;
    DWORD TickCount() override { return m_tick; }
    void LocalTime(SYSTEMTIME* st) override { *st = m_now; }
    void TimeZone(TIME_ZONE_INFORMATION* tz, DWORD* id) override { *tz = m_tz; *id = m_tzId; }

    DWORD m_tick = 1000;
    DWORD m_slept = 0;        // total of all waits
    int m_sleeps = 0;         // number of waits
    SYSTEMTIME m_now{};
    TIME_ZONE_INFORMATION m_tz{};
    DWORD m_tzId = TIME_ZONE_ID_UNKNOWN;
};

// Installs a clock for the lifetime of the object.
class CClockScope {
public:
    explicit CClockScope(IClock& c) : m_prev(VltSetClock(&c)) {}
    ~CClockScope() { VltSetClock(m_prev); }
    CClockScope(const CClockScope&) = delete;
    CClockScope& operator=(const CClockScope&) = delete;
private:
    IClock* m_prev;
};
