// vltburn: the CPU burn-in for scripts, with no window; the same engine as the program's burn-in page.
//
//   vltburn [--cases 8|15|19] [--seconds N]
//
// Runs the first 8, 15 (the default) or 19 cases, each on every logical processor at once, and prints
// per case what ran and whether every result matched its known answer. Without --seconds each worker
// runs the page's fixed amount of work per case; with it, each worker repeats the case's kernel for N
// seconds. Exit code 0 only when every case that ran verified (a case the processor cannot run, SSE or
// SSE2, is reported as skipped); 1 when a check failed; 2 for a wrong command line.
// Test seam: VELTRA_BURNIN_FAULT and VELTRA_BURNIN_WORK, as described in cpu_burnin.h.
#include "cpu_burnin.h"
#include "resource.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int Usage(const char* arg)
{
    if (arg) std::fprintf(stderr, "vltburn: %s\n", arg);
    std::fprintf(stderr, "%s\n", LoadStringText(IDS_VLTBURN_USAGE).GetString());
    return 2;
}

bool ParseNumber(const char* text, long* out)
{
    if (!text || !*text) return false;
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (*end || v <= 0) return false;
    *out = v;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    long cases = 15, seconds = 0;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (!std::strcmp(arg, "--help") || !std::strcmp(arg, "/?")) {
            std::printf("%s\n", LoadStringText(IDS_VLTBURN_USAGE).GetString());
            return 0;
        } else if (!std::strcmp(arg, "--cases") && i + 1 < argc) {
            if (!ParseNumber(argv[++i], &cases) || (cases != 8 && cases != 15 && cases != 19)) return Usage(argv[i]);
        } else if (!std::strcmp(arg, "--seconds") && i + 1 < argc) {
            if (!ParseNumber(argv[++i], &seconds) || seconds > 3600) return Usage(argv[i]);
        } else {
            return Usage(arg);
        }
    }

    std::unique_ptr<CBurnInEngine> engine = CreateBurnInEngine();
    CBurnSettings settings = engine->Settings();
    if (seconds > 0) {
        settings.seconds = static_cast<DWORD>(seconds);
        engine.reset(new CBurnInEngine(engine->Kernels(), settings));
    }
    if (!engine->Start(static_cast<int>(cases))) return 1;
    engine->Wait();
    for (const CBurnCaseResult& r : engine->Results())
        std::printf("%s\n", BurnCaseLine(r, static_cast<int>(cases)).GetString());
    bool ok = engine->AllVerified();
    std::printf("%s\n", LoadStringText(ok ? IDS_BURN_SUMMARY_PASSED : IDS_BURN_SUMMARY_FAILED).GetString());
    return ok ? 0 : 1;
}
