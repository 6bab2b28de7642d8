// The six title pages, one per topic, and the optimization tools page: a banner, the topic items
// in their slots and the item pages they host (created once, shown one at a time).
#pragma once

#include "gif_anim.h"
#include "item_pages.h"

#include <memory>
#include <vector>

class CRegistryScanner;

// A page that hosts item pages: each topic item shows one of them.
class CTopicTitleDlg : public CVeltraPageDlg {
public:
    CTopicTitleDlg(UINT nIDTemplate, CVeltraMainDlg* mainWnd, int topic, UINT bannerId, const CPageBanner& banner);
    ~CTopicTitleDlg() override;

    BOOL OnInitDialog() override;
    // Back to the page's own view: every hosted page hidden (and reset in turn).
    void ResetView() override;
    // The page's face and those of its hosted pages.
    void LoadSkin() override;
    // Hides this page and all hosted pages, then shows hosted page index (nothing for another index).
    void ShowItemPage(int index);

    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CVeltraPageDlg* GetPage(int index) const;

protected:
    // Creates a hosted page (hidden, at the page position); its index, or -1 when it failed (it is
    // then left out).
    int AddPage(CVeltraPageDlg* page);
    // Styles and places the topic item of control id in a slot; a click shows hosted page pageIndex.
    void AddItem(UINT controlId, int slot, UINT title, UINT desc, UINT icon, int pageIndex);
    // The click on one of the page's topic items (only called for items added with a page index -1).
    virtual void OnItemClicked(UINT controlId) { (void)controlId; }
    BOOL OnPageCommand(UINT id, UINT code) override;

    UINT m_nBannerId;
    CPageBanner m_banner;
    CTopicTitle m_wndTitle;

    struct CItemEntry {
        CTopicItem* control;
        UINT id;
        int page;
    };
    std::vector<CItemEntry> m_items;
    std::vector<CVeltraPageDlg*> m_pages;
};

// Topic 0: the AutoTune page. Its analysis and tuning pass are not part of this version: the page
// shows its texts and its start button, which stays disabled.
class CTopicTitleDlg_Autotune : public CTopicTitleDlg {
public:
    explicit CTopicTitleDlg_Autotune(CVeltraMainDlg* mainWnd);
    BOOL OnInitDialog() override;
    // The ready-state layout and texts; run at initialisation and on every switch to the topic.
    void Refresh();
    void SetStatusText(const char* text);
    CString GetStatusText() const;
    // The start button follows the navigation lock, but only once AutoTune can run.
    void EnableStartButton(bool enable);
    // Whether the AutoTune analysis exists in this version.
    static bool CanRun() { return false; }

protected:
    void OnItemClicked(UINT controlId) override;
    BOOL OnPageCommand(UINT id, UINT code) override;

private:
    CTopicItem m_itemBenchmark;
    CBMPButton m_btnAutoTune;
    CLabel m_lblMain;
    CLabel m_lblStatus;
    CLabel m_lblNote2;
    CGifAnimCtrl m_animation;
};

// Topic 1: System information, five report items and six pages (the sixth, the local system tools,
// is reached from Maintenance).
class CTopicTitleDlg_Status : public CTopicTitleDlg {
public:
    enum { PAGE_OS, PAGE_COMPUTER, PAGE_HARDWARE, PAGE_NETWORK, PAGE_PROCESS, PAGE_MISC };
    explicit CTopicTitleDlg_Status(CVeltraMainDlg* mainWnd);
    BOOL OnInitDialog() override;
};

// The optimization tools page of topic 2: free memory, burn-in test, uninstaller, network repair.
class CTopicItemDlg_Optimize_Tools : public CTopicTitleDlg {
public:
    explicit CTopicItemDlg_Optimize_Tools(CVeltraMainDlg* mainWnd);
    BOOL OnInitDialog() override;
};

// Topic 2: Optimization, with its page-load log "\log\LoadingOpt.dat".
class CTopicTitleDlg_Optimize : public CTopicTitleDlg {
public:
    enum { PAGE_REGISTRY, PAGE_HDD, PAGE_TWEAKS, PAGE_TOOLS };
    explicit CTopicTitleDlg_Optimize(CVeltraMainDlg* mainWnd);
    ~CTopicTitleDlg_Optimize() override;
    BOOL OnInitDialog() override;
    // The scanner the registry page shows and fixes, and the background stages use.
    CRegistryScanner* GetScanner() const { return m_scanner.get(); }

protected:
    // Commands 1004, 1005 and 1006: the root, local-machine or category stage on the main
    // window's worker, with the tray animation; nothing while the worker is busy.
    BOOL OnPageCommand(UINT id, UINT code) override;

private:
    CCommonDlg_WarningPopup* m_pWarningPopup = nullptr;
    std::unique_ptr<CRegistryScanner> m_scanner;
};

// Topic 3: Customization, with its page-load log "\log\LoadingCsut.dat".
class CTopicTitleDlg_Customize : public CTopicTitleDlg {
public:
    explicit CTopicTitleDlg_Customize(CVeltraMainDlg* mainWnd);
    ~CTopicTitleDlg_Customize() override;
    BOOL OnInitDialog() override;

private:
    CCommonDlg_WarningPopup* m_pWarningPopup = nullptr;
};

// Topic 4: Maintenance: backup and restore, junk cleaner and the local system tools; it also hosts
// the benchmark page that AutoTune leads to.
class CTopicTitleDlg_Report : public CTopicTitleDlg {
public:
    enum { PAGE_BENCHMARK, PAGE_SYSTEMLOG, PAGE_GARBAGE };
    explicit CTopicTitleDlg_Report(CVeltraMainDlg* mainWnd);
    BOOL OnInitDialog() override;

protected:
    void OnItemClicked(UINT controlId) override;
};

// Topic 5: Options. The option check boxes come with the Options page of a later version.
class CTopicTitleDlg_Option : public CTopicTitleDlg {
public:
    explicit CTopicTitleDlg_Option(CVeltraMainDlg* mainWnd);
    BOOL OnInitDialog() override;
};
