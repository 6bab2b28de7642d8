// The thread timer with a clock that never waits: the worker runs its periods at once.
#include "thread_timer.h"

#include "fw/clock.h"

#include <gtest/gtest.h>

#include <new>
#include <cstring>

namespace {

// Safe to use from the worker; lives as long as the program, so a worker that is still leaving its
// last wait never finds it gone.
class CInstantClock : public IClock {
public:
    void Sleep(DWORD ms) override
    {
        InterlockedIncrement(&sleeps);
        lastPeriod = ms;
        SwitchToThread();
    }
    DWORD TickCount() override { return 0; }
    void LocalTime(SYSTEMTIME* st) override { *st = SYSTEMTIME{}; }
    void TimeZone(TIME_ZONE_INFORMATION* tz, DWORD* id) override
    {
        *tz = TIME_ZONE_INFORMATION{};
        *id = TIME_ZONE_ID_UNKNOWN;
    }
    volatile LONG sleeps = 0;
    volatile DWORD lastPeriod = 0;
};
CInstantClock g_clock;

struct Calls {
    volatile LONG count = 0;
    volatile LONG sleepsAtFirstCall = -1;
    volatile DWORD thread = 0;
    volatile LONG otherThreads = 0;
    volatile LONG priority = 0;
    void* volatile data = nullptr;
    volatile UINT id = 0;
    HANDLE reached = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    LONG target = 3;
    HANDLE gate = nullptr;          // when set, the first call waits for it
    HANDLE entered = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    CThreadTimer* deleteFromCallback = nullptr;
    HANDLE worker = nullptr;        // the thread of the first call
    ~Calls()
    {
        if (worker) CloseHandle(worker);
        CloseHandle(reached);
        CloseHandle(entered);
    }
};

void Record(void* userData, UINT timerId)
{
    Calls* c = static_cast<Calls*>(userData);
    LONG n = InterlockedIncrement(&c->count);
    if (n == 1) {
        c->sleepsAtFirstCall = g_clock.sleeps;
        c->thread = GetCurrentThreadId();
        c->priority = GetThreadPriority(GetCurrentThread());
        HANDLE self = nullptr;
        DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &self, SYNCHRONIZE, FALSE, 0);
        c->worker = self;
    } else if (c->thread != GetCurrentThreadId()) {
        InterlockedIncrement(&c->otherThreads);
    }
    c->data = userData;
    c->id = timerId;
    SetEvent(c->entered);
    if (n == 1 && c->gate) WaitForSingleObject(c->gate, 30000);
    if (n == 1 && c->deleteFromCallback) {
        CThreadTimer* t = c->deleteFromCallback;
        c->deleteFromCallback = nullptr;
        delete t;
    }
    if (n >= c->target) SetEvent(c->reached);
}

void Other(void* userData, UINT timerId)
{
    Record(userData, timerId + 1000);
}

class ThreadTimer : public ::testing::Test {
protected:
    ThreadTimer() : m_scope(g_clock) {}
    CClockScope m_scope;
};

}  // namespace

TEST_F(ThreadTimer, CallsBackOnItsOwnTimeCriticalThreadAfterEachPeriod)
{
    Calls calls;
    LONG sleepsBefore = g_clock.sleeps;
    {
        CThreadTimer timer;
        EXPECT_EQ(7u, timer.SetTimer(&calls, 7, 30, Record));
        EXPECT_TRUE(timer.IsRunning());
        ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(calls.reached, 30000));
        EXPECT_EQ(1, timer.KillTimer());
        EXPECT_FALSE(timer.IsRunning());
    }
    EXPECT_NE(GetCurrentThreadId(), calls.thread);
    EXPECT_EQ(0, calls.otherThreads);
    EXPECT_EQ(THREAD_PRIORITY_TIME_CRITICAL, calls.priority);
    EXPECT_EQ(&calls, calls.data);
    EXPECT_EQ(7u, calls.id);
    EXPECT_EQ(30u, g_clock.lastPeriod);
    // The first call comes after one period.
    EXPECT_GE(calls.sleepsAtFirstCall, sleepsBefore + 1);
}

TEST_F(ThreadTimer, SetTimerOnARunningTimerReturnsZeroAndStartsNoSecondWorker)
{
    Calls calls;
    calls.target = 1;
    CThreadTimer timer;
    ASSERT_EQ(1u, timer.SetTimer(&calls, 1, 10, Record));
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(calls.reached, 30000));
    Calls second;
    second.target = 2;
    EXPECT_EQ(0u, timer.SetTimer(&second, 2, 20, Other));
    // The running worker goes on with the stored arguments.
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(second.reached, 30000));
    timer.KillTimer();
    EXPECT_EQ(calls.thread, second.thread);
    EXPECT_EQ(0, second.otherThreads);
    EXPECT_EQ(1002u, second.id);
}

TEST_F(ThreadTimer, NoCallbackStartsAfterKillTimerAndTheTimerCanStartAgain)
{
    Calls calls;
    calls.target = 5;
    CThreadTimer timer;
    ASSERT_EQ(3u, timer.SetTimer(&calls, 3, 5, Record));
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(calls.reached, 30000));
    HANDLE worker = calls.worker;
    ASSERT_NE(nullptr, worker);
    timer.KillTimer();
    LONG atKill = calls.count;
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(worker, 30000));
    EXPECT_LE(calls.count, atKill + 1);   // at most the call that was running

    Calls again;
    again.target = 2;
    ASSERT_EQ(4u, timer.SetTimer(&again, 4, 5, Record));
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(again.reached, 30000));
    EXPECT_NE(calls.thread, again.thread);
    EXPECT_EQ(0, again.otherThreads);
}

TEST_F(ThreadTimer, DestroyingARunningTimerWaitsForTheCallbackAndLeavesNothingBehind)
{
    Calls calls;
    calls.target = 1000000;
    calls.gate = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    alignas(CThreadTimer) unsigned char storage[sizeof(CThreadTimer)];
    CThreadTimer* timer = new (storage) CThreadTimer;
    ASSERT_EQ(9u, timer->SetTimer(&calls, 9, 1, Record));
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(calls.entered, 30000));
    HANDLE worker = calls.worker;
    ASSERT_NE(nullptr, worker);

    struct Destroy {
        static DWORD WINAPI Run(void* p)
        {
            static_cast<CThreadTimer*>(p)->~CThreadTimer();
            return 0;
        }
    };
    HANDLE destroyer = CreateThread(nullptr, 0, Destroy::Run, timer, 0, nullptr);
    // The destructor cannot return while the callback runs.
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(destroyer, 100));
    SetEvent(calls.gate);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(destroyer, 30000));
    CloseHandle(destroyer);
    memset(storage, 0xDD, sizeof storage);   // whatever the worker would still read is gone
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(worker, 30000));
    EXPECT_EQ(1, calls.count);
    CloseHandle(calls.gate);
}

TEST_F(ThreadTimer, ACallbackMayDestroyItsOwnTimer)
{
    Calls calls;
    calls.target = 1;
    CThreadTimer* timer = new CThreadTimer;
    calls.deleteFromCallback = timer;
    ASSERT_EQ(5u, timer->SetTimer(&calls, 5, 1, Record));
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(calls.reached, 30000));
    HANDLE worker = calls.worker;
    ASSERT_NE(nullptr, worker);
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(worker, 30000));
    EXPECT_EQ(1, calls.count);
}

TEST_F(ThreadTimer, DestroyingAStoppedOrNeverStartedTimerReturnsAtOnce)
{
    { CThreadTimer idle; }
    CThreadTimer timer;
    EXPECT_EQ(1, timer.KillTimer());
    EXPECT_FALSE(timer.IsRunning());
}
