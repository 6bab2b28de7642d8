/*
 * Runs the page's scan, fix and undo jobs on one worker. Each Start method goes through StartRun,
 * which takes the shared busy guard, starts the job tagged with its kind and switches to the busy
 * view with every button off. The worker posts stage messages, which move the progress bar and the
 * stage label, and then WM_VLT_WORK_DONE. Its handler releases the guard and takes the result;
 * after a fix or an undo it starts a new scan, so the results view shows what remains. m_lastScan,
 * m_strLastBackup and m_strResult carry state from one run to the next and feed ShowResults.
 */
#include "registry_page.h"

#include "fix_undo.h"
#include "fw/app.h"
#include "fw/messages.h"
#include "registry_scanner.h"
#include "registry_strings.h"
#include "registry_summary.h"
#include "registry_work.h"
#include "resource.h"
#include "page_rules.h"

#include <commctrl.h>

namespace {

// The worker's tag for the undo (the registry runs are tagged with their REGWORK_* kind).
const WPARAM kUndoWork = 100;

// A control's id and its rectangle in page pixels, applied with SetWindowPos in OnFirstShow.
struct CPlace {
    UINT id;
    int x, y, cx, cy;
};
// Pixel layout of the page (666 x 412; the banner takes the top 100 pixels).
const CPlace kPlaces[] = {
    {IDC_REG_EXPLAIN, 40, 110, 590, 80},
    {IDC_REG_EXPLAIN2, 40, 195, 590, 140},
    {IDC_REG_STATUS, 40, 110, 590, 60},
    {IDC_REG_STAGE, 40, 180, 590, 20},
    {IDC_REG_PROGRESS, 40, 210, 590, 18},
    {IDC_REG_SUMMARY1, 40, 128, 300, 118},
    {IDC_REG_SUMMARY2, 346, 148, 290, 108},
    {IDC_REG_FINDINGS, 40, 258, 596, 66},
    {IDC_REG_RESULT, 40, 325, 596, 26},
};
// The buttons stand above the page's footer line.
const int kButtonY = 352;
// Left edges of the Scan, Fix and Undo buttons, 170 pixels apart. The buttons are only moved,
// never resized.
const int kScanX = 40, kFixX = 210, kUndoX = 380;

// The explanation's blocks (the introduction, then the benefits and the hint to scan) are shown
// before a scan; after it, what to do next replaces the introduction.
CString StartExplanation2()
{
    // The second block, which ShowView shows only in the start view.
    return LoadStringText(IDS_REGPAGE_BENEFITS) + "\n\n" + LoadStringText(IDS_REGPAGE_PRESS_SCAN);
}

// A category's name in the list: its summary label without the indent and line break.
CString CategoryName(int category)
{
    // The category number is used as an offset from REGCOUNT_FONTS, so category 0 takes the fonts
    // label and the categories follow the count labels' order from there.
    CString text = LoadStringText(RegCountLabelId(REGCOUNT_FONTS + category));
    text.Replace('\n', ' ');
    text.Trim();
    return text;
}

// The undo's result, handed from the worker to the page.
struct CUndoOutcome : CWorkResult {
    // UndoRegistryFixForPage's return. When it is nonzero, OnWorkDone forgets the backup.
    int complete = 0;
    CString text;
};

// The busy guard's name of each run.
UINT JobName(WPARAM work)
{
    // Every tag that is neither the undo nor the scan is named as the fix.
    return work == kUndoWork ? IDS_JOB_REGISTRY_UNDO : work == REGWORK_SCAN ? IDS_JOB_REGISTRY_SCAN : IDS_JOB_REGISTRY_FIX;
}

}  // namespace

// Only the template, topic and banner are passed here; the controls are set up in OnFirstShow.
CTopicItemDlg_Optimize_Registry::CTopicItemDlg_Optimize_Registry(IVeltraMainWindow* mainWnd)
    : CTopicItemDlg(IDD_OPTIMIZE_REGISTRY, mainWnd, TOPIC_OPTIMIZE, CPageBanner{IDS_OPTIMIZE_TITLE, IDS_ITEM_REGISTRY, IDS_OPTIMIZE_DESC, IDR_PNG_BANNER_OPTIMIZE})
{
}

void CTopicItemDlg_Optimize_Registry::OnFirstShow()
{
    // Each label with its control id, font size in points and weight. A control that cannot be
    // subclassed stays unstyled.
    struct {
        CLabel& label;
        UINT id;
        int points;
        bool bold;
    } labels[] = {
        {m_lblExplain, IDC_REG_EXPLAIN, 9, false},   {m_lblExplain2, IDC_REG_EXPLAIN2, 9, false},
        {m_lblStatus, IDC_REG_STATUS, 9, false},     {m_lblStage, IDC_REG_STAGE, 9, true},
        {m_lblSummary1, IDC_REG_SUMMARY1, 7, false}, {m_lblSummary2, IDC_REG_SUMMARY2, 7, false},
    };
    for (auto& l : labels)
        if (l.label.SubclassDlgItem(l.id, this)) StyleLabel(l.label, l.points, RGB(0x1E, 0x2A, 0x3A), l.bold);
    // The range 0..4 matches the stage messages: the scan posts 0..3 and the fix posts up to 4,
    // which fills the bar.
    m_progress.SubclassDlgItem(IDC_REG_PROGRESS, this);
    m_progress.SetRange(0, 4);
    m_progress.SetColor(RGB(0x2E, 0x6F, 0xC8));

    const COLORREF magenta = RGB(0xFF, 0x00, 0xFF);
    // The buttons are created with WS_CHILD only, so they stay hidden until they are placed below.
    // A tool tip is set only when creation succeeded.
    if (m_btnScan.Create("", WS_CHILD, IDB_BTN_REGSCAN_NORMAL, IDB_BTN_REGSCAN_HOVER, IDB_BTN_REGSCAN_PRESSED,
                         IDB_BTN_REGSCAN_DISABLED, magenta, this, IDC_BTN_REGSCAN, 0x080808))
        m_btnScan.SetToolTipText("Explorar registro");
    if (m_btnFix.Create("", WS_CHILD, IDB_BTN_REGFIX_NORMAL, IDB_BTN_REGFIX_HOVER, IDB_BTN_REGFIX_PRESSED,
                        IDB_BTN_REGFIX_DISABLED, magenta, this, IDC_BTN_REGFIX, 0x080808))
        m_btnFix.SetToolTipText("Arreglar registro");
    if (m_btnUndo.Create("", WS_CHILD, IDB_BTN_REGUNDO_NORMAL, IDB_BTN_REGUNDO_HOVER, IDB_BTN_REGUNDO_PRESSED,
                         IDB_BTN_REGUNDO_DISABLED, magenta, this, IDC_BTN_REGUNDO, 0x080808))
        m_btnUndo.SetToolTipText("Deshacer el \xFAltimo arreglo");

    // Ids that have no control on the template are skipped.
    for (const CPlace& p : kPlaces)
        if (HWND h = GetDlgItem(static_cast<int>(p.id)))
            SetWindowPos(h, nullptr, p.x, p.y, p.cx, p.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    const struct {
        CBMPButton& button;
        int x;
    } buttons[] = {{m_btnScan, kScanX}, {m_btnFix, kFixX}, {m_btnUndo, kUndoX}};
    // A button that failed to create has no window and is skipped. SWP_SHOWWINDOW makes the others
    // visible here.
    for (auto& b : buttons)
        if (b.button.m_hWnd)
            SetWindowPos(b.button.m_hWnd, nullptr, b.x, kButtonY, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);

    // The findings list: category, entry, place, reason.
    HWND list = GetDlgItem(IDC_REG_FINDINGS);
    ::SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    // The widths add up to 570 pixels, inside the 596-pixel list.
    const int widths[4] = {140, 140, 190, 100};
    for (int i = 0; i < 4; ++i) {
        // The column captions are consecutive string ids starting at IDS_REGPAGE_COLUMN0.
        CString caption = LoadStringText(IDS_REGPAGE_COLUMN0 + static_cast<UINT>(i));
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.cx = widths[i];
        // LVCOLUMNA takes a non-const pointer. The list view copies the text on insert, so the
        // local caption may go away afterwards.
        column.pszText = const_cast<char*>(caption.GetString());
        ::SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
    }

    SetText(IDC_REG_EXPLAIN, LoadStringText(IDS_REGPAGE_INTRO));
    SetText(IDC_REG_EXPLAIN2, StartExplanation2());
    // The undo button is enabled only when this look at the backup folder found a backup.
    m_strLastBackup = NewestRegistryFixBackup();
    ShowView(VIEW_START);
    EnableButtons(true, false, !m_strLastBackup.IsEmpty());
}

// After the text is changed, a repaint of the control is requested.
void CTopicItemDlg_Optimize_Registry::SetText(UINT id, const CString& text)
{
    ::SetWindowTextA(GetDlgItem(static_cast<int>(id)), text);
    if (HWND h = GetDlgItem(static_cast<int>(id))) ::InvalidateRect(h, nullptr, TRUE);
}

// Buttons that were never created are skipped.
void CTopicItemDlg_Optimize_Registry::EnableButtons(bool scan, bool fix, bool undo)
{
    if (m_btnScan.m_hWnd) m_btnScan.EnableWindow(scan ? TRUE : FALSE);
    if (m_btnFix.m_hWnd) m_btnFix.EnableWindow(fix ? TRUE : FALSE);
    if (m_btnUndo.m_hWnd) m_btnUndo.EnableWindow(undo ? TRUE : FALSE);
}

// The result line shows in the busy and results views, and only when there is text to show. The
// explanation label moves between two places: in the results view it sits at y 100 with a height
// of 28, above the summaries that start at y 128; in every other view it goes back to its kPlaces
// rectangle.
void CTopicItemDlg_Optimize_Registry::ShowView(View view)
{
    const struct {
        UINT id;
        bool shown;
    } shown[] = {
        {IDC_REG_EXPLAIN, view != VIEW_BUSY},      {IDC_REG_EXPLAIN2, view == VIEW_START},
        {IDC_REG_STATUS, view == VIEW_BUSY},       {IDC_REG_STAGE, view == VIEW_BUSY},
        {IDC_REG_PROGRESS, view == VIEW_BUSY},     {IDC_REG_SUMMARY1, view == VIEW_RESULTS},
        {IDC_REG_SUMMARY2, view == VIEW_RESULTS},  {IDC_REG_FINDINGS, view == VIEW_RESULTS},
        {IDC_REG_RESULT, view != VIEW_START && !m_strResult.IsEmpty()},
    };
    for (auto& s : shown)
        if (HWND h = GetDlgItem(static_cast<int>(s.id))) ::ShowWindow(h, s.shown ? SW_SHOW : SW_HIDE);
    if (view == VIEW_RESULTS) {
        // After a scan the explanation says what to do next, a little higher to leave room for the summary.
        if (HWND h = GetDlgItem(IDC_REG_EXPLAIN)) ::SetWindowPos(h, nullptr, 40, 100, 596, 28, SWP_NOZORDER | SWP_NOACTIVATE);
    } else if (HWND h = GetDlgItem(IDC_REG_EXPLAIN)) {
        ::SetWindowPos(h, nullptr, 40, 110, 590, 80, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    InvalidateRect(m_hWnd, nullptr, TRUE);
}

// m_busy checks this page, and TakeBusy checks the guard shared with the other pages. If the
// worker cannot start, the guard is given back so that other pages can still run. The view and the
// buttons change only after a successful start.
bool CTopicItemDlg_Optimize_Registry::StartRun(WPARAM work, CWorker::Job job)
{
    // A second run while one runs (here, on the Optimization page or AutoTune) starts nothing.
    if (m_busy || !TakeBusy(JobName(work))) return false;
    if (!m_worker.Start(std::move(job), m_hWnd, WM_VLT_WORK_DONE, work)) {
        ReleaseBusy(JobName(work));
        return false;
    }
    m_busy = true;
    m_progress.SetPos(0);
    ShowView(VIEW_BUSY);
    EnableButtons(false, false, false);
    return true;
}

// Without a scanner nothing starts and m_busy stays false, which the callers check. The job
// captures the scanner pointer and the window handle by value rather than the page, so the scanner
// must outlive the job.
void CTopicItemDlg_Optimize_Registry::StartRegistryRun(int work)
{
    if (!m_pScanner) return;
    CRegistryScanner* scanner = m_pScanner;
    HWND notify = m_hWnd;
    StartRun(static_cast<WPARAM>(work), [scanner, work, notify](CStopToken& stop) -> std::unique_ptr<CWorkResult> {
        return RunRegistryWork(*scanner, work, notify, &stop);
    });
}

// The status texts are written only when the run really started; the stage label is left empty for
// the stage messages to fill.
void CTopicItemDlg_Optimize_Registry::StartScan()
{
    if (m_busy) return;
    StartRegistryRun(REGWORK_SCAN);
    if (!m_busy) return;
    SetText(IDC_REG_STATUS, LoadStringText(IDS_REGPAGE_SCANNING));
    SetText(IDC_REG_STAGE, "");
}

// The previous result text is cleared only once the fix has started, so a refused start keeps it
// on screen.
void CTopicItemDlg_Optimize_Registry::StartFix()
{
    if (m_busy) return;
    StartRegistryRun(REGWORK_FIX);
    if (!m_busy) return;
    m_strResult.Empty();
    SetText(IDC_REG_STATUS, LoadStringText(IDS_REGPAGE_FIXING));
    SetText(IDC_REG_STAGE, "");
}

// Without a known backup, only the result line changes and nothing runs. The path is copied into
// the job, so the job never reads the member. The job ignores its stop token.
void CTopicItemDlg_Optimize_Registry::StartUndo()
{
    if (m_busy || !m_pMainWnd) return;
    if (m_strLastBackup.IsEmpty()) {
        m_strResult = LoadStringText(IDS_REGUNDO_NO_BACKUP);
        SetText(IDC_REG_RESULT, m_strResult);
        return;
    }
    CString backup = m_strLastBackup;
    const bool started = StartRun(kUndoWork, [backup](CStopToken&) -> std::unique_ptr<CWorkResult> {
        std::unique_ptr<CUndoOutcome> outcome(new CUndoOutcome);
        outcome->complete = UndoRegistryFixForPage(backup, outcome->text);
        return outcome;
    });
    if (!started) return;
    m_strResult.Empty();
    SetText(IDC_REG_STATUS, LoadStringText(IDS_REGPAGE_UNDOING));
    SetText(IDC_REG_STAGE, LoadStringText(IDS_REGPAGE_UNDO_STAGE));
}

// The guard is released first, under the same name it was taken with.
void CTopicItemDlg_Optimize_Registry::OnWorkDone(WPARAM work, LPARAM result)
{
    m_busy = false;
    ReleaseBusy(JobName(work));
    if (work == kUndoWork) {
        std::unique_ptr<CUndoOutcome> outcome = TakeWorkResult<CUndoOutcome>(result);
        // A missing outcome leaves the result empty, since it was cleared when the undo started.
        // An incomplete undo keeps the backup, so the undo button stays available.
        if (outcome) {
            m_strResult = outcome->text;
            // That fix is undone: the button waits for the next one.
            if (outcome->complete) m_strLastBackup.Empty();
        }
        SetText(IDC_REG_RESULT, m_strResult);
        // If the follow-up scan cannot start, for example because another page holds the guard,
        // the results are shown at once from the previous scan.
        StartScan();
        if (!m_busy) ShowResults();
        return;
    }
    std::unique_ptr<CRegistryRunResult> run = TakeWorkResult<CRegistryRunResult>(result);
    if (!run) return;
    // A fix run also carries a scan result, and it replaces the page's last scan.
    m_lastScan = run->scan;
    if (run->fixed) {
        // Where the backup is, how much went, and what the system would not let go; then a scan
        // shows what honestly remains.
        if (!run->fix.backupPath.IsEmpty()) m_strLastBackup = run->fix.backupPath;
        m_strResult = JoinLines(RegFixReportLines(run->fix, false));
        SetText(IDC_REG_RESULT, m_strResult);
        // A failed backup is also announced in a message box, on top of the result line.
        if (run->fix.outcome == CRegFixReport::kBackupFailed)
            AfxMessageBox(LoadStringText(IDS_REGFIX_BACKUP_FAILED), MB_OK);
        StartScan();
        if (!m_busy) ShowResults();
        return;
    }
    ShowResults();
}

void CTopicItemDlg_Optimize_Registry::ShowResults()
{
    // Both arrays are sized for the sixteen REGCOUNT_* entries.
    CString labels[16], counts[16];
    for (int i = 0; i < REGCOUNT_TOTAL; ++i) {
        labels[i] = LoadStringText(RegCountLabelId(i));
        counts[i] = m_lastScan.countText[i];
    }
    // What the scan met besides its findings (the registry's structure) follows the last fix's text.
    std::vector<CString> lines;
    // The result line joins the text of the last fix or undo with the problems the scan met, one
    // per line.
    if (!m_strResult.IsEmpty()) lines.push_back(m_strResult);
    lines.insert(lines.end(), m_lastScan.problems.begin(), m_lastScan.problems.end());
    SetText(IDC_REG_RESULT, JoinLines(lines));
    SetText(IDC_REG_EXPLAIN, LoadStringText(IDS_REGPAGE_AFTER_SCAN));
    SetText(IDC_REG_SUMMARY1, RegistrySummaryCom(labels, counts));
    SetText(IDC_REG_SUMMARY2, RegistrySummaryCategories(labels, counts));
    FillFindings();
    ShowView(VIEW_RESULTS);
    // RegistryCanFix decides from the count texts whether the fix button is enabled; the undo
    // button follows whether a backup is known.
    EnableButtons(true, RegistryCanFix(counts), !m_strLastBackup.IsEmpty());
}

// The list is rebuilt from m_lastScan, with rows in category order and, within a category, in
// finding order.
void CTopicItemDlg_Optimize_Registry::FillFindings()
{
    HWND list = GetDlgItem(IDC_REG_FINDINGS);
    ::SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
    int row = 0;
    for (int c = 0; c < SCANCAT_COUNT; ++c) {
        const CScanFindingArray& findings = m_lastScan.findings[c];
        CString category = CategoryName(c);
        for (int i = 0; i < findings.GetSize(); ++i) {
            const CScanFinding& f = findings[i];
            CString cells[4] = {category, f.text, RegistryFindingPlace(f), LoadStringText(RegistryReasonTextId(f.reason))};
            LVITEMA item{};
            item.mask = LVIF_TEXT;
            item.iItem = row;
            item.pszText = const_cast<char*>(cells[0].GetString());
            // The subitems are written at the index the insert returned, which may differ from the
            // requested row.
            int at = static_cast<int>(::SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
            for (int col = 1; col < 4; ++col) {
                LVITEMA sub{};
                sub.iSubItem = col;
                sub.pszText = const_cast<char*>(cells[col].GetString());
                ::SendMessageA(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&sub));
            }
            ++row;
        }
    }
}

BOOL CTopicItemDlg_Optimize_Registry::OnPageCommand(UINT id, UINT code)
{
    // Anything but a click is reported as not handled.
    if (code != BN_CLICKED) return FALSE;
    switch (id) {
    case IDC_BTN_REGSCAN: StartScan(); return TRUE;
    case IDC_BTN_REGFIX: StartFix(); return TRUE;
    case IDC_BTN_REGUNDO: StartUndo(); return TRUE;
    default: return FALSE;
    }
}

BOOL CTopicItemDlg_Optimize_Registry::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result)
{
    switch (msg) {
    // Only stages 0..3 have texts. The bar follows w whatever its value.
    case WM_VLT_REGSCAN_STAGE:
        // Posted by the worker: the page shows the stage's text.
        if (w < 4) SetText(IDC_REG_STAGE, RegistryScanStageText(static_cast<int>(w)));
        m_progress.SetPos(static_cast<int>(w));
        result = 0;
        return TRUE;
    case WM_VLT_REGFIX_STAGE:
        // The fix's stage texts are consecutive string ids starting at IDS_REGPAGE_FIX_STAGE0, for
        // stages 0 through 4.
        if (w <= 4) SetText(IDC_REG_STAGE, LoadStringText(IDS_REGPAGE_FIX_STAGE0 + static_cast<UINT>(w)));
        m_progress.SetPos(static_cast<int>(w));
        result = 0;
        return TRUE;
    case WM_VLT_WORK_DONE:
        OnWorkDone(w, l);
        result = 0;
        return TRUE;
    default:
        break;
    }
    // Every other message goes to the base page.
    return CTopicItemDlg::OnMessage(msg, w, l, result);
}
