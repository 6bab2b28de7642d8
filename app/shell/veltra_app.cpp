#include "veltra_app.h"
#include "main_window.h"
#include "mem_monitor.h"
#include "resource.h"
#include "splash.h"

#include "fw/clock.h"
#include "fw/worker.h"

#include <commctrl.h>
#include <ole2.h>

const char* const kVeltraWindowClass = "VLT6_APP";
const char* const kVeltraInstanceMutex = VELTRA_INSTANCE_MUTEX_NAME;

namespace {

// The clock of the UI tests of the real program: every fixed wait is divided by
// VELTRA_CLOCK_DIVISOR (2…1000), so that runs with their pauses keep their order and their
// intermediate states but take a fraction of the time. Without the variable the system's clock is
// used as it is.
class CDividedClock : public IClock {
public:
    explicit CDividedClock(DWORD divisor) : m_divisor(divisor) {}
    void Sleep(DWORD ms) override { SystemClock().Sleep(ms / m_divisor); }
    bool WaitUnlessStopped(DWORD ms, HANDLE stop) override { return SystemClock().WaitUnlessStopped(ms / m_divisor, stop); }
    DWORD TickCount() override { return SystemClock().TickCount(); }
    void LocalTime(SYSTEMTIME* st) override { SystemClock().LocalTime(st); }
    void TimeZone(TIME_ZONE_INFORMATION* tz, DWORD* id) override { SystemClock().TimeZone(tz, id); }

private:
    DWORD m_divisor;
};

void InstallDividedClockFromEnvironment()
{
    char value[16] = {};
    DWORD n = GetEnvironmentVariableA("VELTRA_CLOCK_DIVISOR", value, sizeof value);
    if (n == 0 || n >= sizeof value) return;
    int divisor = atoi(value);
    if (divisor < 2 || divisor > 1000) return;
    static CDividedClock clock(static_cast<DWORD>(divisor));
    VltSetClock(&clock);
}

}  // namespace

CVeltraApp& VeltraApp() { return *static_cast<CVeltraApp*>(AfxGetApp()); }

bool RegisterVeltraWindowClass(HINSTANCE instance)
{
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS | CS_SAVEBITS | CS_BYTEALIGNWINDOW;
    wc.lpfnWndProc = DefDlgProcA;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_VELTRA));
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    wc.lpszClassName = kVeltraWindowClass;
    return RegisterClassA(&wc) != 0;
}

bool ActivateRunningInstance()
{
    HWND running = FindWindowA(kVeltraWindowClass, nullptr);
    if (!running) return false;
    // The running window restores itself as its tray menu's "Mostrar Programa" does, which also ends
    // a start in the tray (Option5); a window that does not answer is still restored from here.
    DWORD_PTR answer = 0;
    SendMessageTimeoutA(running, WM_COMMAND, ID_TRAY_SHOW, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, 5000, &answer);
    ShowWindow(running, SW_RESTORE);
    SetForegroundWindow(running);
    SetFocus(running);
    return true;
}

bool AnotherInstanceHoldsTheMutex(CHandle& instanceMutex)
{
    HANDLE mutex = CreateMutexA(nullptr, FALSE, kVeltraInstanceMutex);
    DWORD error = GetLastError();
    instanceMutex.Attach(mutex);
    if (!mutex) return error == ERROR_ACCESS_DENIED;   // held by another instance we may not open
    return error == ERROR_ALREADY_EXISTS;
}

BOOL CVeltraApp::InitInstance()
{
    if (!RegisterVeltraWindowClass(m_hInstance)) {
        m_startResult = RegistrationFailed;
        AfxMessageBox("Veltra Class Registration Failure!");
        return FALSE;
    }
    m_classRegistered = true;

    // The mutex decides, since two starts at the same moment both find no window yet; the window
    // search then brings the running instance forward (one still starting shows itself anyway).
    bool anotherRuns = AnotherInstanceHoldsTheMutex(m_instanceMutex);
    if (ActivateRunningInstance() || anotherRuns) {
        m_startResult = HandedToRunningInstance;
        return FALSE;
    }

    // The common controls are loaded when a window of theirs is first made (VltEnsureCommonControls).
    // The pages host the web browser control.
    OleInitialize(nullptr);
    SetRegistryKey("Orvanti");

    m_Options.LoadOptions();
    InstallDividedClockFromEnvironment();

    if (m_Options.Option1 == 1) {
        CVLTSplashDlg* splash = new CVLTSplashDlg;
        m_pSplash = splash;
        if (splash->Create(IDD_SPLASH)) {
            splash->CenterWindow();
            splash->ShowWindow(SW_SHOW);
            splash->UpdateWindow();
            VltSleep(1500);
            splash->DestroyWindow();
        }
        delete splash;
        m_pSplash = nullptr;
    }

    // The memory monitor bar waits hidden; the main window shows it on minimising or in the tray.
    InstallSimulatedMemoryFromEnvironment();
    // The bar's window is made by the main window once it has painted (or when the bar is to show).
    CVLTMemMonitorDlg* monitor = new CVLTMemMonitorDlg;
    m_pMemMonitor = monitor;

    CVeltraMainDlg dlg(&m_Options);
    dlg.SetMemMonitor(m_pMemMonitor, [monitor] { monitor->CreateMonitor(); });
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    m_startResult = Ran;
    // The window gave its jobs a moment to reach a safe point. One that is still running (a call of
    // the system that cannot be stopped half way) ends with the process: the window's own teardown
    // would wait for it.
    if (!WaitForAllWorkers(0)) {
        ExitInstance();
        ExitProcess(0);
    }
    return FALSE;
}

int CVeltraApp::ExitInstance()
{
    if (m_pMemMonitor) {
        if (m_pMemMonitor->m_hWnd) m_pMemMonitor->DestroyWindow();
        delete m_pMemMonitor;
        m_pMemMonitor = nullptr;
    }
    if (m_classRegistered) UnregisterClassA(kVeltraWindowClass, m_hInstance);
    if (m_startResult == Ran) OleUninitialize();
    m_instanceMutex.Close();
    return 0;
}
