// The six title pages, one per topic, and the optimization tools page: a banner, the topic items
// in their slots and the item pages they host (created once, shown one at a time).
#pragma once

#include "autotune.h"
#include "fw/worker.h"
#include "host_window.h"
#include "gif_anim.h"
#include "item_pages.h"
#include "program_options.h"

#include <memory>
#include <vector>

class CRegistryScanner;

// What a title page hosts and shows, as data. The pages are created in the order of their rows;
// while a page-load log is open, each row's line is written after its page is created, and the log
// is closed before the first row without a line (the pages from there on are not logged).
struct CHostedPageRow {
    CVeltraPageDlg* (*create)(IVeltraHost* host);
    const char* logLine;      // null: not logged (the log is closed before this page)
    bool hideBanner = false;  // the page shows without its banner when reached from here
};
// A topic item: the control, its slot (1…6), title and description strings, icon, and what a click
// shows: hosted page `page` of this title page, or, with `topic` set, hosted page `page` of that
// topic's title page (this page hides itself first).
struct CTopicItemRow {
    UINT controlId;
    int slot;
    UINT title;
    UINT desc;
    UINT icon;
    int page;
    int topic = -1;  // -1: this title page
    // An advanced tweak page: with Option6 at 0 the warning popup stands in front of it.
    bool warned = false;
};
struct CTitlePageLayout {
    const CHostedPageRow* pages;
    int pageCount;
    const CTopicItemRow* items;
    int itemCount;
    const char* logFile = nullptr;  // below the program folder; null: no page-load log
    bool backControls = false;      // a hosted title page has the back button and label
    bool warningPopup = false;      // the warning popup is created after the pages (and logged)
    UINT hiddenControl = 0;         // a control of the dialog template that stays hidden
};

// A page that hosts item pages: each topic item shows one of them. Its pages and items come from
// its layout; BuildLayout is the one routine that creates and places them.
class CTopicTitleDlg : public CVeltraPageDlg {
public:
    CTopicTitleDlg(UINT nIDTemplate, IVeltraHost* host, int topic, UINT bannerId, const CPageBanner& banner,
                   const CTitlePageLayout* layout = nullptr);
    ~CTopicTitleDlg() override;

    BOOL OnInitDialog() override;
    // Back to the page's own view: every hosted page hidden (and reset in turn).
    void ResetView() override;
    // Passed on to every hosted page.
    void OnProgramClosing() override;
    // The page's face and those of its hosted pages.
    void LoadSkin() override;
    // Hides this page and all hosted pages, then shows hosted page index (nothing for another index).
    void ShowItemPage(int index);

    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CVeltraPageDlg* GetPage(int index) const;

protected:
    // Destroys the hosted pages (a page whose jobs use what a derived title page owns goes first).
    void DestroyPages();
    // Creates the layout's pages, popup and items, writing its page-load log.
    void BuildLayout(const CTitlePageLayout& layout);
    // Creates a hosted page (hidden, at the page position); its index, or -1 when it failed. A failed
    // page keeps its place as an empty one (GetPage gives null), so later pages keep their indexes.
    int AddPage(CVeltraPageDlg* page);
    // Styles and places the topic item of control id in a slot; a click shows hosted page pageIndex
    // (of the title page of topic, when topic is not -1).
    void AddItem(UINT controlId, int slot, UINT title, UINT desc, UINT icon, int pageIndex, int topic = -1,
                 bool warned = false);
    // Opens an advanced tweak page: behind the warning popup when Option6 is 0 (any other value,
    // -1 for never stored included, opens it at once and asks to restart when a restart is due).
    void OpenTweakPage(int index);
    // The click on one of the page's topic items (only called for items added with a page index -1).
    virtual void OnItemClicked(UINT controlId) { (void)controlId; }
    BOOL OnPageCommand(UINT id, UINT code) override;

    IVeltraHost* m_pHost;
    UINT m_nBannerId;
    CPageBanner m_banner;
    CTopicTitle m_wndTitle;
    const CTitlePageLayout* m_pLayout;

    struct CItemEntry {
        CTopicItem* control;
        UINT id;
        int page;
        int topic;
        bool warned;
    };
    std::vector<CItemEntry> m_items;
    std::vector<CVeltraPageDlg*> m_pages;
    // The warning popup in front of the advanced tweak pages (layouts that ask for it).
    CCommonDlg_WarningPopup* m_pWarningPopup = nullptr;
};

// Topic 0: the AutoTune page: the ready state, the analysis with its recommendation list, the
// tuning pass and the completed state that leads to the benchmark report.
class CTopicTitleDlg_Autotune : public CTopicTitleDlg {
public:
    explicit CTopicTitleDlg_Autotune(IVeltraHost* host);
    ~CTopicTitleDlg_Autotune() override;
    BOOL OnInitDialog() override;
    // The ready-state layout and texts; run at initialisation and on every switch to the topic
    // (once the tuning pass has completed, the completed-state layout instead).
    void Refresh();
    void SetStatusText(const char* text);
    CString GetStatusText() const;
    // The start button follows the navigation lock.
    void EnableStartButton(bool enable);
    static bool CanRun() { return true; }
    // A notification of the work (WM_USER+1, +2, +3, +5): the status text, the start button, and a
    // line in the status log "\log\AutoTuneStatus.dat".
    void OnNotification(UINT message, WPARAM stage);
    // The end of a phase: the recommendation list after the analysis, the completed state after
    // the tuning pass.
    void OnResult(const CAutoTuneResult& result);
    int IsAnalysed() const { return m_bAnalysed; }
    int IsTuned() const { return m_bTuned; }

protected:
    void OnItemClicked(UINT controlId) override;
    BOOL OnPageCommand(UINT id, UINT code) override;

private:
    void OnStart();
    void ShowCompleted();
    // The note, the animation and the recommendation list, made once, when a run first needs them.
    void MakeRunControls();
    void OpenStatusLog(bool fresh);

    CTopicItem m_itemBenchmark;
    CBMPButton m_btnAutoTune;
    CLabel m_lblMain;
    CLabel m_lblStatus;
    CLabel m_lblNote2;
    CGifAnimCtrl m_animation;
    CEdit m_editList;
    HFONT m_listFont = nullptr;
    bool m_bRunControlsMade = false;
    int m_bAnalysed = 0;  // the analysis finished; never reset while the program runs
    int m_bTuned = 0;     // the tuning pass finished
    CAutoTuneAnalysis m_analysis;
    CAutoTunePass m_pass;  // what the last completed tuning pass did
    int m_bLogging = 0;   // notifications go to the status log while a phase runs
};

// Topic 1: System information, five report items and six pages (the sixth, the local system tools,
// is reached from Maintenance).
class CTopicTitleDlg_Status : public CTopicTitleDlg {
public:
    enum { PAGE_OS, PAGE_COMPUTER, PAGE_HARDWARE, PAGE_NETWORK, PAGE_PROCESS, PAGE_MISC };
    explicit CTopicTitleDlg_Status(IVeltraHost* host);
};

// The optimization tools page of topic 2: free memory, burn-in test, uninstaller, network repair.
class CTopicItemDlg_Optimize_Tools : public CTopicTitleDlg {
public:
    explicit CTopicItemDlg_Optimize_Tools(IVeltraHost* host);
};

// Topic 2: Optimization, with its page-load log "\log\LoadingOpt.dat".
class CTopicTitleDlg_Optimize : public CTopicTitleDlg {
public:
    enum { PAGE_REGISTRY, PAGE_HDD, PAGE_TWEAKS, PAGE_TOOLS };
    explicit CTopicTitleDlg_Optimize(IVeltraHost* host);
    ~CTopicTitleDlg_Optimize() override;
    BOOL OnInitDialog() override;
    // The scanner the registry page shows and fixes, and the background stages use.
    CRegistryScanner* GetScanner() const { return m_scanner.get(); }

protected:
    // Commands 1004, 1005 and 1006: the root, local-machine or category stage on the page's
    // worker, with the tray animation, under the busy guard.
    BOOL OnPageCommand(UINT id, UINT code) override;
    // The stage's end: the guard and the tray animation are let go.
    BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result) override;

private:
    std::unique_ptr<CRegistryScanner> m_scanner;
    // Declared after the scanner: it ends its stage before the scanner goes.
    CWorker m_stageWorker;
};

// Topic 3: Customization, with its page-load log "\log\LoadingCsut.dat".
class CTopicTitleDlg_Customize : public CTopicTitleDlg {
public:
    explicit CTopicTitleDlg_Customize(IVeltraHost* host);
};

// Topic 4: Maintenance: backup and restore, junk cleaner and the local system tools; it also hosts
// the benchmark page that AutoTune leads to.
class CTopicTitleDlg_Report : public CTopicTitleDlg {
public:
    enum { PAGE_BENCHMARK, PAGE_SYSTEMLOG, PAGE_GARBAGE };
    explicit CTopicTitleDlg_Report(IVeltraHost* host);
};

// Topic 5: Options: the six option boxes (Option2's hidden), "Guardar", and the start-up entry
// "Veltra" under HKLM\...\Run kept in step with Option5.
class CTopicTitleDlg_Option : public CTopicTitleDlg {
public:
    explicit CTopicTitleDlg_Option(IVeltraHost* host);
    BOOL OnInitDialog() override;
    // Copies Option1 … Option6 of the options record into the boxes again (no defaults for -1, no
    // look at the start-up entry): the memory monitor bar's restore asks for it.
    void RefillOptions() override;
    // "Guardar": the boxes into the options record and the registry, and the start-up entry.
    void Save();

    // The start-up entry: HKEY_LOCAL_MACHINE, this key, value "Veltra".
    static const char* const kRunKey;
    static const char* const kRunValue;

protected:
    void OnFirstShow() override;
    BOOL OnPageCommand(UINT id, UINT code) override;

private:
    void Load();
    void PushBoxes();
    CProgramOptions* Options();

    CButton m_chkOption[6];
    CLabel m_lblOption[6];
    CBMPButton m_btnSave;
    int m_nOption[6] = {0, 0, 0, 0, 0, 0};
    std::unique_ptr<CProgramOptions> m_ownOptions;  // when the window offers none (pages alone)
};
