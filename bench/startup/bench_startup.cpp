// Start-up time of Veltra6.exe to its main window shown, and its memory when idle, against a plain
// windowed program started and measured the same way in the same run.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Subject {
    const char* name;
    const char* exe;
    const char* windowClass;
};

std::string ProgramDir()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string p(path);
    return p.substr(0, p.find_last_of('\\'));
}

double Now()
{
    static LARGE_INTEGER f{};
    if (!f.QuadPart) QueryPerformanceFrequency(&f);
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart);
}

struct Run {
    double ms = -1;
    SIZE_T workingSet = 0;
    SIZE_T privateBytes = 0;
};

// Starts the program, waits for its visible window, optionally idles and reads its memory, closes it.
Run Measure(const Subject& s, DWORD idleMs)
{
    Run run;
    std::string line = "\"" + ProgramDir() + "\\" + s.exe + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    double start = Now();
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, ProgramDir().c_str(), &si, &pi))
        return run;
    HWND window = nullptr;
    while (Now() - start < 60000) {
        window = FindWindowA(s.windowClass, nullptr);
        if (window && IsWindowVisible(window)) break;
        window = nullptr;
        Sleep(1);
    }
    if (window) {
        run.ms = Now() - start;
        if (idleMs) {
            Sleep(idleMs);
            PROCESS_MEMORY_COUNTERS_EX pmc{};
            pmc.cb = sizeof pmc;
            if (GetProcessMemoryInfo(pi.hProcess, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&pmc), sizeof pmc)) {
                run.workingSet = pmc.WorkingSetSize;
                // Wine leaves PrivateUsage at 0; its PagefileUsage counts the same committed private memory.
                run.privateBytes = pmc.PrivateUsage ? pmc.PrivateUsage : pmc.PagefileUsage;
            }
        }
        PostMessageA(window, WM_CLOSE, 0, 0);
    }
    if (WaitForSingleObject(pi.hProcess, 30000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return run;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main()
{
    const Subject veltra{"Veltra6.exe", "Veltra6.exe", "VLT6_APP"};
    const Subject baseline{"baseline", "bench_baseline_window.exe", "VLT6_BASELINE"};
    const int kRuns = 7;
    const DWORD kIdleMs = 3000;

    // One start of each first: the libraries reach the file cache and the system warms up.
    Measure(baseline, 0);
    Measure(veltra, 0);

    std::vector<double> tv, tb;
    for (int i = 0; i < kRuns; ++i) {
        Run b = Measure(baseline, 0);
        Run v = Measure(veltra, 0);
        if (b.ms < 0 || v.ms < 0) {
            std::printf("a program did not show its window (baseline %.1f, Veltra %.1f)\n", b.ms, v.ms);
            return 1;
        }
        tb.push_back(b.ms);
        tv.push_back(v.ms);
    }
    double mb = Median(tb), mv = Median(tv);
    std::printf("start-up to the window shown, median of %d runs (min .. max)\n", kRuns);
    std::printf("  %-12s %8.1f ms  (%.1f .. %.1f)\n", baseline.name, mb, *std::min_element(tb.begin(), tb.end()),
                *std::max_element(tb.begin(), tb.end()));
    std::printf("  %-12s %8.1f ms  (%.1f .. %.1f)\n", veltra.name, mv, *std::min_element(tv.begin(), tv.end()),
                *std::max_element(tv.begin(), tv.end()));
    std::printf("  ratio Veltra / baseline: %.2f\n", mb > 0 ? mv / mb : 0.0);

    Run b = Measure(baseline, kIdleMs);
    Run v = Measure(veltra, kIdleMs);
    std::printf("memory %u s after the window showed\n", static_cast<unsigned>(kIdleMs / 1000));
    std::printf("  %-12s working set %8.1f KB   private bytes %8.1f KB\n", baseline.name, b.workingSet / 1024.0,
                b.privateBytes / 1024.0);
    std::printf("  %-12s working set %8.1f KB   private bytes %8.1f KB\n", veltra.name, v.workingSet / 1024.0,
                v.privateBytes / 1024.0);
    std::printf("  ratio Veltra / baseline: working set %.2f, private bytes %.2f\n",
                b.workingSet ? static_cast<double>(v.workingSet) / b.workingSet : 0.0,
                b.privateBytes ? static_cast<double>(v.privateBytes) / b.privateBytes : 0.0);
    return 0;
}
