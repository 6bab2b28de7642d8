/*
 * Builds each topic's title page and the pages it hosts. CTopicTitleDlg sets up its banner and,
 * from a static CTitlePageLayout table, creates the hosted pages in order. It also writes an
 * optional load log line per page and creates the optional warning popup. Topic items are
 * registered whose controls are subclassed and placed only when the page is first shown. A
 * STN_CLICKED on an item is routed by its CItemEntry: to the page's own handler, to a tweak page
 * behind the warning popup, to one of its hosted pages, or to a page of another topic's title page
 * through the host. The AutoTune page runs its analysis (phase 0) and tuning (phase 1) through the
 * host's worker. The Optimize page runs registry scan stages on its own worker while holding the
 * busy guard.
 */
#include "title_pages.h"
#include "program_options.h"
#include "registry_page.h"
#include "registry_scanner.h"
#include "work_folders.h"

#include "fw/clock.h"
#include "fw/messages.h"

#include "fw/app.h"
#include <memory>

namespace {
const COLORREF kMagenta = RGB(0xFF, 0x00, 0xFF);
}

// ---------------------------------------------------------------------------------------------
// CTopicTitleDlg

CTopicTitleDlg::CTopicTitleDlg(UINT nIDTemplate, IVeltraHost* host, int topic, UINT bannerId,
                               const CPageBanner& banner, const CTitlePageLayout* layout)
    : CVeltraPageDlg(nIDTemplate, host, topic), m_pHost(host), m_nBannerId(bannerId), m_banner(banner), m_pLayout(layout)
{
    // The banner and the topic items wait for the first show; the hosted pages are created with
    // the title page.
    TemplateControlsAtFirstShow();
}

// Hosted pages go first, then the item controls that AddItem allocated, and then the warning
// popup's window and object.
CTopicTitleDlg::~CTopicTitleDlg()
{
    DestroyPages();
    for (CItemEntry& item : m_items) delete item.control;
    if (m_pWarningPopup && m_pWarningPopup->m_hWnd) m_pWarningPopup->DestroyWindow();
    delete m_pWarningPopup;
}

// Each slot is set to null after deletion, so a second call finds nothing to free.
// ~CTopicTitleDlg_Optimize calls this before the base destructor calls it again. The vector keeps
// its size, so indexes stay valid.
void CTopicTitleDlg::DestroyPages()
{
    for (CVeltraPageDlg*& page : m_pages) {
        if (!page) continue;
        if (page->m_hWnd) page->DestroyWindow();
        delete page;
        page = nullptr;
    }
}

void CTopicTitleDlg::OnProgramClosing()
{
    // Slots left empty by a failed creation are skipped here and in every loop over m_pages.
    for (CVeltraPageDlg* page : m_pages)
        if (page) page->OnProgramClosing();
}

BOOL CTopicTitleDlg::OnInitDialog()
{
    CVeltraPageDlg::OnInitDialog();
    // The banner is set up before the layout. Pages given no layout (AutoTune, Options) build
    // their own controls in their own OnInitDialog.
    SetUpBanner(m_wndTitle, m_nBannerId, m_banner);
    if (m_pLayout) BuildLayout(*m_pLayout);
    return TRUE;
}

void CTopicTitleDlg::BuildLayout(const CTitlePageLayout& layout)
{
    if (layout.backControls) CreateBackControls();
    std::unique_ptr<CPageLoadLog> log;
    // The load log exists only for layouts that name a file, under the program folder.
    if (layout.logFile) log.reset(new CPageLoadLog(ProgramFolder() + layout.logFile));
    for (int i = 0; i < layout.pageCount; ++i) {
        const CHostedPageRow& row = layout.pages[i];
        // A row without a log line closes the log before its page is made. In the tools layout
        // this closes the log before the network repair page, and the first three pages are
        // logged.
        if (!row.logLine && log) log->Close();
        // AddPage returns -1 for a page that failed, so GetPage gives null, the cast fails and the
        // banner step is skipped.
        int index = AddPage(row.create(m_pHost));
        if (row.hideBanner)
            if (CTopicItemDlg* page = dynamic_cast<CTopicItemDlg*>(GetPage(index))) page->ShowBanner(false);
        // The line is written after the creation attempt, whether or not AddPage kept the page.
        if (row.logLine && log) log->Line(row.logLine);
    }
    if (layout.warningPopup) {
        // The popup is made after every hosted page and gets this page, so that its answer can
        // open one of them.
        m_pWarningPopup = new CCommonDlg_WarningPopup(m_pMainWnd, m_nTopic, this);
        m_pWarningPopup->CreatePopup();
        if (log) log->Line("Warning Popup Loaded ...");
    }
    // Reset here rather than at scope end, so the log is closed before the items are queued.
    log.reset();  // closes it
    for (int i = 0; i < layout.itemCount; ++i) {
        const CTopicItemRow& row = layout.items[i];
        AddItem(row.controlId, row.slot, row.title, row.desc, row.icon, row.page, row.topic, row.warned);
    }
    // The Report layout uses this to hide the benchmark item's control; that page is reached from
    // AutoTune instead.
    if (UINT hidden = layout.hiddenControl) WhenShown([this, hidden] { ::ShowWindow(GetDlgItem(static_cast<int>(hidden)), SW_HIDE); });
}

int CTopicTitleDlg::AddPage(CVeltraPageDlg* page)
{
    // A page that cannot be created leaves its place empty, so the pages after it keep their
    // indexes (the fixed page numbers other pages use to show them).
    bool created = page->CreatePage() != FALSE;
    // For example, if page 1 of three fails, m_pages becomes {page0, null, page2}, page 2 keeps
    // index 2 and this call returns -1.
    if (!created) {
        delete page;
        page = nullptr;
    }
    m_pages.push_back(page);
    return created ? static_cast<int>(m_pages.size()) - 1 : -1;
}

void CTopicTitleDlg::AddItem(UINT controlId, int slot, UINT title, UINT desc, UINT icon, int pageIndex, int topic,
                             bool warned)
{
    // The item is owned through m_items and deleted in the destructor, whether or not its control
    // is ever subclassed.
    CTopicItem* item = new CTopicItem;
    // The item's control, icon, fonts and place come with the page's first show.
    WhenShown([this, item, controlId, title, desc, icon, slot] {
        // If the control is missing from the template, the item stays unstyled and unplaced but is
        // still matched by id in OnPageCommand.
        if (!item->SubclassDlgItem(controlId, this)) return;
        StyleTopicItem(*item, title, desc, icon);
        PlaceTopicItem(*item, slot);
    });
    m_items.push_back(CItemEntry{item, controlId, pageIndex, topic, warned});
}

CVeltraPageDlg* CTopicTitleDlg::GetPage(int index) const
{
    // Null both for an index out of range and for a slot whose page failed to be created.
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)] : nullptr;
}

void CTopicTitleDlg::ResetView()
{
    // Only the popup and the hosted pages are hidden; the title page itself keeps its visibility.
    // Each hosted page also resets its own view.
    if (m_pWarningPopup) m_pWarningPopup->Hide();
    for (CVeltraPageDlg* page : m_pages) {
        if (!page) continue;
        page->ShowWindow(SW_HIDE);
        page->ResetView();
    }
}

void CTopicTitleDlg::LoadSkin()
{
    // The title page's own skin loads first, then each hosted page reloads its skin.
    CVeltraPageDlg::LoadSkin();
    for (CVeltraPageDlg* page : m_pages)
        if (page) page->LoadSkin();
}

void CTopicTitleDlg::ShowItemPage(int index)
{
    CVeltraPageDlg* page = GetPage(index);
    // An unknown or failed page index leaves everything as it is, including the title page.
    if (!page) return;
    if (m_pWarningPopup) m_pWarningPopup->Hide();
    // The title page hides before the chosen page shows, so only one page stands on the window at
    // a time.
    ShowWindow(SW_HIDE);
    for (CVeltraPageDlg* other : m_pages)
        if (other && other != page) other->ShowWindow(SW_HIDE);
    page->ShowWindow(SW_SHOW);
}

void CTopicTitleDlg::OpenTweakPage(int index)
{
    const CProgramOptions* options = m_pMainWnd ? m_pMainWnd->GetOptions() : nullptr;
    // With no options record, Option6 counts as -1, which skips the popup.
    const int option6 = options ? options->Option6 : -1;
    // Only Option6 equal to 0 sends the click through the popup, which takes the page index and
    // asks first. The Options page shows Option6 ticked by default, so both 1 and -1 open the page
    // at once.
    if (option6 == 0 && m_pWarningPopup && m_pWarningPopup->m_hWnd) {
        m_pWarningPopup->Ask(index);
        return;
    }
    ShowItemPage(index);
    // Only tweak pages are asked about a pending restart; for other pages the cast yields null.
    if (CTweakTopicPage* page = dynamic_cast<CTweakTopicPage*>(GetPage(index))) page->AskRestartIfMarked();
}

BOOL CTopicTitleDlg::OnPageCommand(UINT id, UINT code)
{
    // Only clicks on the static-style items are handled, so other notifications fall through with
    // FALSE.
    if (code != STN_CLICKED) return FALSE;
    // The first entry with the clicked id decides. Once an id matches, TRUE is returned even if no
    // page could be shown.
    for (const CItemEntry& item : m_items) {
        if (item.id != id) continue;
        if (item.page < 0) {
            // A negative page index marks an item that the derived page handles itself.
            OnItemClicked(id);
        } else if (item.topic < 0 && item.warned) {
            OpenTweakPage(item.page);
        } else if (item.topic < 0) {
            ShowItemPage(item.page);
        } else {
            // A page of another topic's title page: this page makes way for it.
            ShowWindow(SW_HIDE);
            // For example, the Report page's local tools item names TOPIC_STATUS and PAGE_MISC.
            // Report hides, and the System information title page shows its miscellaneous page. If
            // the host gives no title page, Report stays hidden.
            CVeltraPageDlg* other = m_pHost ? m_pHost->GetTitlePage(item.topic) : nullptr;
            if (CTopicTitleDlg* title = dynamic_cast<CTopicTitleDlg*>(other)) title->ShowItemPage(item.page);
        }
        return TRUE;
    }
    return FALSE;
}

// ---------------------------------------------------------------------------------------------
// CTopicTitleDlg_Autotune

CTopicTitleDlg_Autotune::CTopicTitleDlg_Autotune(IVeltraHost* host)
    : CTopicTitleDlg(IDD_TITLE_AUTOTUNE, host, TOPIC_AUTOTUNE, IDC_AUTOTUNE_BANNER,
                     CPageBanner{IDS_AUTOTUNE_TITLE, 0, IDS_AUTOTUNE_DESC, IDR_PNG_BANNER_AUTOTUNE})
{
    // The first page the user sees: made whole at once.
    InitAtCreation();
}

CTopicTitleDlg_Autotune::~CTopicTitleDlg_Autotune()
{
    // The list font exists only once MakeRunControls has run; the page frees it because the edit
    // control does not.
    if (m_listFont) DeleteObject(m_listFont);
}

BOOL CTopicTitleDlg_Autotune::OnInitDialog()
{
    CTopicTitleDlg::OnInitDialog();
    // The benchmark item is not in m_items (this page has no layout), so OnPageCommand checks its
    // id directly.
    if (m_itemBenchmark.SubclassDlgItem(IDC_AUTOTUNE_ITEM_BENCHMARK, this)) {
        StyleTopicItem(m_itemBenchmark, IDS_ITEM_BENCHMARK, IDS_ITEM_BENCHMARK_DESC, IDI_ITEM_BENCHMARK);
        PlaceTopicItem(m_itemBenchmark, 6);
    }
    // The button is created without WS_VISIBLE; Refresh places it, shows it and decides whether it
    // is enabled.
    if (m_btnAutoTune.Create("", WS_CHILD, IDB_BTN_AUTOTUNE_NORMAL, IDB_BTN_AUTOTUNE_HOVER, IDB_BTN_AUTOTUNE_PRESSED,
                             IDB_BTN_AUTOTUNE_DISABLED, kMagenta, this, IDC_BTN_AUTOTUNE_START))
        m_btnAutoTune.SetToolTipText("Autosintonizar");
    // Both labels start in a 10 x 10 placeholder rectangle; every view sets their real places with
    // SetWindowPos.
    RECT none{0, 0, 10, 10};
    m_lblMain.Create("", WS_CHILD, none, this, IDC_AUTOTUNE_MAIN_TEXT);
    m_lblStatus.Create("", WS_CHILD, none, this, IDC_AUTOTUNE_STATUS_TEXT);
    StyleLabel(m_lblMain, 8);
    StyleLabel(m_lblStatus, 9, RGB(0x0B, 0x3D, 0x8E), true);
    // The note, the animation and the recommendation list are made when a run first needs them.
    SetWindowPos(m_lblMain.m_hWnd, nullptr, 100, 105, 500, 120, SWP_NOZORDER | SWP_SHOWWINDOW);
    Refresh();
    return TRUE;
}

void CTopicTitleDlg_Autotune::MakeRunControls()
{
    // The flag is set before anything is created, so a control that fails to be created is not
    // tried again.
    if (m_bRunControlsMade) return;
    m_bRunControlsMade = true;
    RECT none{0, 0, 10, 10};
    m_lblNote2.Create("", WS_CHILD, none, this, IDC_AUTOTUNE_NOTE);
    m_lblNote2.SetTransparent(true).SetTextColor(RGB(0x00, 0x00, 0xFF));
    if (m_animation.Create(none, this, IDC_AUTOTUNE_ANIMATION, WS_CHILD)) {
        m_animation.Load(nullptr, MAKEINTRESOURCEA(IDR_GIF_AUTOTUNE), "GIF");
        m_animation.SetBkColor(RGB(0xF9, 0xF9, 0xF9));
        // The animation is placed but hidden; OnStart shows it while a phase runs.
        SetWindowPos(m_animation.m_hWnd, nullptr, 100, 180, 480, 50, SWP_NOZORDER | SWP_HIDEWINDOW);
    }
    // The recommendation list of the analysis: read-only, shown once the analysis is done.
    RECT list{100, 158, 600, 260};
    m_editList.Create(WS_CHILD | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, list, this,
                      IDC_AUTOTUNE_LIST);
    // A negative height asks for a character height of 11 rather than a cell height.
    m_listFont = CreateFontA(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Tahoma");
    // The font is handed to the list only when both the font and the list exist.
    if (m_listFont && m_editList.m_hWnd) m_editList.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_listFont), FALSE);
}

void CTopicTitleDlg_Autotune::Refresh()
{
    // After a finished tuning pass the page always shows the completed view; the intro view below
    // is only for the state before that.
    if (m_bTuned) {
        ShowCompleted();
        return;
    }
    // Until a run, the note, the animation and the list are hidden (or not made yet).
    if (m_editList.m_hWnd) m_editList.ShowWindow(SW_HIDE);
    if (m_lblNote2.m_hWnd) m_lblNote2.ShowWindow(SW_HIDE);
    if (m_animation.m_hWnd) m_animation.ShowWindow(SW_HIDE);
    m_itemBenchmark.ShowWindow(SW_HIDE);
    SetWindowPos(m_lblMain.m_hWnd, nullptr, 100, 105, 500, 120, SWP_NOZORDER | SWP_SHOWWINDOW);
    SetWindowPos(m_lblStatus.m_hWnd, nullptr, 100, 240, 500, 20, SWP_NOZORDER | SWP_SHOWWINDOW);
    m_lblMain.SetText(LoadStringText(IDS_AUTOTUNE_INTRO));
    m_lblStatus.SetText(LoadStringText(IDS_AUTOTUNE_READY));
    if (m_btnAutoTune.m_hWnd) {
        SetWindowPos(m_btnAutoTune.m_hWnd, nullptr, 100, 295, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
        // While a phase runs the navigation lock keeps the button disabled.
        bool busy = m_pHost && m_pHost->IsAutoTuneRunning();
        // The button is enabled only when CanRun allows it and no phase is running on the host's
        // worker.
        m_btnAutoTune.EnableWindow(CanRun() && !busy);
    }
}

void CTopicTitleDlg_Autotune::ShowCompleted()
{
    // The completed view needs the note and the list, which may not exist yet when Refresh is the
    // first to ask for this view.
    MakeRunControls();
    if (m_animation.m_hWnd) m_animation.ShowWindow(SW_HIDE);
    m_lblNote2.SetText(LoadStringText(IDS_AUTOTUNE_MORE_TWEAKS));
    SetWindowPos(m_lblNote2.m_hWnd, nullptr, 100, 290, 480, 50, SWP_NOZORDER | SWP_SHOWWINDOW);
    SetWindowPos(m_lblMain.m_hWnd, nullptr, 100, 105, 500, 120, SWP_NOZORDER | SWP_SHOWWINDOW);
    SetWindowPos(m_lblStatus.m_hWnd, nullptr, 100, 220, 250, 50, SWP_NOZORDER | SWP_SHOWWINDOW);
    m_lblStatus.SetText(LoadStringText(IDS_AUTOTUNE_SEE_BENCHMARK));
    if (AutoTuneFixComplete(m_pass)) {
        m_lblMain.SetText(LoadStringText(IDS_AUTOTUNE_DONE));
        if (m_editList.m_hWnd) m_editList.ShowWindow(SW_HIDE);
    } else {
        // The page says what the fix did instead of calling the system optimized: the fix's own
        // report, as the registry page gives it, in the list below the text.
        m_lblMain.SetText(LoadStringText(IDS_AUTOTUNE_DONE_INCOMPLETE));
        // The main text shrinks to 48 pixels (105 to 153) so that the fix report list at y 158
        // does not overlap it.
        SetWindowPos(m_lblMain.m_hWnd, nullptr, 100, 105, 500, 48, SWP_NOZORDER | SWP_SHOWWINDOW);
        if (m_editList.m_hWnd) {
            m_editList.SetWindowText(JoinLines(RegFixReportLines(m_pass.fix, false)));
            SetWindowPos(m_editList.m_hWnd, nullptr, 100, 158, 500, 60, SWP_NOZORDER | SWP_SHOWWINDOW);
        }
    }
    // The item stands beside the status line, below the main text: its own slot (6) lies under
    // the note.
    PlaceTopicItem(m_itemBenchmark, 6);
    // The status label spans x 100 to 350 (width 250), so the item starts right where the label
    // ends.
    SetWindowPos(m_itemBenchmark.m_hWnd, nullptr, 350, 225, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    // The completed view offers no further run, so the start button is hidden rather than
    // disabled.
    if (m_btnAutoTune.m_hWnd) m_btnAutoTune.ShowWindow(SW_HIDE);
}

void CTopicTitleDlg_Autotune::SetStatusText(const char* text)
{
    m_lblStatus.SetText(text);
    // UpdateWindow paints the new text now, instead of waiting for the next paint in the message
    // loop.
    m_lblStatus.UpdateWindow();
}

CString CTopicTitleDlg_Autotune::GetStatusText() const { return m_lblStatus.GetWindowText(); }

void CTopicTitleDlg_Autotune::EnableStartButton(bool enable)
{
    // Enabling still depends on CanRun, so a notification cannot enable a button that CanRun
    // forbids.
    if (m_btnAutoTune.m_hWnd) m_btnAutoTune.EnableWindow(enable && CanRun());
}

void CTopicTitleDlg_Autotune::OpenStatusLog(bool fresh)
{
    EnsureFolder(LogFolder());
    // Only a fresh log is created empty; otherwise the earlier file is kept and the notifications
    // are appended to it.
    if (fresh) {
        CStdioFile log;
        log.Open(LogFolder() + "\\AutoTuneStatus.dat", CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    }
    // From here on, every notification is appended until OnResult clears the flag.
    m_bLogging = 1;
}

void CTopicTitleDlg_Autotune::OnNotification(UINT message, WPARAM stage)
{
    CString text = AutoTuneStatusText(message, stage);
    SetStatusText(text);
    // Only the state message's stages 0 and 1 touch the button: 0 disables it and 1 enables it.
    // Other stages and messages leave it as it is.
    if (message == WM_VLT_AUTOTUNE_STATE && (stage == 0 || stage == 1)) EnableStartButton(stage == 1);
    // Every notification of a run is kept in the status log, in the order it arrived.
    if (m_bLogging) {
        CStdioFile log;
        // The file is opened without truncation and written at its end, so each line is appended
        // after the earlier ones.
        if (log.Open(LogFolder() + "\\AutoTuneStatus.dat",
                     CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite | CFile::typeText)) {
            log.SeekToEnd();
            CString line;
            // The message is written relative to WM_APP. For example, WM_APP + 5 at stage 2 gives
            // "5 2 " followed by the status text.
            line.Format("%u %u %s\n", message - WM_APP, static_cast<unsigned>(stage), text.GetString());
            log.WriteString(line);
        }
    }
}

void CTopicTitleDlg_Autotune::OnResult(const CAutoTuneResult& result)
{
    // Logging stops on any result, including an analysis that did not finish.
    m_bLogging = 0;
    if (result.phase == 0) {
        // An unfinished analysis changes nothing, so the next start runs phase 0 again.
        if (!result.analysis.done) return;
        m_analysis = result.analysis;
        MakeRunControls();
        if (m_animation.m_hWnd) m_animation.ShowWindow(SW_HIDE);
        m_lblMain.SetTransparent(true).SetFontName("Tahoma").SetFontSize(9);
        m_lblMain.SetText("Veltra ha finalizado el análisis del sistema.\n\nSe muestra una lista con las recomendaciones.");
        SetWindowPos(m_lblMain.m_hWnd, nullptr, 100, 105, 500, 48, SWP_NOZORDER | SWP_SHOWWINDOW);
        CString list;
        // Each recommendation gets its own line; an edit control needs CR LF to break lines.
        for (const CString& line : AutoTuneRecommendationLines(m_analysis)) list += line + "\r\n";
        if (m_editList.m_hWnd) {
            m_editList.SetWindowText(list);
            m_editList.ShowWindow(SW_SHOW);
        }
        m_lblStatus.SetTransparent(true).SetFontName("Tahoma").SetFontSize(9);
        m_lblStatus.SetText("Haga clic en Autosintonizar para continuar.");
        SetWindowPos(m_lblStatus.m_hWnd, nullptr, 100, 265, 500, 20, SWP_NOZORDER | SWP_SHOWWINDOW);
        // The next OnStart sees this flag and runs phase 1 with the analysis stored above.
        m_bAnalysed = 1;
    } else if (result.pass.done) {
        // Only a pass that finished is stored. Otherwise the page keeps its last view and the
        // button state set by the notifications.
        m_bTuned = 1;
        m_pass = result.pass;
        ShowCompleted();
    }
}

void CTopicTitleDlg_Autotune::OnStart()
{
    // A second start while a phase runs is ignored here as well as by the disabled button.
    if (!m_pHost || m_pHost->IsAutoTuneRunning()) return;
    // Another job holds the busy guard: the user was told which, and the page stays as it is.
    if (!m_pHost->StartAutoTune(m_bAnalysed ? 1 : 0, m_analysis)) return;
    MakeRunControls();
    if (m_editList.m_hWnd) m_editList.ShowWindow(SW_HIDE);
    if (m_animation.m_hWnd) m_animation.ShowWindow(SW_SHOW);
    m_lblMain.SetText(LoadStringText(IDS_AUTOTUNE_RUNNING));
    SetWindowPos(m_lblMain.m_hWnd, nullptr, 100, 105, 500, 120, SWP_NOZORDER | SWP_SHOWWINDOW);
    SetWindowPos(m_lblStatus.m_hWnd, nullptr, 100, 160, 500, 20, SWP_NOZORDER | SWP_SHOWWINDOW);
    // Phase 0 starts an empty status log; phase 1 appends to the analysis log.
    OpenStatusLog(!m_bAnalysed);
    if (!m_bAnalysed) {
        // "Previous Auto Tune": the date of this start; a failing write is ignored.
        SYSTEMTIME now;
        VltLocalTime(&now);
        // Only the start of an analysis records the date, so the tuning pass that follows it
        // leaves the date unchanged.
        if (CProgramOptions* options = m_pHost->GetOptions()) options->SetPreviousAutoTune(AutoTuneDateText(now));
    }
}

void CTopicTitleDlg_Autotune::OnItemClicked(UINT controlId)
{
    if (controlId != IDC_AUTOTUNE_ITEM_BENCHMARK || !m_pHost) return;
    // This page hides first, so the Report page's benchmark page does not end up stacked under
    // AutoTune.
    ShowWindow(SW_HIDE);
    if (CTopicTitleDlg_Report* report = m_pHost->GetReportPage())
        report->ShowItemPage(CTopicTitleDlg_Report::PAGE_BENCHMARK);
}

BOOL CTopicTitleDlg_Autotune::OnPageCommand(UINT id, UINT code)
{
    // Handled here because this page has no item table; the base class would find no entry for
    // this id.
    if (id == IDC_AUTOTUNE_ITEM_BENCHMARK && code == STN_CLICKED) {
        OnItemClicked(id);
        return TRUE;
    }
    // Any notification from the start button counts as a start; OnStart ignores it while a phase
    // runs.
    if (id == IDC_BTN_AUTOTUNE_START) {
        OnStart();
        return TRUE;
    }
    return CTopicTitleDlg::OnPageCommand(id, code);
}

// ---------------------------------------------------------------------------------------------
// The layouts of the title pages

namespace {

// The factory stored in each layout row, so a page is created only when BuildLayout reaches its
// row.
template <class Page>
CVeltraPageDlg* MakePage(IVeltraHost* host)
{
    return new Page(host);
}

// The element count of an array as a compile-time constant, usable in the layout initialisers and
// the static_asserts.
template <class Row, int N>
constexpr int Count(const Row (&)[N])
{
    return N;
}

// System information: five report items; the sixth page, the local system tools, is reached from
// Maintenance.
const CHostedPageRow kStatusPages[] = {
    {&MakePage<CTopicItemDlg_Status_OS>, nullptr},
    {&MakePage<CTopicItemDlg_Status_Computer>, nullptr},
    {&MakePage<CTopicItemDlg_Status_Hardware>, nullptr},
    {&MakePage<CTopicItemDlg_Status_Network>, nullptr},
    {&MakePage<CTopicItemDlg_Status_Process>, nullptr},
    {&MakePage<CTopicItemDlg_Status_Misc>, nullptr},
};
// AddPage keeps the slot of a failed page, so a row's position is its page index. The enum values
// used by the items and by other pages depend on this row count.
static_assert(Count(kStatusPages) == CTopicTitleDlg_Status::PAGE_MISC + 1, "one row per page of the enum");
const CTopicItemRow kStatusItems[] = {
    {IDC_STATUS_ITEM_OS, 1, IDS_ITEM_OS, IDS_ITEM_OS_DESC, IDI_ITEM_OS, CTopicTitleDlg_Status::PAGE_OS},
    {IDC_STATUS_ITEM_COMPUTER, 2, IDS_ITEM_COMPUTER, IDS_ITEM_COMPUTER_DESC, IDI_ITEM_COMPUTER, CTopicTitleDlg_Status::PAGE_COMPUTER},
    {IDC_STATUS_ITEM_HARDWARE, 3, IDS_ITEM_HARDWARE, IDS_ITEM_HARDWARE_DESC, IDI_ITEM_HARDWARE, CTopicTitleDlg_Status::PAGE_HARDWARE},
    {IDC_STATUS_ITEM_NETWORK, 4, IDS_ITEM_NETWORK, IDS_ITEM_NETWORK_DESC, IDI_ITEM_NETWORK, CTopicTitleDlg_Status::PAGE_NETWORK},
    {IDC_STATUS_ITEM_PROCESS, 5, IDS_ITEM_PROCESSES, IDS_ITEM_PROCESSES_DESC, IDI_ITEM_PROCESSES, CTopicTitleDlg_Status::PAGE_PROCESS},
};
const CTitlePageLayout kStatusLayout{kStatusPages, Count(kStatusPages), kStatusItems, Count(kStatusItems)};

// The optimization tools (a page hosted by Optimization, with its own items). Its log covers the
// first three pages; it is closed before the network repair page.
enum { TOOLS_MEMORY, TOOLS_BURNIN, TOOLS_UNINSTALL, TOOLS_REPAIR };
const CHostedPageRow kToolsPages[] = {
    {&MakePage<CTopicItemDlg_Optimize_Tools_FreeMemory>, "Free Memory page Loaded ..."},
    {&MakePage<CTopicItemDlg_Optimize_Tools_CPUBurnInTest>, "Burn In Test page Loaded ..."},
    {&MakePage<CTopicItemDlg_Optimize_Tools_ProgramUninstall>, "Uninstall Program page Loaded ..."},
    {&MakePage<CTopicItemDlg_Optimize_Tools_NetworkRepair>, nullptr},
};
const CTopicItemRow kToolsItems[] = {
    {IDC_TOOLS_ITEM_FREEMEMORY, 1, IDS_ITEM_FREEMEMORY, IDS_ITEM_FREEMEMORY_DESC, IDI_ITEM_FREEMEM, TOOLS_MEMORY},
    {IDC_TOOLS_ITEM_BURNIN, 2, IDS_ITEM_BURNIN, IDS_ITEM_BURNIN_DESC, IDI_ITEM_BURNIN, TOOLS_BURNIN},
    {IDC_TOOLS_ITEM_UNINSTALL, 3, IDS_ITEM_UNINSTALL, IDS_ITEM_UNINSTALL_DESC, IDI_ITEM_UNINSTALL, TOOLS_UNINSTALL},
    {IDC_TOOLS_ITEM_NETREPAIR, 4, IDS_ITEM_NETREPAIR, IDS_ITEM_NETREPAIR_DESC, IDI_ITEM_NETREPAIR, TOOLS_REPAIR},
};
// The tools page is itself a CTopicTitleDlg hosted by Optimization, so it has a layout of its own:
// its pages, its items and its load log.
const CTitlePageLayout kToolsLayout{kToolsPages, Count(kToolsPages), kToolsItems, Count(kToolsItems),
                                    "\\log\\LoadingOptTools.dat", true};

// Optimization, with the warning popup.
const CHostedPageRow kOptimizePages[] = {
    {&MakePage<CTopicItemDlg_Optimize_Registry>, "Registry Optimizer Loaded ..."},
    {&MakePage<CTopicItemDlg_Optimize_HDD>, "Hard Disk Optimizer Loaded ..."},
    {&MakePage<CTopicItemDlg_Optimize_Tweaks>, "Performance Tweaks Loaded ..."},
    {&MakePage<CTopicItemDlg_Optimize_Tools>, "Optimize Tools Loaded ..."},
};
// The same row-to-index rule applies here: item page indexes and GetPage(PAGE_REGISTRY) rely on
// it.
static_assert(Count(kOptimizePages) == CTopicTitleDlg_Optimize::PAGE_TOOLS + 1, "one row per page of the enum");
const CTopicItemRow kOptimizeItems[] = {
    {IDC_OPTIMIZE_ITEM_REGISTRY, 1, IDS_ITEM_REGISTRY, IDS_ITEM_REGISTRY_DESC, IDI_ITEM_REGISTRY, CTopicTitleDlg_Optimize::PAGE_REGISTRY},
    {IDC_OPTIMIZE_ITEM_HDD, 2, IDS_ITEM_HARDDISK, IDS_ITEM_HARDDISK_DESC, IDI_ITEM_HARDDISK, CTopicTitleDlg_Optimize::PAGE_HDD},
    {IDC_OPTIMIZE_ITEM_TWEAKS, 3, IDS_ITEM_TWEAKS, IDS_ITEM_TWEAKS_DESC, IDI_ITEM_TWEAKS, CTopicTitleDlg_Optimize::PAGE_TWEAKS, -1, true},
    {IDC_OPTIMIZE_ITEM_TOOLS, 4, IDS_ITEM_OPTTOOLS, IDS_ITEM_OPTTOOLS_DESC, IDI_ITEM_OPTTOOLS, CTopicTitleDlg_Optimize::PAGE_TOOLS},
};
const CTitlePageLayout kOptimizeLayout{kOptimizePages, Count(kOptimizePages), kOptimizeItems, Count(kOptimizeItems),
                                       "\\log\\LoadingOpt.dat", false, true};

// Customization, with the warning popup.
const CHostedPageRow kCustomizePages[] = {
    {&MakePage<CTopicItemDlg_Customize_Desktop>, "User Interface page Loaded ..."},
    {&MakePage<CTopicItemDlg_Customize_System>, "System page Loaded ..."},
    {&MakePage<CTopicItemDlg_Customize_LogOnOff>, "Log on Off page Loaded ..."},
    {&MakePage<CTopicItemDlg_Customize_Network>, "Network page Loaded ..."},
    {&MakePage<CTopicItemDlg_Customize_Security>, "Security page Loaded ..."},
    {&MakePage<CTopicItemDlg_Customize_Misc>, "C Misc page Loaded ..."},
};
// Each Customization item sets warned with no other topic, so every one of its pages opens through
// OpenTweakPage and the popup.
const CTopicItemRow kCustomizeItems[] = {
    {IDC_CUSTOMIZE_ITEM_DESKTOP, 1, IDS_ITEM_DESKTOP, IDS_ITEM_DESKTOP_DESC, IDI_ITEM_DESKTOP, 0, -1, true},
    {IDC_CUSTOMIZE_ITEM_SYSTEM, 2, IDS_ITEM_SYSTEM, IDS_ITEM_SYSTEM_DESC, IDI_ITEM_SYSTEM, 1, -1, true},
    {IDC_CUSTOMIZE_ITEM_LOGONOFF, 3, IDS_ITEM_LOGON, IDS_ITEM_LOGON_DESC, IDI_ITEM_LOGON, 2, -1, true},
    {IDC_CUSTOMIZE_ITEM_NETWORK, 4, IDS_ITEM_NETWORK, IDS_ITEM_CUSTNET_DESC, IDI_ITEM_CUSTNET, 3, -1, true},
    {IDC_CUSTOMIZE_ITEM_SECURITY, 5, IDS_ITEM_SECURITY, IDS_ITEM_SECURITY_DESC, IDI_ITEM_SECURITY, 4, -1, true},
    {IDC_CUSTOMIZE_ITEM_MISC, 6, IDS_ITEM_MISC, IDS_ITEM_MISC_DESC, IDI_ITEM_MISC, 5, -1, true},
};
const CTitlePageLayout kCustomizeLayout{kCustomizePages, Count(kCustomizePages), kCustomizeItems,
                                        Count(kCustomizeItems), "\\log\\LoadingCsut.dat", false, true};

// Maintenance: it also hosts the benchmark page that AutoTune leads to (its own item stays hidden);
// the junk cleaner shows without its banner here; the local system tools item opens the
// miscellaneous page of System information.
const CHostedPageRow kReportPages[] = {
    {&MakePage<CTopicItemDlg_Report_Benchmark>, nullptr},
    {&MakePage<CTopicItemDlg_Report_SystemLog>, nullptr},
    {&MakePage<CTopicItemDlg_Optimize_Garbage>, nullptr, true},
};
// PAGE_BENCHMARK, used by AutoTune's item, must stay the index of the benchmark row.
static_assert(Count(kReportPages) == CTopicTitleDlg_Report::PAGE_GARBAGE + 1, "one row per page of the enum");
// The local tools row names another topic, so OnPageCommand sends it to the System information
// title page instead of one of Report's own pages.
const CTopicItemRow kReportItems[] = {
    {IDC_REPORT_ITEM_BACKUP, 1, IDS_ITEM_BACKUP, IDS_ITEM_BACKUP_DESC, IDI_ITEM_BACKUP, CTopicTitleDlg_Report::PAGE_SYSTEMLOG},
    {IDC_REPORT_ITEM_CLEANER, 2, IDS_ITEM_CLEANER, IDS_ITEM_CLEANER_DESC, IDI_ITEM_CLEANER, CTopicTitleDlg_Report::PAGE_GARBAGE},
    {IDC_REPORT_ITEM_LOCALTOOLS, 3, IDS_ITEM_LOCALTOOLS, IDS_ITEM_LOCALTOOLS_DESC, IDI_ITEM_LOCALTOOLS, CTopicTitleDlg_Status::PAGE_MISC, TOPIC_STATUS},
};
// The last value is the control that BuildLayout hides when the page is shown.
const CTitlePageLayout kReportLayout{kReportPages, Count(kReportPages), kReportItems, Count(kReportItems),
                                     nullptr, false, false, IDC_REPORT_ITEM_BENCHMARK};

}  // namespace

CTopicTitleDlg_Status::CTopicTitleDlg_Status(IVeltraHost* host)
    : CTopicTitleDlg(IDD_TITLE_STATUS, host, TOPIC_STATUS, IDC_PAGE_BANNER,
                     CPageBanner{IDS_STATUS_TITLE, 0, IDS_STATUS_DESC, IDR_PNG_BANNER_SYSINFO}, &kStatusLayout)
{
}

// A hosted page of Optimization that is also a title page, so its items open its own tool pages
// through the same base class.
CTopicItemDlg_Optimize_Tools::CTopicItemDlg_Optimize_Tools(IVeltraHost* host)
    : CTopicTitleDlg(IDD_OPTIMIZE_TOOLS, host, TOPIC_OPTIMIZE, IDC_PAGE_BANNER,
                     CPageBanner{IDS_OPTIMIZE_TITLE, IDS_ITEM_OPTTOOLS, IDS_OPTIMIZE_DESC, IDR_PNG_BANNER_OPTIMIZE}, &kToolsLayout)
{
}

CTopicTitleDlg_Optimize::CTopicTitleDlg_Optimize(IVeltraHost* host)
    : CTopicTitleDlg(IDD_TITLE_OPTIMIZE, host, TOPIC_OPTIMIZE, IDC_OPTIMIZE_BANNER,
                     CPageBanner{IDS_OPTIMIZE_TITLE, 0, IDS_OPTIMIZE_DESC, IDR_PNG_BANNER_OPTIMIZE}, &kOptimizeLayout),
      m_scanner(new CRegistryScanner)
{
}

// The registry page's runs use this page's scanner: the pages go (their workers ended) before it.
CTopicTitleDlg_Optimize::~CTopicTitleDlg_Optimize() { DestroyPages(); }

BOOL CTopicTitleDlg_Optimize::OnInitDialog()
{
    // The base OnInitDialog builds the hosted pages, so the registry page exists, or its slot is
    // null, only after this call.
    CTopicTitleDlg::OnInitDialog();
    // The registry page shows and fixes what this page's scanner found; the background stages scan
    // with the same scanner.
    if (auto* registry = static_cast<CTopicItemDlg_Optimize_Registry*>(GetPage(PAGE_REGISTRY)))
        registry->SetScanner(m_scanner.get());
    return TRUE;
}

BOOL CTopicTitleDlg_Optimize::OnPageCommand(UINT id, UINT code)
{
    // Only ids from the root stage to the last stage are scan stages; every other command goes to
    // the item handling of the base class.
    if (id < IDC_OPTIMIZE_STAGE_ROOT || id > IDC_OPTIMIZE_STAGE_REST) return CTopicTitleDlg::OnPageCommand(id, code);
    // One job at a time: while another holds the busy guard (a stage, the page's scan or fix,
    // AutoTune), nothing starts.
    if (!TakeBusy(IDS_JOB_REGISTRY_SCAN)) return TRUE;
    CRegistryScanner* scanner = m_scanner.get();
    const UINT stage = id;
    // The job captures the scanner's raw pointer. The pages and their workers go in
    // ~CTopicTitleDlg_Optimize before m_scanner is released.
    auto job = [scanner, stage](CStopToken& stop) -> std::unique_ptr<CWorkResult> {
        // The stop token is set only for the scan's duration and cleared afterwards, so the
        // scanner does not keep the worker's token.
        scanner->SetStopToken(&stop);
        // The root and local machine stages have their own scans; any other id in the range runs
        // the rest of the registry.
        if (stage == IDC_OPTIMIZE_STAGE_ROOT) scanner->ScanRegistryRoot(nullptr);
        else if (stage == IDC_OPTIMIZE_STAGE_LM) scanner->ScanLocalMachine(nullptr);
        else scanner->ScanRegistryRest(nullptr);
        scanner->SetStopToken(nullptr);
        return nullptr;
    };
    if (!m_stageWorker.Start(job, m_hWnd, WM_VLT_WORK_DONE)) {
        // If the worker cannot start, the guard is released at once, since no completion message
        // will arrive to release it.
        ReleaseBusy(IDS_JOB_REGISTRY_SCAN);
        return TRUE;
    }
    // The tray animation starts only after the worker started, and it is paired with the stop in
    // the completion handler.
    m_pHost->StartTrayAnimation();
    return TRUE;
}

BOOL CTopicTitleDlg_Optimize::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result)
{
    if (msg != WM_VLT_WORK_DONE) return CTopicTitleDlg::OnMessage(msg, w, l, result);
    // The job returns no result; taking it still releases whatever the worker posted in lParam.
    TakeWorkResult<CWorkResult>(l);
    // The busy guard is released before the animation stops, so both are undone by the one message
    // that ends the stage.
    ReleaseBusy(IDS_JOB_REGISTRY_SCAN);
    m_pHost->StopTrayAnimation();
    result = 0;
    return TRUE;
}

CTopicTitleDlg_Customize::CTopicTitleDlg_Customize(IVeltraHost* host)
    : CTopicTitleDlg(IDD_TITLE_CUSTOMIZE, host, TOPIC_CUSTOMIZE, IDC_PAGE_BANNER,
                     CPageBanner{IDS_CUSTOMIZE_TITLE, 0, IDS_CUSTOMIZE_DESC, IDR_PNG_BANNER_CUSTOMIZE}, &kCustomizeLayout)
{
}

CTopicTitleDlg_Report::CTopicTitleDlg_Report(IVeltraHost* host)
    : CTopicTitleDlg(IDD_TITLE_REPORT, host, TOPIC_REPORT, IDC_PAGE_BANNER,
                     CPageBanner{IDS_REPORT_TITLE, 0, IDS_REPORT_DESC, IDR_PNG_BANNER_MAINTENANCE}, &kReportLayout)
{
}
