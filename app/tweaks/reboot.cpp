/*
 * RebootSystem restarts Windows through the IRebootActions object that g_actions points at, which
 * is the system implementation unless SetRebootActions swapped it in. It checks the version to
 * choose the path. On the NT family it must enable the shutdown privilege before a forced reboot.
 * On the 9x family it calls a plain reboot.
 */
#include "reboot.h"

#include "fw/handles.h"

namespace {
class CSystemRebootActions : public IRebootActions {
public:
    DWORD GetVersion() override { return ::GetVersion(); }
    bool EnableShutdownPrivilege() override
    {
        CHandle token;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token.Receive())) return false;
        TOKEN_PRIVILEGES tp{};
        LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &tp.Privileges[0].Luid);
        tp.PrivilegeCount = 1;
        tp.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
        AdjustTokenPrivileges(token, FALSE, &tp, 0, nullptr, nullptr);
        // AdjustTokenPrivileges can report success without granting the privilege, so success is
        // judged by GetLastError instead of its return value.
        return GetLastError() == ERROR_SUCCESS;
    }
    BOOL ExitWindowsEx(UINT flags) override { return ::ExitWindowsEx(flags, 0); }
};

CSystemRebootActions g_systemActions;
IRebootActions* g_actions = &g_systemActions;
}

IRebootActions& SystemRebootActions() { return g_systemActions; }

IRebootActions* SetRebootActions(IRebootActions* actions)
{
    IRebootActions* old = g_actions;
    // Passing nullptr restores the system actions, so g_actions is never null when RebootSystem
    // uses it.
    g_actions = actions ? actions : &g_systemActions;
    return old;
}

int RebootSystem()
{
    // GetVersion sets the high bit on the 9x family, so any value below 0x80000000 means the NT
    // family.
    if (g_actions->GetVersion() < 0x80000000) {
        if (!g_actions->EnableShutdownPrivilege()) return 0;
        return g_actions->ExitWindowsEx(EWX_REBOOT | EWX_FORCE) ? 1 : 0;
    }
    // The 9x path passes the BOOL back as it is, which may be a nonzero value other than 1.
    return g_actions->ExitWindowsEx(EWX_REBOOT);
}
