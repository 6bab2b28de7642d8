/*
 * Drives the start-up trace with a fake clock and fake memory figures, then compares the written
 * file byte for byte. Each line holds the time, the kind, the name, the image-decoding time
 * counted on the start-up thread so far, and the two memory figures in KiB. Flush appends only
 * what was recorded since the last flush, and after Stop nothing is kept or written.
 */
#include "fw/startup_trace.h"

#include "test_support.h"

#include <gtest/gtest.h>

namespace {

double g_now = 0;
double FakeNow() { return g_now; }
// 20480 KiB and 4096 KiB given in bytes; the trace writes them as 20480 and 4096.
void FakeMemory(SIZE_T* workingSet, SIZE_T* privateBytes)
{
    *workingSet = 20480 * 1024;
    *privateBytes = 4096 * 1024;
}

class StartupTrace : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_path = vlttest::FreshFolder("startup_trace") + "\\marks.txt";
        VltTrace::SetTimeSource(FakeNow);
        VltTrace::SetMemorySource(FakeMemory);
        g_now = 1000;
    }
    void TearDown() override
    {
        VltTrace::Stop();
        VltTrace::SetTimeSource(nullptr);
        VltTrace::SetMemorySource(nullptr);
        vlttest::RemoveTree(vlttest::FreshFolder("startup_trace"));
    }
    CString m_path;
};

DWORD WINAPI MarkFromWorker(LPVOID)
{
    VltTrace::Mark("worker");
    VltTrace::CImageSpan span;
    // The clock moves 50 inside the worker's span, and the trace leaves that out of the image
    // time.
    g_now += 50;
    return 0;
}

}  // namespace

TEST_F(StartupTrace, WritesEachMarkWithTheImageTimeSoFarAndTheMemory)
{
    VltTrace::Start(m_path);
    ASSERT_TRUE(VltTrace::Enabled());
    VltTrace::Mark("winmain");
    g_now = 1012.5;
    VltTrace::Begin("CPage");
    {
        VltTrace::CImageSpan outer;
        g_now += 3;
        {
            // A decoding call inside another counts once.
            VltTrace::CImageSpan inner;
            g_now += 2;
        }
        g_now += 1;
    }
    g_now += 4;
    VltTrace::End("CPage");
    // A worker's marks and decoding are not the start-up thread's.
    HANDLE worker = CreateThread(nullptr, 0, MarkFromWorker, nullptr, 0, nullptr);
    ASSERT_NE(nullptr, worker);
    WaitForSingleObject(worker, INFINITE);
    CloseHandle(worker);
    VltTrace::Mark("idle");
    VltTrace::Flush();
    // Trace: begin at 1012.5; the outer span covers 3 + 2 + 1 = 6, with the inner one counted
    // once; end comes at 1012.5 + 6 + 4 = 1022.5; the worker's 50 puts idle at 1072.5, with the
    // image time still 6.
    const std::string first = "1000.000\tmark\twinmain\t0.000\t20480\t4096\r\n"
                              "1012.500\tbegin\tCPage\t0.000\t20480\t4096\r\n"
                              "1022.500\tend\tCPage\t6.000\t20480\t4096\r\n"
                              "1072.500\tmark\tidle\t6.000\t20480\t4096\r\n";
    EXPECT_EQ(first, vlttest::ReadFileBytes(m_path));

    // A second flush appends what came since, and nothing when nothing came.
    VltTrace::Flush();
    VltTrace::Mark("exit");
    VltTrace::Flush();
    EXPECT_EQ(first + "1072.500\tmark\texit\t6.000\t20480\t4096\r\n", vlttest::ReadFileBytes(m_path));
}

TEST_F(StartupTrace, KeepsNothingWhenOff)
{
    VltTrace::Start(m_path);
    VltTrace::Stop();
    EXPECT_FALSE(VltTrace::Enabled());
    VltTrace::Mark("winmain");
    {
        VltTrace::CImageSpan span;
    }
    VltTrace::Flush();
    // After Stop, not even an empty file is made.
    EXPECT_FALSE(vlttest::FileExists(m_path));
}
