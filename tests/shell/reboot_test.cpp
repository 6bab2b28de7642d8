/*
 * Tests RebootSystem through a FakeReboot installed with SetRebootActions. The fake lets each test
 * choose the reported version, the privilege result and the ExitWindowsEx result, and it records
 * how often ExitWindowsEx ran and with which flags.
 */
#include "reboot.h"

#include <gtest/gtest.h>

namespace {
struct FakeReboot : IRebootActions {
    DWORD version = 0x0A280105;  // NT family
    bool privilege = true;
    BOOL exitResult = TRUE;
    int calls = 0;
    UINT flags = 0;
    DWORD GetVersion() override { return version; }
    bool EnableShutdownPrivilege() override { return privilege; }
    BOOL ExitWindowsEx(UINT f) override
    {
        ++calls;
        flags = f;
        return exitResult;
    }
};

struct RebootScope {
    // SetRebootActions returns the previous actions, which the destructor puts back so later tests
    // see them again.
    explicit RebootScope(IRebootActions* a) : prev(SetRebootActions(a)) {}
    ~RebootScope() { SetRebootActions(prev); }
    IRebootActions* prev;
};
}

TEST(RebootSystem, NTForcesTheRestartOnceThePrivilegeIsEnabled)
{
    FakeReboot fake;
    RebootScope scope(&fake);
    EXPECT_EQ(1, RebootSystem());
    EXPECT_EQ(1, fake.calls);
    EXPECT_EQ(static_cast<UINT>(EWX_REBOOT | EWX_FORCE), fake.flags);
}

TEST(RebootSystem, NTWithoutThePrivilegeDoesNotRestart)
{
    FakeReboot fake;
    fake.privilege = false;
    RebootScope scope(&fake);
    EXPECT_EQ(0, RebootSystem());
    EXPECT_EQ(0, fake.calls);
}

TEST(RebootSystem, NTRefusedShutdownGivesZero)
{
    FakeReboot fake;
    fake.exitResult = FALSE;
    RebootScope scope(&fake);
    EXPECT_EQ(0, RebootSystem());
}

TEST(RebootSystem, Windows9xRestartsWithoutForce)
{
    FakeReboot fake;
    // A version the test treats as Windows 9x: the restart goes out with EWX_REBOOT alone.
    fake.version = 0xC0000A04;
    RebootScope scope(&fake);
    EXPECT_EQ(1, RebootSystem());
    EXPECT_EQ(static_cast<UINT>(EWX_REBOOT), fake.flags);
}
