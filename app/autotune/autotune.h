// AutoTune's engine: the analysis (what the registry scan finds per category, what each cleaning
// target holds, the start-up entries whose programs are gone, the free physical memory) and the
// tuning pass (registry scan, registry fix with its backup written first, the seven cleaning
// targets), the report of both ("FeedbackSystem\results.html" beside the program) and the texts the
// page shows. No window here but the one the work posts to: the page and the main window only show.
#pragma once

#include "fw/cstring.h"
#include "fw/worker.h"
#include "junk_cleaner.h"
#include "registry_results.h"
#include "scan_findings.h"

#include <vector>

class IScanSystem;

// "Previous Auto Tune": month and day with two digits, then the year ("%d"): 03052008.
CString AutoTuneDateText(const SYSTEMTIME& date);

// What the analysis found.
struct CAutoTuneAnalysis {
    int done = 0;                               // the analysis ran to its end
    std::vector<CString> findings[SCANCAT_COUNT];  // each category's findings, as the scan names them
    int comFindings = 0;                        // broken COM registrations (recorded, never deleted)
    std::vector<CString> problems;              // what the registry scan met besides findings
    std::vector<CString> startUpMissing;        // start-up entries whose program is gone: "name: command"
    CJunkTargetReport junk[kJunkTargetCount + 1];  // [1…7], measured without deleting
    int memoryKnown = 0;
    unsigned long long totalPhys = 0;
    unsigned long long availPhys = 0;
};

// What the tuning pass did.
struct CAutoTunePass {
    int done = 0;              // ran to its end
    int cancelled = 0;         // stopped because the window closed
    int before[SCANCAT_COUNT] = {};  // findings per category before the fix
    int after[SCANCAT_COUNT] = {};   // findings per category when scanned again after the fix
    bool fixed = false;        // the fix ran (or was stopped before its backup)
    CRegFixReport fix;         // what it did: the report the registry page and vltscan show too
    CJunkTargetReport junk[kJunkTargetCount + 1];  // [1…7], what each cleaning freed and left
    int memoryKnown = 0;
    unsigned long long availPhysBefore = 0;
    unsigned long long availPhysAfter = 0;
    unsigned long long totalPhys = 0;
    CString reportPath;        // where the report was written ("" when it could not be)
};

// The recommendation list of the page, one line per entry: per registry category its count and
// the findings it names, the start-up entries whose programs are gone, per cleaning target what it
// holds, and the free memory.
std::vector<CString> AutoTuneRecommendationLines(const CAutoTuneAnalysis& a);
// The summary of the tuning pass, one line per entry (before and after, the fix's report, freed).
std::vector<CString> AutoTunePassLines(const CAutoTunePass& p);
// Whether the pass's registry fix did all it set out to do: it ran to its end and the system refused
// nothing (the page says so, or says what is left).
bool AutoTuneFixComplete(const CAutoTunePass& p);

// Replaces & < > " ' by their HTML entities.
CString HtmlEscape(const CString& text);
// The report as a self-contained HTML page (Windows-1252, lines ended with CR LF).
CString AutoTuneReportHtml(const CAutoTuneAnalysis& a, const CAutoTunePass& p);
// The same report as plain text, for a page that cannot show HTML (lines ended with CR LF).
CString AutoTuneReportText(const CAutoTuneAnalysis& a, const CAutoTunePass& p);
// The report's path: the program's folder + "\FeedbackSystem\results.html".
CString AutoTuneReportPath(const CString& programFolder);

// Receives the engine's notifications (the runner posts them to the main window).
class CAutoTuneSink {
public:
    virtual ~CAutoTuneSink() = default;
    virtual void Notify(UINT message, WPARAM stage) = 0;
    // The window the registry scanner posts its stages to (null: none).
    virtual HWND ProgressWindow() { return nullptr; }
};

class CAutoTuneEngine {
public:
    // scan: the scanner's system (null: the real one); fs, folders: the cleaner's (null: the real
    // ones). None is owned.
    CAutoTuneEngine(IScanSystem* scan = nullptr, CFileTreeSystem* fs = nullptr, CJunkFolders* folders = nullptr);

    // The analysis: scans the registry on its own scanner, measures each cleaning target, reads the
    // memory. Nothing is changed. A stop ends it at the next step (done stays 0).
    void Analyse(CAutoTuneAnalysis& a, const CStopToken* stop = nullptr);
    // The tuning pass, reporting through sink: registry scan stages (WM_VLT_REGSCAN_STAGE 0…4), fix
    // stages with the backup written first (WM_VLT_REGFIX_STAGE 0…4), the cleaning targets
    // (WM_VLT_JUNKCLEAN_STAGE 0…8); then the report is written into reportFolder ("" : none). The
    // caller posts the completion. A stop ends it at the next safe step (between two deletions).
    void Tune(CAutoTuneSink& sink, const CAutoTuneAnalysis& a, CAutoTunePass& p, const CString& reportFolder,
              const CStopToken* stop = nullptr);

private:
    IScanSystem* m_scan;
    CFileTreeSystem* m_fs;
    CJunkFolders* m_folders;
};

// Writes the report file (the folder is created when missing): through a temporary file that
// replaces the old report only once it is complete. Non-zero on success.
int WriteAutoTuneReport(const CString& path, const CString& html);

// What a phase of AutoTune hands back to the main window (lParam of its worker's done message).
struct CAutoTuneResult : CWorkResult {
    int phase = 0;
    CAutoTuneAnalysis analysis;
    CAutoTunePass pass;
};

// One phase, run by the main window's AutoTune worker: 0 the analysis, 1 the tuning pass (on
// analysis). It posts the notifications to window (WM_VLT_AUTOTUNE_STATE 0 first for the analysis;
// WM_VLT_AUTOTUNE_STATE 1 at the end of a pass that completed), never touching a control, and
// writes the pass's report below programFolder.
std::unique_ptr<CAutoTuneResult> RunAutoTunePhase(HWND window, int phase, const CAutoTuneAnalysis& analysis,
                                                  const CString& programFolder, const CStopToken& stop);
