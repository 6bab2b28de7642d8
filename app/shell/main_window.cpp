#include "main_window.h"
#include "about_dlg.h"
#include "autotune.h"
#include "help_panel.h"
#include "resource.h"
#include "settings_snapshot.h"
#include "title_pages.h"
#include "work_folders.h"

#include "fw/app.h"
#include "fw/startup_trace.h"
#include <cstdlib>

const char* const kVeltraStateQuery = "VLT6_STATE_QUERY";

namespace {

const UINT kTrayIconId = IDI_TRAY_1;
const UINT_PTR kTrayTimer = 1;
const UINT kTrayPeriodMs = 200;
const char* const kTitle = "Veltra 2008";
// The AutoTune worker's tag on its done message.
const WPARAM kAutoTuneWork = 1;
// How long closing waits for the jobs to reach a safe point before the process ends without them.
const DWORD kCloseWaitMs = 600;
// The window's icons are set and the tray icon is added by a timer set when the window is first
// shown (or kept hidden in the tray): timers come after every pending paint, so these calls into the
// desktop and the shell's notification area wait until the window has been painted. (Set during the
// initialisation, the timer would be due before the dialog shows its window, which it does once its
// queue is empty, and the calls would come first.)
const UINT_PTR kTrayAddTimer = 0x7655;
// Set by the tray timer, so after the first paint too: creates the title pages of the topics not shown
// at start and the memory monitor bar's window, which the first paint does not need.
const UINT_PTR kAfterPaintTimer = 0x7656;

struct CButtonRow {
    UINT id;
    UINT bitmaps[4];
    COLORREF transparent;
    const char* tip;
    int x, y;
    COLORREF tolerance;
};

const COLORREF kGreen = RGB(0x00, 0xFF, 0x00);
const COLORREF kSilver = RGB(0xC0, 0xC0, 0xC0);

const CButtonRow kTopicButtons[TOPIC_COUNT] = {
    {IDC_BTN_TOPIC_AUTOTUNE, {409, 332, 408, 408}, kSilver, "Autosintonizar", 26, 75, 0},
    {IDC_BTN_TOPIC_STATUS, {410, 412, 411, 411}, kSilver, "Información del Sistema", 406, 75, 0},
    {IDC_BTN_TOPIC_OPTIMIZE, {413, 415, 414, 414}, kSilver, "Optimización", 120, 75, 0},
    {IDC_BTN_TOPIC_CUSTOMIZE, {418, 419, 422, 422}, kSilver, "Personalización", 216, 75, 0},
    {IDC_BTN_TOPIC_REPORT, {434, 435, 436, 436}, kSilver, "Mantenimiento", 310, 75, 0},
    {IDC_BTN_TOPIC_OPTION, {426, 427, 428, 428}, kSilver, "Opciones", 504, 75, 0},
};
const CButtonRow kMinimizeButton = {IDC_BTN_MINIMIZE, {433, 433, 433, 433}, kGreen, "Minimizar la ventana", 635, 18, 0x080808};
const CButtonRow kCloseButton = {IDC_BTN_CLOSE, {432, 432, 432, 432}, kGreen, "programa cercano", 660, 18, 0x080808};
const CButtonRow kHelpButton = {IDC_BTN_HELP, {429, 430, 431, 431}, kSilver, "Ayuda", 599, 75, 0};

HWND g_keyFilterWindow = nullptr;
HHOOK g_keyFilterHook = nullptr;

HICON LoadProgramIcon(UINT id, int size)
{
    return static_cast<HICON>(LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id), IMAGE_ICON, size, size, 0));
}

}  // namespace

CVeltraMainDlg::CVeltraMainDlg(CProgramOptions* options, CWnd* parent)
    : CSkinableDialog(IDD_VELTRA_MAIN, parent), m_pOptions(options)
{
    InitializeCriticalSection(&m_cs);
    m_stateQuery = RegisterWindowMessageA(kVeltraStateQuery);
}

CVeltraMainDlg::~CVeltraMainDlg()
{
    // The jobs end before the pages they report to, and the pages' scanners, go.
    StopAllWorkers();
    m_autoTune.Close(INFINITE);
    DeleteTrayIcon();
    if (m_keyFilter) UnhookWindowsHookEx(m_keyFilter);
    if (g_keyFilterHook == m_keyFilter) {
        g_keyFilterHook = nullptr;
        g_keyFilterWindow = nullptr;
    }
    CVeltraPageDlg* pages[] = {m_pDlgAutoTune, m_pDlgStatus, m_pDlgOptimize, m_pDlgCustomize, m_pDlgReport, m_pDlgOption};
    for (CVeltraPageDlg* page : pages) {
        if (!page) continue;
        if (page->m_hWnd) page->DestroyWindow();
        delete page;
    }
    if (m_pHelpDlg) {
        if (m_pHelpDlg->m_hWnd) m_pHelpDlg->DestroyWindow();
        delete m_pHelpDlg;
    }
    if (m_hIcon) DestroyIcon(m_hIcon);
    if (m_hSmallIcon) DestroyIcon(m_hSmallIcon);
    for (HICON& icon : m_hTrayIcons)
        if (icon) DestroyIcon(icon);
    DeleteCriticalSection(&m_cs);
}

// ---------------------------------------------------------------------------------------------
// Initialisation

BOOL CVeltraMainDlg::OnInitDialog()
{
    VltTrace::Mark("main window");
    CSkinableDialog::OnInitDialog();
    LoadMainSkin();

    SetWindowText(kTitle);
    m_flags = CTopicFlags();
    m_nFrame = 0;
    m_bRestoredByUser = 0;

    // The window's own icons are set after the first paint (SetWindowIcons).
    CreateButtons();
    VltTrace::Mark("pages");
    CreatePages();
    VltTrace::Mark("pages done");

    ShowTopic(TOPIC_AUTOTUNE);
    m_nSkinMode = 0;
    RealizePalette();
    m_nScreenWidth = GetSystemMetrics(SM_CXSCREEN);
    m_nScreenHeight = GetSystemMetrics(SM_CYSCREEN);
    for (int i = 0; i < TOPIC_COUNT; ++i) m_btnTopic[i].ShowWindow(SW_SHOW);
    m_btnHelp.ShowWindow(SW_SHOW);
    for (int i = 0; i < TOPIC_COUNT; ++i)
        if (CVeltraPageDlg* page = MadeTitlePage(i)) page->LoadSkin();
    // The window opens in the middle of the screen, where "Centralizar Veltra" puts it.
    Centre();

    // The help panel is made when it is first asked for.
    bool panelExisted = m_pHelpDlg && m_pHelpDlg->m_hWnd;

    // Enter and Escape reach the control they are meant for and never the dialog's own handling.
    if (!g_keyFilterHook) {
        m_keyFilter = SetWindowsHookExA(WH_MSGFILTER, &CVeltraMainDlg::KeyFilter, nullptr, GetCurrentThreadId());
        g_keyFilterHook = m_keyFilter;
        g_keyFilterWindow = m_hWnd;
    }

    VltTrace::Mark("main window ready");
    if (panelExisted) return TRUE;
    // Activated, the dialog takes the keyboard focus and hands it to its first control; a second
    // SetFocus on the window would only move it away and back (each move a round of focus and
    // input-method messages).
    SetForegroundWindow(m_hWnd);
    return FALSE;
}

void CVeltraMainDlg::LoadMainSkin()
{
    CString name, detail;
    OPERATESYSTEM family = OS_WIN32S;
    CSystem32::GetStatusInfo_OS(name, detail, family);
    LoadBitmap(MainSkinForFamily(family), RGB(0x00, 0xFF, 0x00), 0x080808);
}

void CVeltraMainDlg::CreateButtons()
{
    // Each button is made in its place and shown (the window itself is not shown yet).
    auto make = [this](CBMPButton& button, const CButtonRow& row) {
        if (button.Create("", WS_CHILD | WS_VISIBLE, row.bitmaps[0], row.bitmaps[1], row.bitmaps[2], row.bitmaps[3],
                          row.transparent, this, row.id, row.tolerance, POINT{row.x, row.y}))
            button.SetToolTipText(row.tip);
    };
    make(m_btnMinimize, kMinimizeButton);
    make(m_btnClose, kCloseButton);
    for (int i = 0; i < TOPIC_COUNT; ++i) make(m_btnTopic[i], kTopicButtons[i]);
    make(m_btnHelp, kHelpButton);
}

void CVeltraMainDlg::CreatePages()
{
    // AutoTune, the topic shown at start, is made now; the other title pages (with the thirty pages
    // they host) right after the first paint, or as soon as one of them is asked for. The log stays
    // open in between, so its lines keep their order.
    m_pPageLog.reset(new CPageLoadLog(LogFolder() + "\\Loading.dat"));
    CreateTitlePage(m_pDlgAutoTune, new CTopicTitleDlg_Autotune(this), "Auto Tune Page Loaded ...");
}

void CVeltraMainDlg::CreateLaterPages()
{
    // Marked first: a page that asks for another title page while it is made finds the ones made.
    if (m_laterPagesStarted) return;
    m_laterPagesStarted = true;
    CreateTitlePage(m_pDlgStatus, new CTopicTitleDlg_Status(this), "System Information Page Loaded ...");
    CreateTitlePage(m_pDlgOptimize, new CTopicTitleDlg_Optimize(this), "Optimize Page Loaded ...");
    CreateTitlePage(m_pDlgCustomize, new CTopicTitleDlg_Customize(this), "Customize Page Loaded ...");
    CreateTitlePage(m_pDlgReport, new CTopicTitleDlg_Report(this), "Maintenance Page Loaded ...");
    CreateTitlePage(m_pDlgOption, new CTopicTitleDlg_Option(this), "Option Page Loaded ...");
    if (m_pPageLog) m_pPageLog->Line("PROGRAM HAVE BEEN LOADED SUCCESSFULLY ...");
    m_pPageLog.reset();
}

template <class Page>
void CVeltraMainDlg::CreateTitlePage(Page*& page, Page* created, const char* line)
{
    if (!created->CreatePage()) {
        delete created;
        return;
    }
    page = created;
    if (m_pPageLog) m_pPageLog->Line(line);
}

void CVeltraMainDlg::CreateHelpPanel()
{
    if (!m_pHelpDlg) m_pHelpDlg = new CHelpSlideDlg(this);
    if (m_pHelpDlg->m_hWnd) return;
    VltTrace::Begin("CHelpSlideDlg");
    BOOL created = m_pHelpDlg->Create(IDD_HELP_PANEL, this);
    VltTrace::End("CHelpSlideDlg");
    if (!created) return;
    m_pHelpDlg->SetSlideSpeed(3);
    m_pHelpDlg->SetSlideDirection(SLIDE_RIGHT);
}

void CVeltraMainDlg::ShowItemPage(int topic, int page)
{
    if (CTopicTitleDlg* title = dynamic_cast<CTopicTitleDlg*>(GetTitlePage(topic))) title->ShowItemPage(page);
}

CVeltraPageDlg* CVeltraMainDlg::GetTitlePage(int topic)
{
    if (topic != TOPIC_AUTOTUNE) CreateLaterPages();
    return MadeTitlePage(topic);
}

CTopicTitleDlg_Report* CVeltraMainDlg::GetReportPage()
{
    CreateLaterPages();
    return m_pDlgReport;
}

CVeltraPageDlg* CVeltraMainDlg::MadeTitlePage(int topic) const
{
    switch (topic) {
    case TOPIC_AUTOTUNE: return m_pDlgAutoTune;
    case TOPIC_STATUS: return m_pDlgStatus;
    case TOPIC_OPTIMIZE: return m_pDlgOptimize;
    case TOPIC_CUSTOMIZE: return m_pDlgCustomize;
    case TOPIC_REPORT: return m_pDlgReport;
    case TOPIC_OPTION: return m_pDlgOption;
    default: return nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// Topics and help

void CVeltraMainDlg::ShowTopic(int index)
{
    for (int i = 0; i < TOPIC_COUNT; ++i) m_btnTopic[i].EnableWindow(TRUE);
    m_flags.Select(-1);
    // Pages not made yet are hidden and show their first view.
    for (int i = 0; i < TOPIC_COUNT; ++i)
        if (CVeltraPageDlg* page = MadeTitlePage(i)) page->ShowWindow(SW_HIDE);
    const int withViews[] = {TOPIC_STATUS, TOPIC_OPTIMIZE, TOPIC_CUSTOMIZE, TOPIC_REPORT};
    for (int topic : withViews)
        if (CVeltraPageDlg* page = MadeTitlePage(topic)) page->ResetView();

    if (index < 0 || index >= TOPIC_COUNT) return;
    m_flags.Select(index);
    m_btnTopic[index].EnableWindow(FALSE);
    if (CVeltraPageDlg* page = GetTitlePage(index)) page->ShowWindow(SW_SHOW);
    if (IsHelpOpen()) m_pHelpDlg->SetHelpText(LoadStringText(TopicHelpStringId(index)));
    if (index == TOPIC_AUTOTUNE && m_pDlgAutoTune) m_pDlgAutoTune->Refresh();
}

bool CVeltraMainDlg::IsHelpOpen() const { return m_pHelpDlg && m_pHelpDlg->m_hWnd && m_pHelpDlg->GetOpened(); }

void CVeltraMainDlg::ShowHelp(const char* text)
{
    CreateHelpPanel();
    if (!m_pHelpDlg || !m_pHelpDlg->m_hWnd) return;
    // Without a text of its own the panel explains the current topic.
    CString shown = text && *text ? CString(text) : LoadStringText(HelpStringForFlags(m_flags));
    m_pHelpDlg->SetHelpText(shown);
    if (!IsHelpOpen()) m_pHelpDlg->StartSlide();
    m_pHelpDlg->SetOpened(1);
}

void CVeltraMainDlg::CloseHelp()
{
    if (IsHelpOpen()) m_pHelpDlg->CloseSlide();
}

void CVeltraMainDlg::SetNavigationEnabled(bool enabled)
{
    if (m_pDlgAutoTune) m_pDlgAutoTune->EnableStartButton(enabled);
    for (int i = TOPIC_STATUS; i < TOPIC_COUNT; ++i) m_btnTopic[i].EnableWindow(enabled);
    m_btnHelp.EnableWindow(enabled);
}

bool CVeltraMainDlg::StartAutoTune(int phase, const CAutoTuneAnalysis& analysis)
{
    if (m_closing || m_autoTune.IsRunning()) return false;
    if (!m_busy.Take(IDS_JOB_AUTOTUNE)) {
        AfxMessageBox(m_busy.RefusalText(), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    // The way back from AutoTune's changes: a settings snapshot before the first phase; its failure
    // does not stop the flow, and the window says what went wrong.
    if (phase == 0) {
        CSettingsSnapshot snapshot;
        if (!snapshot.TakeSnapshot(99)) AfxMessageBox(snapshot.Message().text, snapshot.Message().type);
    }
    HWND window = m_hWnd;
    const CString folder = ProgramFolder();
    auto job = [window, phase, analysis, folder](CStopToken& stop) -> std::unique_ptr<CWorkResult> {
        return RunAutoTunePhase(window, phase, analysis, folder, stop);
    };
    if (!m_autoTune.Start(job, m_hWnd, WM_VLT_WORK_DONE, kAutoTuneWork)) {
        m_busy.Release(IDS_JOB_AUTOTUNE);
        return false;
    }
    SetNavigationEnabled(false);
    StartTrayAnimation();
    return true;
}

void CVeltraMainDlg::OnAutoTuneDone(LPARAM l)
{
    std::unique_ptr<CAutoTuneResult> done = TakeWorkResult<CAutoTuneResult>(l);
    m_busy.Release(IDS_JOB_AUTOTUNE);
    // The page shows the result before the window is free again.
    if (done && m_pDlgAutoTune) m_pDlgAutoTune->OnResult(*done);
    StopTrayAnimation();
    SetNavigationEnabled(true);
}

void CVeltraMainDlg::EnsureMemMonitor()
{
    if (!m_pMemMonitor || m_pMemMonitor->m_hWnd || !m_createMemMonitor) return;
    std::function<void()> create;
    create.swap(m_createMemMonitor);  // one attempt
    create();
}

void CVeltraMainDlg::ShowMemMonitor(bool show)
{
    if (show) EnsureMemMonitor();
    if (m_pMemMonitor && m_pMemMonitor->m_hWnd) m_pMemMonitor->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// ---------------------------------------------------------------------------------------------
// Window states

void CVeltraMainDlg::Restore()
{
    m_bRestoredByUser = 1;
    ShowWindow(SW_RESTORE);
    SetForegroundWindow(m_hWnd);
    ::SetFocus(m_hWnd);
    ShowMemMonitor(false);
    if (m_pHelpDlg && m_pHelpDlg->m_hWnd && !IsHelpOpen()) m_pHelpDlg->ShowWindow(SW_HIDE);
}

void CVeltraMainDlg::RefillOptionsPage()
{
    ++m_nOptionRefills;
    if (CVeltraPageDlg* page = GetTitlePage(TOPIC_OPTION)) page->RefillOptions();
}

void CVeltraMainDlg::ShowSystemLogBackup()
{
    ShowTopic(TOPIC_REPORT);
    CTopicTitleDlg_Report* report = GetReportPage();
    if (!report) return;
    report->ShowItemPage(CTopicTitleDlg_Report::PAGE_SYSTEMLOG);
    if (auto* page = dynamic_cast<CTopicItemDlg_Report_SystemLog*>(report->GetPage(CTopicTitleDlg_Report::PAGE_SYSTEMLOG)))
        page->FocusBackupButton();
}

void CVeltraMainDlg::Centre()
{
    if (!m_nScreenWidth) {
        m_nScreenWidth = GetSystemMetrics(SM_CXSCREEN);
        m_nScreenHeight = GetSystemMetrics(SM_CYSCREEN);
    }
    POINT p = CentrePosition(m_nScreenWidth, m_nScreenHeight);
    SetWindowPos(m_hWnd, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CVeltraMainDlg::OnMinimise()
{
    CloseWindow(m_hWnd);
    CMinimiseAction action = MinimiseAction(m_pOptions ? m_pOptions->Option3 : -1, m_pOptions ? m_pOptions->Option4 : -1);
    if (action.showMemoryMonitor) ShowMemMonitor(true);
    // Minimised, the window is still shown (on the taskbar); showing it again would only disturb it.
    if (!action.stayOnTaskbar) ShowWindow(SW_HIDE);
    else if (!IsWindowVisible()) ShowWindow(SW_SHOWMINNOACTIVE);
}

// ---------------------------------------------------------------------------------------------
// Tray icon

void CVeltraMainDlg::SetWindowIcons()
{
    if (m_hSmallIcon) return;
    // The large icon is the class's (loaded at the system's icon size when the class was
    // registered); a window made without the class has it loaded here. Until they are set the
    // system shows the class's icon, the same picture.
    HICON classIcon = reinterpret_cast<HICON>(GetClassLongPtrA(m_hWnd, GCLP_HICON));
    if (!classIcon) m_hIcon = LoadProgramIcon(IDI_VELTRA, GetSystemMetrics(SM_CXICON));
    m_hSmallIcon = LoadProgramIcon(IDI_VELTRA, GetSystemMetrics(SM_CXSMICON));
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(classIcon ? classIcon : m_hIcon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hSmallIcon));
}

void CVeltraMainDlg::AddTrayIcon()
{
    // The tray's pictures are loaded with the icon (after the first paint), not with the window.
    for (int i = 0; i < 5; ++i)
        if (!m_hTrayIcons[i]) m_hTrayIcons[i] = LoadProgramIcon(IDI_TRAY_1 + i, GetSystemMetrics(SM_CXSMICON));
    m_nid = NOTIFYICONDATAA{};
    m_nid.cbSize = NOTIFYICONDATAA_V1_SIZE;
    m_nid.hWnd = m_hWnd;
    m_nid.uID = kTrayIconId;
    m_nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    m_nid.uCallbackMessage = WM_VLT_TRAY;
    m_nid.hIcon = m_hTrayIcons[0];
    lstrcpynA(m_nid.szTip, kTitle, 64);
    m_trayAdded = Shell_NotifyIconA(NIM_ADD, &m_nid) != FALSE;
}

void CVeltraMainDlg::DeleteTrayIcon()
{
    if (!m_trayAdded) return;
    Shell_NotifyIconA(NIM_DELETE, &m_nid);
    m_trayAdded = false;
}

void CVeltraMainDlg::ShowTrayMenu()
{
    HMENU menu = LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_MENU_TRAY));
    if (!menu) return;
    HMENU popup = GetSubMenu(menu, 0);
    CTrayMenuRemovals removals = TrayMenuRemovals(IsWindowVisible() != FALSE);
    for (int i = 0; i < removals.count; ++i) DeleteMenu(popup, removals.ids[i], MF_BYCOMMAND);
    POINT pt{};
    GetCursorPos(&pt);
    // The menu closes when the user clicks elsewhere only if its owner is the foreground window.
    SetForegroundWindow(m_hWnd);
    TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, 0, m_hWnd, nullptr);
    PostMessage(WM_NULL);
    DestroyMenu(menu);
}

void CVeltraMainDlg::StartTrayAnimation() { PostMessage(WM_VLT_TRAY_ANIMATION, 1); }

void CVeltraMainDlg::StopTrayAnimation() { PostMessage(WM_VLT_TRAY_ANIMATION, 0); }

void CVeltraMainDlg::OnTrayTimer()
{
    UINT icon = TrayAnimationTick(m_nFrame);
    m_nid.hIcon = m_hTrayIcons[icon - IDI_TRAY_1];
    if (m_trayAdded) Shell_NotifyIconA(NIM_MODIFY, &m_nid);
}

// ---------------------------------------------------------------------------------------------
// Closing

void CVeltraMainDlg::SaveAutoFreeThreshold()
{
    if (!m_pOptions) return;
    // The loaded threshold is kept as it was (or cleared when it is no threshold); the free-memory
    // page, when it was made, then keeps its own (its OnProgramClosing).
    int threshold = std::atoi(m_pOptions->m_strAutoFreeThreshold);
    m_pOptions->StoreAutoFreeThresholdOnClose(threshold);
    for (int i = 0; i < TOPIC_COUNT; ++i)
        if (CVeltraPageDlg* page = MadeTitlePage(i)) page->OnProgramClosing();
}

void CVeltraMainDlg::Close()
{
    if (m_closing) return;
    m_closing = true;
    // Every job stops at its next safe point (a fix between two deletions its backup covers), asked
    // first so that none goes on a step further than it must; and none starts any more.
    m_busy.Close();
    StopAllWorkers();
    // Off the screen at once; what is left happens out of sight.
    ShowWindow(SW_HIDE);
    CloseHelp();
    ShowMemMonitor(false);
    DeleteTrayIcon();
    // The window waits for the jobs a moment; one that has not ended by then ends with the process.
    WaitForAllWorkers(kCloseWaitMs);
    SaveAutoFreeThreshold();
    EndDialog(IDCANCEL);
}

// ---------------------------------------------------------------------------------------------
// Messages

BOOL CVeltraMainDlg::OnCommand(WPARAM w, LPARAM)
{
    UINT id = LOWORD(w);
    int topic = TopicOfCommand(id);
    if (topic >= 0) {
        ShowTopic(topic);
        return TRUE;
    }
    switch (id) {
    case IDC_BTN_MINIMIZE:
        OnMinimise();
        return TRUE;
    case IDC_BTN_CLOSE:
    case ID_TRAY_EXIT:
        DeleteTrayIcon();
        PostMessage(WM_CLOSE);
        return TRUE;
    case IDC_BTN_HELP:
        if (IsHelpOpen()) {
            CloseHelp();
            SetForegroundWindow(m_hWnd);
        } else {
            ShowHelp("");
        }
        return TRUE;
    case ID_TRAY_ABOUT: {
        CVeltraAboutDlg about(this);
        about.DoModal();
        return TRUE;
    }
    case ID_TRAY_HOMEPAGE:
        OpenMakerPage(kVeltraHomePage);
        return TRUE;
    case ID_TRAY_ONLINEHELP:
        OpenMakerPage(kVeltraSupportPage);
        return TRUE;
    case ID_TRAY_SHOW:
        Restore();
        return TRUE;
    case ID_TRAY_HIDE:
        CloseHelp();
        ShowWindow(SW_HIDE);
        return TRUE;
    case ID_TRAY_CENTRE:
        Centre();
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CVeltraMainDlg::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result)
{
    if (msg == m_stateQuery && m_stateQuery) {
        result = AnswerStateQuery(w, l);
        return TRUE;
    }
    switch (msg) {
    case WM_VLT_TRAY:
        if (l == WM_LBUTTONDOWN) Restore();
        else if (l == WM_RBUTTONDOWN) ShowTrayMenu();
        result = 0;
        return TRUE;
    case WM_VLT_AUTOTUNE_STATE:
    case WM_VLT_REGSCAN_STAGE:
    case WM_VLT_REGFIX_STAGE:
    case WM_VLT_JUNKCLEAN_STAGE:
        if (m_pDlgAutoTune) m_pDlgAutoTune->OnNotification(msg, w);
        result = 0;
        return TRUE;
    case WM_VLT_WORK_DONE:
        if (w == kAutoTuneWork) OnAutoTuneDone(l);
        else TakeWorkResult<CWorkResult>(l);
        result = 0;
        return TRUE;
    case WM_VLT_TRAY_ANIMATION:
        KillTimer(kTrayTimer);
        if (w) {
            SetTimer(kTrayTimer, kTrayPeriodMs);
            m_animating = true;
        } else {
            m_animating = false;
            m_nid.hIcon = m_hTrayIcons[0];
            lstrcpynA(m_nid.szTip, kTitle, 64);
            if (m_trayAdded) Shell_NotifyIconA(NIM_MODIFY, &m_nid);
        }
        result = 0;
        return TRUE;
    case WM_TIMER:
        if (w == kTrayAddTimer) {
            KillTimer(kTrayAddTimer);
            VltTrace::Mark("painted");
            SetWindowIcons();
            if (!m_trayAdded) AddTrayIcon();
            // The monitor bar's window is not needed for the first paint.
            SetTimer(kAfterPaintTimer, 0);
            result = 0;
            return TRUE;
        }
        if (w == kAfterPaintTimer) {
            KillTimer(kAfterPaintTimer);
            CreateLaterPages();
            EnsureMemMonitor();
            VltTrace::Mark("idle");
            VltTrace::Flush();
            result = 0;
            return TRUE;
        }
        if (w != kTrayTimer) return FALSE;
        OnTrayTimer();
        result = 0;
        return TRUE;
    case WM_MOVE:
        m_ptLast = POINT{static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))};
        if (IsHelpOpen()) m_pHelpDlg->RePosition(0, 115);
        return FALSE;
    case WM_SHOWWINDOW:
        if (IsHelpOpen()) m_pHelpDlg->ShowWindow(w ? SW_SHOWNA : SW_HIDE);
        if (w && !m_startupShown && VltTrace::Enabled()) {
            m_startupShown = true;
            VltTrace::Mark("shown");
        }
        return FALSE;
    case WM_WINDOWPOSCHANGING: {
        WINDOWPOS* pos = reinterpret_cast<WINDOWPOS*>(l);
        if (pos && (pos->flags & SWP_SHOWWINDOW) && !m_trayTimerSet) {
            m_trayTimerSet = true;
            SetTimer(kTrayAddTimer, 0);
        }
        if (pos && (pos->flags & SWP_SHOWWINDOW) &&
            KeepHiddenAtStart(pos->flags, m_pOptions ? m_pOptions->Option5 : -1, m_bRestoredByUser != 0)) {
            pos->flags &= ~SWP_SHOWWINDOW;
            ShowMemMonitor(true);
        }
        return FALSE;
    }
    case WM_CLOSE:
        Close();
        result = 0;
        return TRUE;
    case WM_DESTROY: {
        KillTimer(kTrayTimer);
        // A result of AutoTune that arrived while the window closed is not shown any more.
        MSG pending;
        while (PeekMessageA(&pending, m_hWnd, WM_VLT_WORK_DONE, WM_VLT_WORK_DONE, PM_REMOVE))
            TakeWorkResult<CWorkResult>(pending.lParam);
        DeleteTrayIcon();
        return FALSE;
    }
    default:
        return CSkinableDialog::OnMessage(msg, w, l, result);
    }
}

LRESULT CVeltraMainDlg::AnswerStateQuery(WPARAM question, LPARAM arg)
{
    switch (question) {
    case 0: return m_flags.Current();
    case 1: return m_flags.Mask();
    case 2: return IsHelpOpen() ? 1 : 0;
    case 3:
        CreateHelpPanel();
        return m_pHelpDlg ? reinterpret_cast<LRESULT>(m_pHelpDlg->m_hWnd) : 0;
    case 4: {
        CVeltraPageDlg* page = GetTitlePage(static_cast<int>(arg));
        return page ? reinterpret_cast<LRESULT>(page->m_hWnd) : 0;
    }
    case 5: return m_nFrame;
    case 6: return m_animating ? 1 : 0;
    case 7: return m_nOptionRefills;
    case 8: return ::SendMessageA(m_hWnd, WM_GETICON, static_cast<WPARAM>(arg), 0);
    case 9: return static_cast<LRESULT>(GetClassLongPtrA(m_hWnd, GCLP_HICON));
    default: return -1;
    }
}

LRESULT CALLBACK CVeltraMainDlg::KeyFilter(int code, WPARAM w, LPARAM l)
{
    MSG* msg = reinterpret_cast<MSG*>(l);
    if (msg && g_keyFilterWindow &&
        KeyGoesStraightToItsTarget(code, msg->message, msg->wParam,
                                   msg->hwnd == g_keyFilterWindow || IsChild(g_keyFilterWindow, msg->hwnd))) {
        TranslateMessage(msg);
        DispatchMessageA(msg);
        return 1;
    }
    return CallNextHookEx(g_keyFilterHook, code, w, l);
}
