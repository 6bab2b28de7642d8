// Restarting Windows, offered by the tweak pages and the registry optimizer page.
#pragma once

#include "fw/fwdefs.h"

// The system calls RebootSystem makes. The final shutdown call stays behind this seam so that
// tests can follow the decision without restarting anything.
class IRebootActions {
public:
    virtual ~IRebootActions() = default;
    virtual DWORD GetVersion() = 0;
    // Opens the process token (TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY) and enables
    // "SeShutdownPrivilege"; true only when the token opened and GetLastError then reports 0.
    virtual bool EnableShutdownPrivilege() = 0;
    virtual BOOL ExitWindowsEx(UINT flags) = 0;
};

IRebootActions& SystemRebootActions();
// Replaces the actions in use (nullptr restores the system's); returns the previous ones.
IRebootActions* SetRebootActions(IRebootActions* actions);

// NT family: enable the shutdown privilege and restart with EWX_REBOOT | EWX_FORCE (1 on success);
// 9x family: the result of a plain EWX_REBOOT.
int RebootSystem();
