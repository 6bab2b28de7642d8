// The CPU burn-in engine: each test case runs one kernel with a known answer on every logical
// processor at once (one worker thread each, normal priority) and checks every result against that
// answer. Kernels cover integer and floating-point arithmetic, SSE and SSE2 (only where the processor
// reports them) and memory patterns over a buffer larger than the caches. No window is touched: the
// page reads the progress counters and receives one posted message when a run ends.
#pragma once

#include "fw/worker.h"

#include "fw/cstring.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

enum EBurnKind { BURN_INTEGER, BURN_FLOAT, BURN_SSE, BURN_SSE2, BURN_MEMORY };

// What a kernel works on: its seed and count from the table, and for memory kernels a block of
// kBurnBlockWords words of the shared buffer, owned by one worker while it runs.
struct CBurnWork {
    DWORD seed = 0;
    DWORD count = 0;
    DWORD* block = nullptr;
};
const DWORD kBurnBlockWords = 256 * 1024;   // 1 MB
const DWORD kBurnMinBlocks = 32;            // the buffer: at least 32 MB, one block more per processor above 32

typedef DWORD (*BurnKernelFn)(const CBurnWork& work);

// One kernel of the table. The known answer is a literal worked out apart from this code.
struct CBurnKernel {
    UINT nameId;        // string-table text naming the kernel
    int kind;           // EBurnKind
    BurnKernelFn run;
    DWORD seed;
    DWORD count;
    DWORD expected;
};

// The 19 kernels in case order: the basic test runs the first 8, the medium 15, the advanced all.
const std::vector<CBurnKernel>& BurnKernelTable();
CString BurnKernelName(const CBurnKernel& k);

// Case states.
enum EBurnState { BURNCASE_PENDING, BURNCASE_RUNNING, BURNCASE_PASSED, BURNCASE_FAILED, BURNCASE_SKIPPED, BURNCASE_STOPPED };

struct CBurnCaseResult {
    int caseNo = 0;            // 1-based
    CString name;
    int kind = BURN_INTEGER;
    int state = BURNCASE_PENDING;
    int processors = 0;        // workers that ran it
    long checks = 0;           // results compared with the known answer
    // The first mismatch: the processor (0-based) and what was expected and found.
    int failedCpu = -1;
    DWORD expected = 0;
    DWORD found = 0;
};

struct CBurnSettings {
    int processors = 1;        // worker threads per case
    bool sse = false;          // what CPUID reports
    bool sse2 = false;
    long repetitions = 600;    // verified runs of the kernel per worker and case
    DWORD seconds = 0;         // when not 0: each worker repeats until this many seconds went by
};

// The default amount of work per worker and case: a few seconds on a current processor.
const long kBurnDefaultRepetitions = 600;

class CBurnInEngine {
public:
    CBurnInEngine(std::vector<CBurnKernel> kernels, const CBurnSettings& settings);
    ~CBurnInEngine();
    CBurnInEngine(const CBurnInEngine&) = delete;
    CBurnInEngine& operator=(const CBurnInEngine&) = delete;

    // Starts a run of the first `cases` kernels on a coordinating thread; when it ends (all cases
    // done or stopped) `msg` is posted to `notify` (when given) with `tag` as its first parameter, so
    // that the window can tell the message of an earlier run. False while a run goes on.
    bool Start(int cases, HWND notify = nullptr, UINT msg = 0, WPARAM tag = 0);
    // Ends the run: every worker finishes the repetition it is in, then all threads are joined.
    void Stop();
    // Waits for the run to end by itself.
    void Wait();
    bool IsRunning() const;

    // Progress, for any thread: the case running (1-based, 0 before the first), the repetitions
    // finished in it and their total, and the number of finished cases.
    int CurrentCase() const { return m_current; }
    long CaseDone() const { return m_caseDone; }
    long CaseTotal() const { return m_caseTotal; }
    int CasesFinished() const { return m_finished; }
    int CaseCount() const { return m_cases; }

    std::vector<CBurnCaseResult> Results() const;
    // True when the run ended with every case run and every check matched (skipped cases aside).
    bool AllVerified() const;

    const CBurnSettings& Settings() const { return m_settings; }
    const std::vector<CBurnKernel>& Kernels() const { return m_kernels; }

private:
    struct CWorkerArgs;
    static void Work(CWorkerArgs& a);
    void RunAll(const CStopToken& stop);
    void RunCase(int index, const CStopToken& stop);

    std::vector<CBurnKernel> m_kernels;
    CBurnSettings m_settings;
    std::vector<DWORD> m_buffer;
    DWORD m_blocks = 0;
    HWND m_notify = nullptr;
    UINT m_msg = 0;
    WPARAM m_tag = 0;
    mutable CRITICAL_SECTION m_cs;
    std::vector<CBurnCaseResult> m_results;
    volatile LONG m_current = 0;
    volatile LONG m_caseDone = 0;
    volatile LONG m_caseTotal = 0;
    volatile LONG m_finished = 0;
    int m_cases = 0;
    // The run's coordinating thread; its stop token stops the kernels' threads too. Declared last:
    // it ends before the members the run uses are gone.
    CThread m_coordinator;
};

// Settings of this machine: one worker per logical processor, the SSE flags from CPUID.
CBurnSettings BurnSettingsOfThisMachine();

// The engine the page and vltburn use: the kernel table and this machine's settings.
// Test seam: the environment variable VELTRA_BURNIN_FAULT=N gives case N a wrong known answer (the
// table's plus one), so that a failing check can be seen end to end; VELTRA_BURNIN_WORK=N sets the
// repetitions per worker and case. Nothing else reads them.
std::unique_ptr<CBurnInEngine> CreateBurnInEngine();

// Texts of a case's outcome: "Caso 3 de 8: <name>: ..." for vltburn, and the page's failure text
// naming the case, the processor and what was expected and found.
CString BurnCaseLine(const CBurnCaseResult& r, int cases);
CString BurnFailureText(const CBurnCaseResult& r);
