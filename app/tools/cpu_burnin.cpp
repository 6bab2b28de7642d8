/*
 * Runs the burn-in cases and records their outcomes. Start resets the counters and the result
 * list, then hands RunAll to the coordinator thread. RunAll goes through the cases in order; for
 * each, RunCase starts one suspended worker per processor, pins and resumes it, joins them all and
 * folds their outcomes into the case's result. Work repeats one kernel, compares every answer with
 * the known one and stops at the first mismatch, at the stop token or at its repetition or time
 * limit. m_results is shared with other threads under m_cs, and the progress counters are
 * interlocked values any thread may read.
 */
#include "cpu_burnin.h"
#include "cpu_info.h"
#include "resource.h"

#include <algorithm>
#include <cstdlib>

CString BurnKernelName(const CBurnKernel& k) { return LoadStringText(k.nameId); }

// ---------------------------------------------------------------------------------------------
// CBurnInEngine

struct CBurnInEngine::CWorkerArgs {
    CBurnInEngine* engine;
    const CBurnKernel* kernel;
    int cpu;
    // The worker's own block number and the processor count, so the workers of a case walk
    // disjoint blocks.
    DWORD firstBlock;
    DWORD blockStep;
    DWORD blocks;
    DWORD* buffer;
    long repetitions;
    DWORD seconds;
    const CStopToken* stop;
    // Points at m_caseDone, which every worker raises once per finished repetition.
    volatile LONG* done;
    // Outcome of this worker.
    long checks;
    bool failed;
    DWORD found;
};

CBurnInEngine::CBurnInEngine(std::vector<CBurnKernel> kernels, const CBurnSettings& settings)
    : m_kernels(std::move(kernels)), m_settings(settings)
{
    InitializeCriticalSection(&m_cs);
    // At least one worker and one repetition, so each supported case does some work and its total
    // is above 0.
    if (m_settings.processors < 1) m_settings.processors = 1;
    if (m_settings.repetitions < 1) m_settings.repetitions = 1;
}

CBurnInEngine::~CBurnInEngine()
{
    Stop();
    DeleteCriticalSection(&m_cs);
}

bool CBurnInEngine::IsRunning() const { return m_coordinator.IsRunning(); }

bool CBurnInEngine::Start(int cases, HWND notify, UINT msg, WPARAM tag)
{
    if (IsRunning()) return false;
    // A run that ended by itself is joined before its members are reset.
    m_coordinator.Wait();
    // Clamped to the table: e.g. 19 requested with 15 kernels runs 15; a negative count runs none.
    m_cases = std::max(0, std::min(cases, static_cast<int>(m_kernels.size())));
    m_notify = notify;
    m_msg = msg;
    m_tag = tag;
    // The counters are reset before the thread starts, so the page's first read already sees the
    // new run.
    m_current = 0;
    m_caseDone = 0;
    m_caseTotal = 0;
    m_finished = 0;
    EnterCriticalSection(&m_cs);
    // Each case gets a pending result up front, so Results lists every case even before it is
    // reached.
    m_results.clear();
    for (int i = 0; i < m_cases; ++i) {
        CBurnCaseResult r;
        r.caseNo = i + 1;
        r.name = BurnKernelName(m_kernels[static_cast<size_t>(i)]);
        r.kind = m_kernels[static_cast<size_t>(i)].kind;
        m_results.push_back(r);
    }
    LeaveCriticalSection(&m_cs);
    return m_coordinator.Start([this](CStopToken& stop) {
        RunAll(stop);
        // Posted from the coordinator after RunAll has written the final states.
        if (m_notify) PostMessageA(m_notify, m_msg, m_tag, 0);
    });
}

void CBurnInEngine::Stop() { m_coordinator.Join(); }

void CBurnInEngine::Wait() { m_coordinator.Wait(); }

void CBurnInEngine::RunAll(const CStopToken& stop)
{
    bool memory = false;
    for (int i = 0; i < m_cases; ++i) memory = memory || m_kernels[static_cast<size_t>(i)].kind == BURN_MEMORY;
    // Made once, on the first run with a memory case, and kept for later runs: e.g. 8 processors
    // give 32 blocks (32 MB), 48 processors give 48.
    if (memory && m_buffer.empty()) {
        m_blocks = std::max<DWORD>(kBurnMinBlocks, static_cast<DWORD>(m_settings.processors));
        m_buffer.assign(static_cast<size_t>(m_blocks) * kBurnBlockWords, 0);
    }
    for (int i = 0; i < m_cases && !stop.IsStopping(); ++i) {
        InterlockedExchange(&m_current, i + 1);
        RunCase(i, stop);
        // A case cut short by the stop is not counted as finished.
        if (!stop.IsStopping()) InterlockedIncrement(&m_finished);
    }
    // Cases never reached stay as they were; the one cut short is marked stopped.
    EnterCriticalSection(&m_cs);
    for (CBurnCaseResult& r : m_results)
        if (r.state == BURNCASE_RUNNING) r.state = BURNCASE_STOPPED;
    LeaveCriticalSection(&m_cs);
}

void CBurnInEngine::RunCase(int index, const CStopToken& stop)
{
    const CBurnKernel& k = m_kernels[static_cast<size_t>(index)];
    const int n = m_settings.processors;
    InterlockedExchange(&m_caseDone, 0);
    // E.g. 600 repetitions on 8 processors give a total of 4800.
    InterlockedExchange(&m_caseTotal, static_cast<LONG>(m_settings.repetitions * n));

    // E.g. an SSE2 case on a processor without SSE2 is skipped: no worker starts and its bar is
    // filled at once.
    bool supported = (k.kind != BURN_SSE || m_settings.sse) && (k.kind != BURN_SSE2 || m_settings.sse2);
    EnterCriticalSection(&m_cs);
    m_results[static_cast<size_t>(index)].state = supported ? BURNCASE_RUNNING : BURNCASE_SKIPPED;
    m_results[static_cast<size_t>(index)].processors = supported ? n : 0;
    LeaveCriticalSection(&m_cs);
    if (!supported) {
        InterlockedExchange(&m_caseDone, m_caseTotal);
        return;
    }

    std::vector<CWorkerArgs> args(static_cast<size_t>(n));
    std::vector<std::unique_ptr<CThread>> threads;
    for (int cpu = 0; cpu < n; ++cpu) {
        CWorkerArgs& a = args[static_cast<size_t>(cpu)];
        // The args live in a vector sized up front, so the reference each worker lambda captures
        // stays valid until the join.
        a = CWorkerArgs{this, &k, cpu, static_cast<DWORD>(cpu), static_cast<DWORD>(n), m_blocks,
                        m_buffer.empty() ? nullptr : m_buffer.data(), m_settings.repetitions, m_settings.seconds,
                        &stop, &m_caseDone, 0, false, 0};
        std::unique_ptr<CThread> t(new CThread);
        // Started suspended so the affinity is set before the kernel runs; a thread that fails to
        // start is left out, and the case then ends stopped.
        if (!t->Start([&a](CStopToken&) { Work(a); }, true)) continue;
        // Each worker stays on its own logical processor, so a failure names the processor.
        if (cpu < 32) SetThreadAffinityMask(t->Handle(), DWORD_PTR(1) << cpu);
        t->Resume();
        threads.push_back(std::move(t));
    }
    // The kernels look at the run's stop between repetitions: each ends by itself.
    for (auto& t : threads) t->Wait();

    // The copy keeps the case's number, name and kind; processors and checks are rebuilt from the
    // workers.
    CBurnCaseResult outcome = m_results[static_cast<size_t>(index)];
    outcome.processors = static_cast<int>(threads.size());
    outcome.checks = 0;
    for (const CWorkerArgs& a : args) {
        outcome.checks += a.checks;
        // Only the lowest-numbered failing processor is reported.
        if (a.failed && outcome.failedCpu < 0) {
            outcome.failedCpu = a.cpu;
            outcome.expected = k.expected;
            outcome.found = a.found;
        }
    }
    // A mismatch outranks a stop: a case that failed before the stop is still marked failed.
    if (outcome.failedCpu >= 0) outcome.state = BURNCASE_FAILED;
    else if (stop.IsStopping() || static_cast<int>(threads.size()) < n) outcome.state = BURNCASE_STOPPED;
    else outcome.state = BURNCASE_PASSED;
    EnterCriticalSection(&m_cs);
    m_results[static_cast<size_t>(index)] = outcome;
    LeaveCriticalSection(&m_cs);
}

void CBurnInEngine::Work(CWorkerArgs& a)
{
    CBurnWork work;
    work.seed = a.kernel->seed;
    work.count = a.kernel->count;
    DWORD start = GetTickCount();
    DWORD block = a.firstBlock;
    for (long rep = 0;; ++rep) {
        if (a.stop->IsStopping()) break;
        // Time mode runs at least one repetition, then until the seconds have gone by; otherwise
        // exactly `repetitions` runs. E.g. with 5 seconds, a repetition begun at 4.9 s still runs.
        if (a.seconds ? (rep > 0 && GetTickCount() - start >= a.seconds * 1000) : rep >= a.repetitions) break;
        if (a.kernel->kind == BURN_MEMORY) {
            if (!a.buffer) break;
            work.block = a.buffer + static_cast<size_t>(block) * kBurnBlockWords;
            // The worker's blocks: its own number, then every n-th one, round the buffer.
            block += a.blockStep;
            // E.g. worker 2 of 8 over 32 blocks uses blocks 2, 10, 18 and 26, then 2 again.
            if (block >= a.blocks) block = a.firstBlock;
        }
        DWORD found = a.kernel->run(work);
        ++a.checks;
        InterlockedIncrement(a.done);
        // The first wrong answer ends this worker; the others go on to their own limits.
        if (found != a.kernel->expected) {
            a.failed = true;
            a.found = found;
            break;
        }
    }
}

std::vector<CBurnCaseResult> CBurnInEngine::Results() const
{
    EnterCriticalSection(&m_cs);
    // Copied under the lock, so a caller gets a consistent list while RunCase writes results.
    std::vector<CBurnCaseResult> copy = m_results;
    LeaveCriticalSection(&m_cs);
    return copy;
}

bool CBurnInEngine::AllVerified() const
{
    // False during a run and when no case was set up.
    if (IsRunning()) return false;
    std::vector<CBurnCaseResult> results = Results();
    if (results.empty()) return false;
    for (const CBurnCaseResult& r : results)
        if (r.state != BURNCASE_PASSED && r.state != BURNCASE_SKIPPED) return false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Factory and texts

CBurnSettings BurnSettingsOfThisMachine()
{
    CBurnSettings s;
    SYSTEM_INFO si{};
    GetSystemInfo(&si);
    // Clamped to 1..64 workers.
    s.processors = std::max(1, std::min(64, static_cast<int>(si.dwNumberOfProcessors)));
    CPUInfo cpu;
    s.sse = cpu.DoesCPUSupportFeature(SSE_FEATURE);
    s.sse2 = cpu.DoesCPUSupportFeature(SSE2_FEATURE);
    s.repetitions = kBurnDefaultRepetitions;
    return s;
}

std::unique_ptr<CBurnInEngine> CreateBurnInEngine()
{
    std::vector<CBurnKernel> kernels = BurnKernelTable();
    CBurnSettings settings = BurnSettingsOfThisMachine();
    char value[32] = {};
    if (GetEnvironmentVariableA("VELTRA_BURNIN_FAULT", value, sizeof value) > 0) {
        int n = atoi(value);
        // E.g. a value of 3 adds one to the third kernel's answer; numbers outside 1..table size
        // are ignored.
        if (n >= 1 && n <= static_cast<int>(kernels.size())) kernels[static_cast<size_t>(n - 1)].expected += 1;
    }
    if (GetEnvironmentVariableA("VELTRA_BURNIN_WORK", value, sizeof value) > 0 && atoi(value) > 0)
        settings.repetitions = atoi(value);
    return std::unique_ptr<CBurnInEngine>(new CBurnInEngine(std::move(kernels), settings));
}

CString BurnCaseLine(const CBurnCaseResult& r, int cases)
{
    CString head;
    head.Format(LoadStringText(IDS_BURN_LINE_HEAD), r.caseNo, cases, r.name.GetString());
    CString tail;
    switch (r.state) {
    case BURNCASE_PASSED:
        tail.Format(LoadStringText(IDS_BURN_LINE_PASSED), r.processors, r.checks);
        break;
    case BURNCASE_FAILED:
        tail = BurnFailureText(r);
        break;
    case BURNCASE_SKIPPED:
        // Only SSE and SSE2 cases are ever skipped, so each kind other than SSE gets the SSE2
        // text.
        tail = LoadStringText(r.kind == BURN_SSE ? IDS_BURN_LINE_NO_SSE : IDS_BURN_LINE_NO_SSE2);
        break;
    case BURNCASE_STOPPED:
        tail.Format(LoadStringText(IDS_BURN_LINE_STOPPED), r.checks);
        break;
    default:
        // Pending and running cases, e.g. those not reached after a stop.
        tail = LoadStringText(IDS_BURN_LINE_NOT_RUN);
        break;
    }
    return head + tail;
}

CString BurnFailureText(const CBurnCaseResult& r)
{
    CString text;
    text.Format(LoadStringText(IDS_BURN_LINE_FAILED), r.caseNo, r.name.GetString(), r.failedCpu,
                static_cast<unsigned>(r.expected), static_cast<unsigned>(r.found));
    return text;
}
