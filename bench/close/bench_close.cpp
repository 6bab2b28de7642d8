// Closing: the time from the close request (WM_CLOSE posted to the main window) to the window gone
// from the screen and to the process ended, for Veltra idle, during AutoTune's analysis and during a
// registry fix, against the plain window of the start-up benchmark closed the same way in the same
// run. Medians of several runs. The program runs with its real fixed waits: the stages are waiting
// or working when the close comes.
//
// Xvfb has no window manager, and Wine waits for one for up to two seconds each time a window it
// lets the manager handle is unmapped (its "withdrawn" state never comes): every program would pay
// that at its exit, once per window it ever showed. The benchmark's prefix lets Wine place the
// windows itself ("Managed" off), as a desktop with a window manager answers at once.
#include "bench_support.h"
#include "resource.h"
#include "startup_phases.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const UINT kQuery = RegisterWindowMessageA("VLT6_STATE_QUERY");
const char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const char kFontsKey[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";


template <class Pred>
bool WaitFor(Pred pred, DWORD ms)
{
    const double start = Now();
    while (Now() - start < ms) {
        if (pred()) return true;
        Sleep(1);
    }
    return pred();
}

struct Closing {
    double gone = -1;   // ms from the request to the window off the screen
    double ended = -1;  // ms to the process ended
};

enum Scenario { kIdle, kAutoTune, kRegistryFix };

// Findings for the fix to delete: start-up entries and fonts whose files are missing.
void SeedFindings()
{
    HKEY run = nullptr, fonts = nullptr;
    RegCreateKeyExA(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &run, nullptr);
    RegCreateKeyExA(HKEY_LOCAL_MACHINE, kFontsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &fonts, nullptr);
    for (int i = 0; i < 40; ++i) {
        const std::string name = "VeltraCloseBench" + std::to_string(i);
        const std::string command = "\"C:\\Missing\\bench" + std::to_string(i) + ".exe\" /x";
        const std::string font = "C:\\Missing\\bench" + std::to_string(i) + ".ttf";
        if (run) RegSetValueExA(run, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                                static_cast<DWORD>(command.size() + 1));
        if (fonts) RegSetValueExA(fonts, (name + " (TrueType)").c_str(), 0, REG_SZ,
                                  reinterpret_cast<const BYTE*>(font.c_str()), static_cast<DWORD>(font.size() + 1));
    }
    if (run) RegCloseKey(run);
    if (fonts) RegCloseKey(fonts);
}

HWND RegistryPage(HWND main)
{
    for (HWND child = GetWindow(main, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (IsWindowVisible(child) && GetDlgItem(child, IDC_BTN_REGSCAN)) return child;
    return nullptr;
}

// Brings Veltra to the moment the close is measured in: idle, AutoTune's analysis running, or a
// registry fix running (after a scan that found the seeded entries). False when it cannot.
bool Prepare(HWND main, Scenario scenario)
{
    if (scenario == kIdle) return true;
    if (scenario == kAutoTune) {
        HWND page = reinterpret_cast<HWND>(SendMessageA(main, kQuery, 4, 0));
        if (!page) return false;
        PostMessageA(page, WM_COMMAND, IDC_BTN_AUTOTUNE_START, 0);
        Sleep(500);
        return true;
    }
    SendMessageA(main, WM_COMMAND, IDC_BTN_TOPIC_OPTIMIZE, 0);
    HWND title = reinterpret_cast<HWND>(SendMessageA(main, kQuery, 4, 2));
    if (!title) return false;
    SendMessageA(title, WM_COMMAND, MAKEWPARAM(IDC_OPTIMIZE_ITEM_REGISTRY, STN_CLICKED), 0);
    HWND page = RegistryPage(main);
    if (!page) return false;
    SendMessageA(GetDlgItem(page, IDC_BTN_REGSCAN), BM_CLICK, 0, 0);
    if (!WaitFor([&] { return IsWindowEnabled(GetDlgItem(page, IDC_BTN_REGFIX)) != 0; }, 120000)) return false;
    PostMessageA(GetDlgItem(page, IDC_BTN_REGFIX), BM_CLICK, 0, 0);
    Sleep(500);
    return true;
}

Closing Measure(const char* exe, const char* windowClass, Scenario scenario)
{
    Closing c;
    std::string line = "\"" + ProgramDir() + "\\" + exe + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, ProgramDir().c_str(), &si, &pi))
        return c;
    HWND window = nullptr;
    WaitFor([&] {
        window = FindWindowA(windowClass, nullptr);
        return window && IsWindowVisible(window);
    }, 60000);
    // The pages made after the first paint are made too: the window is idle.
    Sleep(1500);
    if (window && Prepare(window, scenario)) {
        const double start = Now();
        PostMessageA(window, WM_CLOSE, 0, 0);
        if (WaitFor([&] { return !IsWindow(window) || !IsWindowVisible(window); }, 30000)) c.gone = Now() - start;
        if (WaitForSingleObject(pi.hProcess, 30000) == WAIT_OBJECT_0) c.ended = Now() - start;
    }
    if (WaitForSingleObject(pi.hProcess, 0) != WAIT_OBJECT_0) {
        TerminateProcess(pi.hProcess, 1);
        WaitForSingleObject(pi.hProcess, 10000);
    }
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return c;
}

void Report(const char* name, const std::vector<Closing>& runs, double baseGone, double baseEnded)
{
    std::vector<double> gone, ended;
    for (const Closing& c : runs) {
        if (c.gone >= 0) gone.push_back(c.gone);
        if (c.ended >= 0) ended.push_back(c.ended);
    }
    const double g = Median(gone), e = Median(ended);
    std::printf("  %-22s window gone %8.1f ms (%zu of %zu)   process ended %8.1f ms (%zu of %zu)", name, g, gone.size(),
                runs.size(), e, ended.size(), runs.size());
    if (baseGone > 0 && baseEnded > 0) std::printf("   ratios %.2f, %.2f", g / baseGone, e / baseEnded);
    std::printf("\n");
}

}  // namespace

void LetWinePlaceTheWindows()
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Wine\\X11 Driver", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return;
    RegSetValueExA(key, "Managed", 0, REG_SZ, reinterpret_cast<const BYTE*>("N"), 2);
    RegCloseKey(key);
}

int main()
{
    const int kRuns = 5;
    LetWinePlaceTheWindows();
    SeedFindings();
    // One start of each first: the libraries reach the file cache.
    Measure("bench_baseline_window.exe", "VLT6_BASELINE", kIdle);
    Measure("Veltra6.exe", "VLT6_APP", kIdle);

    std::vector<Closing> baseline, idle, autoTune, fix;
    for (int i = 0; i < kRuns; ++i) {
        baseline.push_back(Measure("bench_baseline_window.exe", "VLT6_BASELINE", kIdle));
        idle.push_back(Measure("Veltra6.exe", "VLT6_APP", kIdle));
        autoTune.push_back(Measure("Veltra6.exe", "VLT6_APP", kAutoTune));
        SeedFindings();
        fix.push_back(Measure("Veltra6.exe", "VLT6_APP", kRegistryFix));
    }
    std::vector<double> bg, be;
    for (const Closing& c : baseline) {
        bg.push_back(c.gone);
        be.push_back(c.ended);
    }
    const double baseGone = Median(bg), baseEnded = Median(be);
    std::printf("closing: from the close request to the window gone and to the process ended, median of %d runs\n",
                kRuns);
    Report("plain window", baseline, 0, 0);
    Report("Veltra idle", idle, baseGone, baseEnded);
    Report("Veltra during AutoTune", autoTune, baseGone, baseEnded);
    Report("Veltra during a fix", fix, baseGone, baseEnded);
    std::printf("targets: window gone at most 300 ms, process ended at most 1000 ms\n");
    return 0;
}
