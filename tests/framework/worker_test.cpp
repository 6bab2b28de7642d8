// The worker kit: one job at a time, its result posted as an owned object, the stop token that ends
// waits at once, the process-wide stop and wait of closing, and the table of private messages.
#include "fw/clock.h"
#include "fw/messages.h"
#include "fw/worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>

namespace {

// A message number past the application's own range, used for the test's result.
const UINT kDone = WM_VLT_FIRST_FREE + 1;

// A result that counts its destructions, to show who deleted it and how often.
struct CNumber : CWorkResult {
    explicit CNumber(int v, std::atomic<int>* deaths = nullptr) : value(v), deaths(deaths) {}
    ~CNumber() override
    {
        if (deaths) ++*deaths;
    }
    int value;
    std::atomic<int>* deaths;
};

// A message-only window, enough to receive posted messages.
HWND MessageWindow() { return CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr); }

// A manual-reset event that holds a job in Pass until Open; once opened it stays open.
class Gate {
public:
    Gate() : m_event(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
    ~Gate() { CloseHandle(m_event); }
    void Open() { SetEvent(m_event); }
    void Pass() { WaitForSingleObject(m_event, INFINITE); }

private:
    HANDLE m_event;
};

}  // namespace

TEST(Worker, OneJobAtATimeAndItsResultReachesTheWindowAsAnOwnedObject)
{
    HWND window = MessageWindow();
    ASSERT_NE(nullptr, window);
    Gate gate;
    CWorker worker;
    // The job waits at the gate, so the worker is still running when the second Start is tried;
    // the last argument comes back as the message's wParam.
    ASSERT_TRUE(worker.Start(
        [&](CStopToken&) {
            gate.Pass();
            return std::unique_ptr<CWorkResult>(new CNumber(7));
        },
        window, kDone, 3));
    EXPECT_TRUE(worker.IsRunning());
    EXPECT_FALSE(worker.Start([](CStopToken&) { return std::unique_ptr<CWorkResult>(); }, window, kDone))
        << "a second job waits for the first";
    gate.Open();
    MSG msg{};
    ASSERT_GT(GetMessageA(&msg, window, kDone, kDone), 0);
    EXPECT_EQ(3u, msg.wParam);
    // TakeWorkResult turns lParam back into an owned CNumber, so the result is deleted when result
    // goes out of scope.
    std::unique_ptr<CNumber> result = TakeWorkResult<CNumber>(msg.lParam);
    ASSERT_TRUE(result);
    EXPECT_EQ(7, result->value);
    // The message comes once the job has returned: the next job may start at once.
    EXPECT_FALSE(worker.IsRunning());
    // A null window and message 0 run a job whose result is posted nowhere.
    EXPECT_TRUE(worker.Start([](CStopToken&) { return std::unique_ptr<CWorkResult>(); }, nullptr, 0));
    EXPECT_TRUE(worker.Close(INFINITE));
    DestroyWindow(window);
}

TEST(Worker, AResultThatCannotBePostedIsDeletedByTheWorker)
{
    std::atomic<int> deaths{0};
    {
        CWorker worker;
        HWND gone = MessageWindow();
        // The window is destroyed before the job runs, so the post fails; one death shows that the
        // worker deleted the result exactly once.
        DestroyWindow(gone);
        ASSERT_TRUE(worker.Start([&](CStopToken&) { return std::unique_ptr<CWorkResult>(new CNumber(1, &deaths)); },
                                 gone, kDone));
        EXPECT_TRUE(worker.Close(INFINITE));
    }
    EXPECT_EQ(1, deaths.load());
}

TEST(Worker, CloseStopsTheJobsWaitAtOnceAndNoJobStartsAfterIt)
{
    std::atomic<bool> waitedToTheEnd{true};
    CWorker worker;
    ASSERT_TRUE(worker.Start(
        [&](CStopToken& stop) {
            // An hour, as far as the job knows: only the stop ends it.
            waitedToTheEnd = stop.Wait(3600 * 1000);
            return std::unique_ptr<CWorkResult>();
        },
        nullptr, 0));
    // Close ends the job's wait and returns TRUE once the job has ended within the 60 seconds.
    EXPECT_TRUE(worker.Close(60 * 1000)) << "the stop ended the wait";
    EXPECT_FALSE(waitedToTheEnd.load());
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_FALSE(worker.Start([](CStopToken&) { return std::unique_ptr<CWorkResult>(); }, nullptr, 0))
        << "a closed worker starts nothing";
}

TEST(Worker, StopAllWorkersReachesEveryWorkerAndThreadAndTheWaitEndsWhenAllHaveEnded)
{
    std::atomic<int> stopped{0};
    CWorker a, b;
    CThread t;
    auto job = [&](CStopToken& stop) {
        if (!stop.Wait(3600 * 1000)) ++stopped;
        return std::unique_ptr<CWorkResult>();
    };
    ASSERT_TRUE(a.Start(job, nullptr, 0));
    ASSERT_TRUE(b.Start(job, nullptr, 0));
    ASSERT_TRUE(t.Start([&](CStopToken& stop) {
        if (!stop.Wait(3600 * 1000)) ++stopped;
    }));
    // Workers and threads are counted together: two workers and one thread make 3.
    EXPECT_EQ(3, RunningWorkerCount());
    StopAllWorkers();
    // StopAllWorkers ends every wait with false, so each job adds to stopped, and the wait returns
    // TRUE well before its minute.
    EXPECT_TRUE(WaitForAllWorkers(60 * 1000));
    EXPECT_EQ(3, stopped.load());
    EXPECT_EQ(0, RunningWorkerCount());
}

TEST(Worker, WaitForAllWorkersGivesUpAtItsTimeAndSaysSo)
{
    Gate gate;
    CThread t;
    ASSERT_TRUE(t.Start([&](CStopToken&) { gate.Pass(); }));
    // The thread waits on the gate rather than on its token, so the 20 ms run out and the wait
    // returns FALSE.
    EXPECT_FALSE(WaitForAllWorkers(20)) << "a thread that does not look at its token is still running";
    gate.Open();
    EXPECT_TRUE(WaitForAllWorkers(60 * 1000));
}

TEST(Worker, ASuspendedThreadRunsOnlyOnceResumed)
{
    std::atomic<bool> ran{false};
    CThread t;
    // The second argument starts the thread suspended; it already has an id, and the job runs only
    // after Resume.
    ASSERT_TRUE(t.Start([&](CStopToken&) { ran = true; }, true));
    EXPECT_NE(0u, t.Id());
    EXPECT_FALSE(ran.load());
    t.Resume();
    EXPECT_TRUE(t.Join(60 * 1000));
    EXPECT_TRUE(ran.load());
}

TEST(StopToken, TheTestClockPassesWaitsAtOnceAndAStopEndsThem)
{
    // While the scope lives, waits go through the fake clock: a wait adds its milliseconds to
    // m_slept and returns TRUE without sleeping.
    CFakeClock clock;
    CClockScope scope(clock);
    CStopToken token;
    EXPECT_TRUE(token.Wait(2000));
    EXPECT_EQ(2000u, clock.m_slept);
    token.Request();
    EXPECT_TRUE(token.IsStopping());
    // Once a stop is requested, Wait returns FALSE at once, and m_slept stays at 2000.
    EXPECT_FALSE(token.Wait(2000));
    EXPECT_EQ(2000u, clock.m_slept) << "a stopped wait does not wait";
    // Reset clears the stop request.
    token.Reset();
    EXPECT_FALSE(token.IsStopping());
}

TEST(Messages, EveryPrivateMessageHasANumberOfItsOwnInTheApplicationRange)
{
    const UINT all[] = {WM_VLT_TRAY,          WM_VLT_AUTOTUNE_STATE, WM_VLT_REGSCAN_STAGE, WM_VLT_REGFIX_STAGE,
                        WM_VLT_JUNKCLEAN_STAGE, WM_VLT_WORK_DONE,    WM_VLT_TRAY_ANIMATION, WM_VLT_CLEAN_TARGET,
                        WM_VLT_BURN_FIRE,     WM_VLT_CONSOLE_OUTPUT, WM_VLT_CONSOLE_ENDED, WM_VLT_TRAFFIC_SAMPLED};
    std::set<UINT> seen;
    // Each message must lie in [WM_APP, WM_VLT_FIRST_FREE), and inserting into the set fails on a
    // number already seen.
    for (UINT m : all) {
        EXPECT_GE(m, static_cast<UINT>(WM_APP)) << m;
        EXPECT_LT(m, static_cast<UINT>(WM_VLT_FIRST_FREE)) << m;
        EXPECT_TRUE(seen.insert(m).second) << "two messages share " << m;
    }
    // The AutoTune status log writes each notification's kind as its offset from WM_APP.
    EXPECT_EQ(1u, WM_VLT_AUTOTUNE_STATE - WM_APP);
    EXPECT_EQ(2u, WM_VLT_REGSCAN_STAGE - WM_APP);
    EXPECT_EQ(3u, WM_VLT_REGFIX_STAGE - WM_APP);
    EXPECT_EQ(5u, WM_VLT_JUNKCLEAN_STAGE - WM_APP);
}
