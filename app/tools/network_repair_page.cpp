/*
 * Sets up the repair page's controls on first show and runs one network repair at a time from its
 * button. A click takes the busy claim, starts the run on the page's worker, shows the running
 * text and disables the button. The worker's WM_VLT_WORK_DONE message carries the report.
 * OnMessage takes ownership of it, and OnRunDone writes its lines to the log and undoes the
 * running state, the claim and the disabled button.
 */
#include "network_repair_page.h"
#include "page_rules.h"
#include "resource.h"

#include "fw/messages.h"

namespace {

struct CPlace {
    UINT id;
    int x, y, cx, cy;
};
// Pixel layout of the page (666 x 412; the banner takes the top 100 pixels). The button stands
// at (410, 285).
const CPlace kPlaces[] = {
    {IDC_NETREPAIR_INTRO, 60, 112, 560, 18},
    {IDC_NETREPAIR_LOG, 60, 134, 560, 142},
    {IDC_NETREPAIR_HINT, 60, 325, 560, 48},
};
const int kRepairButtonX = 410, kRepairButtonY = 285;

}  // namespace

CTopicItemDlg_Optimize_Tools_NetworkRepair::CTopicItemDlg_Optimize_Tools_NetworkRepair(IVeltraMainWindow* mainWnd)
    : CTopicItemDlg(IDD_OPTIMIZE_TOOLS_NETREPAIR, mainWnd, TOPIC_OPTIMIZE, CPageBanner{IDS_OPTIMIZE_TITLE, IDS_ITEM_OPTTOOLS, IDS_ITEM_NETREPAIR, IDR_PNG_BANNER_OPTIMIZE})
{
}

void CTopicItemDlg_Optimize_Tools_NetworkRepair::OnFirstShow()
{
    if (m_lblIntro.SubclassDlgItem(IDC_NETREPAIR_INTRO, this)) StyleLabel(m_lblIntro, 9);
    if (m_lblHint.SubclassDlgItem(IDC_NETREPAIR_HINT, this)) StyleLabel(m_lblHint, 8);
    SetDlgItemText(IDC_NETREPAIR_INTRO, LoadStringText(IDS_NETREPAIR_INTRO));
    SetDlgItemText(IDC_NETREPAIR_HINT, LoadStringText(IDS_NETREPAIR_HINT));
    if (m_btnRepair.Create("", WS_CHILD, IDB_BTN_NETREPAIR_NORMAL, IDB_BTN_NETREPAIR_HOVER, IDB_BTN_NETREPAIR_PRESSED,
                           IDB_BTN_NETREPAIR_DISABLED, RGB(0xFF, 0x00, 0xFF), this, IDC_BTN_NETREPAIR, 0x080808))
        m_btnRepair.SetToolTipText("Repair Network Connection");
    // Controls absent from the dialog are skipped, and SWP_SHOWWINDOW makes the placed ones
    // visible.
    for (const CPlace& p : kPlaces)
        if (HWND h = GetDlgItem(static_cast<int>(p.id)))
            SetWindowPos(h, nullptr, p.x, p.y, p.cx, p.cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // Only the position is set, so the button keeps the size it was created with; nothing is moved
    // when creation failed.
    if (m_btnRepair.m_hWnd)
        SetWindowPos(m_btnRepair.m_hWnd, nullptr, kRepairButtonX, kRepairButtonY, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
}

void CTopicItemDlg_Optimize_Tools_NetworkRepair::StartRun()
{
    // A click while a run is on, or when the busy claim for this job is refused, does nothing.
    if (m_running || !TakeBusy(IDS_JOB_NETWORK_REPAIR)) return;
    SetDlgItemText(IDC_NETREPAIR_LOG, LoadStringText(IDS_NETREPAIR_RUNNING));
    // When the worker does not start, the claim is given back and the log shows an error in place
    // of the running text, leaving the button enabled.
    if (!StartNetworkRepair(m_worker, m_hWnd)) {
        ReleaseBusy(IDS_JOB_NETWORK_REPAIR);
        SetDlgItemText(IDC_NETREPAIR_LOG, NetRepairResultText(GetLastError() ? GetLastError() : ERROR_GEN_FAILURE));
        return;
    }
    m_running = true;
    m_btnRepair.EnableWindow(FALSE);
}

void CTopicItemDlg_Optimize_Tools_NetworkRepair::OnRunDone(const CNetRepairReport* report)
{
    m_running = false;
    ReleaseBusy(IDS_JOB_NETWORK_REPAIR);
    m_btnRepair.EnableWindow(TRUE);
    if (report) SetDlgItemText(IDC_NETREPAIR_LOG, JoinLines(report->lines));
}

BOOL CTopicItemDlg_Optimize_Tools_NetworkRepair::OnPageCommand(UINT id, UINT code)
{
    // Commands from other controls go back unhandled. Any notification from the repair button is
    // taken, but only a click starts a run.
    if (id != IDC_BTN_NETREPAIR) return FALSE;
    if (code == BN_CLICKED) StartRun();
    return TRUE;
}

BOOL CTopicItemDlg_Optimize_Tools_NetworkRepair::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result)
{
    if (msg == WM_VLT_WORK_DONE) {
        // The report is owned here and freed when the handler returns, after its lines were copied
        // into the log. A null report still ends the run.
        std::unique_ptr<CNetRepairReport> report = TakeWorkResult<CNetRepairReport>(l);
        OnRunDone(report.get());
        result = 0;
        return TRUE;
    }
    return CTopicItemDlg::OnMessage(msg, w, l, result);
}
