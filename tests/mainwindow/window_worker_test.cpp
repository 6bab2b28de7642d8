// The main window's worker: one job at a time, the end message, and the stop and wait at closing.
#include "window_worker.h"

#include <gtest/gtest.h>

namespace {
const UINT kDone = WM_APP + 5;
}

TEST(WindowWorker, OneJobAtATimeAndTheEndMessageFindsTheWorkerFree)
{
    HWND window = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, window);
    HANDLE gate = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    CWindowWorker worker;
    ASSERT_TRUE(worker.Start(
        [gate] {
            WaitForSingleObject(gate, INFINITE);
            return LPARAM(7);
        },
        {}, window, kDone, 3));
    EXPECT_TRUE(worker.IsRunning());
    EXPECT_FALSE(worker.Start([] { return LPARAM(0); })) << "a second job waits for the first";
    SetEvent(gate);
    MSG msg{};
    ASSERT_GT(GetMessageA(&msg, window, kDone, kDone), 0);
    EXPECT_EQ(3u, msg.wParam);
    EXPECT_EQ(7, msg.lParam);
    // The message comes once the job has returned: the next job may start at once.
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_TRUE(worker.Start([] { return LPARAM(0); }));
    worker.Finish();
    CloseHandle(gate);
    DestroyWindow(window);
}

TEST(WindowWorker, FinishAsksTheJobToStopAndWaitsAndNoJobStartsAfterIt)
{
    volatile LONG stop = 0;
    volatile LONG ended = 0;
    CWindowWorker worker;
    ASSERT_TRUE(worker.Start(
        [&] {
            while (!stop) Sleep(1);
            ended = 1;
            return LPARAM(0);
        },
        [&] { stop = 1; }));
    worker.Finish();
    EXPECT_EQ(1, stop);
    EXPECT_EQ(1, ended) << "Finish returns only when the job has ended";
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_FALSE(worker.Start([] { return LPARAM(0); })) << "the window is closing";
}
