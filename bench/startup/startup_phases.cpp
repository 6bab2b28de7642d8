/*
 * Reads tab-separated start-up trace text into events, then derives two views from those events:
 * the fixed sequence of start-up phases between named marks, and the nested cost of each page's
 * creation. ParseStartupTrace produces the vector that StartupPhases and PageCosts each read on
 * their own. Both split image decoding time out of their other rows, so that time is counted once.
 * Median summarises a set of samples.
 */
#include "startup_phases.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

std::vector<CTraceEvent> ParseStartupTrace(const std::string& text)
{
    std::vector<CTraceEvent> events;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Drops a trailing carriage return, so CRLF text parses the same as LF text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> fields;
        size_t from = 0;
        for (;;) {
            size_t tab = line.find('\t', from);
            // The last field runs to the end of the line, so "a\t\tb" gives three fields, the
            // middle one empty.
            fields.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
            if (tab == std::string::npos) break;
            from = tab + 1;
        }
        if (fields.size() != 6) continue;
        char* end = nullptr;
        CTraceEvent e;
        e.ms = std::strtod(fields[0].c_str(), &end);
        // strtod alone reads "12x" as 12 and "" as 0, so the field must be non-empty and fully
        // consumed.
        if (fields[0].empty() || *end) continue;
        e.imageMs = std::strtod(fields[3].c_str(), &end);
        if (fields[3].empty() || *end) continue;
        e.workingSetKb = std::strtod(fields[4].c_str(), &end);
        if (fields[4].empty() || *end) continue;
        e.privateKb = std::strtod(fields[5].c_str(), &end);
        if (fields[5].empty() || *end) continue;
        if (fields[1] != "mark" && fields[1] != "begin" && fields[1] != "end") continue;
        e.kind = fields[1];
        e.name = fields[2];
        events.push_back(e);
    }
    return events;
}

namespace {

// The first mark with the name wins; begin and end events of the same name are never matched.
const CTraceEvent* FindMark(const std::vector<CTraceEvent>& events, const char* name)
{
    for (const CTraceEvent& e : events)
        if (e.kind == "mark" && e.name == name) return &e;
    return nullptr;
}

}  // namespace

std::vector<CPhase> StartupPhases(const std::vector<CTraceEvent>& events, double processStartMs)
{
    struct CRow {
        const char* label;
        const char* to;
    };
    static const CRow kRows[] = {
        {"process and DLL load", "winmain"},
        {"application set-up", "main window"},
        {"main window and its buttons", "pages"},
        {"first page creation", "pages done"},
        {"help panel and the rest", "main window ready"},
        {"until shown", "shown"},
        {"first paint", "painted"},
        {"tray icon and the other pages", "idle"},
    };
    std::vector<CPhase> phases;
    double at = processStartMs, image = 0;
    const CTraceEvent* last = nullptr;
    for (const CRow& row : kRows) {
        const CTraceEvent* mark = FindMark(events, row.to);
        // A missing mark, or a time or image total that goes backwards, discards every phase built
        // so far.
        if (!mark || mark->ms < at || mark->imageMs < image) return {};
        // With at 100 and image 0, a mark at 250 ms with imageMs 40 gives a 110 ms phase; the 40
        // ms goes to the image row.
        phases.push_back(CPhase{row.label, (mark->ms - at) - (mark->imageMs - image), mark->workingSetKb, mark->privateKb});
        at = mark->ms;
        image = mark->imageMs;
        last = mark;
    }
    // image holds the cumulative decoding time at "idle", so this row plus the eight above sum to
    // the total.
    phases.push_back(CPhase{"skin and image decoding", image, 0, 0});
    // last is set here because every row of kRows found its mark.
    phases.push_back(CPhase{"total", at - processStartMs, last->workingSetKb, last->privateKb});
    return phases;
}

std::vector<CPageCost> PageCosts(const std::vector<CTraceEvent>& events)
{
    struct COpen {
        size_t index;
        double ms, imageMs;
        double childMs = 0, childImageMs = 0;
    };
    std::vector<CPageCost> pages;
    std::vector<bool> closed;
    std::vector<COpen> open;
    for (const CTraceEvent& e : events) {
        if (e.kind == "begin") {
            CPageCost page;
            page.name = e.name;
            // Depth is the number of begins still open when this one starts.
            page.depth = static_cast<int>(open.size());
            pages.push_back(page);
            closed.push_back(false);
            open.push_back(COpen{pages.size() - 1, e.ms, e.imageMs});
        } else if (e.kind == "end" && !open.empty() && pages[open.back().index].name == e.name) {
            COpen o = open.back();
            open.pop_back();
            CPageCost& page = pages[o.index];
            page.totalMs = e.ms - o.ms;
            // Example: total 50, children 20, image 15 of which children 5: own image 10, own time
            // 50 - 20 - 10 = 20.
            page.ownMs = page.totalMs - o.childMs - ((e.imageMs - o.imageMs) - o.childImageMs);
            page.ownImageMs = (e.imageMs - o.imageMs) - o.childImageMs;
            closed[o.index] = true;
            if (!open.empty()) {
                // The parent's child sums take this page's whole time and image, its own
                // children's included.
                open.back().childMs += page.totalMs;
                open.back().childImageMs += e.imageMs - o.imageMs;
            }
        }
    }
    // Pages whose begin never closed are dropped; the rest keep their begin order.
    std::vector<CPageCost> done;
    for (size_t i = 0; i < pages.size(); ++i)
        if (closed[i]) done.push_back(pages[i]);
    return done;
}

double Median(std::vector<double> values)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // With an even count this is the upper middle value: {1,2,3,4} gives 3.
    return values[values.size() / 2];
}
