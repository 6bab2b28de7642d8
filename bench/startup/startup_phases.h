// The start-up marks that Veltra6.exe writes when VELTRA_STARTUP_TRACE names a file, read back into
// the phases of its start-up and the cost of each page. Plain functions over the file's text, so the
// arithmetic is checked with recorded marks.
#pragma once

#include <string>
#include <vector>

struct CTraceEvent {
    double ms = 0;        // QueryPerformanceCounter time in ms
    std::string kind;     // "mark", "begin" or "end"
    std::string name;
    double imageMs = 0;   // time spent decoding skins and images up to this mark
    double workingSetKb = 0;
    double privateKb = 0;
};

// One event per line "<ms>\t<kind>\t<name>\t<image ms>\t<working set KB>\t<private KB>"; lines of
// another shape are left out.
std::vector<CTraceEvent> ParseStartupTrace(const std::string& text);

// A phase of the start-up: from one mark to the next, less the image decoding done in it (which is
// counted in its own row), so the rows add up to the whole start-up.
struct CPhase {
    const char* label;
    double ms;
    // The process's memory when the phase ended (0 for the image row, which spans the others).
    double workingSetKb;
    double privateKb;
};

// The rows, in this order: process and DLL load (process start to "winmain"), application set-up
// ("winmain" to "main window"), main window and its buttons (to "pages"), first page creation: the
// page shown at start (to "pages done"), help panel and the rest of the initialisation (to "main
// window ready"), until shown (to "shown"), first paint (to "painted"), tray icon and the other
// pages, made after the first paint (to "idle"), skin and image decoding (all of it), total (process
// start to "idle"). Empty when a mark is missing or the marks are out of order.
std::vector<CPhase> StartupPhases(const std::vector<CTraceEvent>& events, double processStartMs);

// A page's creation: its own time and image decoding (without the pages it hosts), and its whole
// time with them. depth is 0 for the pages of the main window, 1 for the pages they host, and so on.
struct CPageCost {
    std::string name;
    int depth = 0;
    double ownMs = 0;
    double ownImageMs = 0;
    double totalMs = 0;
};

// The pages in the order their creation began; a begin without its end is left out.
std::vector<CPageCost> PageCosts(const std::vector<CTraceEvent>& events);

double Median(std::vector<double> values);
