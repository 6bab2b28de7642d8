// CVeltraApp: the application object. Start-up registers the window class "VLT6_APP", hands over
// to a window of that class that already runs, loads the options and runs the main window modally.
#pragma once

#include "fw/app.h"
#include "fw/handles.h"
#include "program_options.h"

extern const char* const kVeltraWindowClass;  // "VLT6_APP"

// The single-instance mutex: every running Veltra holds it open from the start of start-up to its
// exit. Installers and uninstallers test for it (OpenMutex with this exact name) to learn that the
// program runs in the user's session, so the name is fixed for good. "Local\" keeps it per session,
// as the main window is: another user's session runs its own instance.
#define VELTRA_INSTANCE_MUTEX_NAME "Local\\Orvanti.Veltra6.Running"
extern const char* const kVeltraInstanceMutex;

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
    CHandle m_instanceMutex;
};

// Registers the window class of every main window; false when the system refuses.
bool RegisterVeltraWindowClass(HINSTANCE instance);
// Restores, raises and focuses a running main window; false when none runs.
bool ActivateRunningInstance();
// Creates (or opens) the single-instance mutex and keeps its handle in instanceMutex; true when
// another process had it already, i.e. another instance runs or is starting. A mutex that cannot be
// created at all leaves the decision to the window search (false, null handle).
bool AnotherInstanceHoldsTheMutex(CHandle& instanceMutex);

CVeltraApp& VeltraApp();
