// The common page base: every title page and item page of the main window is a frameless child
// with the page face (bitmap 417), a banner, and on request the back button and label and the apply
// and undo buttons; it reaches the main window through IVeltraMainWindow.
//
// Content on first show. Every page is created when the program starts, but the user sees one of
// them; so a page is created cheap and builds what it shows when it is first shown:
// - An item page is created as an empty dialog: its template's controls and its OnInitDialog wait
//   for the first show (InitAtFirstShow, the item pages' default). A page with state that must live
//   from the start keeps its OnInitDialog at creation and only its controls for later
//   (TemplateControlsAtFirstShow: the title pages, whose hosted pages are created with them; the
//   free-memory page, which samples from the start), or is made whole at once (InitAtCreation: the
//   AutoTune page, the first one shown). Such an OnInitDialog reaches no template control.
// - OnFirstShow() builds the rest: it decodes images, creates bitmap buttons and fonts, fills lists
//   and reads the registry. The base calls it once, just before the page first becomes visible
//   (whether shown by ShowWindow or SetWindowPos), before any handler of the page sees the message
//   that shows it, so a WM_SHOWWINDOW handler of the page finds the content built. The template's
//   controls, then a waiting OnInitDialog, come first.
// - The base's helpers defer by themselves: SetUpBanner, StyleBanner, PlaceBanner, ShowBanner,
//   CreateBackControls and CreateApplyUndoButtons called before the first show
//   do their work at the first show, in the order they were called, before OnFirstShow; the page
//   face's outline is set then too. Called later, they act at once. WhenShown(work) does the same
//   for a page's own piece of work. Bitmap buttons (CBMPButton) made while the page is hidden take
//   their size at once and load their bitmaps and outline after OnFirstShow, still before the page
//   is seen.
// - A page that must have its content at once (a test that drives a hidden page, a page another
//   page fills) calls BuildContent(): it runs the first-show work then, once.
// New pages follow the same split: a constructor that only stores, and the rest in OnInitDialog
// and OnFirstShow, which both run at the first show unless the page says otherwise.
#pragma once

#include <functional>
#include <vector>

#include "bmp_button.h"
#include "fw/dialog_template.h"
#include "fw/file.h"
#include "label.h"
#include "skinable_dialog.h"
#include "topic_controls.h"

class CBusyGuard;
class CProgramOptions;
class CVeltraPageDlg;

// What the pages (and the memory monitor bar) ask of the main window: to go somewhere, the options
// record, and the busy guard. The main window implements it; pages know only this, so the main
// window's header, which knows every page, is never theirs.
class IVeltraMainWindow {
public:
    virtual ~IVeltraMainWindow() = default;

    // The window the pages are children of.
    virtual CWnd* PageParent() = 0;
    // Switches to a topic (0 AutoTune … 5 Options); an index outside 0…5 hides every page.
    virtual void ShowTopic(int index) = 0;
    // Shows hosted page `page` of a topic's title page (the title page makes way for it).
    virtual void ShowItemPage(int topic, int page) = 0;
    // Opens the help panel with the text, or with the current topic's help when the text is empty.
    virtual void ShowHelp(const char* text) = 0;
    // Shows the Maintenance topic's system-log page with the keyboard focus on its backup button.
    virtual void ShowSystemLogBackup() = 0;
    // The tweak page of a topic (Optimization or Customization) that waits behind the warning
    // popup: the index of the page on the topic's title page, -1 for none. A new request replaces
    // the topic's earlier one; -1 clears it.
    virtual void SetTweakPageRequest(int topic, int page) = 0;
    virtual int GetTweakPageRequest(int topic) const = 0;
    // Brings the window back from the tray or the task bar.
    virtual void Restore() = 0;
    // Has the Options page copy the options record into its check boxes again.
    virtual void RefillOptionsPage() = 0;
    // The options record (null in tests that run pages alone).
    virtual CProgramOptions* GetOptions() const = 0;
    // The one busy guard of the jobs that change the machine (busy_guard.h).
    virtual CBusyGuard& Busy() = 0;
};

// A page's banner: title (with an optional second text joined by " - "), description and image.
struct CPageBanner {
    UINT title = 0;
    UINT subtitle = 0;  // 0: the title alone
    UINT desc = 0;
    UINT image = 0;     // a "PNG" resource
};
CString BannerTitleText(const CPageBanner& banner);

class CVeltraPageDlg : public CSkinableDialog {
public:
    CVeltraPageDlg(UINT nIDTemplate, IVeltraMainWindow* mainWnd, int topic);

    // Creates the page (hidden) as a child of the main window; it stands at (18, 112) from its first
    // show. Pages of every level are siblings in the main window, so a title page can hide itself
    // while one of its pages shows.
    BOOL CreatePage();

    BOOL OnInitDialog() override;
    void OnDraw(HDC dc) override;
    // Enter and Escape never close a page.
    void OnOK() override {}
    void OnCancel() override {}

    // The skin operation: puts the page face (bitmap 417, transparent 0x00FF00) on the page again.
    // The page takes the face's size and its outline when it is first shown; later calls act at once.
    virtual void LoadSkin();

    // Runs the first-show work now, if it has not run yet (see the top of this file).
    void BuildContent();
    bool IsContentBuilt() const { return m_bContentBuilt; }
    // Runs work at the first show (in the order of the calls), or at once when that has passed.
    void WhenShown(std::function<void()> work);
    // Title pages go back to their own start view (their item pages hidden); item pages do nothing.
    virtual void ResetView() {}
    // The main window is closing: a page keeps what it must (the free-memory page its threshold).
    // Title pages pass it on to the pages they host.
    virtual void OnProgramClosing() {}
    // The Options page copies Option1 … Option6 of the options record into its check boxes again
    // (without the defaults for -1 and without the Run value test). Called through the main window's
    // RefillOptionsPage when the memory monitor bar hides itself with its own button; other pages
    // do nothing.
    virtual void RefillOptions() {}

    // Banner in the fonts of the pages ("Tahoma" title, "Verdana" description) at (120, 25), 480 × 65.
    void StyleBanner(CTopicTitle& banner, const CPageBanner& texts);
    void PlaceBanner(CTopicTitle& banner);
    // The page's banner from its template's control controlId: taken, styled and placed at the first
    // show (its control may only be made then), at once on a page already shown.
    void SetUpBanner(CTopicTitle& banner, UINT controlId, const CPageBanner& texts);
    // Topic items: icon, title and description in the fonts of the pages, placed in a slot (1…6).
    void StyleTopicItem(CTopicItem& item, UINT title, UINT desc, UINT icon);
    void PlaceTopicItem(CWnd& item, int slot);
    // Labels of the pages: "Tahoma", transparent over the page face.
    void StyleLabel(CLabel& label, int points = 9, COLORREF color = RGB(0x1E, 0x2A, 0x3A), bool bold = false);

    // The back button (command 0x9025) and the back label "Volver" (control 1041): both go back
    // to the page's topic.
    BOOL CreateBackControls();
    // The apply (0x901A) and undo (0x901B) buttons, at (x, y) and beside it.
    BOOL CreateApplyUndoButtons(int x, int y);

    // Numeric tweaks: the check box is cleared, the value (when above 0) written into the edit box,
    // and the edit box disabled; reading takes atoi of the edit box's text.
    void ShowNumericTweak(int value, int checkBoxId, int editBoxId);
    void ReadNumericTweak(int& value, int editBoxId);
    // Tab pages: the tab-control texture of the visual style as background, when UxTheme offers it.
    static void EnableThemedTabBackground(HWND wnd);

    // A job that changes the machine takes the main window's busy guard before it starts
    // (IDS_JOB_*). When another job holds it, a message box on this page says which, and the result
    // is false. A page without a main window (tests of pages alone) may always start.
    bool TakeBusy(UINT jobName);
    void ReleaseBusy(UINT jobName);

    IVeltraMainWindow* m_pMainWnd;
    int m_nTopic;

protected:
    // The page's content that waits for its first show (see the top of this file).
    virtual void OnFirstShow() {}
    // When the template's controls and the page's OnInitDialog come (see the top of this file); the
    // constructor calls one of the three (the last call counts). Template controls at the first
    // show: OnInitDialog runs at creation, without them; they are made, in template order, just
    // before the first-show work. Initialisation at the first show: the controls and OnInitDialog
    // both come then, before the deferred helpers and OnFirstShow (the item pages' default).
    // Initialisation at creation: the page is made whole at once (the base's default).
    void TemplateControlsAtFirstShow() { m_timing = CONTROLS_AT_FIRST_SHOW; }
    void InitAtFirstShow() { m_timing = INIT_AT_FIRST_SHOW; }
    void InitAtCreation() { m_timing = INIT_AT_CREATION; }

    void PreDispatch(UINT msg, WPARAM w, LPARAM l) override;
    BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result) override;
    BOOL OnCommand(WPARAM w, LPARAM l) override;
    // The page's own commands, after the back commands.
    virtual BOOL OnPageCommand(UINT id, UINT code) { (void)id; (void)code; return FALSE; }

    CBMPButton m_btnBack;
    CLabel m_lblBack;
    CBMPButton m_btnApply;
    CBMPButton m_btnUndo;
private:
    void ApplyFaceOutline();
    // Gives the page its face's size, and with place its place in the main window, in one move.
    void FitFace(bool place);
    BOOL CreateWithoutControls(CWnd* parent);
    void CreateBackControlsNow();
    BOOL CreateApplyUndoButtonsNow(int x, int y);

    bool m_bContentBuilt = false;
    bool m_bCreatedAsPage = false;  // by CreatePage, as a page of the main window
    enum { INIT_AT_CREATION, CONTROLS_AT_FIRST_SHOW, INIT_AT_FIRST_SHOW } m_timing = INIT_AT_CREATION;
    std::vector<std::function<void()>> m_deferred;
    std::vector<CDialogTemplateItem> m_laterControls;
};

// An item page: the frame (banner, back button and label) that each subsystem's page fills.
class CTopicItemDlg : public CVeltraPageDlg {
public:
    CTopicItemDlg(UINT nIDTemplate, IVeltraMainWindow* mainWnd, int topic, const CPageBanner& banner);
    BOOL OnInitDialog() override;
    // Some pages are shown without their banner (the junk cleaner from Maintenance).
    void ShowBanner(bool show);

protected:
    CPageBanner m_banner;
    CTopicTitle m_wndTitle;
};

// Writes a page-load log: a text file created anew, one fixed line per page created.
class CPageLoadLog {
public:
    // Creates the file (the log folder first); lines are dropped when it cannot be opened.
    explicit CPageLoadLog(const CString& path);
    ~CPageLoadLog();
    void Line(const char* text);
    void Close();

private:
    CStdioFile m_file;
};
