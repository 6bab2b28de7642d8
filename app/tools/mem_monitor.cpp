/*
 * Shows physical memory as a small top-most dialog that slides out sideways. OnInitDialog builds
 * the skin, three indicator buttons stacked at one spot, four other buttons, four labels and the
 * bar control, then parks the window hidden at its start position. Showing the window refreshes
 * the figures and starts the refresh timer and, while the bar is closed, the indicator timer;
 * hiding it stops both. Refresh and UpdateAvailable feed UpdateBar, which sizes the bar to
 * available ÷ total, and UpdateIndicator, which picks one indicator. The free button starts a
 * worker run whose result comes back as WM_VLT_WORK_DONE and is reported in a message box.
 */
#include "mem_monitor.h"

#include "fw/messages.h"
#include "page_base.h"
#include "resource.h"

#include "fw/app.h"

#include <windowsx.h>

namespace {

const COLORREF kMagenta = RGB(0xFF, 0x00, 0xFF);
// Index i pairs a control id with its bitmap, and it is also the level MonitorIndicator returns: 0
// when the most memory is available, 2 when the least is.
const UINT kIndicatorIds[3] = {IDC_MEMMON_INDICATOR_HIGH, IDC_MEMMON_INDICATOR_MID, IDC_MEMMON_INDICATOR_LOW};
const UINT kIndicatorBitmaps[3] = {IDB_MEMMON_IND_HIGH, IDB_MEMMON_IND_MID, IDB_MEMMON_IND_LOW};
// OnInitDialog places the bar control on this rect and then reads its client size back as the
// bar's full width and height.
const RECT kBarRect{62, 42, 182, 52};  // the well of the skin, 120 x 10

// For example, 1536 becomes "1536 MB".
CString MBText(int mb)
{
    CString text;
    text.Format("%d MB", mb);
    return text;
}

// Lets OnCommand treat a click on any of the three indicators as the same command.
bool IsIndicator(UINT id) { return id == kIndicatorIds[0] || id == kIndicatorIds[1] || id == kIndicatorIds[2]; }

}  // namespace

CVLTMemMonitorDlg::CVLTMemMonitorDlg() : CSkinableSlideDesktopDialog(IDD_MEM_MONITOR, nullptr) {}

CVLTMemMonitorDlg::~CVLTMemMonitorDlg() = default;

// Modeless and without a parent. OnInitDialog runs inside this call and leaves the window hidden.
BOOL CVLTMemMonitorDlg::CreateMonitor() { return Create(IDD_MEM_MONITOR, nullptr); }

BOOL CVLTMemMonitorDlg::OnInitDialog()
{
    CSkinableSlideDesktopDialog::OnInitDialog();
    LoadBitmap(IDB_MEMMON_SKIN, RGB(0x00, 0xFF, 0x00), 0x080808);
    SetSlideDirection(SLIDE_RIGHT);
    SetOffsetX(kMonitorOffsetX);
    m_barBrush.Attach(CreateSolidBrush(RGB(0x5C, 0xD6, 0x3A)));

    // All three indicators sit at the same point and start hidden, so UpdateIndicator can show
    // exactly one of them. A button whose Create fails keeps a null m_hWnd, and later code checks
    // for that before using the button.
    for (int i = 0; i < 3; ++i) {
        UINT b = kIndicatorBitmaps[i];
        if (m_btnIndicator[i].Create("", WS_CHILD, b, b, b, b, kMagenta, this, kIndicatorIds[i], 0x080808)) {
            m_btnIndicator[i].SetToolTipText("Monitor de memoria");
            SetWindowPos(m_btnIndicator[i].m_hWnd, nullptr, 8, 12, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW);
        }
    }
    // Table of the other buttons. The collapse button shares the indicators' spot and starts
    // hidden because it replaces the indicator only while the bar is slid out. The mark's command
    // id is swallowed by OnCommand.
    struct CButtonRow {
        CBMPButton* button;
        UINT bitmaps[4];
        UINT id;
        const char* tip;
        int x, y;
        bool shown;
    } rows[] = {
        {&m_btnCollapse, {IDB_MEMMON_COLLAPSE, IDB_MEMMON_COLLAPSE, IDB_MEMMON_COLLAPSE, IDB_MEMMON_COLLAPSE},
         IDC_MEMMON_COLLAPSE, "Ocultar", 8, 12, false},
        {&m_btnFree, {IDB_MEMMON_FREE_NORMAL, IDB_MEMMON_FREE_HOVER, IDB_MEMMON_FREE_PRESSED, IDB_MEMMON_FREE_DISABLED},
         IDC_MEMMON_FREE, "Liberar memoria", 212, 6, true},
        {&m_btnRestore, {IDB_MEMMON_RESTORE, IDB_MEMMON_RESTORE, IDB_MEMMON_RESTORE, IDB_MEMMON_RESTORE},
         IDC_MEMMON_RESTORE, "Mostrar Programa", 242, 6, true},
        {&m_btnMark, {IDB_MEMMON_MARK, IDB_MEMMON_MARK, IDB_MEMMON_MARK, IDB_MEMMON_MARK}, IDC_MEMMON_NOTHING,
         "Veltra 2008", 227, 36, true},
    };
    for (const CButtonRow& row : rows) {
        if (!row.button->Create("", WS_CHILD, row.bitmaps[0], row.bitmaps[1], row.bitmaps[2], row.bitmaps[3], kMagenta,
                                this, row.id, 0x080808))
            continue;
        row.button->SetToolTipText(row.tip);
        SetWindowPos(row.button->m_hWnd, nullptr, row.x, row.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | (row.shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    }

    // The labels already exist in the dialog template and are subclassed rather than created. Each
    // rect is left, top, right, bottom, so the first label is 146 − 62 = 84 pixels wide.
    struct CLabelRow {
        CLabel* label;
        UINT id;
        RECT r;
    } labels[] = {
        {&m_lblTotalCaption, IDC_MEMMON_TOTAL_CAPTION, {62, 6, 146, 20}},
        {&m_lblTotal, IDC_MEMMON_TOTAL, {146, 6, 208, 20}},
        {&m_lblAvailCaption, IDC_MEMMON_AVAIL_CAPTION, {62, 22, 146, 36}},
        {&m_lblAvail, IDC_MEMMON_AVAIL, {146, 22, 208, 36}},
    };
    for (const CLabelRow& row : labels) {
        if (!row.label->SubclassDlgItem(row.id, this)) continue;
        row.label->SetFontName("Ariel").SetFontSize(8).SetTextColor(RGB(0xFF, 0xFF, 0xFF)).SetTransparent(true);
        SetWindowPos(row.label->m_hWnd, nullptr, row.r.left, row.r.top, row.r.right - row.r.left, row.r.bottom - row.r.top,
                     SWP_NOZORDER | SWP_SHOWWINDOW);
    }
    // The bar must be placed before its client rect is read, so that m_nBarMaxWidth and
    // m_nBarHeight match kBarRect.
    if (HWND bar = GetDlgItem(IDC_MEMMON_BAR))
        SetWindowPos(bar, nullptr, kBarRect.left, kBarRect.top, kBarRect.right - kBarRect.left,
                     kBarRect.bottom - kBarRect.top, SWP_NOZORDER | SWP_SHOWWINDOW);
    RECT barClient{};
    ::GetClientRect(GetDlgItem(IDC_MEMMON_BAR), &barClient);
    m_nBarMaxWidth = barClient.right;
    m_nBarHeight = barClient.bottom;

    HDC screen = ::GetDC(nullptr);
    // The position comes from the screen's resolution. On a 1280 × 800 screen the bar starts at
    // (1224, 560), which leaves 56 pixels visible.
    POINT start = MonitorStartPosition(GetDeviceCaps(screen, HORZRES), GetDeviceCaps(screen, VERTRES));
    ::ReleaseDC(nullptr, screen);
    // The window stays hidden and is not activated. The later WM_SHOWWINDOW refreshes the figures
    // and starts the timers, while the Refresh below fills the labels before that first show.
    SetWindowPos(m_hWnd, HWND_TOPMOST, start.x, start.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    Refresh();
    return TRUE;
}

BOOL CVLTMemMonitorDlg::DestroyWindow()
{
    // Both timers are stopped before the base class destroys the window. Without a window there is
    // no timer to stop.
    if (m_hWnd) {
        KillTimer(REFRESH_TIMER);
        KillTimer(INDICATOR_TIMER);
    }
    return CSkinableSlideDesktopDialog::DestroyWindow();
}

// The first visible indicator. IsWindowVisible is false while the bar itself is hidden, so -1 also
// comes back then and before the first show, not only while the bar is slid out.
int CVLTMemMonitorDlg::GetShownIndicator() const
{
    for (int i = 0; i < 3; ++i)
        if (m_btnIndicator[i].m_hWnd && m_btnIndicator[i].IsWindowVisible()) return i;
    return -1;
}

// Rereads both figures and rewrites both labels. With the system's memory, a failed read leaves
// every figure zero, so both labels show "0 MB" and the bar falls to its 5-pixel minimum.
void CVLTMemMonitorDlg::Refresh()
{
    CMemoryFigures figures;
    VltMemory().ReadFigures(figures);
    m_nTotalMB = MegabytesOf(figures.totalPhys);
    m_nAvailMB = MegabytesOf(figures.availPhys);
    SetDlgItemText(IDC_MEMMON_TOTAL, MBText(m_nTotalMB));
    SetDlgItemText(IDC_MEMMON_AVAIL, MBText(m_nAvailMB));
    UpdateBar();
    UpdateIndicator();
}

// Called on each refresh tick. It rereads only the available figure and returns early when the
// read fails or the megabyte value has not changed, so an unchanged bar is not resized and
// repainted every tick.
void CVLTMemMonitorDlg::UpdateAvailable()
{
    CMemoryFigures figures;
    if (!VltMemory().ReadFigures(figures)) return;
    int avail = MegabytesOf(figures.availPhys);
    if (avail == m_nAvailMB) return;
    m_nAvailMB = avail;
    SetDlgItemText(IDC_MEMMON_AVAIL, MBText(avail));
    UpdateBar();
}

// Resizes the bar without moving it. For example, 512 MB available of 2048 MB on a 120-pixel bar
// gives 30 pixels, at the height read in OnInitDialog. The whole dialog is then invalidated.
void CVLTMemMonitorDlg::UpdateBar()
{
    HWND bar = GetDlgItem(IDC_MEMMON_BAR);
    if (!bar) return;
    int width = MonitorBarWidth(m_nAvailMB, m_nBarMaxWidth, m_nTotalMB);
    ::SetWindowPos(bar, nullptr, 0, 0, width, m_nBarHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CVLTMemMonitorDlg::UpdateIndicator()
{
    // SlideOut has already hidden the indicators, so nothing changes while the bar is open.
    if (GetOpened()) return;  // slid out, the bar shows the button that closes it instead
    // For example, 1300 of 2048 MB gives 0.63, which is above 0.6, so indicator 0 is shown and the
    // other two are hidden.
    int shown = MonitorIndicator(m_nAvailMB, m_nTotalMB);
    for (int i = 0; i < 3; ++i)
        if (m_btnIndicator[i].m_hWnd) m_btnIndicator[i].ShowWindow(i == shown ? SW_SHOW : SW_HIDE);
}

// Showing goes through UpdateIndicator, so an indicator appears only while the bar is closed.
// Hiding affects all three.
void CVLTMemMonitorDlg::ShowIndicators(bool show)
{
    if (show) {
        UpdateIndicator();
        return;
    }
    for (CBMPButton& b : m_btnIndicator)
        if (b.m_hWnd) b.ShowWindow(SW_HIDE);
}

void CVLTMemMonitorDlg::SlideOut()
{
    // Stopping the indicator timer first keeps a tick from showing an indicator again while the
    // bar is open. Clearing m_timer2 lets SlideIn restart the timer.
    KillTimer(INDICATOR_TIMER);
    m_timer2 = false;
    StartSlide();
    ShowIndicators(false);
    if (m_btnCollapse.m_hWnd) m_btnCollapse.ShowWindow(SW_SHOW);
}

void CVLTMemMonitorDlg::SlideIn()
{
    CloseSlide();
    if (m_btnCollapse.m_hWnd) m_btnCollapse.ShowWindow(SW_HIDE);
    UpdateIndicator();
    // The indicator timer is started only when m_timer2 says it is not already running.
    if (!m_timer2) m_timer2 = SetTimer(INDICATOR_TIMER, INDICATOR_MS) != FALSE;
}

void CVLTMemMonitorDlg::StartRun()
{
    CMemoryFigures figures;
    VltMemory().ReadFigures(figures);
    int before = MegabytesOf(figures.availPhys);
    // When the worker refuses to start, for instance while a run is still going on, nothing is
    // recorded and the free button stays enabled.
    if (!StartFreeMemoryRun(m_worker, m_hWnd, before, 0)) return;
    m_nAvailBeforeMB = before;
    // Stays disabled until OnRunDone, so only one run is started from the bar at a time.
    m_btnFree.EnableWindow(FALSE);
}

void CVLTMemMonitorDlg::OnRunDone(const CFreeMemoryResult* result)
{
    // The button is enabled again even when no result arrived. A null result shows no message.
    m_btnFree.EnableWindow(TRUE);
    if (!result) return;
    CString text = FreeMemoryMessage(*result);
    // Information icon when a block was allocated, exclamation icon when none could be.
    UINT icon = result->allocated ? MB_ICONINFORMATION : MB_ICONEXCLAMATION;
    // The bar is updated before the modal box appears, so the new figure shows while the box is
    // open.
    UpdateAvailable();
    AfxMessageBox(text, icon);
}

// Hides the bar first. The main window is restored only when the application's main window
// implements the main-window interface and has a live page parent; otherwise the bar just stays
// hidden.
void CVLTMemMonitorDlg::RestoreMainWindow()
{
    ShowWindow(SW_HIDE);
    IVeltraMainWindow* main = dynamic_cast<IVeltraMainWindow*>(AfxGetApp() ? AfxGetApp()->m_pMainWnd : nullptr);
    if (!main || !main->PageParent() || !main->PageParent()->m_hWnd) return;
    main->Restore();
    main->RefillOptionsPage();
}

BOOL CVLTMemMonitorDlg::OnCommand(WPARAM w, LPARAM)
{
    // LOWORD holds the control id. TRUE marks the command as handled, and FALSE in the default
    // case leaves it to the caller.
    UINT id = LOWORD(w);
    if (IsIndicator(id)) {
        SlideOut();
        return TRUE;
    }
    switch (id) {
    case IDC_MEMMON_COLLAPSE:
        SlideIn();
        return TRUE;
    case IDC_MEMMON_FREE:
        StartRun();
        return TRUE;
    case IDC_MEMMON_NOTHING:
        return TRUE;
    case IDC_MEMMON_RESTORE:
        RestoreMainWindow();
        return TRUE;
    case IDOK:
    case IDCANCEL:
        return TRUE;  // Enter and Escape never close the bar
    default:
        return FALSE;
    }
}

// TRUE means result is the answer to the message and the base class is not consulted.
BOOL CVLTMemMonitorDlg::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result)
{
    switch (msg) {
    case WM_ERASEBKGND:
        // Reporting the background as erased keeps the default erase from filling the dialog.
        result = 1;
        return TRUE;
    case WM_SHOWWINDOW:
        // A nonzero w means the window is being shown. SetTimer with an id that is already running
        // replaces that timer, and the flags record whether it was set. Returning FALSE lets the
        // base class see the message as well.
        if (w) {
            Refresh();
            m_timer1 = SetTimer(REFRESH_TIMER, REFRESH_MS) != FALSE;
            if (!GetOpened()) m_timer2 = SetTimer(INDICATOR_TIMER, INDICATOR_MS) != FALSE;
        } else {
            KillTimer(REFRESH_TIMER);
            KillTimer(INDICATOR_TIMER);
            m_timer1 = m_timer2 = false;
        }
        return FALSE;
    case WM_TIMER:
        if (w == REFRESH_TIMER) UpdateAvailable();
        else if (w == INDICATOR_TIMER) UpdateIndicator();
        else return FALSE;
        result = 0;
        return TRUE;
    case WM_CTLCOLORSTATIC:
        // Only the bar control gets the green brush. The returned brush handle becomes the colour
        // of that static control's background.
        if (reinterpret_cast<HWND>(l) == GetDlgItem(IDC_MEMMON_BAR) && m_barBrush) {
            result = reinterpret_cast<LRESULT>(m_barBrush.Get());
            return TRUE;
        }
        return FALSE;
    case WM_VLT_WORK_DONE: {
        // TakeWorkResult takes ownership of the result posted in lParam, and the unique_ptr frees
        // it after OnRunDone, so OnRunDone must not keep the pointer.
        std::unique_ptr<CFreeMemoryResult> run = TakeWorkResult<CFreeMemoryResult>(l);
        OnRunDone(run.get());
        result = 0;
        return TRUE;
    }
    case WM_MOUSEMOVE:
        // While a drag is going on, the pointer is converted to screen coordinates for
        // MonitorDragTop, the last mouse point serves as the grip offset, and own.left keeps the
        // horizontal position unchanged.
        if (GetDialogMove()) {
            // Dragged, the bar moves up and down only and stays within the work area.
            RECT work{}, own{};
            SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
            GetWindowRect(&own);
            POINT pointer{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
            ClientToScreen(m_hWnd, &pointer);
            int top = MonitorDragTop(pointer.y, GetMouseLastPoint().y, own.bottom - own.top, work);
            SetWindowPos(m_hWnd, nullptr, own.left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            result = 0;
            return TRUE;
        }
        return CSkinableSlideDesktopDialog::OnMessage(msg, w, l, result);
    default:
        return CSkinableSlideDesktopDialog::OnMessage(msg, w, l, result);
    }
}
