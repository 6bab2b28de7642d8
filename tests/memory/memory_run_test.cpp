// The free-memory run under Wine, on simulated machines: the figures come from the test, while the
// allocation (a small block on a simulated small machine), the process priority and the worker
// thread are real.
#include "memory_optimizer.h"

#include "fw/messages.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// One megabyte in bytes, for the simulated figures.
const ULONGLONG MB = 1048576;

// A machine of totalMB whose available figure is `before` at first and `after` once a block has
// been touched. The block is really allocated unless the machine refuses sizes above `largest`.
class CSimulatedMachine : public CMemorySystem {
public:
    CSimulatedMachine(int totalMB, int before, int after) : m_total(totalMB), m_before(before), m_after(after) {}
    // Only the physical figures are replaced, since the base call fills the rest, and the result
    // is always true.
    bool ReadFigures(CMemoryFigures& f) override
    {
        CMemorySystem::ReadFigures(f);  // the address space stays the process's own
        f.totalPhys = static_cast<ULONGLONG>(m_total) * MB;
        f.availPhys = static_cast<ULONGLONG>(m_touched ? m_after : m_before) * MB;
        return true;
    }
    bool TouchBlock(SIZE_T bytes) override
    {
        // Every requested size is recorded in order, before any refusal, so the tests can check
        // the sequence of attempts.
        m_tried.push_back(bytes);
        // The priority is read here, in the middle of the run, to check that it was lowered.
        m_priorityDuringRun = GetPriorityClass(GetCurrentProcess());
        // With a gate set, the run blocks here until the test signals it, so the worker is still
        // busy when the second trigger arrives.
        if (m_gate) WaitForSingleObject(m_gate, 30000);
        // Sizes above m_largest fail with no real allocation, and the default, the largest SIZE_T,
        // lets every size through.
        if (bytes > m_largest) return false;
        bool ok = CMemorySystem::TouchBlock(bytes);
        // Once any block succeeds, later reads report the after figure instead of the before
        // figure.
        m_touched = m_touched || ok;
        return ok;
    }

    int m_total, m_before, m_after;
    SIZE_T m_largest = static_cast<SIZE_T>(-1);
    HANDLE m_gate = nullptr;
    bool m_touched = false;
    std::vector<SIZE_T> m_tried;
    DWORD m_priorityDuringRun = 0;
};

class MemoryRun : public ::testing::Test {
protected:
    void SetUp() override { SetPriorityClass(GetCurrentProcess(), NORMAL_PRIORITY_CLASS); }
    void TearDown() override
    {
        // Clearing the memory system a test installed keeps it from outliving the simulated
        // machine it points to.
        VltSetMemory(nullptr);
        SetPriorityClass(GetCurrentProcess(), NORMAL_PRIORITY_CLASS);
    }
};

}  // namespace

TEST_F(MemoryRun, SmallMachineTouchesThreeQuartersAndReportsTheReclaimedMemory)
{
    CSimulatedMachine machine(64, 32, 40);
    SetPriorityClass(GetCurrentProcess(), ABOVE_NORMAL_PRIORITY_CLASS);
    CFreeMemoryResult r = RunFreeMemory(machine, 32);
    ASSERT_TRUE(r.allocated);
    // 48 MB is three quarters of 64 MB and well inside the address space, so one attempt suffices.
    // The 40 − 32 = 8 MB reclaimed is 8 × 100 / 64 = 12.5, shown as 12%.
    EXPECT_EQ(48 * MB, r.blockBytes);
    ASSERT_EQ(1u, machine.m_tried.size());
    EXPECT_EQ(static_cast<DWORD>(IDLE_PRIORITY_CLASS), machine.m_priorityDuringRun) << "others keep the processor";
    EXPECT_EQ(static_cast<DWORD>(ABOVE_NORMAL_PRIORITY_CLASS), GetPriorityClass(GetCurrentProcess()))
        << "the program's own priority comes back";
    EXPECT_EQ(64, r.totalMB);
    EXPECT_EQ(32, r.availBeforeMB);
    EXPECT_EQ(40, r.availAfterMB);
    EXPECT_EQ(std::string("Optimizaci\xF3n De la Memoria ha finalizado.\n\nVeltra ha reclamado 8MB (12%) de la memoria f\xEDsica."),
              std::string(FreeMemoryMessage(r)));
}

TEST_F(MemoryRun, OthersTakingMemoryMeanwhileShowsANegativeAmount)
{
    CSimulatedMachine machine(64, 32, 20);
    // Available memory falls from 32 to 20 MB, giving −12 MB, and −12 × 100 / 64 = −18.75
    // truncates to −18%.
    CFreeMemoryResult r = RunFreeMemory(machine, 32);
    ASSERT_TRUE(r.allocated);
    EXPECT_EQ(std::string("Optimizaci\xF3n De la Memoria ha finalizado.\n\nVeltra ha reclamado -12MB (-18%) de la memoria f\xEDsica."),
              std::string(FreeMemoryMessage(r)));
}

TEST_F(MemoryRun, SmallerBlocksAreTriedWhenTheFirstCannotBeHad)
{
    CSimulatedMachine machine(64, 32, 36);
    machine.m_largest = 30 * MB;
    // 48 and 36 MB are above the 30 MB limit and are refused, so 27 MB is the first size that
    // fits.
    CFreeMemoryResult r = RunFreeMemory(machine, 32);
    ASSERT_TRUE(r.allocated);
    EXPECT_EQ(27 * MB, r.blockBytes);
    const std::vector<SIZE_T> expected = {48 * MB, 36 * MB, 27 * MB};
    EXPECT_EQ(expected, machine.m_tried);
}

TEST_F(MemoryRun, ARunThatCannotAllocateSaysSo)
{
    CSimulatedMachine machine(64, 32, 40);
    machine.m_largest = 0;
    CFreeMemoryResult r = RunFreeMemory(machine, 32);
    EXPECT_FALSE(r.allocated);
    EXPECT_EQ(0u, r.blockBytes);
    // Every size down to 4 MB is tried: 48, 36, 27, 20.25 → 20, 15, 11.25 → 11, 8.25 → 8, 6 and
    // 4.5 → 4.
    const std::vector<SIZE_T> expected = {48 * MB, 36 * MB, 27 * MB, 20 * MB, 15 * MB, 11 * MB, 8 * MB, 6 * MB, 4 * MB};
    EXPECT_EQ(expected, machine.m_tried);
    // The priority is restored even when no block could be had.
    EXPECT_EQ(static_cast<DWORD>(NORMAL_PRIORITY_CLASS), GetPriorityClass(GetCurrentProcess()));
    std::string text = std::string(FreeMemoryMessage(r));
    EXPECT_EQ(std::string(FreeMemoryFailedText()), text);
    EXPECT_EQ(std::string::npos, text.find("reclamado"));
}

TEST_F(MemoryRun, TheSystemsAllocationTouchesARealBlock)
{
    CMemorySystem system;
    // A real 8 MB block can be allocated and touched in the test process.
    EXPECT_TRUE(system.TouchBlock(static_cast<SIZE_T>(8 * MB)));
    // More than a 32-bit process can ever have in one piece.
    EXPECT_FALSE(system.TouchBlock(static_cast<SIZE_T>(4095 * MB)));
    CMemoryFigures f;
    ASSERT_TRUE(system.ReadFigures(f));
    EXPECT_GT(f.totalPhys, 0u);
    EXPECT_GT(f.availVirtual, 0u);
    EXPECT_LE(f.availVirtual, f.totalVirtual);
}

TEST_F(MemoryRun, ARunOnTheWorkerPostsItsResultToTheWindowAndASecondTriggerIsSkipped)
{
    const UINT kDone = WM_VLT_WORK_DONE;
    HWND owner = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, owner);
    CSimulatedMachine machine(64, 30, 38);
    machine.m_gate = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    VltSetMemory(&machine);
    CWorker worker;

    // The last argument, 7, comes back as the wParam of the end message.
    ASSERT_TRUE(StartFreeMemoryRun(worker, owner, 30, 7));
    EXPECT_TRUE(worker.IsRunning());
    // The gate holds the first run inside TouchBlock, so the worker is still busy here.
    EXPECT_FALSE(StartFreeMemoryRun(worker, owner, 30, 7)) << "a trigger during a run is skipped";
    SetEvent(machine.m_gate);

    MSG msg{};
    bool got = false;
    std::unique_ptr<CFreeMemoryResult> result;
    DWORD start = GetTickCount();
    // Messages are polled within a 30-second bound, and between polls the thread waits up to 100
    // ms or until a message is posted.
    while (!got && GetTickCount() - start < 30000) {
        if (PeekMessageA(&msg, owner, kDone, kDone, PM_REMOVE)) {
            got = true;
            EXPECT_EQ(7u, msg.wParam);
            // The result travels in lParam, and TakeWorkResult hands it back as an owned object.
            result = TakeWorkResult<CFreeMemoryResult>(msg.lParam);
        } else {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_POSTMESSAGE);
        }
    }
    ASSERT_TRUE(got);
    ASSERT_NE(nullptr, result);
    EXPECT_TRUE(result->allocated);
    EXPECT_EQ(48 * MB, result->blockBytes);
    EXPECT_EQ(std::string("Optimizaci\xF3n De la Memoria ha finalizado.\n\nVeltra ha reclamado 8MB (12%) de la memoria f\xEDsica."),
              std::string(FreeMemoryMessage(*result)));
    EXPECT_FALSE(worker.IsRunning()) << "the worker is free once its result is posted";
    // A single recorded size shows that the refused trigger never reached TouchBlock.
    EXPECT_EQ(1u, machine.m_tried.size()) << "the skipped trigger started no run";
    EXPECT_EQ(static_cast<DWORD>(NORMAL_PRIORITY_CLASS), GetPriorityClass(GetCurrentProcess()));
    CloseHandle(machine.m_gate);
    DestroyWindow(owner);
}
