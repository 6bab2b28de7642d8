/*
 * Runs the junk cleaner page. kRows ties each target to its check box, label and description
 * string, and OnFirstShow builds those controls from it. Ticking a box starts a measure with
 * Start(false). "Borrar" starts a cleaning with Start(true), which holds the busy guard. The
 * worker runs Work on a shared CRun, which posts stage and per-target messages; on each post,
 * ShowReport rebuilds the whole report box from CRun's reports under its lock. WM_VLT_WORK_DONE
 * ends the run through StopWorker, then starts any cleaning or re-measure that was queued while it
 * ran, with a queued cleaning taking precedence.
 */
#include "garbage_page.h"
#include "resource.h"
#include "page_rules.h"

#include "fw/app.h"
#include "fw/messages.h"

namespace {

// The rows of the page, top to bottom: target, check box, label, description, and the rows' y
// (check box; the label one pixel higher).
struct CGarbageRow {
    int target;
    // text is a string table id passed to LoadStringText for the row's description; y is the check
    // box's top edge in pixels.
    UINT check, label, text;
    int y;
};
// The rows are searched by target rather than indexed by position, so their order here only sets
// the order of the rows on screen.
const CGarbageRow kRows[kJunkTargetCount] = {
    {JUNK_RECYCLE_BIN, IDC_GARBAGE_CHK_RECYCLE, IDC_GARBAGE_LBL_RECYCLE, 365, 95},
    {JUNK_RECENT_DOCUMENTS, IDC_GARBAGE_CHK_RECENT, IDC_GARBAGE_LBL_RECENT, 366, 125},
    {JUNK_HISTORY, IDC_GARBAGE_CHK_HISTORY, IDC_GARBAGE_LBL_HISTORY, 367, 146},
    {JUNK_INTERNET_TEMP, IDC_GARBAGE_CHK_INTERNET, IDC_GARBAGE_LBL_INTERNET, 368, 176},
    {JUNK_WINDOWS_TEMP, IDC_GARBAGE_CHK_WINTEMP, IDC_GARBAGE_LBL_WINTEMP, 369, 207},
    {JUNK_COOKIES, IDC_GARBAGE_CHK_COOKIES, IDC_GARBAGE_LBL_COOKIES, 370, 238},
    {JUNK_LOCAL_TEMP, IDC_GARBAGE_CHK_LOCALTEMP, IDC_GARBAGE_LBL_LOCALTEMP, 371, 258},
};

}  // namespace

// Index 0 is ignored (ReadTicks always clears it), so only targets 1…kJunkTargetCount count: a
// tick at 3 alone gives true, and no tick gives false.
bool GarbageCleanEnabled(const bool ticked[kJunkTargetCount + 1])
{
    for (int t = 1; t <= kJunkTargetCount; ++t) {
        if (ticked[t]) return true;
    }
    return false;
}

// What a run shares between the page and its worker. The worker posts to wnd only; the page reads
// the reports under the lock when a post arrives.
struct CTopicItemDlg_Optimize_Garbage::CRun : public CJunkProgress {
    // Every post from the worker goes to this window; it is set before the job starts and never
    // changed.
    HWND wnd = nullptr;
    bool clean = false;
    // Written by the worker at the end of Work and read by the page only after WM_VLT_WORK_DONE
    // has arrived.
    bool cancelled = false;
    bool ticked[kJunkTargetCount + 1] = {};
    // Guards reports, which the worker appends to while the page's thread reads them in
    // ShowReport.
    CRITICAL_SECTION lock;
    std::vector<CJunkTargetReport> reports;

    CRun() { InitializeCriticalSection(&lock); }
    ~CRun() override { DeleteCriticalSection(&lock); }
    // Only posts the stage index as wParam and touches no shared data, so it needs no lock.
    void Stage(int index) override { ::PostMessageA(wnd, WM_VLT_JUNKCLEAN_STAGE, static_cast<WPARAM>(index), 0); }
    void TargetDone(const CJunkTargetReport& report) override
    {
        EnterCriticalSection(&lock);
        reports.push_back(report);
        // The index is taken inside the lock together with the push. The post carries it, but
        // ShowReport redraws every report, not just this one.
        WPARAM index = reports.size() - 1;
        LeaveCriticalSection(&lock);
        ::PostMessageA(wnd, WM_VLT_CLEAN_TARGET, index, 0);
    }
};

CTopicItemDlg_Optimize_Garbage::CTopicItemDlg_Optimize_Garbage(IVeltraMainWindow* mainWnd)
    : CTopicItemDlg(IDD_OPTIMIZE_GARBAGE, mainWnd, TOPIC_REPORT,
                    CPageBanner{IDS_REPORT_TITLE, IDS_ITEM_CLEANER, IDS_REPORT_DESC, IDR_PNG_BANNER_MAINTENANCE})
{
}

CTopicItemDlg_Optimize_Garbage::~CTopicItemDlg_Optimize_Garbage()
{
    // Ends a job still running before the members it reaches are destroyed; a cleaning's busy hold
    // is released there too.
    StopWorker();
    // The font is created in OnFirstShow, owned by the page, and deleted only here.
    if (m_font) DeleteObject(m_font);
}

// A linear search of kRows that returns 0 for a target with no row.
UINT CTopicItemDlg_Optimize_Garbage::CheckBoxId(int target)
{
    for (const CGarbageRow& row : kRows) {
        if (row.target == target) return row.check;
    }
    return 0;
}

void CTopicItemDlg_Optimize_Garbage::OnFirstShow()
{
    // A height of -11 asks for a character height of 11 logical units rather than a cell height.
    m_font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Tahoma");
    for (const CGarbageRow& row : kRows) {
        // Each box is 15 by 15 pixels at x 55. Its label starts at x 72, one pixel higher, and is
        // 550 by 50 so that long descriptions wrap.
        RECT box{55, row.y, 70, row.y + 15};
        CButton& check = m_chkTargets[row.target];
        if (check.Create("", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, box, this, row.check))
            ::SendMessageA(check.m_hWnd, BM_SETCHECK, BST_UNCHECKED, 0);
        RECT text{72, row.y - 1, 72 + 550, row.y - 1 + 50};
        CLabel& label = m_lblTargets[row.target];
        if (label.Create(LoadStringText(row.text), WS_CHILD | WS_VISIBLE | SS_LEFT, text, this, row.label))
            StyleLabel(label, 8);
    }
    RECT status{150, 230, 450, 260};
    // Created without WS_VISIBLE: the status line appears only when a cleaning starts in
    // Start(true).
    if (m_lblStatus.Create("", WS_CHILD | SS_CENTER, status, this, IDC_GARBAGE_STATUS)) {
        StyleLabel(m_lblStatus, 9, RGB(0x0B, 0x3D, 0x8E), true);
        m_lblStatus.SetTransparent(false).SetBkColor(RGB(0xF9, 0xF9, 0xF9));
    }
    RECT clean{500, 280, 600, 308};
    m_btnClean.Create("Borrar", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, clean, this, IDC_GARBAGE_BTN_CLEAN);
    RECT report{55, 312, 490, 404};
    m_editReport.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
                        report, this, IDC_GARBAGE_REPORT);
    // If the font could not be made, the button and report keep the default font.
    if (m_font) {
        m_btnClean.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
        m_editReport.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
    }
    m_editReport.SetWindowText(LoadStringText(IDS_JUNK_PAGE_PICK));
    // With every box unticked, this leaves "Borrar" disabled.
    UpdateCleanButton();
}

// The ticks are read from the live controls by id, so this needs the boxes made in OnFirstShow;
// ticked[0] is cleared so that indexes match target numbers.
void CTopicItemDlg_Optimize_Garbage::ReadTicks(bool ticked[kJunkTargetCount + 1])
{
    ticked[0] = false;
    for (int t = 1; t <= kJunkTargetCount; ++t)
        ticked[t] = ::SendMessageA(GetDlgItem(static_cast<int>(CheckBoxId(t))), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void CTopicItemDlg_Optimize_Garbage::UpdateCleanButton()
{
    bool ticked[kJunkTargetCount + 1];
    ReadTicks(ticked);
    ::EnableWindow(GetDlgItem(IDC_GARBAGE_BTN_CLEAN), FALSE);
    if (GarbageCleanEnabled(ticked) && !(m_run && m_run->clean))
        ::EnableWindow(GetDlgItem(IDC_GARBAGE_BTN_CLEAN), TRUE);
}

BOOL CTopicItemDlg_Optimize_Garbage::OnPageCommand(UINT id, UINT code)
{
    if (id == IDC_GARBAGE_BTN_CLEAN && code == BN_CLICKED) {
        bool ticked[kJunkTargetCount + 1];
        ReadTicks(ticked);
        // A click with nothing ticked, or during a cleaning, is swallowed without effect.
        if (!GarbageCleanEnabled(ticked) || (m_run && m_run->clean)) return TRUE;
        if (m_run) {
            // A measure is on its way: it is stopped, and the cleaning starts when it has ended.
            m_cleanPending = true;
            // This only asks the job to stop. The cleaning starts from WM_VLT_WORK_DONE, which
            // checks m_cleanPending.
            m_worker.RequestStop();
            return TRUE;
        }
        Start(true);
        return TRUE;
    }
    // Any other click is matched against the rows' boxes. A changed tick re-measures at once when
    // idle, or through m_remeasure after the running job ends.
    if (code == BN_CLICKED) {
        for (const CGarbageRow& row : kRows) {
            if (row.check != id) continue;
            UpdateCleanButton();
            if (m_run) m_remeasure = true;
            else Start(false);
            return TRUE;
        }
    }
    return FALSE;
}

void CTopicItemDlg_Optimize_Garbage::Start(bool clean)
{
    bool ticked[kJunkTargetCount + 1];
    ReadTicks(ticked);
    // Clearing the last tick replaces the report with the hint to pick a target.
    if (!GarbageCleanEnabled(ticked)) {
        m_editReport.SetWindowText(LoadStringText(IDS_JUNK_PAGE_PICK));
        return;
    }
    // A cleaning deletes: it waits for any other job that changes the machine.
    if (clean && !TakeBusy(IDS_JOB_JUNK_CLEAN)) return;
    // The job's lambda keeps its own reference, so the CRun outlives StopWorker's reset of m_run
    // for as long as the worker still uses it.
    std::shared_ptr<CRun> run = std::make_shared<CRun>();
    run->wnd = m_hWnd;
    run->clean = clean;
    // The ticks are copied, so the worker never reads the controls.
    for (int t = 0; t <= kJunkTargetCount; ++t) run->ticked[t] = ticked[t];
    auto job = [run](CStopToken& stop) -> std::unique_ptr<CWorkResult> {
        Work(*run, stop);
        return nullptr;
    };
    // m_run is empty here in every caller. On a failed start, the busy hold taken above is given
    // back and the page stays idle.
    if (!m_worker.Start(job, m_hWnd, WM_VLT_WORK_DONE)) {
        if (clean) ReleaseBusy(IDS_JOB_JUNK_CLEAN);
        return;
    }
    m_run = run;
    if (clean) {
        // The boxes are locked for the whole cleaning and are enabled again in WM_VLT_WORK_DONE.
        for (const CGarbageRow& row : kRows) ::EnableWindow(GetDlgItem(static_cast<int>(row.check)), FALSE);
        UpdateCleanButton();
        m_lblStatus.ShowWindow(SW_SHOW);
    } else {
        m_editReport.SetWindowText(LoadStringText(IDS_JUNK_PAGE_MEASURING));
    }
}

// Runs on the worker's thread and reaches the page only through run's posts. A cleaning hands
// every ticked target to CJunkCleaner::Run, which adds the stages and pauses. A measure reports
// each ticked target in turn and checks the stop between targets.
void CTopicItemDlg_Optimize_Garbage::Work(CRun& run, const CStopToken& stop)
{
    CJunkCleaner cleaner;
    if (run.clean) {
        cleaner.Run(run.ticked, &run, &stop.Flag());
    } else {
        cleaner.SetCancel(&stop.Flag());
        for (int t = 1; t <= kJunkTargetCount && !stop.IsStopping(); ++t) {
            if (!run.ticked[t]) continue;
            CJunkTargetReport report;
            cleaner.MeasureTarget(t, report);
            run.TargetDone(report);
        }
    }
    // The page reads this after WM_VLT_WORK_DONE to decide whether to show the report of an
    // interrupted measure.
    run.cancelled = stop.IsStopping();
}

void CTopicItemDlg_Optimize_Garbage::StopWorker()
{
    if (!m_run) return;
    // The walk and the pauses look at the stop between entries and slices: the wait is short.
    m_worker.StopAndWait();
    // Releasing the hold here, rather than in WM_VLT_WORK_DONE, also gives it back when the page
    // closes in the middle of a cleaning.
    if (m_run->clean) ReleaseBusy(IDS_JOB_JUNK_CLEAN);
    m_run.reset();
}

void CTopicItemDlg_Optimize_Garbage::ShowReport()
{
    // m_run is empty before the first run and after StopWorker.
    if (!m_run) return;
    // The whole text is rebuilt from the first report on every post, so the index a post carries
    // is not needed.
    CString text = LoadStringText(m_run->clean ? IDS_JUNK_PAGE_REPORT_HEAD : IDS_JUNK_PAGE_PREVIEW_HEAD);
    unsigned long long files = 0, bytes = 0;
    EnterCriticalSection(&m_run->lock);
    for (const CJunkTargetReport& r : m_run->reports) {
        text += "\r\n";
        text += m_run->clean ? JunkCleanLine(r) : JunkPreviewLine(r);
        // Each target's failures are listed right after its own line.
        for (const CJunkFailure& f : r.failures) text += "\r\n" + JunkFailureLine(r.target, f);
        files += r.files;
        bytes += r.bytes;
    }
    LeaveCriticalSection(&m_run->lock);
    CString total = LoadStringText(IDS_JUNK_PAGE_TOTAL);
    // %1 takes the total file count and %2 the total size, for example "1,5 KB".
    total.Replace("%1", JunkNumber(files));
    total.Replace("%2", JunkSizeText(bytes));
    text += "\r\n" + total;
    m_editReport.SetWindowText(text);
}

BOOL CTopicItemDlg_Optimize_Garbage::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result)
{
    switch (msg) {
    case WM_VLT_JUNKCLEAN_STAGE:
        // The progress of a cleaning: the text of its index in the status line.
        if (m_run && m_run->clean) m_lblStatus.SetText(AutoTuneStatusText(WM_VLT_JUNKCLEAN_STAGE, w));
        result = 0;
        return TRUE;
    case WM_VLT_CLEAN_TARGET:
        ShowReport();
        result = 0;
        return TRUE;
    case WM_VLT_WORK_DONE: {
        // The job returns no result, so what comes back is taken and dropped; the reports live in
        // the CRun.
        TakeWorkResult<CWorkResult>(l);
        // A post that arrives after StopWorker has already ended the run finds no run and is
        // ignored.
        if (!m_run) return TRUE;
        bool cleaned = m_run->clean;
        bool cancelled = m_run->cancelled;
        // An interrupted measure is not shown, because another run is about to replace it; an
        // interrupted cleaning still shows what went.
        if (!cancelled || cleaned) ShowReport();
        // Called before any queued start, so m_run is empty and Start can proceed; this also
        // releases a cleaning's busy hold.
        StopWorker();
        if (cleaned) {
            for (const CGarbageRow& row : kRows) ::EnableWindow(GetDlgItem(static_cast<int>(row.check)), TRUE);
            UpdateCleanButton();
        } else if (m_cleanPending) {
            // A queued cleaning wins over a queued re-measure, and both flags are cleared so that
            // only one run starts.
            m_cleanPending = false;
            m_remeasure = false;
            Start(true);
        } else if (m_remeasure) {
            m_remeasure = false;
            Start(false);
        }
        result = 0;
        return TRUE;
    }
    case WM_DESTROY:
        // Stops the worker before the window goes, so no later post is aimed at a destroyed
        // window.
        StopWorker();
        break;
    default:
        break;
    }
    return CTopicItemDlg::OnMessage(msg, w, l, result);
}
