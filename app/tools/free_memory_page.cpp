#include "free_memory_page.h"

#include "fw/messages.h"
#include "program_options.h"
#include "resource.h"
#include "page_rules.h"

#include "fw/app.h"

namespace {

// The worker's message back to the page: wParam 1 for a run the user started, lParam the result.

struct CPlace {
    UINT id;
    int x, y, cx, cy;
};
// Pixel layout of the page (666 x 412; the banner takes the top 100 pixels).
const CPlace kPlaces[] = {
    {IDC_MEM_CHART, 60, 116, 400, 180},
    {IDC_MEM_SCALE_TOP, 466, 112, 80, 16},
    {IDC_MEM_SCALE_BOTTOM, 466, 282, 80, 16},
    {IDC_MEM_TOTAL_CAPTION, 470, 150, 60, 18},
    {IDC_MEM_TOTAL_VALUE, 530, 150, 70, 18},
    {IDC_MEM_MB_TOTAL, 604, 150, 30, 18},
    {IDC_MEM_USED_CAPTION, 470, 176, 60, 18},
    {IDC_MEM_USED_VALUE, 530, 176, 70, 18},
    {IDC_MEM_MB_USED, 604, 176, 30, 18},
    {IDC_MEM_AUTO_CHECK, 60, 312, 16, 16},
    {IDC_MEM_AUTO_LABEL, 80, 311, 330, 18},
    {IDC_MEM_THRESHOLD_CAPTION, 80, 340, 180, 18},
    {IDC_MEM_THRESHOLD_EDIT, 262, 338, 40, 20},
    {IDC_MEM_PERCENT, 306, 340, 20, 18},
};
const UINT kLabelIds[13] = {IDC_MEM_SCALE_TOP, IDC_MEM_SCALE_BOTTOM, IDC_MEM_TOTAL_CAPTION, IDC_MEM_TOTAL_VALUE,
                            IDC_MEM_MB_TOTAL, IDC_MEM_USED_CAPTION, IDC_MEM_USED_VALUE, IDC_MEM_MB_USED,
                            IDC_MEM_AUTO_LABEL, IDC_MEM_THRESHOLD_CAPTION, IDC_MEM_PERCENT, 0, 0};
const int kFreeButtonX = 476, kFreeButtonY = 328;

CString Number(const char* format, int value)
{
    CString text;
    text.Format(format, value);
    return text;
}

}  // namespace

CTopicItemDlg_Optimize_Tools_FreeMemory::CTopicItemDlg_Optimize_Tools_FreeMemory(IVeltraMainWindow* mainWnd)
    : CTopicItemDlg(IDD_OPTIMIZE_TOOLS_FREEMEMORY, mainWnd, TOPIC_OPTIMIZE, CPageBanner{IDS_OPTIMIZE_TITLE, IDS_ITEM_OPTTOOLS, IDS_ITEM_FREEMEMORY, IDR_PNG_BANNER_OPTIMIZE})
{
    // The sampling and the automatic mode run from the start and the threshold is read at once
    // (closing the window saves it); the controls that show them come with the first show.
    TemplateControlsAtFirstShow();
}

CTopicItemDlg_Optimize_Tools_FreeMemory::~CTopicItemDlg_Optimize_Tools_FreeMemory()
{
}

BOOL CTopicItemDlg_Optimize_Tools_FreeMemory::OnInitDialog()
{
    CTopicItemDlg::OnInitDialog();
    // The total is read once; the chart's two series run from 0 to it.
    CMemoryFigures figures;
    VltMemory().ReadFigures(figures);
    m_totalPhys = figures.totalPhys;
    m_nTotalMB = MegabytesOf(figures.totalPhys);

    // The stored threshold: none leaves automatic freeing off; a stored one also becomes the ratio,
    // so that the automatic mode acts on the number the box shows.
    CString stored = m_pMainWnd && m_pMainWnd->GetOptions() ? m_pMainWnd->GetOptions()->m_strAutoFreeThreshold : CString();
    if (stored.IsEmpty()) {
        m_autoTicked = false;
        m_thresholdText = ThresholdPercentText(m_fRatio);
    } else {
        m_autoTicked = true;
        m_thresholdText = stored;
        m_fRatio = RatioOfStoredThreshold(stored, m_fRatio);
    }

    SetTimer(SAMPLE_TIMER, SAMPLE_MS);
    Sample();
    return TRUE;
}

void CTopicItemDlg_Optimize_Tools_FreeMemory::OnFirstShow()
{
    // The controls exist from here on: they take what the page has kept since its creation.
    m_chart.SubclassDlgItem(IDC_MEM_CHART, this);
    UINT upper = m_nTotalMB > 0 ? static_cast<UINT>(m_nTotalMB) : 1;
    m_chart.Add(RGB(0xFF, 0x00, 0x00), 0, upper);
    m_chart.Add(RGB(0x00, 0xFF, 0x00), 0, upper);
    SetDlgItemText(IDC_MEM_TOTAL_VALUE, Number("%d", m_nTotalMB));
    SetDlgItemText(IDC_MEM_SCALE_TOP, Number("%d MB", m_nTotalMB));
    if (m_nUsedMB >= 0) SetDlgItemText(IDC_MEM_USED_VALUE, Number("%d", m_nUsedMB));
    m_editing = true;
    ::SendMessageA(GetDlgItem(IDC_MEM_AUTO_CHECK), BM_SETCHECK, m_autoTicked ? BST_CHECKED : BST_UNCHECKED, 0);
    SetDlgItemText(IDC_MEM_THRESHOLD_EDIT, m_thresholdText);
    m_editing = false;
    FollowCheckBox();
    for (int i = 0; kLabelIds[i]; ++i)
        if (m_lblLabels[i].SubclassDlgItem(kLabelIds[i], this)) StyleLabel(m_lblLabels[i], 9);
    if (m_btnFree.Create("", WS_CHILD, IDB_BTN_FREEMEM_NORMAL, IDB_BTN_FREEMEM_HOVER, IDB_BTN_FREEMEM_PRESSED,
                         IDB_BTN_FREEMEM_DISABLED, RGB(0xFF, 0x00, 0xFF), this, IDC_BTN_FREE_MEMORY, 0x080808))
        m_btnFree.SetToolTipText("Liberar memoria");
    // An automatic run may have started before the page was first shown.
    if (m_btnFree.m_hWnd && IsRunning()) m_btnFree.EnableWindow(FALSE);
    LayOut();
}

BOOL CTopicItemDlg_Optimize_Tools_FreeMemory::DestroyWindow()
{
    if (m_hWnd) KillTimer(SAMPLE_TIMER);
    return CTopicItemDlg::DestroyWindow();
}

void CTopicItemDlg_Optimize_Tools_FreeMemory::LayOut()
{
    for (const CPlace& p : kPlaces)
        if (HWND h = GetDlgItem(static_cast<int>(p.id)))
            SetWindowPos(h, nullptr, p.x, p.y, p.cx, p.cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    if (m_btnFree.m_hWnd)
        SetWindowPos(m_btnFree.m_hWnd, nullptr, kFreeButtonX, kFreeButtonY, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
}

bool CTopicItemDlg_Optimize_Tools_FreeMemory::IsAutoTicked() const
{
    HWND box = GetDlgItem(IDC_MEM_AUTO_CHECK);
    return box ? ::SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED : m_autoTicked;
}

CString CTopicItemDlg_Optimize_Tools_FreeMemory::EditText() const
{
    if (!GetDlgItem(IDC_MEM_THRESHOLD_EDIT)) return m_thresholdText;
    char text[64] = {};
    ::GetDlgItemTextA(m_hWnd, IDC_MEM_THRESHOLD_EDIT, text, sizeof text);
    return text;
}

void CTopicItemDlg_Optimize_Tools_FreeMemory::FollowCheckBox()
{
    ::EnableWindow(GetDlgItem(IDC_MEM_THRESHOLD_EDIT), IsAutoTicked() ? TRUE : FALSE);
}

int CTopicItemDlg_Optimize_Tools_FreeMemory::GetAutoFreeThreshold()
{
    if (!m_hWnd) return -1;
    return AutoFreeThresholdOf(IsAutoTicked(), EditText());
}

void CTopicItemDlg_Optimize_Tools_FreeMemory::OnProgramClosing()
{
    if (m_pMainWnd && m_pMainWnd->GetOptions()) m_pMainWnd->GetOptions()->StoreAutoFreeThresholdOnClose(GetAutoFreeThreshold());
}

void CTopicItemDlg_Optimize_Tools_FreeMemory::Sample()
{
    CMemoryFigures figures;
    if (!VltMemory().ReadFigures(figures)) return;
    int threshold = ThresholdMB(figures.totalPhys, m_fRatio);
    int used = UsedMB(figures.totalPhys, figures.availPhys);
    if (used != m_nUsedMB) {
        m_nUsedMB = used;
        SetDlgItemText(IDC_MEM_USED_VALUE, Number("%d", used));
    }
    m_chart.SetPos(0, static_cast<UINT>(threshold < 0 ? 0 : threshold));
    m_chart.SetPos(1, static_cast<UINT>(used));
    m_chart.Go();
    // A run still going is not started again: the tick after it ends looks once more.
    if (ShouldAutoFree(IsAutoTicked(), used, threshold) && !m_worker.IsRunning()) StartRun(false);
}

void CTopicItemDlg_Optimize_Tools_FreeMemory::StartRun(bool byUser)
{
    // A run the user asks for is a job of the busy guard; the automatic runs, short and silent, are not.
    if (byUser && !TakeBusy(IDS_JOB_FREE_MEMORY)) return;
    CMemoryFigures figures;
    VltMemory().ReadFigures(figures);
    if (!StartFreeMemoryRun(m_worker, m_hWnd, MegabytesOf(figures.availPhys), byUser ? 1 : 0)) {
        if (byUser) ReleaseBusy(IDS_JOB_FREE_MEMORY);
        return;
    }
    m_btnFree.EnableWindow(FALSE);
}

void CTopicItemDlg_Optimize_Tools_FreeMemory::OnRunDone(WPARAM byUser, const CFreeMemoryResult* result)
{
    m_btnFree.EnableWindow(TRUE);
    if (byUser) ReleaseBusy(IDS_JOB_FREE_MEMORY);
    // The page reports only a run the user asked for that could not allocate; automatic runs
    // stay silent, as they would otherwise repeat the message every half second.
    if (result && byUser && !result->allocated) AfxMessageBox(FreeMemoryFailedText(), MB_ICONEXCLAMATION);
}

BOOL CTopicItemDlg_Optimize_Tools_FreeMemory::OnPageCommand(UINT id, UINT code)
{
    switch (id) {
    case IDC_BTN_FREE_MEMORY:
        if (code == BN_CLICKED) StartRun(true);
        return TRUE;
    case IDC_MEM_AUTO_CHECK:
        if (code == BN_CLICKED) FollowCheckBox();
        return TRUE;
    case IDC_MEM_THRESHOLD_EDIT: {
        if (m_editing) return TRUE;
        CString replacement;
        bool replace = false;
        if (code == EN_CHANGE) replace = ThresholdTextOnChange(EditText(), m_fRatio, replacement);
        else if (code == EN_KILLFOCUS) replace = ThresholdTextOnFocusLoss(EditText(), m_fRatio, replacement);
        if (replace) {
            m_editing = true;
            SetDlgItemText(IDC_MEM_THRESHOLD_EDIT, replacement);
            m_editing = false;
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
}

BOOL CTopicItemDlg_Optimize_Tools_FreeMemory::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result)
{
    switch (msg) {
    case WM_TIMER:
        if (w != SAMPLE_TIMER) break;
        Sample();
        result = 0;
        return TRUE;
    case WM_VLT_WORK_DONE: {
        std::unique_ptr<CFreeMemoryResult> run = TakeWorkResult<CFreeMemoryResult>(l);
        OnRunDone(w, run.get());
        result = 0;
        return TRUE;
    }
    default:
        break;
    }
    return CTopicItemDlg::OnMessage(msg, w, l, result);
}
