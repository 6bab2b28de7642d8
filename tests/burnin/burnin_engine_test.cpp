// The burn-in engine: every kernel gives the answer worked out apart from it, a wrong known answer
// is reported as a failed case naming the case, the processor and both values (by the engine, its
// texts and vltburn), a clean run reports the pass, and Stop ends and joins every worker.
#include "cpu_burnin.h"
#include "cpu_info.h"
#include "resource.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <string>

using namespace vlttest;

namespace {

// One row of the expected table: the kernel's kind, seed, inner-loop count, known answer and
// displayed name, compared entry by entry with the engine's kernel table.
struct CExpectedKernel {
    int kind;
    DWORD seed, count, answer;
    const char* name;
};
// The answers, as tools/burnin_answers.py works them out.
const CExpectedKernel kExpected[19] = {
    {BURN_INTEGER, 12345, 1000000, 0xB9F66359u, "Enteros: multiplicaci\xF3n y suma de 32 bits"},
    {BURN_FLOAT, 777, 200000, 0x000E4261u, "Coma flotante: multiplicaci\xF3n, suma y resto (doble precisi\xF3n)"},
    {BURN_MEMORY, 0, 2, 0x4573C000u, "Memoria: unos caminantes"},
    {BURN_INTEGER, 2024, 1000000, 0x8C4CD230u, "Enteros: desplazamientos y multiplicaci\xF3n de 64 bits"},
    {BURN_SSE, 41, 1000000, 0x00AA224Bu, "SSE: multiplicaci\xF3n y suma de vectores (precisi\xF3n simple)"},
    {BURN_MEMORY, 99, 2, 0xBC500000u, "Memoria: relleno aleatorio y verificaci\xF3n"},
    {BURN_INTEGER, 31337, 500000, 0x14E54FADu, "Enteros: divisi\xF3n y m\xF3" "dulo de 32 bits"},
    {BURN_SSE2, 7, 1000000, 0x090F02AFu, "SSE2: vectores de enteros de 32 bits"},
    {BURN_FLOAT, 5, 200000, 0x00DA531Eu, "Coma flotante: divisi\xF3n y ra\xEDz cuadrada"},
    {BURN_MEMORY, 3, 2, 0x251C4000u, "Memoria: ceros caminantes"},
    {BURN_INTEGER, 4242, 1000000, 0xE2AFA6DBu, "Enteros: rotaciones y sumas"},
    {BURN_SSE2, 123, 500000, 0x002F6220u, "SSE2: vectores de doble precisi\xF3n y ra\xEDz cuadrada"},
    {BURN_MEMORY, 0, 2, 0x8BF00000u, "Memoria: direcci\xF3n en direcci\xF3n"},
    {BURN_FLOAT, 17, 1000000, 0x0000AD35u, "Coma flotante: precisi\xF3n simple"},
    {BURN_SSE, 11, 500000, 0x117D71DAu, "SSE: ra\xEDz cuadrada, divisi\xF3n, m\xEDnimo y m\xE1ximo"},
    {BURN_INTEGER, 8675309, 300000, 0x6EDF8994u, "Enteros: divisi\xF3n y m\xF3" "dulo de 64 bits"},
    {BURN_FLOAT, 29, 50000, 0x000BD3ACu, "Coma flotante: polinomios (Horner)"},
    {BURN_SSE2, 1001, 1000000, 0x80CE22ADu, "SSE2: multiplicaci\xF3n de enteros de 16 bits"},
    {BURN_MEMORY, 1, 2, 0xD03C0000u, "Memoria: tablero de ajedrez"},
};

// SSE and SSE2 kernels count as runnable only when the processor reports the feature; every other
// kind is taken as runnable.
bool Supported(int kind)
{
    CPUInfo cpu;
    if (kind == BURN_SSE) return cpu.DoesCPUSupportFeature(SSE_FEATURE);
    if (kind == BURN_SSE2) return cpu.DoesCPUSupportFeature(SSE2_FEATURE);
    return true;
}

// Settings for a short run: the given number of processors, one repetition per case, and SSE and
// SSE2 both switched on or both off.
CBurnSettings SmallRun(int processors, bool simd)
{
    CBurnSettings s;
    s.processors = processors;
    s.sse = simd;
    s.sse2 = simd;
    s.repetitions = 1;
    return s;
}

// A kernel for the stop test: slow enough that Stop lands inside a case, and counting the workers
// inside it.
volatile LONG g_inside = 0;
// g_inside rises and falls around each kernel call while g_entered only grows, so an unchanged
// g_entered after Stop shows that no kernel call started afterwards.
volatile LONG g_entered = 0;
// Always returns 7, the known answer the stop test gives these kernels, so every finished
// repetition passes. The volatile value keeps the loop from being dropped.
DWORD SlowKernel(const CBurnWork& w)
{
    InterlockedIncrement(&g_inside);
    InterlockedIncrement(&g_entered);
    volatile DWORD x = w.seed;
    for (DWORD i = 0; i < w.count; ++i) x = x * 3 + i;
    InterlockedDecrement(&g_inside);
    return 7;
}

// Sets a process environment variable for the object's lifetime and removes it on destruction, so
// any value present before is not restored.
struct EnvVar {
    EnvVar(const char* name, const char* value) : m_name(name) { SetEnvironmentVariableA(name, value); }
    ~EnvVar() { SetEnvironmentVariableA(m_name, nullptr); }
    const char* m_name;
};

}  // namespace

TEST(BurnKernels, EachKernelGivesItsAnswerAndTheTableHoldsTheSameLiterals)
{
    const std::vector<CBurnKernel>& table = BurnKernelTable();
    ASSERT_EQ(19u, table.size());
    // One block of kBurnBlockWords words is reused by every kernel run in the loop.
    std::vector<DWORD> block(kBurnBlockWords);
    for (int i = 0; i < 19; ++i) {
        const CBurnKernel& k = table[static_cast<size_t>(i)];
        const CExpectedKernel& e = kExpected[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(e.kind, k.kind);
        EXPECT_EQ(e.seed, k.seed);
        EXPECT_EQ(e.count, k.count);
        EXPECT_EQ(e.answer, k.expected);
        EXPECT_STREQ(e.name, BurnKernelName(k).GetString());
        // Names and literals are checked for every kernel, but one whose SIMD kind the processor
        // lacks is not run.
        if (!Supported(k.kind)) continue;
        CBurnWork w;
        w.seed = k.seed;
        w.count = k.count;
        w.block = block.data();
        EXPECT_EQ(e.answer, k.run(w));
        // One repetition fewer of its inner loop gives another answer: the kernel's work counts.
        w.count = k.count - 1;
        EXPECT_NE(e.answer, k.run(w));
    }
}

TEST(BurnKernels, TheAddressPatternsAnswerDoesNotDependOnWhereTheBlockLies)
{
    // Each word holds its own address; the answer folds it relative to the block's start.
    const CBurnKernel& k = BurnKernelTable()[12];
    std::vector<DWORD> block(kBurnBlockWords), other(kBurnBlockWords + 7);
    // w2's block starts three words into a buffer seven words longer, so it lies at another
    // address yet still has kBurnBlockWords words after its start.
    CBurnWork w{k.seed, k.count, block.data()};
    CBurnWork w2{k.seed, k.count, other.data() + 3};
    EXPECT_EQ(0x8BF00000u, k.run(w));
    EXPECT_EQ(0x8BF00000u, k.run(w2));
}

// With both SIMD sets available, all 19 cases run on two processors with one repetition. Each case
// reports two checks and no failed processor (-1).
TEST(BurnEngine, AllChecksMatchingReportsThePass)
{
    bool simd = Supported(BURN_SSE2) && Supported(BURN_SSE);
    CBurnInEngine engine(BurnKernelTable(), SmallRun(2, simd));
    ASSERT_TRUE(engine.Start(19));
    engine.Wait();
    EXPECT_FALSE(engine.IsRunning());
    EXPECT_EQ(19, engine.CasesFinished());
    std::vector<CBurnCaseResult> results = engine.Results();
    ASSERT_EQ(19u, results.size());
    for (const CBurnCaseResult& r : results) {
        SCOPED_TRACE(r.caseNo);
        EXPECT_EQ(BURNCASE_PASSED, r.state);
        EXPECT_EQ(2, r.processors);
        EXPECT_EQ(2, r.checks);
        EXPECT_EQ(-1, r.failedCpu);
    }
    EXPECT_TRUE(engine.AllVerified());
    // The case line numbers the case from 1 against the total given to BurnCaseLine.
    EXPECT_EQ("Caso 1 de 19: Enteros: multiplicaci\xF3n y suma de 32 bits: verificado (2 procesadores, 2 comprobaciones correctas)",
              std::string(BurnCaseLine(results[0], 19).GetString()));
}

TEST(BurnEngine, SimdCasesAreSkippedWhenTheProcessorLacksThem)
{
    // SIMD is off in the settings, so the first eight cases run except the fifth (SSE) and the
    // eighth (SSE2), which are skipped. Skipped cases still leave AllVerified true.
    CBurnInEngine engine(BurnKernelTable(), SmallRun(1, false));
    ASSERT_TRUE(engine.Start(8));
    engine.Wait();
    std::vector<CBurnCaseResult> results = engine.Results();
    ASSERT_EQ(8u, results.size());
    const int states[8] = {BURNCASE_PASSED, BURNCASE_PASSED, BURNCASE_PASSED, BURNCASE_PASSED,
                           BURNCASE_SKIPPED, BURNCASE_PASSED, BURNCASE_PASSED, BURNCASE_SKIPPED};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(states[i], results[static_cast<size_t>(i)].state) << i;
    EXPECT_EQ("Caso 5 de 8: SSE: multiplicaci\xF3n y suma de vectores (precisi\xF3n simple): omitido: el procesador no admite SSE",
              std::string(BurnCaseLine(results[4], 8).GetString()));
    EXPECT_TRUE(engine.AllVerified()) << "what ran verified";
}

TEST(BurnEngine, AWrongKnownAnswerFailsThatCaseNamingCaseProcessorAndValues)
{
    std::vector<CBurnKernel> kernels = BurnKernelTable();
    // Index 2 is case 3, the walking-ones memory kernel. Only its known answer changes, so the
    // kernel still computes 0x4573C000 and the mismatch carries both values.
    kernels[2].expected = 0x12345678u;  // walking ones
    CBurnInEngine engine(kernels, SmallRun(2, false));
    ASSERT_TRUE(engine.Start(8));
    engine.Wait();
    std::vector<CBurnCaseResult> results = engine.Results();
    ASSERT_EQ(8u, results.size());
    EXPECT_EQ(BURNCASE_PASSED, results[1].state);
    const CBurnCaseResult& r = results[2];
    EXPECT_EQ(BURNCASE_FAILED, r.state);
    // Either of the two workers can be the one that reports the mismatch.
    EXPECT_TRUE(r.failedCpu == 0 || r.failedCpu == 1);
    EXPECT_EQ(0x12345678u, r.expected);
    EXPECT_EQ(0x4573C000u, r.found);
    EXPECT_EQ(BURNCASE_PASSED, results[3].state) << "the run goes on with the next case";
    EXPECT_FALSE(engine.AllVerified());
    CString expected;
    // The failure text names the case by its 1-based number and its name, then the processor, then
    // the expected and found values in eight hex digits.
    expected.Format("La prueba 3 (Memoria: unos caminantes) ha fallado en el procesador %d: se esperaba 0x12345678 y se obtuvo 0x4573C000.",
                    r.failedCpu);
    EXPECT_EQ(std::string(expected.GetString()), BurnFailureText(r).GetString());
}

TEST(BurnEngine, StopEndsAndJoinsEveryWorker)
{
    // Three cases of the slow kernel, each expecting 7, with a repetition count far beyond what
    // runs before Stop, so Stop lands inside case 1.
    std::vector<CBurnKernel> kernels(3, CBurnKernel{IDS_BURN_KERNEL_FIRST, BURN_INTEGER, SlowKernel, 1, 200000, 7});
    CBurnSettings s = SmallRun(3, false);
    s.repetitions = 100000000;  // far more than the test waits for
    g_inside = 0;
    g_entered = 0;
    CBurnInEngine engine(kernels, s);
    ASSERT_TRUE(engine.Start(3));
    while (engine.CaseDone() < 3) Sleep(1);  // the workers are under way
    engine.Stop();
    EXPECT_FALSE(engine.IsRunning());
    // With no worker inside the kernel when Stop returns, Stop has waited for every worker to
    // finish its current call.
    EXPECT_EQ(0, g_inside) << "no worker is inside a kernel once Stop returns";
    LONG entered = g_entered;
    std::vector<CBurnCaseResult> results = engine.Results();
    ASSERT_EQ(3u, results.size());
    // Case 1 is marked stopped, the untouched cases stay pending, and none counts as finished.
    EXPECT_EQ(BURNCASE_STOPPED, results[0].state);
    EXPECT_EQ(BURNCASE_PENDING, results[1].state);
    EXPECT_EQ(BURNCASE_PENDING, results[2].state);
    EXPECT_EQ(0, engine.CasesFinished());
    EXPECT_FALSE(engine.AllVerified());
    // The stopped case's checks equal the kernel entries, so each repetition begun ran to its end
    // and was counted.
    EXPECT_EQ(entered, results[0].checks) << "every repetition begun was finished and counted";
    Sleep(50);
    EXPECT_EQ(entered, g_entered) << "nothing runs after Stop";
    // The engine starts again from the first case.
    s.repetitions = 1;
    // A fresh engine with one repetition per case passes all three slow-kernel cases.
    CBurnInEngine again(kernels, s);
    ASSERT_TRUE(again.Start(3));
    again.Wait();
    EXPECT_TRUE(again.AllVerified());
}

// VELTRA_BURNIN_FAULT names a case by its 1-based number and adds one to that case's known answer
// only: case 6 goes from 0xBC500000 to 0xBC500001 and case 1 is untouched. VELTRA_BURNIN_WORK sets
// the repetitions per case, which are 600 without it.
TEST(BurnEngine, TheFactoryTakesTheTestSeams)
{
    {
        EnvVar fault("VELTRA_BURNIN_FAULT", "6");
        EnvVar work("VELTRA_BURNIN_WORK", "3");
        std::unique_ptr<CBurnInEngine> engine = CreateBurnInEngine();
        EXPECT_EQ(0xBC500001u, engine->Kernels()[5].expected);
        EXPECT_EQ(0xB9F66359u, engine->Kernels()[0].expected);
        EXPECT_EQ(3, engine->Settings().repetitions);
    }
    std::unique_ptr<CBurnInEngine> engine = CreateBurnInEngine();
    EXPECT_EQ(0xBC500000u, engine->Kernels()[5].expected);
    EXPECT_EQ(600, engine->Settings().repetitions);
    EXPECT_GE(engine->Settings().processors, 1);
}

// vltburn as a program: its lines and exit codes.
TEST(Vltburn, AWrongAnswerIsReportedAsTheFailedCaseAndExitsWithOne)
{
    // Fault 2 raises case 2's known answer from 0x000E4261 to 0x000E4262. vltburn prints the
    // failure text with both values, still verifies case 1, and exits with 1.
    EnvVar fault("VELTRA_BURNIN_FAULT", "2");
    EnvVar work("VELTRA_BURNIN_WORK", "1");
    std::string out;
    EXPECT_EQ(1, RunProcess(ProgramDir() + "\\vltburn.exe --cases 8", &out));
    EXPECT_NE(std::string::npos, out.find("La prueba 2 (Coma flotante: multiplicaci\xF3n, suma y resto (doble precisi\xF3n)) ha fallado en el procesador "))
        << Printable(out);
    EXPECT_NE(std::string::npos, out.find(": se esperaba 0x000E4262 y se obtuvo 0x000E4261.")) << Printable(out);
    EXPECT_NE(std::string::npos, out.find("Caso 1 de 8: Enteros: multiplicaci\xF3n y suma de 32 bits: verificado")) << Printable(out);
    EXPECT_NE(std::string::npos, out.find("La verificaci\xF3n ha fallado.")) << Printable(out);
    // --cases 8 prints no line for a ninth case.
    EXPECT_EQ(std::string::npos, out.find("Caso 9 ")) << "8 cases only";
}

TEST(Vltburn, AllVerifiedExitsWithZero)
{
    EnvVar work("VELTRA_BURNIN_WORK", "1");
    std::string out;
    EXPECT_EQ(0, RunProcess(ProgramDir() + "\\vltburn.exe --cases 19", &out)) << Printable(out);
    EXPECT_NE(std::string::npos, out.find("Caso 19 de 19: Memoria: tablero de ajedrez: verificado")) << Printable(out);
    EXPECT_NE(std::string::npos, out.find("Todos los casos verificados.")) << Printable(out);
}

// A case count not offered (7), a missing value, zero or non-numeric seconds and an unknown option
// each give exit code 2 and the usage text.
TEST(Vltburn, AWrongCommandLineExitsWithTwo)
{
    const char* const lines[] = {"--cases 7", "--cases", "--seconds 0", "--seconds x", "--fast"};
    for (const char* args : lines) {
        std::string out;
        EXPECT_EQ(2, RunProcess(ProgramDir() + "\\vltburn.exe " + args, &out)) << args;
        EXPECT_NE(std::string::npos, out.find("Uso: vltburn")) << args;
    }
}

// With --seconds 1 each of the eight cases runs for that long, and the run still ends verified
// with exit code 0.
TEST(Vltburn, SecondsRunsEachCaseForThatLong)
{
    std::string out;
    EXPECT_EQ(0, RunProcess(ProgramDir() + "\\vltburn.exe --cases 8 --seconds 1", &out)) << Printable(out);
    EXPECT_NE(std::string::npos, out.find("Caso 8 de 8: ")) << Printable(out);
}

TEST(BurnEngine, TheEndOfARunIsPostedWithItsTag)
{
    // A message-only window (parent HWND_MESSAGE) receives the posted end-of-run messages without
    // being shown.
    HWND wnd = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, wnd);
    const UINT msg = WM_APP + 99;
    // Only the first two kernels, integer and floating point, run on one processor, which keeps
    // both runs short.
    CBurnInEngine engine(std::vector<CBurnKernel>(BurnKernelTable().begin(), BurnKernelTable().begin() + 2), SmallRun(1, false));
    ASSERT_TRUE(engine.Start(2, wnd, msg, 41));
    engine.Wait();
    // The same engine is started a second time after Wait, with a new tag.
    ASSERT_TRUE(engine.Start(2, wnd, msg, 42));
    engine.Wait();
    MSG m{};
    // Each run posts one message whose wParam is its tag, in run order, and nothing more is
    // queued.
    ASSERT_TRUE(PeekMessageA(&m, wnd, msg, msg, PM_REMOVE));
    EXPECT_EQ(41u, m.wParam);
    ASSERT_TRUE(PeekMessageA(&m, wnd, msg, msg, PM_REMOVE));
    EXPECT_EQ(42u, m.wParam);
    EXPECT_FALSE(PeekMessageA(&m, wnd, msg, msg, PM_REMOVE));
    DestroyWindow(wnd);
}
