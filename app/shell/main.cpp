#include "veltra_app.h"

#include "fw/clock.h"

// The one application object of the program.
CVeltraApp theApp;

namespace {
// The UI tests drive the program with VELTRA_NO_WAITS=1 in its environment: the fixed waits (the
// registry stages' pacing, the splash delay) then pass at once, as they do under the tests' clock.
class CNoWaitClock : public IClock {
public:
    void Sleep(DWORD) override { ::Sleep(0); }
    DWORD TickCount() override { return SystemClock().TickCount(); }
    void LocalTime(SYSTEMTIME* st) override { SystemClock().LocalTime(st); }
    void TimeZone(TIME_ZONE_INFORMATION* tz, DWORD* id) override { SystemClock().TimeZone(tz, id); }
};
CNoWaitClock g_noWaits;
}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    char value[8] = {};
    if (GetEnvironmentVariableA("VELTRA_NO_WAITS", value, sizeof value) && value[0] == '1') VltSetClock(&g_noWaits);
    return AfxWinMain(instance);
}
