// Start-up time of Veltra6.exe to its main window shown, and its memory when idle, against a plain
// windowed program started and measured the same way in the same run; then, from further starts with
// the start-up marks on (VELTRA_STARTUP_TRACE), where Veltra's start-up time goes: by phase, and by
// page in the order the pages are created.
#include "bench_support.h"
#include "startup_phases.h"

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

struct Subject {
    const char* name;
    const char* exe;
    const char* windowClass;
};


struct Run {
    double ms = -1;
    SIZE_T workingSet = 0;
    SIZE_T privateBytes = 0;
    std::vector<CPhase> phases;
    std::vector<CPageCost> pages;
};

std::string ReadFileText(const std::string& path)
{
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

// Starts the program, waits for its visible window, optionally idles and reads its memory, closes it.
// With a trace path the program keeps its start-up marks there, and the run waits (at most 30 s) for
// the mark of its first idle moment.
Run Measure(const Subject& s, DWORD idleMs, const std::string& tracePath = std::string())
{
    Run run;
    std::string line = "\"" + ProgramDir() + "\\" + s.exe + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!tracePath.empty()) {
        DeleteFileA(tracePath.c_str());
        SetEnvironmentVariableA("VELTRA_STARTUP_TRACE", tracePath.c_str());
    }
    double start = Now();
    BOOL started =
        CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, ProgramDir().c_str(), &si, &pi);
    SetEnvironmentVariableA("VELTRA_STARTUP_TRACE", nullptr);
    if (!started) return run;
    HWND window = nullptr;
    while (Now() - start < 60000) {
        window = FindWindowA(s.windowClass, nullptr);
        if (window && IsWindowVisible(window)) break;
        window = nullptr;
        Sleep(1);
    }
    if (window) {
        run.ms = Now() - start;
        if (!tracePath.empty()) {
            std::vector<CTraceEvent> events;
            for (double waited = Now(); Now() - waited < 30000; Sleep(20)) {
                events = ParseStartupTrace(ReadFileText(tracePath));
                if (!StartupPhases(events, start).empty()) break;
            }
            run.phases = StartupPhases(events, start);
            run.pages = PageCosts(events);
        }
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

// The phases and the pages, each figure the median over the runs.
void PrintBreakdown(const std::vector<Run>& runs)
{
    std::vector<const Run*> complete;
    for (const Run& r : runs)
        if (!r.phases.empty()) complete.push_back(&r);
    if (complete.empty()) {
        std::printf("no start-up marks were written: no breakdown\n");
        return;
    }
    std::printf("Veltra6.exe start-up by phase, median of %u runs with start-up marks (image decoding has its "
                "own row),\nwith the memory when the phase ended\n",
                static_cast<unsigned>(complete.size()));
    std::printf("  %-30s %8s   %14s %14s\n", "phase", "ms", "working set KB", "private KB");
    const std::vector<CPhase>& first = complete.front()->phases;
    for (size_t i = 0; i < first.size(); ++i) {
        std::vector<double> ms, ws, pb;
        for (const Run* r : complete) {
            ms.push_back(r->phases[i].ms);
            ws.push_back(r->phases[i].workingSetKb);
            pb.push_back(r->phases[i].privateKb);
        }
        if (Median(ws) > 0) std::printf("  %-30s %8.1f   %14.0f %14.0f\n", first[i].label, Median(ms), Median(ws), Median(pb));
        else std::printf("  %-30s %8.1f\n", first[i].label, Median(ms));
    }
    // Pages by position in the order of creation, which is the same in every run.
    const std::vector<CPageCost>& pages = complete.front()->pages;
    std::printf("pages in the order of creation, medians: own time without images, own image decoding, and\n"
                "the whole creation with the pages each hosts (ms)\n");
    std::printf("  %-48s %8s %8s %8s\n", "page", "own", "images", "whole");
    double ownSum = 0, imageSum = 0;
    for (size_t i = 0; i < pages.size(); ++i) {
        std::vector<double> own, image, whole;
        for (const Run* r : complete) {
            if (i >= r->pages.size() || r->pages[i].name != pages[i].name) continue;
            own.push_back(r->pages[i].ownMs);
            image.push_back(r->pages[i].ownImageMs);
            whole.push_back(r->pages[i].totalMs);
        }
        std::string name = std::string(static_cast<size_t>(pages[i].depth) * 2, ' ') + pages[i].name;
        std::printf("  %-48s %8.1f %8.1f %8.1f\n", name.c_str(), Median(own), Median(image), Median(whole));
        ownSum += Median(own);
        imageSum += Median(image);
    }
    std::printf("  %-48s %8.1f %8.1f\n", "all pages", ownSum, imageSum);
}

}  // namespace

int main()
{
    const Subject veltra{"Veltra6.exe", "Veltra6.exe", "VLT6_APP"};
    const Subject baseline{"baseline", "bench_baseline_window.exe", "VLT6_BASELINE"};
    const int kRuns = 9;
    const DWORD kIdleMs = 3000;

    // One start of each first: the libraries reach the file cache and the system warms up.
    Measure(baseline, 0);
    Measure(veltra, 0);

    std::vector<double> tv, tb, ratios;
    for (int i = 0; i < kRuns; ++i) {
        Run b = Measure(baseline, 0);
        Run v = Measure(veltra, 0);
        if (b.ms < 0 || v.ms < 0) {
            std::printf("a program did not show its window (baseline %.1f, Veltra %.1f)\n", b.ms, v.ms);
            return 1;
        }
        tb.push_back(b.ms);
        tv.push_back(v.ms);
        ratios.push_back(v.ms / b.ms);
    }
    double mb = Median(tb), mv = Median(tv);
    std::printf("start-up to the window shown, median of %d runs (min .. max)\n", kRuns);
    std::printf("  %-12s %8.1f ms  (%.1f .. %.1f)\n", baseline.name, mb, *std::min_element(tb.begin(), tb.end()),
                *std::max_element(tb.begin(), tb.end()));
    std::printf("  %-12s %8.1f ms  (%.1f .. %.1f)\n", veltra.name, mv, *std::min_element(tv.begin(), tv.end()),
                *std::max_element(tv.begin(), tv.end()));
    std::printf("  ratio Veltra / baseline: %.2f (median of the %d ratios of a baseline start and the Veltra start "
                "after it: %.2f)\n",
                mb > 0 ? mv / mb : 0.0, kRuns, Median(ratios));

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

    const int kTracedRuns = 5;
    const std::string trace = ProgramDir() + "\\startup-marks.txt";
    std::vector<Run> traced;
    for (int i = 0; i < kTracedRuns; ++i) traced.push_back(Measure(veltra, 0, trace));
    DeleteFileA(trace.c_str());
    PrintBreakdown(traced);
    return 0;
}
