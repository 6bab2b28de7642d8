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
    // Returns at once instead of waiting, counting calls and keeping the requested period;
    // SwitchToThread yields so the test thread still runs while the worker loops through periods.
    void Sleep(DWORD ms) override
    {
        InterlockedIncrement(&sleeps);
        lastPeriod = ms;
        SwitchToThread();
    }
    // Tick count, local time and zone are fixed at zero or unknown, so nothing in these tests
    // depends on the real clock.
    DWORD TickCount() override { return 0; }
    void LocalTime(SYSTEMTIME* st) override { *st = SYSTEMTIME{}; }
    void TimeZone(TIME_ZONE_INFORMATION* tz, DWORD* id) override
    {
        *tz = TIME_ZONE_INFORMATION{};
        *id = TIME_ZONE_ID_UNKNOWN;
    }
    // Read by the test thread while the worker increments it with InterlockedIncrement; volatile
    // keeps each read from being cached.
    volatile LONG sleeps = 0;
    volatile DWORD lastPeriod = 0;
};
// Installed for each test by the fixture's CClockScope; sleeps accumulates across tests, so a test
// compares against a value read before it starts.
CInstantClock g_clock;

// Shared between the worker, which writes it in Record, and the test thread, which reads it after
// an event wait. The events are manual-reset, so a wait that starts after the signal still
// succeeds.
struct Calls {
    volatile LONG count = 0;
    volatile LONG sleepsAtFirstCall = -1;
    volatile DWORD thread = 0;
    volatile LONG otherThreads = 0;
    volatile LONG priority = 0;
    void* volatile data = nullptr;
    volatile UINT id = 0;
    HANDLE reached = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // Number of calls from which reached is set.
    LONG target = 3;
    HANDLE gate = nullptr;          // when set, the first call waits for it
    HANDLE entered = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // When set, the first call deletes this timer from inside the callback, clearing the pointer
    // first so no later call deletes it again.
    CThreadTimer* deleteFromCallback = nullptr;
    // Duplicated with SYNCHRONIZE so the test can wait for the worker thread to end; closed by the
    // destructor.
    HANDLE worker = nullptr;        // the thread of the first call
    ~Calls()
    {
        if (worker) CloseHandle(worker);
        CloseHandle(reached);
        CloseHandle(entered);
    }
};

// The interlocked count gives each call its own n, so only call 1 records the thread, its priority
// and the clock's sleep count; later calls only count being on a different thread. data and id are
// overwritten every call, so they end up holding the last call's arguments.
void Record(void* userData, UINT timerId)
{
    Calls* c = static_cast<Calls*>(userData);
    LONG n = InterlockedIncrement(&c->count);
    if (n == 1) {
        c->sleepsAtFirstCall = g_clock.sleeps;
        c->thread = GetCurrentThreadId();
        c->priority = GetThreadPriority(GetCurrentThread());
        HANDLE self = nullptr;
        // GetCurrentThread is a pseudo-handle that means the calling thread wherever it is used,
        // so a real handle is duplicated for the test thread to wait on.
        DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &self, SYNCHRONIZE, FALSE, 0);
        c->worker = self;
    } else if (c->thread != GetCurrentThreadId()) {
        InterlockedIncrement(&c->otherThreads);
    }
    c->data = userData;
    c->id = timerId;
    // Signaled before the gate wait, so the test knows the callback has been entered even while it
    // blocks.
    SetEvent(c->entered);
    if (n == 1 && c->gate) WaitForSingleObject(c->gate, 30000);
    if (n == 1 && c->deleteFromCallback) {
        CThreadTimer* t = c->deleteFromCallback;
        c->deleteFromCallback = nullptr;
        delete t;
    }
    // With >=, every call from target onward sets reached again, which is harmless on a
    // manual-reset event.
    if (n >= c->target) SetEvent(c->reached);
}

// Adds 1000 to the id so a test can tell this callback from Record: id 2 arrives as 1002.
void Other(void* userData, UINT timerId)
{
    Record(userData, timerId + 1000);
}

class ThreadTimer : public ::testing::Test {
protected:
    // Every test runs with g_clock installed for its whole duration, so the timer's periods pass
    // at once.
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
        // SetTimer returns the id it was given on success, 7 here.
        EXPECT_EQ(7u, timer.SetTimer(&calls, 7, 30, Record));
        EXPECT_TRUE(timer.IsRunning());
        ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(calls.reached, 30000));
        EXPECT_EQ(1, timer.KillTimer());
        EXPECT_FALSE(timer.IsRunning());
    }
    // The calls ran on a worker thread, never on the test thread, and all on that same worker.
    EXPECT_NE(GetCurrentThreadId(), calls.thread);
    EXPECT_EQ(0, calls.otherThreads);
    EXPECT_EQ(THREAD_PRIORITY_TIME_CRITICAL, calls.priority);
    EXPECT_EQ(&calls, calls.data);
    EXPECT_EQ(7u, calls.id);
    // The worker asked the clock for exactly the 30 ms period it was given.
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
    // The second start is refused with 0, yet the 1002 id below shows that Other, &second and id 2
    // are what the one worker calls from then on.
    EXPECT_EQ(0u, timer.SetTimer(&second, 2, 20, Other));
    // The running worker goes on with the stored arguments.
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(second.reached, 30000));
    timer.KillTimer();
    // Both first calls were recorded on the same thread, so no second worker was started.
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
    // Waiting on the duplicated handle until the thread exits shows that KillTimer ends the worker
    // rather than leaving it looping.
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(worker, 30000));
    EXPECT_LE(calls.count, atKill + 1);   // at most the call that was running

    Calls again;
    again.target = 2;
    ASSERT_EQ(4u, timer.SetTimer(&again, 4, 5, Record));
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(again.reached, 30000));
    // The restart runs on a new worker, since the old thread has exited.
    EXPECT_NE(calls.thread, again.thread);
    EXPECT_EQ(0, again.otherThreads);
}

TEST_F(ThreadTimer, DestroyingARunningTimerWaitsForTheCallbackAndLeavesNothingBehind)
{
    Calls calls;
    // Set out of reach so reached never fires and only the gate decides how long the first call
    // blocks.
    calls.target = 1000000;
    calls.gate = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // Placement new into raw storage lets the bytes be overwritten once the destructor has
    // returned, so any later read by the worker would find no valid timer.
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
    // The destructor runs on another thread because it must block while the gated callback runs;
    // on the test thread it would also block the SetEvent that opens the gate.
    HANDLE destroyer = CreateThread(nullptr, 0, Destroy::Run, timer, 0, nullptr);
    // The destructor cannot return while the callback runs.
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(destroyer, 100));
    SetEvent(calls.gate);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(destroyer, 30000));
    CloseHandle(destroyer);
    memset(storage, 0xDD, sizeof storage);   // whatever the worker would still read is gone
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(worker, 30000));
    // After the destructor returned, the worker made no further call.
    EXPECT_EQ(1, calls.count);
    CloseHandle(calls.gate);
}

TEST_F(ThreadTimer, ACallbackMayDestroyItsOwnTimer)
{
    Calls calls;
    calls.target = 1;
    CThreadTimer* timer = new CThreadTimer;
    // Record deletes the timer during its first call, on the worker itself; that destructor must
    // not wait for its own thread, and the thread must still end, as the wait below checks.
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
    // KillTimer on a timer that was never started still reports 1.
    EXPECT_EQ(1, timer.KillTimer());
    EXPECT_FALSE(timer.IsRunning());
}

namespace {

// A callback that sends a message to a window of the thread that destroys its timer.
struct SendingCallback {
    HWND window = nullptr;
    HANDLE entered = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    volatile LONG answered = 0;
    ~SendingCallback() { CloseHandle(entered); }
    // SendMessageA to another thread's window blocks until that thread handles the message, which
    // happens only while that thread pumps or waits in a way that dispatches sent messages.
    static void Run(void* p, UINT)
    {
        SendingCallback* c = static_cast<SendingCallback*>(p);
        SetEvent(c->entered);
        if (SendMessageA(c->window, WM_USER + 7, 0, 0) == 42) InterlockedIncrement(&c->answered);
    }
};

LRESULT CALLBACK AnswerProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_USER + 7) return 42;
    return DefWindowProcA(h, msg, w, l);
}

DWORD WINAPI DestroyWhileTheCallbackSends(void* p)
{
    SendingCallback* c = static_cast<SendingCallback*>(p);
    // The message-only STATIC window is subclassed to AnswerProc and belongs to this thread, so
    // the worker's sent message is handled only while this thread dispatches.
    c->window = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, nullptr, nullptr);
    SetWindowLongPtrA(c->window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AnswerProc));
    CThreadTimer* timer = new CThreadTimer;
    timer->SetTimer(c, 1, 1, SendingCallback::Run);
    WaitForSingleObject(c->entered, 30000);
    // The window is destroyed only after delete, so SendMessageA can get 42 back only while this
    // thread is inside the delete.
    delete timer;   // the callback is sending to this thread now, or is about to
    DestroyWindow(c->window);
    return 0;
}

// Two callbacks at once: the first (of an earlier start) waits in its callback while the timer is
// started again; it then destroys the timer while the second worker is inside its callback.
struct Overlap {
    CThreadTimer* timer = nullptr;
    HANDLE firstIn = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE firstGo = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE secondIn = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE secondGo = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE destroyed = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    volatile LONG secondDone = 0;
    volatile LONG secondDoneAtDestroy = -1;
    ~Overlap()
    {
        for (HANDLE h : {firstIn, firstGo, secondIn, secondGo, destroyed}) CloseHandle(h);
    }
    // The early return ignores every call after the first, so each start blocks in only one
    // callback; First then deletes the timer and records how many Second calls had finished when
    // delete returned.
    static void First(void* p, UINT)
    {
        Overlap* o = static_cast<Overlap*>(p);
        if (WaitForSingleObject(o->firstIn, 0) == WAIT_OBJECT_0) return;
        SetEvent(o->firstIn);
        WaitForSingleObject(o->firstGo, 30000);
        delete o->timer;
        o->secondDoneAtDestroy = o->secondDone;
        SetEvent(o->destroyed);
    }
    static void Second(void* p, UINT)
    {
        Overlap* o = static_cast<Overlap*>(p);
        if (WaitForSingleObject(o->secondIn, 0) == WAIT_OBJECT_0) return;
        SetEvent(o->secondIn);
        WaitForSingleObject(o->secondGo, 30000);
        InterlockedIncrement(&o->secondDone);
    }
};

}  // namespace

TEST_F(ThreadTimer, DestroyingWhileTheCallbackSendsToTheDestroyingThreadEnds)
{
    SendingCallback callback;
    HANDLE destroyer = CreateThread(nullptr, 0, DestroyWhileTheCallbackSends, &callback, 0, nullptr);
    ASSERT_NE(nullptr, destroyer);
    // Without delivering the sent message the two threads would wait for each other for ever.
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(destroyer, 30000)) << "deadlock";
    EXPECT_EQ(1, callback.answered);
    CloseHandle(destroyer);
}

TEST_F(ThreadTimer, ACallbackOfAnEarlierStartMayDestroyTheTimerWhileANewerOneRuns)
{
    Overlap o;
    o.timer = new CThreadTimer;
    ASSERT_EQ(1u, o.timer->SetTimer(&o, 1, 1, Overlap::First));
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(o.firstIn, 30000));
    // First's callback is still blocked here, so the restart below starts a second worker while
    // the first is inside First.
    o.timer->KillTimer();
    ASSERT_EQ(2u, o.timer->SetTimer(&o, 2, 1, Overlap::Second));
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(o.secondIn, 30000));
    SetEvent(o.firstGo);
    // The destroying callback waits for the other one, not for itself.
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(o.destroyed, 100));
    SetEvent(o.secondGo);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(o.destroyed, 30000)) << "deadlock";
    // A value of 1 shows that delete returned only after the Second callback, released by
    // secondGo, had finished.
    EXPECT_EQ(1, o.secondDoneAtDestroy);
}
