/*
 * Drives the CPU burn-in page: it builds the controls on first show, starts and stops runs of the
 * burn-in engine, and turns the engine's counters and results into bars and labels. The Start
 * button leads to StartTest, which takes the busy slot and starts the engine with a new run
 * number. A 100 ms timer then calls ShowProgress. The engine's end message, matched against that
 * number, calls EndRun, which waits for the engine, frees the busy slot and writes the closing
 * statement. The fire is rendered on a timer worker into a shared DIB under m_fireLock and painted
 * by DrawFire on the UI thread, one frame at a time through m_framePending.
 */
#include "burnin_page.h"

#include "fw/messages.h"
#include "resource.h"
#include "page_rules.h"

#include "fw/app.h"

namespace {

// The engine's message when a run ends, and the fire worker's when a frame is ready.

const char* const kIdleText = "No se está ejecutando ninguna prueba";

// One control's rectangle in client pixels; LayOut moves each listed control there.
struct CPlace {
    UINT id;
    int x, y, cx, cy;
};
// Pixel layout of the page (666 x 412; the banner takes the top 100 pixels).
const CPlace kPlaces[] = {
    {IDC_BURN_PICTURE, CTopicItemDlg_Optimize_Tools_CPUBurnInTest::FIRE_X, CTopicItemDlg_Optimize_Tools_CPUBurnInTest::FIRE_Y,
     CTopicItemDlg_Optimize_Tools_CPUBurnInTest::FIRE_CX, CTopicItemDlg_Optimize_Tools_CPUBurnInTest::FIRE_CY},
    {IDC_BURN_COMBO, 280, 118, 250, 120},
    {IDC_BURN_TOTAL_CAPTION, 280, 150, 330, 16},
    {IDC_BURN_TOTAL_BAR, 280, 168, 330, 16},
    {IDC_BURN_CASE_CAPTION, 280, 192, 330, 16},
    {IDC_BURN_CASE_BAR, 280, 210, 330, 16},
    {IDC_BURN_CASE_LABEL, 280, 234, 330, 16},
    {IDC_BURN_SUMMARY_LABEL, 280, 254, 330, 16},
    {IDC_BURN_RESULT_LABEL, 50, 280, 560, 48},
};
// Subclassed into m_lblLabels in this order; only the last, the result label, gets the extra style
// flag (i == 4).
const UINT kLabelIds[5] = {IDC_BURN_TOTAL_CAPTION, IDC_BURN_CASE_CAPTION, IDC_BURN_CASE_LABEL, IDC_BURN_SUMMARY_LABEL,
                           IDC_BURN_RESULT_LABEL};
const int kButtonY = 340, kStartX = 376, kStopX = 498;  // two 112-pixel buttons ending under the bars
// Case counts by combo index; Reset falls back to index 1 (15 cases) when the selection is outside
// 0..2, e.g. CB_GETCURSEL returning -1.
const int kCaseCounts[3] = {8, 15, 19};

}  // namespace

CTopicItemDlg_Optimize_Tools_CPUBurnInTest::CTopicItemDlg_Optimize_Tools_CPUBurnInTest(IVeltraMainWindow* mainWnd)
    : CTopicItemDlg(IDD_OPTIMIZE_TOOLS_BURNIN, mainWnd, TOPIC_OPTIMIZE, CPageBanner{IDS_OPTIMIZE_TITLE, IDS_ITEM_OPTTOOLS, IDS_ITEM_BURNIN, IDR_PNG_BANNER_OPTIMIZE})
{
    // FireTick on the timer worker and DrawFire on the UI thread both take this lock, so it must
    // exist before either runs.
    InitializeCriticalSection(&m_fireLock);
}

CTopicItemDlg_Optimize_Tools_CPUBurnInTest::~CTopicItemDlg_Optimize_Tools_CPUBurnInTest()
{
    // The fire timer is killed before the lock is deleted, so no FireTick can still enter it; the
    // engine is then stopped while its members exist.
    m_fireTimer.KillTimer();
    if (m_engine) m_engine->Stop();
    DeleteCriticalSection(&m_fireLock);
}

void CTopicItemDlg_Optimize_Tools_CPUBurnInTest::OnFirstShow()
{
    for (int i = 0; i < 5; ++i)
        if (m_lblLabels[i].SubclassDlgItem(kLabelIds[i], this)) StyleLabel(m_lblLabels[i], 9, RGB(0x1E, 0x2A, 0x3A), i == 4);
    m_barTotal.SubclassDlgItem(IDC_BURN_TOTAL_BAR, this);
    m_barCase.SubclassDlgItem(IDC_BURN_CASE_BAR, this);
    HWND combo = GetDlgItem(IDC_BURN_COMBO);
    const char* const items[3] = {"Prueba básica (8 casos)", "Prueba media (15 casos)", "Prueba avanzada (19 casos)"};
    for (const char* item : items) ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    ::SendMessageA(combo, CB_SETCURSEL, 1, 0);
    struct {
        CBMPButton& button;
        UINT first, id;
        const char* tip;
        int x;
    } buttons[2] = {{m_btnStart, IDB_BTN_DISK_CHECK_NORMAL, IDC_BURN_BTN_START, "Burn In Test", kStartX},
                    {m_btnStop, IDB_BTN_DISK_CANCEL_NORMAL, IDC_BURN_BTN_STOP, "Cancelar", kStopX}};
    for (auto& b : buttons) {
        // Each button takes four consecutive bitmap ids starting at first; when Create fails that
        // button gets no tooltip or position.
        if (!b.button.Create("", WS_CHILD, b.first, b.first + 1, b.first + 2, b.first + 3, RGB(0xFF, 0x00, 0xFF), this,
                             b.id, 0x080808))
            continue;
        b.button.SetToolTipText(b.tip);
        ::SetWindowPos(b.button.m_hWnd, nullptr, b.x, kButtonY, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    }
    // No run is going on until StartTest, so Stop starts disabled.
    m_btnStop.EnableWindow(FALSE);

    // The picture, decoded once: the static control shows it, and it is the fire's frame, which
    // the fire burns over.
    m_picture.Attach(static_cast<HBITMAP>(::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDB_BURNIN_PICTURE),
                                                       IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    // Without the picture no fire DIB is made, and StartFire then finds no DIB bits and starts no
    // timer.
    if (m_picture) {
        ::SendMessageA(GetDlgItem(IDC_BURN_PICTURE), STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_picture.Get()));
        m_fireDib.Create32BitFromPicture(m_picture, FIRE_CX, FIRE_CY);
    }
    m_fire.SetSize(FIRE_CX, FIRE_CY);
    LayOut();

    // Sets the bar ranges and idle texts from the preselected combo item.
    Reset();
}

BOOL CTopicItemDlg_Optimize_Tools_CPUBurnInTest::DestroyWindow()
{
    // A run still going is stopped before the window goes, because EndRun still uses the child
    // controls and the progress timer.
    if (m_running) StopTest();
    return CTopicItemDlg::DestroyWindow();
}

void CTopicItemDlg_Optimize_Tools_CPUBurnInTest::LayOut()
{
    // The result label is moved but not shown; EndRun decides whether it is visible.
    for (const CPlace& p : kPlaces)
        if (HWND h = GetDlgItem(static_cast<int>(p.id)))
            SetWindowPos(h, nullptr, p.x, p.y, p.cx, p.cy,
                         SWP_NOZORDER | SWP_NOACTIVATE | (p.id == IDC_BURN_RESULT_LABEL ? 0 : SWP_SHOWWINDOW));
}

void CTopicItemDlg_Optimize_Tools_CPUBurnInTest::SetLabel(UINT id, const CString& text)
{
    char current[1024] = {};
    ::GetWindowTextA(GetDlgItem(static_cast<int>(id)), current, sizeof current);
    // Only a changed text is set, so the 100 ms refresh does not redraw labels whose text stayed
    // the same.
    if (text != current) SetDlgItemText(static_cast<int>(id), text);
}

void CTopicItemDlg_Optimize_Tools_CPUBurnInTest::Reset()
{
    int sel = static_cast<int>(::SendMessageA(GetDlgItem(IDC_BURN_COMBO), CB_GETCURSEL, 0, 0));
    // E.g. selection 2 gives 19 cases and a total bar of 0..19; the case bar always runs 0..100.
    m_nCases = kCaseCounts[sel >= 0 && sel < 3 ? sel : 1];
    m_barTotal.SetRange32(0, m_nCases);
    m_barTotal.SetStep(1);
    m_barTotal.SetPos(0);
    m_barCase.SetRange32(0, 100);
    m_barCase.SetStep(5);
    m_barCase.SetPos(0);
    SetLabel(IDC_BURN_CASE_LABEL, kIdleText);
    SetLabel(IDC_BURN_SUMMARY_LABEL, kIdleText);
    ::ShowWindow(GetDlgItem(IDC_BURN_RESULT_LABEL), SW_HIDE);
}

void CTopicItemDlg_Optimize_Tools_CPUBurnInTest::StartTest()
{
    // When TakeBusy fails, nothing is started and there is nothing to release.
    if (m_running || !TakeBusy(IDS_JOB_BURN_IN)) return;
    // The engine (and its look at the processor) is made on the first start, not with the page.
    if (!m_engine) m_engine = CreateBurnInEngine();
    // Reset reads the combo again, so m_nCases and the total bar's range match the count passed to
    // Start.
    Reset();
    // Each run has its own number: the end message of a run stopped earlier must not end this one.
    if (!m_engine->Start(m_nCases, m_hWnd, WM_VLT_WORK_DONE, ++m_nRun)) {
        // The busy slot taken above is given back, since no run will end and release it.
        ReleaseBusy(IDS_JOB_BURN_IN);
        return;
    }
    m_running = true;
    ::EnableWindow(GetDlgItem(IDC_BURN_COMBO), FALSE);
    m_btnStart.EnableWindow(FALSE);
    m_btnStop.EnableWindow(TRUE);
    // The fire replaces the picture; ShowProgress shows the first state at once instead of after
    // the first 100 ms tick.
    StartFire();
    SetTimer(PROGRESS_TIMER, PROGRESS_MS);
    ShowProgress();
}

// Stop: every worker finishes the repetition it is in and is joined; the bars and labels keep
// their last state.
void CTopicItemDlg_Optimize_Tools_CPUBurnInTest::StopTest()
{
    if (!m_running) return;
    if (m_engine) m_engine->Stop();
    // EndRun does the UI side of ending, shared with the engine's end message.
    EndRun();
}

void CTopicItemDlg_Optimize_Tools_CPUBurnInTest::EndRun()
{
    // When Stop already ran EndRun, the later end message of the same run arrives with m_running
    // false and does nothing.
    if (!m_running) return;
    // Waiting before reading Results lets the coordinator finish marking the case it cut short as
    // stopped.
    if (m_engine) m_engine->Wait();
    m_running = false;
    ReleaseBusy(IDS_JOB_BURN_IN);
    if (m_hWnd) KillTimer(PROGRESS_TIMER);
    StopFire();
    ::EnableWindow(GetDlgItem(IDC_BURN_COMBO), TRUE);
    m_btnStart.EnableWindow(TRUE);
    m_btnStop.EnableWindow(FALSE);
    ShowProgress();

    // The closing statement: IDS_BURN_RESULT_PASSED only when every case ran and every check matched;
    // otherwise each failed case with its processor and what was expected and found.
    CString result;
    bool show = false;
    for (const CBurnCaseResult& r : m_engine->Results()) {
        if (r.state != BURNCASE_FAILED) continue;
        if (!result.IsEmpty()) result += "\r\n";
        result += BurnFailureText(r);
        show = true;
    }
    // A stopped run without failures shows no statement: e.g. 9 of 15 cases finished fails the
    // count test and the label stays hidden.
    if (!show && m_engine->AllVerified() && m_engine->CasesFinished() == m_nCases) {
        result = LoadStringText(IDS_BURN_RESULT_PASSED);
        show = true;
    }
    SetLabel(IDC_BURN_RESULT_LABEL, result);
    ::ShowWindow(GetDlgItem(IDC_BURN_RESULT_LABEL), show ? SW_SHOW : SW_HIDE);
}

void CTopicItemDlg_Optimize_Tools_CPUBurnInTest::ShowProgress()
{
    if (!m_engine) return;
    int finished = m_engine->CasesFinished();
    int current = m_engine->CurrentCase();
    long done = m_engine->CaseDone(), total = m_engine->CaseTotal();
    bool allDone = finished >= m_nCases;
    m_barTotal.SetPos(finished);
    // E.g. done 1200 of total 2400 gives 50; total 0 gives 0; once every case is finished the bar
    // is held at 100.
    m_barCase.SetPos(allDone ? 100 : total > 0 ? static_cast<int>(done * 100 / total) : 0);
    CString text;
    if (allDone) {
        text = "Todos prueba finalizado";
    } else {
        // CurrentCase is 0 before the first case starts, so it is shown as case 1.
        text.Format("ejecutando prueba casos %d", current > 0 ? current : 1);
    }
    SetLabel(IDC_BURN_CASE_LABEL, text);
    text.Format("%d de %d Finalizado", finished, m_nCases);
    SetLabel(IDC_BURN_SUMMARY_LABEL, text);
}

// ---- the fire

void CTopicItemDlg_Optimize_Tools_CPUBurnInTest::StartFire()
{
    ::ShowWindow(GetDlgItem(IDC_BURN_PICTURE), SW_HIDE);
    if (!m_fireDib.GetDIBits()) return;
    // Cleared so the first tick can render even if a frame message of an earlier run was never
    // handled.
    m_framePending = 0;
    m_fireTimer.SetTimer(this, 1, FIRE_MS, &FireTick);
}

void CTopicItemDlg_Optimize_Tools_CPUBurnInTest::StopFire()
{
    m_fireTimer.KillTimer();
    ::ShowWindow(GetDlgItem(IDC_BURN_PICTURE), SW_SHOW);
}

// On the thread timer's worker: render a frame and tell the page, once per frame it has drawn.
void CTopicItemDlg_Optimize_Tools_CPUBurnInTest::FireTick(void* self, UINT timerId)
{
    (void)timerId;
    auto* page = static_cast<CTopicItemDlg_Optimize_Tools_CPUBurnInTest*>(self);
    // Only one frame is in flight: a tick that comes while the previous frame is still undrawn is
    // dropped, and the UI thread clears the flag after drawing.
    if (InterlockedCompareExchange(&page->m_framePending, 1, 0) != 0) return;
    // The lock keeps DrawFire from copying a half-rendered frame.
    EnterCriticalSection(&page->m_fireLock);
    page->m_fire.Render(static_cast<DWORD*>(page->m_fireDib.GetDIBits()), FIRE_CX, FIRE_CY);
    LeaveCriticalSection(&page->m_fireLock);
    ::PostMessageA(page->m_hWnd, WM_VLT_BURN_FIRE, 0, 0);
}

void CTopicItemDlg_Optimize_Tools_CPUBurnInTest::DrawFire()
{
    // Frame messages that arrive after the run ended are ignored, so the fire does not paint over
    // the picture StopFire showed again.
    if (!m_running) return;
    HDC dc = ::GetDC(m_hWnd);
    if (dc) {
        EnterCriticalSection(&m_fireLock);
        m_fireDib.Draw(dc, POINT{FIRE_X, FIRE_Y});
        LeaveCriticalSection(&m_fireLock);
        ::ReleaseDC(m_hWnd, dc);
    }
}

// The page's own controls return TRUE whatever the notification, so they are not passed on; other
// ids return FALSE.
BOOL CTopicItemDlg_Optimize_Tools_CPUBurnInTest::OnPageCommand(UINT id, UINT code)
{
    switch (id) {
    case IDC_BURN_BTN_START:
        if (code == BN_CLICKED) StartTest();
        return TRUE;
    case IDC_BURN_BTN_STOP:
        if (code == BN_CLICKED) StopTest();
        return TRUE;
    case IDC_BURN_COMBO:
        // A new case count during a run is ignored; the bars keep the running count.
        if (code == CBN_SELCHANGE && !m_running) Reset();
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CTopicItemDlg_Optimize_Tools_CPUBurnInTest::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result)
{
    switch (msg) {
    case WM_TIMER:
        // Other timers go to the base class.
        if (w != PROGRESS_TIMER) break;
        ShowProgress();
        result = 0;
        return TRUE;
    case WM_VLT_WORK_DONE:
        // E.g. run 3 stopped and run 4 started: a late message tagged 3 no longer matches m_nRun
        // and is ignored.
        if (w == m_nRun) EndRun();
        result = 0;
        return TRUE;
    case WM_VLT_BURN_FIRE:
        DrawFire();
        // Cleared even when DrawFire ignored the frame, so the next tick can render.
        InterlockedExchange(&m_framePending, 0);
        result = 0;
        return TRUE;
    case WM_SHOWWINDOW:
        // When the page is shown while idle, the picture is made visible again.
        if (w && !m_running) ::ShowWindow(GetDlgItem(IDC_BURN_PICTURE), SW_SHOW);
        break;
    default:
        break;
    }
    return CTopicItemDlg::OnMessage(msg, w, l, result);
}
