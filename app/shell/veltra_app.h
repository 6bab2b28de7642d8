// CVeltraApp: the application object. Start-up registers the window class "VLT6_APP", hands over
// to a window of that class that already runs, loads the options and runs the main window modally.
#pragma once

#include "fw/app.h"
#include "program_options.h"

extern const char* const kVeltraWindowClass;  // "VLT6_APP"

class CVeltraApp : public CWinApp {
public:
    BOOL InitInstance() override;
    int ExitInstance() override;

    CProgramOptions m_Options;
    // The splash window while it is shown (null otherwise).
    CWnd* m_pSplash = nullptr;
    // The memory monitor bar, shown and hidden by the main window; null until the bar exists.
    CWnd* m_pMemMonitor = nullptr;

    // How start-up ended: for the exit step and for tests.
    enum StartResult { NotStarted, RegistrationFailed, HandedToRunningInstance, Ran };
    StartResult m_startResult = NotStarted;

private:
    bool m_classRegistered = false;
};

// Registers the window class of every main window; false when the system refuses.
bool RegisterVeltraWindowClass(HINSTANCE instance);
// Restores, raises and focuses a running main window; false when none runs.
bool ActivateRunningInstance();

CVeltraApp& VeltraApp();
