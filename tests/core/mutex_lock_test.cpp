// The named mutex across two real processes.
#include "mutex_lock.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace vlttest;

namespace {

// A child process holding the named mutex until told to end.
class Holder {
public:
    Holder(const char* mutexName, const char* mode)
    {
        m_ready = CreateEventA(nullptr, TRUE, FALSE, "VltTestMutexReady");
        m_release = CreateEventA(nullptr, TRUE, FALSE, "VltTestMutexRelease");
        CString line = "\"" + ProgramDir() + "\\vltmutexholder.exe\" " + mutexName +
                       " VltTestMutexReady VltTestMutexRelease " + mode;
        STARTUPINFOA si{};
        si.cb = sizeof si;
        m_started = CreateProcessA(nullptr, line.GetBuffer(line.GetLength() + 1), nullptr, nullptr, FALSE,
                                   CREATE_NO_WINDOW, nullptr, nullptr, &si, &m_pi) != FALSE;
    }
    ~Holder()
    {
        End();
        CloseHandle(m_ready);
        CloseHandle(m_release);
    }
    bool WaitUntilHeld() { return m_started && WaitForSingleObject(m_ready, 30000) == WAIT_OBJECT_0; }
    // Lets the child end and waits for it; its exit code.
    DWORD End()
    {
        if (!m_started) return static_cast<DWORD>(-1);
        SetEvent(m_release);
        WaitForSingleObject(m_pi.hProcess, 30000);
        DWORD code = static_cast<DWORD>(-1);
        GetExitCodeProcess(m_pi.hProcess, &code);
        CloseHandle(m_pi.hProcess);
        CloseHandle(m_pi.hThread);
        m_started = false;
        m_code = code;
        return code;
    }
    DWORD m_code = 0;

private:
    HANDLE m_ready, m_release;
    PROCESS_INFORMATION m_pi{};
    bool m_started = false;
};

}  // namespace

TEST(MutexLock, TimeoutZeroOnAMutexHeldByAnotherProcessFailsAtOnce)
{
    Holder holder("VltTestMutexHeld", "release");
    ASSERT_TRUE(holder.WaitUntilHeld());
    CMutexLock lock("VltTestMutexHeld");
    ASSERT_TRUE(lock.IsValid());
    DWORD before = GetTickCount();
    EXPECT_FALSE(lock.Lock(0));
    EXPECT_LT(GetTickCount() - before, 1000u);
    EXPECT_FALSE(lock.Unlock());   // not ours
    EXPECT_EQ(0u, holder.End());
    EXPECT_TRUE(lock.Lock(0));
    EXPECT_TRUE(lock.Unlock());
}

TEST(MutexLock, AnAbandonedMutexGivesFalseAndIsNotKept)
{
    Holder holder("VltTestMutexAbandoned", "abandon");
    ASSERT_TRUE(holder.WaitUntilHeld());
    CMutexLock lock("VltTestMutexAbandoned");
    ASSERT_EQ(0u, holder.End());
    EXPECT_FALSE(lock.Lock(0));
    // Nothing was kept: another process can take it, and the next wait here is a normal one.
    Holder next("VltTestMutexAbandoned", "release");
    EXPECT_TRUE(next.WaitUntilHeld());
    EXPECT_EQ(0u, next.End());
    EXPECT_TRUE(lock.Lock(0));
    EXPECT_TRUE(lock.Unlock());
}

TEST(MutexLock, CopiesHoldTheirOwnHandle)
{
    CMutexLock* original = new CMutexLock("VltTestMutexCopies");
    CMutexLock copy(*original);
    CMutexLock assigned("VltTestMutexOther");
    assigned = *original;
    delete original;
    // Had the copies shared the original's handle, it would be closed now.
    EXPECT_TRUE(copy.Lock(0));
    EXPECT_TRUE(copy.Unlock());
    EXPECT_TRUE(assigned.Lock(0));
    EXPECT_TRUE(assigned.Unlock());
    assigned = assigned;
    EXPECT_TRUE(assigned.Lock(0));
    EXPECT_TRUE(assigned.Unlock());

    // The mutex is one: a holder in another process blocks every copy.
    Holder holder("VltTestMutexCopies", "release");
    ASSERT_TRUE(holder.WaitUntilHeld());
    EXPECT_FALSE(copy.Lock(0));
    EXPECT_FALSE(assigned.Lock(0));
    holder.End();
}

TEST(MutexLock, ANameThatCannotBeCreatedGivesANullHandle)
{
    CMutexLock bad("Global\\No\\Such\\Namespace\\VltTest");
    EXPECT_FALSE(bad.IsValid());
    EXPECT_FALSE(bad.Lock(0));
    EXPECT_FALSE(bad.Unlock());
    CMutexLock copy(bad);
    EXPECT_FALSE(copy.IsValid());
}
