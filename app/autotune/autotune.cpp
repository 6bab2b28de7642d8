/*
 * Turns AutoTune's two phases into work and text. RunAutoTunePhase runs on the worker thread: it
 * starts COM and runs either CAutoTuneEngine::Analyse or CAutoTuneEngine::Tune, posting stage
 * messages to the window through a sink. Analyse fills a CAutoTuneAnalysis from a registry scan, a
 * measurement of each cleaning target and a memory read. Tune scans, fixes, rescans and cleans,
 * then writes the HTML report into the given folder. Both check the stop token between steps, and
 * the line builders feed the HTML and plain-text reports alike.
 */
#include "autotune.h"

#include "fw/clock.h"
#include "fw/messages.h"
#include "memory_optimizer.h"
#include "registry_scanner.h"
#include "resource.h"
#include "work_folders.h"

#include <objbase.h>

namespace {

// The string table's texts carry %1…%4 for their values.
CString Fill(UINT id, const char* a = "", const char* b = "", const char* c = "", const char* d = "")
{
    CString pattern = LoadStringText(id);
    const char* values[4] = {a, b, c, d};
    CString out;
    for (int i = 0; i < pattern.GetLength(); ++i) {
        char ch = pattern[i];
        // Each %1…%4 is replaced by the matching argument, which defaults to empty; any other '%',
        // a trailing one or "%5" included, is copied as it stands. Example: "%1 (%2)" with "Fonts"
        // and "3" gives "Fonts (3)".
        if (ch == '%' && i + 1 < pattern.GetLength() && pattern[i + 1] >= '1' && pattern[i + 1] <= '4') {
            out += values[pattern[i + 1] - '1'];
            ++i;
        } else {
            out += ch;
        }
    }
    return out;
}

CString Number(unsigned long long n) { return JunkNumber(n); }

// The label the registry page shows for a category, on one line and without its padding.
CString CategoryLabel(int category)
{
    // The category index is an offset from REGCOUNT_FONTS, so category 0 takes that label and each
    // next category the next one.
    CString label = LoadStringText(RegCountLabelId(REGCOUNT_FONTS + category));
    label.Replace("\n", " ");
    label.Trim();
    return label;
}

// Whole mebibytes, truncated: 3,221,225,472 bytes gives 3072, and anything under 1,048,576 gives
// 0.
CString Megabytes(unsigned long long bytes) { return Number(bytes / 1048576ull); }

const char* const kIndent = "    ";

// Lines are headings (a text ending in ':' at the start of a section) or entries; entries that
// start with the indent belong to the entry above them.
void AppendHtmlList(CString& html, const std::vector<CString>& lines)
{
    html += "<ul>\r\n";
    for (const CString& line : lines) {
        // Only the first four characters decide. A sub-entry loses that indent and gets class
        // "sub", which the page's style indents and which HtmlReportToText turns back into four
        // spaces.
        bool sub = line.Left(4) == kIndent;
        CString text = sub ? line.Mid(4) : line;
        html += sub ? "<li class=\"sub\">" : "<li>";
        html += HtmlEscape(text);
        html += "</li>\r\n";
    }
    html += "</ul>\r\n";
}

}  // namespace

CString AutoTuneDateText(const SYSTEMTIME& date)
{
    CString text;
    // No separators, and the year has no fixed width: 21 November 2010 gives "11212010".
    text.Format("%02d%02d%d", date.wMonth, date.wDay, date.wYear);
    return text;
}

std::vector<CString> AutoTuneRecommendationLines(const CAutoTuneAnalysis& a)
{
    std::vector<CString> lines;
    for (int cat = 0; cat < SCANCAT_COUNT; ++cat) {
        // Each category gives its count line, followed by its findings indented so the HTML list
        // marks them as sub-entries.
        lines.push_back(Fill(IDS_AUTOTUNE_LINE_CATEGORY, CategoryLabel(cat), Number(a.findings[cat].size())));
        for (const CString& f : a.findings[cat]) lines.push_back(kIndent + f);
    }
    lines.push_back(Fill(IDS_AUTOTUNE_LINE_STARTUP, Number(a.startUpMissing.size())));
    for (const CString& s : a.startUpMissing) lines.push_back(kIndent + s);
    lines.push_back(Fill(IDS_AUTOTUNE_LINE_COM, Number(static_cast<unsigned long long>(a.comFindings))));
    // What the scan met besides its findings (the registry's structure), as the registry page says it.
    for (const CString& problem : a.problems) lines.push_back(problem);
    // Targets run from 1 to kJunkTargetCount, and index 0 of the junk arrays is unused. A target
    // with an error shows its error text in place of its file count and size.
    for (int t = 1; t <= kJunkTargetCount; ++t) {
        const CJunkTargetReport& r = a.junk[t];
        if (r.error != JUNKERR_NONE)
            lines.push_back(Fill(IDS_AUTOTUNE_LINE_JUNK_ERROR, JunkTargetName(t), JunkTargetErrorText(r)));
        else
            lines.push_back(Fill(IDS_AUTOTUNE_LINE_JUNK, JunkTargetName(t), Number(r.files), JunkSizeText(r.bytes)));
    }
    // When the memory read failed, the line says so instead of printing zeros.
    if (a.memoryKnown)
        lines.push_back(Fill(IDS_AUTOTUNE_LINE_MEMORY, Megabytes(a.availPhys), Megabytes(a.totalPhys)));
    else
        lines.push_back(LoadStringText(IDS_AUTOTUNE_LINE_MEMORY_UNKNOWN));
    return lines;
}

std::vector<CString> AutoTunePassLines(const CAutoTunePass& p)
{
    std::vector<CString> lines;
    // A stopped pass says so first, since its after counts stay 0 when the rescan never ran.
    if (p.cancelled) lines.push_back(LoadStringText(IDS_AUTOTUNE_PASS_STOPPED));
    for (int cat = 0; cat < SCANCAT_COUNT; ++cat)
        lines.push_back(Fill(IDS_AUTOTUNE_PASS_CATEGORY, CategoryLabel(cat), Number(static_cast<unsigned>(p.before[cat])),
                             Number(static_cast<unsigned>(p.after[cat]))));
    // The fix's own report, as the registry page and vltscan give it.
    if (p.fixed)
        for (const CString& line : RegFixReportLines(p.fix, true, kIndent)) lines.push_back(line);
    for (int t = 1; t <= kJunkTargetCount; ++t) {
        const CJunkTargetReport& r = p.junk[t];
        if (r.target == 0) continue;  // not reached
        if (r.error != JUNKERR_NONE)
            lines.push_back(Fill(IDS_AUTOTUNE_LINE_JUNK_ERROR, JunkTargetName(t), JunkTargetErrorText(r)));
        else
            lines.push_back(Fill(IDS_AUTOTUNE_PASS_JUNK, JunkTargetName(t), Number(r.files), JunkSizeText(r.bytes),
                                 Number(r.leftFiles)));
    }
    // Freed memory shows only when Tune found both reads, before and after, successful.
    if (p.memoryKnown)
        lines.push_back(Fill(IDS_AUTOTUNE_PASS_MEMORY, Megabytes(p.availPhysBefore), Megabytes(p.availPhysAfter)));
    return lines;
}

// Three cases count as incomplete: a pass that never fixed (stopped after the scan), a fix that
// did not run to its end, and a fix whose refused list holds anything.
bool AutoTuneFixComplete(const CAutoTunePass& p) { return p.fixed && p.fix.Ran() && p.fix.refused.empty(); }

CString HtmlEscape(const CString& text)
{
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        // Works byte by byte: only these five characters change, and all others, bytes above 127
        // included, are copied unchanged to be read under the page's windows-1252 declaration.
        switch (text[i]) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += text[i];
        }
    }
    return out;
}

CString AutoTuneReportHtml(const CAutoTuneAnalysis& a, const CAutoTunePass& p)
{
    // Escaped once, then used both as the title and as the h1 heading.
    CString title = HtmlEscape(LoadStringText(IDS_AUTOTUNE_REPORT_TITLE));
    CString html = "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n"
                   "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">\r\n<title>";
    html += title;
    html += "</title>\r\n<style>\r\nbody { font-family: Tahoma, sans-serif; font-size: 9pt; color: #1E2A3A; }\r\n"
            "h1 { font-size: 12pt; color: #0B3D8E; }\r\nh2 { font-size: 10pt; color: #0B3D8E; }\r\n"
            "ul { list-style: none; padding-left: 0; }\r\nli.sub { padding-left: 2em; color: #505C6C; }\r\n"
            "</style>\r\n</head>\r\n<body>\r\n<h1>";
    html += title;
    html += "</h1>\r\n<h2>";
    html += HtmlEscape(LoadStringText(IDS_AUTOTUNE_REPORT_ANALYSIS));
    html += "</h2>\r\n";
    // Each line list becomes one ul after its h2 heading; HtmlReportToText reverses this layout
    // for the page's text box.
    AppendHtmlList(html, AutoTuneRecommendationLines(a));
    html += "<h2>";
    html += HtmlEscape(LoadStringText(IDS_AUTOTUNE_REPORT_PASS));
    html += "</h2>\r\n";
    AppendHtmlList(html, AutoTunePassLines(p));
    html += "</body>\r\n</html>\r\n";
    return html;
}

CString AutoTuneReportText(const CAutoTuneAnalysis& a, const CAutoTunePass& p)
{
    CString text = LoadStringText(IDS_AUTOTUNE_REPORT_TITLE) + "\r\n\r\n" + LoadStringText(IDS_AUTOTUNE_REPORT_ANALYSIS) +
                   "\r\n";
    // The same lines as the HTML report, unescaped, each ended with CR LF.
    for (const CString& line : AutoTuneRecommendationLines(a)) text += line + "\r\n";
    text += "\r\n" + LoadStringText(IDS_AUTOTUNE_REPORT_PASS) + "\r\n";
    for (const CString& line : AutoTunePassLines(p)) text += line + "\r\n";
    return text;
}

// The tuning pass writes here, and the benchmark page reads the same path through this function.
CString AutoTuneReportPath(const CString& programFolder) { return programFolder + "\\FeedbackSystem\\results.html"; }

int WriteAutoTuneReport(const CString& path, const CString& html)
{
    // A path with no backslash, or with one only at its start, has no folder part and is refused.
    int slash = path.ReverseFind('\\');
    if (slash <= 0) return 0;
    CString folder = path.Left(slash);
    // Only the last folder level is created, and the result is not checked. When the folder
    // already exists nothing is lost; when its parent is missing, CreateFileA then fails.
    CreateDirectoryA(folder, nullptr);
    CString temp = path + ".tmp";
    // CREATE_ALWAYS truncates a temporary file left by an earlier failed write, and the string's
    // bytes are written as they are.
    HANDLE file = CreateFileA(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    DWORD written = 0;
    BOOL ok = WriteFile(file, html.GetString(), static_cast<DWORD>(html.GetLength()), &written, nullptr) &&
              written == static_cast<DWORD>(html.GetLength());
    CloseHandle(file);
    // The old report goes only once the new one is whole.
    if (!ok || !MoveFileExA(temp, path, MOVEFILE_REPLACE_EXISTING)) {
        // On any failure the temporary file is removed, and the existing report, if any, stays as
        // it was.
        DeleteFileA(temp);
        return 0;
    }
    return 1;
}

// ---------------------------------------------------------------------------------------------
// CAutoTuneEngine

CAutoTuneEngine::CAutoTuneEngine(IScanSystem* scan, CFileTreeSystem* fs, CJunkFolders* folders)
    : m_scan(scan), m_fs(fs), m_folders(folders)
{
}

namespace {

// A null token means no stop was asked for.
bool Cancelled(const CStopToken* stop) { return stop && stop->IsStopping(); }

void ReadMemory(int& known, unsigned long long& total, unsigned long long& avail)
{
    CMemoryFigures figures;
    // The figures' values are copied even when the read fails, so known is the only sign that they
    // mean anything.
    known = VltMemory().ReadFigures(figures) ? 1 : 0;
    total = figures.totalPhys;
    avail = figures.availPhys;
}

class CJunkToSink : public CJunkProgress {
public:
    CJunkToSink(CAutoTuneSink& sink, CAutoTunePass& pass) : m_sink(sink), m_pass(pass) {}
    // Forwards each cleaning stage index as WM_VLT_JUNKCLEAN_STAGE to the sink.
    void Stage(int index) override { m_sink.Notify(WM_VLT_JUNKCLEAN_STAGE, static_cast<WPARAM>(index)); }
    void TargetDone(const CJunkTargetReport& report) override
    {
        // Stores each finished target's report in the pass under its target number; numbers
        // outside 1…kJunkTargetCount are dropped rather than written past the array.
        if (report.target >= 1 && report.target <= kJunkTargetCount) m_pass.junk[report.target] = report;
    }

private:
    CAutoTuneSink& m_sink;
    CAutoTunePass& m_pass;
};

}  // namespace

void CAutoTuneEngine::Analyse(CAutoTuneAnalysis& a, const CStopToken* stop)
{
    // Resetting first means a stopped analysis leaves done at 0, with only the steps it reached
    // filled in.
    a = CAutoTuneAnalysis();
    {
        CRegistryScanner scanner;
        if (m_scan) scanner.SetScanSystem(m_scan);
        scanner.SetStopToken(stop);
        scanner.ScanRegistryRoot();
        // The three scan parts run in turn with a stop check after each, so a stop anywhere skips
        // copying the scan's result.
        if (Cancelled(stop)) return;
        scanner.ScanLocalMachine();
        if (Cancelled(stop)) return;
        scanner.ScanRegistryRest();
        if (Cancelled(stop)) return;
        const CRegScanResult scan = scanner.Result();
        for (int cat = 0; cat < SCANCAT_COUNT; ++cat) {
            for (const CScanFinding& f : scan.findings[cat]) {
                a.findings[cat].push_back(f.text);
                // Start-up findings with the missing-program reason are listed twice: among the
                // category's findings, and in startUpMissing with their data after ": ".
                if (cat == SCANCAT_START_UP && f.reason == ScanReason::kProgramMissing)
                    a.startUpMissing.push_back(f.text + ": " + f.data);
            }
        }
        a.comFindings = scan.comFindings;
        a.problems = scan.problems;
    }
    CJunkCleaner cleaner(m_fs, m_folders);
    // The cleaner watches the token's atomic flag itself, so it can stop inside a measurement; the
    // pointer is null when there is no token.
    const std::atomic<bool>* cancel = stop ? &stop->Flag() : nullptr;
    cleaner.SetCancel(cancel);
    for (int t = 1; t <= kJunkTargetCount; ++t) {
        if (Cancelled(stop)) return;
        cleaner.MeasureTarget(t, a.junk[t]);
    }
    if (Cancelled(stop)) return;
    // done is set only after every step has run, the memory read being the last.
    ReadMemory(a.memoryKnown, a.totalPhys, a.availPhys);
    a.done = 1;
}

void CAutoTuneEngine::Tune(CAutoTuneSink& sink, const CAutoTuneAnalysis& a, CAutoTunePass& p,
                           const CString& reportFolder, const CStopToken* stop)
{
    p = CAutoTunePass();
    // Memory is read before anything runs, so the pass can show what it freed.
    ReadMemory(p.memoryKnown, p.totalPhys, p.availPhysBefore);
    HWND window = sink.ProgressWindow();
    {
        CRegistryScanner scanner;
        if (m_scan) scanner.SetScanSystem(m_scan);
        scanner.SetStopToken(stop);
        // The full scan posts its stages to the sink's window, and its counts become the before
        // figures even when the scan was stopped.
        const CRegScanResult scan = scanner.ScanRegistry(window);
        for (int cat = 0; cat < SCANCAT_COUNT; ++cat) p.before[cat] = scan.FindingCount(cat);
        if (Cancelled(stop)) {
            p.cancelled = 1;
        } else {
            // The fix writes its backup before it deletes anything, and deletes nothing when it cannot.
            p.fixed = true;
            // fixed is set before the call, so a fix that stops still has its report shown; an
            // outcome of kStopped marks the pass cancelled.
            p.fix = scanner.FixRegistry(window);
            if (p.fix.outcome == CRegFixReport::kStopped) p.cancelled = 1;
        }
    }
    if (!p.cancelled && !Cancelled(stop)) {
        // What honestly remains: a fresh scan of the categories, without progress.
        CRegistryScanner rescan;
        if (m_scan) rescan.SetScanSystem(m_scan);
        rescan.SetStopToken(stop);
        rescan.ScanRegistryRest();
        for (int cat = 0; cat < SCANCAT_COUNT; ++cat) p.after[cat] = rescan.GetFindingCount(cat);
    }
    if (!p.cancelled && !Cancelled(stop)) {
        CJunkCleaner cleaner(m_fs, m_folders);
        CJunkToSink progress(sink, p);
        // Index 0 is unused, and the seven initialisers after it tick targets 1 to 7.
        bool ticked[kJunkTargetCount + 1] = {false, true, true, true, true, true, true, true};
        cleaner.Run(ticked, &progress, stop ? &stop->Flag() : nullptr);
        if (Cancelled(stop)) p.cancelled = 1;
    } else {
        // Reached when the pass was already cancelled or a stop came after the rescan; cleaning is
        // skipped either way.
        p.cancelled = 1;
    }
    int known = 0;
    unsigned long long total = 0;
    // The pass's memory counts as known only when both reads succeeded; this second total is
    // discarded.
    ReadMemory(known, total, p.availPhysAfter);
    p.memoryKnown = p.memoryKnown && known;
    // At the end, done and cancelled are always opposite.
    p.done = p.cancelled ? 0 : 1;
    // The report is written for stopped passes too. reportPath stays empty when the folder is
    // empty or the write failed.
    if (!reportFolder.IsEmpty()) {
        CString path = AutoTuneReportPath(reportFolder);
        if (WriteAutoTuneReport(path, AutoTuneReportHtml(a, p))) p.reportPath = path;
    }
}

// ---------------------------------------------------------------------------------------------
// A phase on the AutoTune worker

namespace {

class CPostSink : public CAutoTuneSink {
public:
    explicit CPostSink(HWND window) : m_window(window) {}
    // PostMessageA queues the stage to the window's thread, so the worker never waits on the
    // window; lParam is always 0.
    void Notify(UINT message, WPARAM stage) override { ::PostMessageA(m_window, message, stage, 0); }
    HWND ProgressWindow() override { return m_window; }

private:
    HWND m_window;
};

}  // namespace

std::unique_ptr<CAutoTuneResult> RunAutoTunePhase(HWND window, int phase, const CAutoTuneAnalysis& analysis,
                                                  const CString& programFolder, const CStopToken& stop)
{
    // Each phase initialises COM on its own worker thread and uninitialises it before returning.
    CoInitialize(nullptr);  // the cleaner's recycle bin and the shortcut reader use the shell
    std::unique_ptr<CAutoTuneResult> result(new CAutoTuneResult);
    result->phase = phase;
    // A default engine passes nulls, so the scanner and cleaner use the real system, file tree and
    // folders.
    CAutoTuneEngine engine;
    CPostSink sink(window);
    // Phase 0 analyses; any other value runs the tuning pass.
    if (phase == 0) {
        sink.Notify(WM_VLT_AUTOTUNE_STATE, 0);
        engine.Analyse(result->analysis, &stop);
    } else {
        // The analysis is copied into the result, so the window gets it back together with the
        // pass.
        result->analysis = analysis;
        engine.Tune(sink, analysis, result->pass, programFolder, &stop);
        // The completion state is posted only for a pass that finished; a stopped pass posts
        // nothing here.
        if (result->pass.done) sink.Notify(WM_VLT_AUTOTUNE_STATE, 1);
    }
    CoUninitialize();
    return result;
}
