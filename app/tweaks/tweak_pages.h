// The tweak pages of Optimization and Customization: one topic page class hosting tab pages in a
// tab control, one tab page class driven by the catalogue's rows (tweak_catalogue.h). A tab page
// shows its rows (checkbox, title label as a link or grey by the running Windows, edit boxes),
// loads them from the system, applies them on "Aplicar" and reloads them on "Deshacer"; a label
// click puts the row's help into the main window's help panel.
#pragma once

#include "page_base.h"
#include "resource.h"
#include "page_rules.h"
#include "tweak_page_rules.h"
#include "tweak_store.h"
#include "fw/handles.h"

#include <memory>
#include <vector>

class CTweakTopicPage;

class CTweakTabPage : public CDialog {
public:
    CTweakTabPage(CTweakTopicPage* owner, int tabIndex);
    ~CTweakTabPage() override;

    // Creates the page (hidden) as a child of parent with its controls, then loads and shows the
    // settings.
    BOOL CreateTab(CWnd* parent, const RECT& place);

    // Reads every row (restricted to the running Windows on the performance tabs) and puts the
    // values into the controls.
    void Load();
    // Writes the rows "Aplicar" writes (tweak_page_rules.h), sets the reboot marker after rows that
    // need it, then loads again so the controls show what the system holds. Returns the rows the
    // system refused to write.
    std::vector<CRefusedRow> Apply();
    // Discards unapplied changes: load again, nothing written.
    void Undo() { Load(); }

    bool HasChanges() const { return m_bChanged; }
    int TabIndex() const { return m_nTab; }
    const CTweakTab& Tab() const { return TweakTab(m_nTab); }
    // The row's controls as they are now.
    CTweakRowState ReadControls(int row) const;

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

protected:
    BOOL OnCommand(WPARAM w, LPARAM l) override;
    // Commands of controls the page adds beyond its rows.
    virtual BOOL OnExtraCommand(UINT id, UINT code) { (void)id; (void)code; return FALSE; }
    // Called once the rows stand; pages with more controls add them here.
    virtual void AddExtraControls() {}
    // The tweak group of the tab, and the group that holds the reboot marker.
    TweakStore& Group() { return *m_group; }
    PerformanceTweakSet m_marker;
    CTweakTopicPage* m_pOwner;
    CFontHandle m_font;
    std::vector<std::unique_ptr<CLabel>> m_extraLabels;  // titles of boxes, tool descriptions

private:
    struct CRowWindows {
        UINT checkId = 0;
        UINT labelId = 0;
        UINT editId[3] = {0, 0, 0};
        CLabel* label = nullptr;
        bool applies = true;            // the row applies to the running Windows
    };
    void BuildRows();
    void Display();
    void SetChanged(bool changed);
    HWND MakeControl(const char* cls, const char* text, DWORD style, const RECT& r, UINT id, DWORD exStyle = 0);
    int RowOfControl(UINT id, bool* isCheck, bool* isLabel) const;

    int m_nTab;
    std::unique_ptr<TweakStore> m_group;
    OPERATESYSTEM m_os = OS_WINXP;
    std::vector<CRowWindows> m_rows;
    std::vector<CTweakValue> m_values;       // the page's copy of the settings, as last loaded
    std::vector<CTweakRowState> m_shown;     // what the controls showed after the last load
    bool m_bFilling = false;                 // the page itself is writing the controls
    bool m_bChanged = false;
};

// The security tab: its rows and the three tools "Hide Drive", "Block Drive" and "Show Installed
// HotFix" with their descriptions.
class CTabPage_Customize_Security_Tab1 : public CTweakTabPage {
public:
    explicit CTabPage_Customize_Security_Tab1(CTweakTopicPage* owner);
    // One of the three tools was pressed (IDC_TWEAK_HIDE_DRIVE, IDC_TWEAK_BLOCK_DRIVE,
    // IDC_TWEAK_SHOW_HOTFIX).
    virtual void OnSecurityTool(UINT command);

protected:
    void AddExtraControls() override;
    BOOL OnExtraCommand(UINT id, UINT code) override;
};

// A topic page with tweak tabs: banner, back controls, the tab control and "Aplicar" and
// "Deshacer". The tabs are built when the page is first shown, so that start-up creates no rows
// and reads no setting.
class CTweakTopicPage : public CTopicItemDlg {
public:
    CTweakTopicPage(UINT nIDTemplate, IVeltraMainWindow* mainWnd, int topic, const CPageBanner& banner,
                    std::vector<int> tabs, bool askRestartAfterApply);
    ~CTweakTopicPage() override;

    // A tab page reports that the user changed (or reverted) one of its controls.
    void OnTabChanged(CTweakTabPage* tab);
    // The main window's help panel, with a row's help.
    void ShowHelp(const CString& text);
    // When the reboot marker is set: IDS_TWEAK_RESTART_QUESTION with Yes and No; Yes restarts Windows.
    void AskRestartIfMarked();

    int TabCount() const { return static_cast<int>(m_tabs.size()); }
    CTweakTabPage* CurrentTab() const;

protected:
    // Builds the tab control and the tab pages.
    void OnFirstShow() override;
    BOOL OnPageCommand(UINT id, UINT code) override;
    BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result) override;
    // Tab pages are made here; a page with a tab of its own kind overrides it.
    virtual CTweakTabPage* MakeTab(int tabIndex);
    void OnApply();
    void OnUndo();
    void UpdateButtons();

    std::vector<int> m_tabIndexes;
    std::vector<std::unique_ptr<CTweakTabPage>> m_tabs;
    CXPTabCtrl m_tabCtrl;
    CLabel m_lblRefused;
    PerformanceTweakSet m_marker;
    bool m_bAskRestart;
};

class CTopicItemDlg_Optimize_Tweaks : public CTweakTopicPage {
public:
    explicit CTopicItemDlg_Optimize_Tweaks(IVeltraMainWindow* mainWnd);
};

class CTopicItemDlg_Customize_Desktop : public CTweakTopicPage {
public:
    explicit CTopicItemDlg_Customize_Desktop(IVeltraMainWindow* mainWnd);
};

class CTopicItemDlg_Customize_System : public CTweakTopicPage {
public:
    explicit CTopicItemDlg_Customize_System(IVeltraMainWindow* mainWnd);
};

class CTopicItemDlg_Customize_LogOnOff : public CTweakTopicPage {
public:
    explicit CTopicItemDlg_Customize_LogOnOff(IVeltraMainWindow* mainWnd);
};

class CTopicItemDlg_Customize_Network : public CTweakTopicPage {
public:
    explicit CTopicItemDlg_Customize_Network(IVeltraMainWindow* mainWnd);
};

class CTopicItemDlg_Customize_Security : public CTweakTopicPage {
public:
    explicit CTopicItemDlg_Customize_Security(IVeltraMainWindow* mainWnd);

protected:
    CTweakTabPage* MakeTab(int tabIndex) override;
};

class CTopicItemDlg_Customize_Misc : public CTweakTopicPage {
public:
    explicit CTopicItemDlg_Customize_Misc(IVeltraMainWindow* mainWnd);
};
