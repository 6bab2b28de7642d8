/*
 * Lets the user pick a local drive and run a check, an analysis or a defragmentation through a
 * console redirector whose output goes into a hidden edit box. Each piece the redirector shows
 * reaches OnToolOutput, which feeds it to DiskOutputPiece and applies the result. The redirector's
 * end message reaches OnToolEnded, which releases the busy job and applies DiskOutputEnded.
 * m_output is the state these share: its action is kDiskNone when no run belongs to the page, and
 * StartAction, the destructor and OnProgramClosing check it before stopping a tool. ShowSummary
 * and ShowIdle bring the page back to rest.
 */
#include "disk_page.h"
#include "drive_list.h"
#include "page_rules.h"
#include "resource.h"

#include "fw/app.h"
#include "fw/messages.h"
#include <commctrl.h>
#include <shellapi.h>

namespace {

// Rectangles are written as left and top, then left plus width and top plus height. The running
// status sits above the progress bar, and the summary uses a larger area higher up.
const RECT kStatusRunning{95, 230, 95 + 250, 230 + 20};
const RECT kStatusSummary{95, 96, 95 + 540, 96 + 190};
const RECT kProgressRect{95, 250, 95 + 210, 250 + 10};
const int kButtonRow = 290;

void Place(CWnd& wnd, const RECT& r, bool show)
{
    // Windows that were never created are skipped. Position, size and visibility change in one
    // call.
    if (wnd.m_hWnd)
        ::SetWindowPos(wnd.m_hWnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                       SWP_NOZORDER | SWP_NOACTIVATE | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

// The strings are loaded again on each call.
DiskSummaryTexts SummaryTexts()
{
    DiskSummaryTexts t;
    t.checkDone = LoadStringText(IDS_DISK_CHECK_DONE).str();
    t.analysisDone = LoadStringText(IDS_DISK_ANALYSIS_DONE).str();
    t.defragDone = LoadStringText(IDS_DISK_DEFRAG_DONE).str();
    t.toolMissing = LoadStringText(IDS_DISK_TOOL_MISSING).str();
    return t;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CCommonDlg_SelectHDD

BOOL CCommonDlg_SelectHDD::OnInitDialog()
{
    HWND list = GetDlgItem(IDC_SELECT_HDD_LIST);
    SetUpDriveList(list, LVS_EX_FULLROWSELECT);

    const CString system = SystemFolderPath();
    char roots[260] = {};
    DWORD n = ::GetLogicalDriveStringsA(sizeof roots, roots);
    // The call returns 0 on failure, or the size it needs when the buffer is too small; both cases
    // are treated as no drives.
    if (n == 0 || n > sizeof roots) n = 0;
    int chosen = 0;
    for (const char* root = roots; n && *root; root += strlen(root) + 1) {
        UINT type = ::GetDriveTypeA(root);
        // Only local volumes can be checked or defragmented.
        if (type != DRIVE_FIXED && type != DRIVE_REMOVABLE && type != DRIVE_RAMDISK) continue;
        const CString text = DriveItemText(root, DriveTypeName(kPickerBlock, root, type, system));
        const int at = AddDriveItem(list, root, text);
        // Preselects the drive that holds the system folder; otherwise the first item stays
        // chosen.
        if (at >= 0 && !system.IsEmpty() && ::toupper(system[0]) == ::toupper(root[0])) chosen = at;
    }
    if (ListView_GetItemCount(list) > 0) {
        ListView_SetItemState(list, chosen, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ListView_EnsureVisible(list, chosen, FALSE);
    }
    ::SetFocus(list);
    // FALSE because focus was set to the list here.
    return FALSE;
}

void CCommonDlg_SelectHDD::OnOK()
{
    m_strDrive.Empty();
    HWND list = GetDlgItem(IDC_SELECT_HDD_LIST);
    int sel = ListView_GetNextItem(list, -1, LVNI_SELECTED);
    if (sel >= 0) {
        char text[64] = {};
        ListView_GetItemText(list, sel, 0, text, sizeof text);
        // The first character of the first column is the drive letter. With no selection
        // m_strDrive stays empty, which StartAction reports.
        if (text[0]) m_strDrive = CString(text[0], 1);
    }
    EndDialog(IDOK);
}

// ---------------------------------------------------------------------------------------------
// CDiskRedirector

void CDiskRedirector::OnPieceShown(const char* pszPiece)
{
    // Pieces are passed on only while a page is attached.
    if (m_pPage) m_pPage->OnToolOutput(pszPiece);
}

// ---------------------------------------------------------------------------------------------
// CTopicItemDlg_Optimize_HDD

CTopicItemDlg_Optimize_HDD::CTopicItemDlg_Optimize_HDD(IVeltraMainWindow* mainWnd)
    : CTopicItemDlg(IDD_OPTIMIZE_HDD, mainWnd, TOPIC_OPTIMIZE, CPageBanner{IDS_OPTIMIZE_TITLE, IDS_ITEM_HARDDISK, IDS_OPTIMIZE_DESC, IDR_PNG_BANNER_OPTIMIZE})
{
}

CTopicItemDlg_Optimize_HDD::~CTopicItemDlg_Optimize_HDD()
{
    // A tool the page started does not outlive the program.
    if (m_output.action != kDiskNone) m_redirector.Terminate();
}

void CTopicItemDlg_Optimize_HDD::OnFirstShow()
{

    // The tool's output goes into a box the user never sees; the page shows progress and summary.
    RECT none{270, 160, 270, 160};
    m_editOutput.Create(WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL, none, this, IDC_DISK_OUTPUT);
    // Raises the edit's text limit so long tool output keeps coming in.
    if (m_editOutput.m_hWnd) m_editOutput.SendMessage(EM_SETLIMITTEXT, 0x7FFFFFFE);
    m_redirector.m_pWnd = &m_editOutput;
    // The end of a run reaches the page as WM_VLT_CONSOLE_ENDED, handled in OnMessage.
    m_redirector.SetEndNotify(m_hWnd, WM_VLT_CONSOLE_ENDED);

    const UINT descIds[3] = {IDC_DISK_DESC_CHECK, IDC_DISK_DESC_ANALYSE, IDC_DISK_DESC_DEFRAG};
    const RECT descRects[3] = {{95, 120, 595, 140}, {95, 140, 595, 240}, {95, 160, 595, 280}};
    for (int i = 0; i < 3; ++i) {
        m_lblDesc[i].Create("", WS_CHILD, descRects[i], this, descIds[i]);
        StyleLabel(m_lblDesc[i], 9);
    }
    m_lblStatus.Create("", WS_CHILD | SS_LEFT, kStatusRunning, this, IDC_DISK_STATUS);
    StyleLabel(m_lblStatus, 8);
    m_progress.Create(0, kProgressRect, this, IDC_DISK_PROGRESS);
    // The range matches kDiskProgressRange. Both pieces and the end stop the bar at
    // kDiskProgressTop.
    m_progress.SetRange32(0, kDiskProgressRange);
    m_progress.SetStep(10);
    RECT busy{95, 150, 95 + 480, 150 + 50};
    // The animation is decoded when a tool first runs, not while the program starts.
    if (m_busy.Create(busy, this, IDC_DISK_BUSY, WS_CHILD)) m_busy.SetBkColor(RGB(0xF9, 0xF9, 0xF9));

    struct Button {
        CBMPButton& button;
        UINT first;
        UINT id;
        const char* tip;
    } buttons[4] = {{m_btnAnalyse, IDB_BTN_DISK_ANALYSE_NORMAL, IDC_DISK_ANALYSE, "Analizar disco"},
                    {m_btnCheck, IDB_BTN_DISK_CHECK_NORMAL, IDC_DISK_CHECK, "Comprobar disco"},
                    {m_btnDefrag, IDB_BTN_DISK_DEFRAG_NORMAL, IDC_DISK_DEFRAG, "Defragment"},
                    {m_btnCancel, IDB_BTN_DISK_CANCEL_NORMAL, IDC_DISK_CANCEL, "Cancelar"}};
    int x = 95;
    for (Button& b : buttons) {
        // Each button's four bitmaps have consecutive ids starting at first. A failed Create skips
        // the button without moving x.
        if (!b.button.Create("", WS_CHILD, b.first, b.first + 1, b.first + 2, b.first + 3, RGB(0xFF, 0x00, 0xFF), this,
                             b.id, 0x080808))
            continue;
        b.button.SetToolTipText(b.tip);
        ::SetWindowPos(b.button.m_hWnd, nullptr, x, kButtonRow, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
        // Buttons are laid out left to right from x = 95, each 10 pixels after the previous
        // bitmap's width.
        x += b.button.GetBitmapSize().cx + 10;
    }
    ShowIdle();
}

BOOL CTopicItemDlg_Optimize_HDD::OnPageCommand(UINT id, UINT code)
{
    if (code != BN_CLICKED) return FALSE;
    switch (id) {
    case IDC_DISK_ANALYSE: StartAction(kDiskAnalyse); return TRUE;
    case IDC_DISK_CHECK: StartAction(kDiskCheck); return TRUE;
    case IDC_DISK_DEFRAG: StartAction(kDiskDefragment); return TRUE;
    case IDC_DISK_CANCEL: CancelAction(); return TRUE;
    default: return FALSE;
    }
}

BOOL CTopicItemDlg_Optimize_HDD::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result)
{
    if (msg == WM_VLT_CONSOLE_ENDED) {
        // wParam carries the exit code and lParam the run number.
        OnToolEnded(static_cast<unsigned long>(w), static_cast<LONG>(l));
        result = 0;
        return TRUE;
    }
    return CTopicItemDlg::OnMessage(msg, w, l, result);
}

BOOL CTopicItemDlg_Optimize_HDD::ChooseDrive(CString& drive)
{
    CCommonDlg_SelectHDD dlg(this);
    if (dlg.DoModal() != IDOK) return FALSE;
    drive = dlg.m_strDrive;
    return TRUE;
}

void CTopicItemDlg_Optimize_HDD::EnableActions(BOOL enable)
{
    for (CBMPButton* b : {&m_btnAnalyse, &m_btnCheck, &m_btnDefrag})
        if (b->m_hWnd) b->EnableWindow(enable);
    // Cancel is enabled exactly when the three action buttons are disabled.
    if (m_btnCancel.m_hWnd) m_btnCancel.EnableWindow(!enable);
}

void CTopicItemDlg_Optimize_HDD::ShowIdle()
{
    const UINT texts[3] = {223, 234, 235};
    for (int i = 0; i < 3; ++i) {
        m_lblDesc[i].SetText(LoadStringText(texts[i]));
        // The first two descriptions are shown and the third is hidden.
        m_lblDesc[i].ShowWindow(i < 2 ? SW_SHOW : SW_HIDE);
    }
    m_busy.Stop();
    m_busy.ShowWindow(SW_HIDE);
    m_lblStatus.SetText("");
    m_lblStatus.ShowWindow(SW_HIDE);
    m_progress.ShowWindow(SW_HIDE);
    EnableActions(TRUE);
}

void CTopicItemDlg_Optimize_HDD::StartAction(DiskAction action)
{
    m_redirector.CleanWndScreen();
    m_strDrive.Empty();
    // A cancelled drive choice leaves the page as it was.
    if (!ChooseDrive(m_strDrive)) return;
    if (m_strDrive.IsEmpty()) {
        AfxMessageBox("Invalid Disk Drive", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The previous run is over for the page: its tool is not left running behind a new one.
    if (m_output.action != kDiskNone) {
        m_redirector.Terminate();
        // The previous run's job is released before this run takes it again.
        ReleaseBusy(IDS_JOB_DISK_TOOL);
    }
    // When the busy job is refused, the page returns to idle with no action.
    if (!TakeBusy(IDS_JOB_DISK_TOOL)) {
        DiskOutputStart(kDiskNone, m_output);
        ShowIdle();
        return;
    }
    // Cleared again after the old tool is stopped, so the summary reads only this run's output.
    m_redirector.CleanWndScreen();
    DiskOutputStart(action, m_output);

    for (CLabel& d : m_lblDesc) d.ShowWindow(SW_HIDE);
    m_progress.SetPos(0);
    Place(m_progress, kProgressRect, true);
    m_lblStatus.SetText("");
    Place(m_lblStatus, kStatusRunning, true);
    // The animation is loaded once and kept for later runs.
    if (m_busy.m_hWnd && !m_busy.IsLoaded()) m_busy.Load(nullptr, MAKEINTRESOURCEA(IDR_GIF_HARDWARE), "GIF");
    m_busy.ShowWindow(SW_SHOW);
    m_busy.Draw();
    EnableActions(FALSE);

    std::string line;
    CString text;
    if (!BuildDiskCommandLine(SystemFolderPath().str(), action, m_strDrive[0], line)) {
        text = LoadStringText(IDS_DISK_COMMAND_TOO_LONG);
    } else if (!m_redirector.Open(line.c_str())) {
        text.Format(LoadStringText(IDS_DISK_TOOL_FAILED), DiskToolName(action), ::GetLastError());
    } else {
        // A started tool drives the rest through OnToolOutput and OnToolEnded.
        return;
    }
    // The run could not start: it is marked finished, the job is released, and the reason is shown
    // as the summary.
    m_output.finished = true;
    ReleaseBusy(IDS_JOB_DISK_TOOL);
    ShowSummary(text);
}

void CTopicItemDlg_Optimize_HDD::CancelAction()
{
    m_redirector.Terminate();
    ReleaseBusy(IDS_JOB_DISK_TOOL);
    m_redirector.CleanWndScreen();
    // Resetting to kDiskNone makes a late end message from the stopped tool do nothing.
    DiskOutputStart(kDiskNone, m_output);
    ShowIdle();
}

void CTopicItemDlg_Optimize_HDD::OnToolOutput(const char* piece)
{
    // A null piece becomes an empty one, which DiskOutputPiece ignores.
    ApplyActions(DiskOutputPiece(piece ? piece : "", m_output));
}

void CTopicItemDlg_Optimize_HDD::OnToolEnded(unsigned long exitCode, LONG run)
{
    // End messages from a run that a new start replaced, or from a cancelled run, are dropped.
    if (run != m_redirector.GetRunNumber() || m_output.action == kDiskNone) return;
    ReleaseBusy(IDS_JOB_DISK_TOOL);
    ApplyActions(DiskOutputEnded(exitCode, m_output));
}

void CTopicItemDlg_Optimize_HDD::OnProgramClosing()
{
    // A check or defragmentation that the page started ends with the program, not out of sight.
    if (m_output.action != kDiskNone) m_redirector.Terminate();
}

void CTopicItemDlg_Optimize_HDD::ApplyActions(const DiskOutputActions& act)
{
    if (act.setProgress) m_progress.SetPos(act.progress);
    if (act.setStatus) m_lblStatus.SetText(act.status.c_str());
    // A missing tool takes precedence over the summary; the summary reads the hidden edit box's
    // whole text.
    if (act.missingTool) ShowSummary(DiskMissingToolText(m_output, SummaryTexts()).c_str());
    else if (act.showSummary)
        ShowSummary(DiskSummaryText(m_output, SummaryTexts(), m_strDrive.str(), m_editOutput.GetWindowText().str()).c_str());
}

void CTopicItemDlg_Optimize_HDD::ShowSummary(const CString& text)
{
    m_busy.Stop();
    m_busy.ShowWindow(SW_HIDE);
    for (CLabel& d : m_lblDesc) d.ShowWindow(SW_HIDE);
    m_progress.ShowWindow(SW_HIDE);
    m_lblStatus.SetText(text);
    // The status label moves into the larger summary area and the action buttons are enabled
    // again.
    Place(m_lblStatus, kStatusSummary, true);
    EnableActions(TRUE);
}
