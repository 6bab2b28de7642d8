// CVeltraMainDlg: the program's main window, a skinned frameless dialog of class "VLT6_APP" titled
// "Veltra 2008": the topic buttons, the six title pages, the sliding help panel, the tray icon with
// its menu and animation, and the rules for minimising to the tray.
#pragma once

#include "bmp_button.h"
#include "busy_guard.h"
#include "fw/messages.h"
#include "fw/worker.h"
#include "host_window.h"
#include "program_options.h"
#include "shell_rules.h"
#include "skinable_dialog.h"

#include <functional>
#include <memory>
#include <shellapi.h>

class CTopicTitleDlg_Autotune;
class CTopicTitleDlg_Status;
class CTopicTitleDlg_Optimize;
class CTopicTitleDlg_Customize;
class CTopicTitleDlg_Report;
class CTopicTitleDlg_Option;
class CHelpSlideDlg;

// Answers the UI tests' questions about state that no window shows, sent as a registered message
// named "VLT6_STATE_QUERY" with the question in wParam:
//   0  the topic whose flag is set (-1 when none)      1  the topic flags as a bit mask (bit = topic)
//   2  1 when the help panel is open                    3  the help panel's window
//   4  the title page window of topic lParam            5  the tray animation's frame index
//   6  1 while the tray animation runs                 7  how often the Options page was asked to refill
//   8  the window's icon of size lParam (ICON_BIG, ICON_SMALL), and 9 its class's icon: asked in the
//      window's own process, because Wine answers neither to another process
extern const char* const kVeltraStateQuery;

class CVeltraMainDlg : public CSkinableDialog, public IVeltraHost {
public:
    explicit CVeltraMainDlg(CProgramOptions* options, CWnd* parent = nullptr);
    ~CVeltraMainDlg() override;

    BOOL OnInitDialog() override;
    // Enter and Escape never close the main window; only its close paths do.
    void OnOK() override {}
    void OnCancel() override {}

    // Switches to a topic (0 AutoTune … 5 Options); an index outside 0…5 hides every page.
    void ShowTopic(int index) override;
    // Opens the help panel with the text, or with the current topic's help when the text is empty;
    // an open panel only changes its text.
    void ShowHelp(const char* text) override;
    // Locks or frees the topic buttons (all but AutoTune), the help button and AutoTune's start button.
    void SetNavigationEnabled(bool enabled) override;
    // The memory monitor bar, when there is one, and how to create its window: the application
    // object hands it over before the window runs (it keeps owning it); its window is created once
    // the window has painted, or earlier when it is to be shown.
    void SetMemMonitor(CWnd* monitor, std::function<void()> create = {})
    {
        m_pMemMonitor = monitor;
        m_createMemMonitor = std::move(create);
    }
    void ShowMemMonitor(bool show);
    CWnd* PageParent() override { return this; }
    // Tray animation: may be started from any thread (the window's own thread sets the timer).
    void StartTrayAnimation() override;
    void StopTrayAnimation() override;
    void Restore() override;
    void Centre();
    void SetTweakPageRequest(int topic, int page) override
    {
        if (topic >= 0 && topic < TOPIC_COUNT) m_tweakRequests[topic] = page;
    }
    void ShowItemPage(int topic, int page) override;
    int GetTweakPageRequest(int topic) const override
    {
        return topic >= 0 && topic < TOPIC_COUNT ? m_tweakRequests[topic] : -1;
    }

    // Has the Options page copy the options record into its check boxes again (its RefillOptions);
    // the memory monitor bar asks for it when it hides itself and brings this window back.
    void RefillOptionsPage() override;
    void ShowSystemLogBackup() override;
    // AutoTune: phase 0 writes settings snapshot 99 first; both phases take the busy guard, lock the
    // navigation, animate the tray icon and run on the AutoTune worker until its result arrives.
    // analysis: what the analysis found (the tuning pass reports on it).
    bool StartAutoTune(int phase, const CAutoTuneAnalysis& analysis) override;
    bool IsAutoTuneRunning() const override { return m_autoTune.IsRunning(); }
    CBusyGuard& Busy() override { return m_busy; }

    CProgramOptions* GetOptions() const override { return m_pOptions; }
    // A title page other than AutoTune's has the pages left for after the first paint made first.
    CVeltraPageDlg* GetTitlePage(int topic) override;
    CTopicTitleDlg_Report* GetReportPage() override;
    CTopicTitleDlg_Autotune* GetAutoTunePage() const { return m_pDlgAutoTune; }
    bool IsHelpOpen() const;

protected:
    BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result) override;
    BOOL OnCommand(WPARAM w, LPARAM l) override;

private:
    void CreateButtons();
    void CreatePages();
    void CreateLaterPages();
    template <class Page>
    void CreateTitlePage(Page*& page, Page* created, const char* line);
    // The title page of a topic if it is made already (no page is made by asking).
    CVeltraPageDlg* MadeTitlePage(int topic) const;
    void CreateHelpPanel();
    void LoadMainSkin();
    // The window's large and small icons; set once, after the first paint (setting an icon makes the
    // system copy its picture for the desktop, which the first paint does not wait for).
    void SetWindowIcons();
    void AddTrayIcon();
    void DeleteTrayIcon();
    void ShowTrayMenu();
    void CloseHelp();
    void OnMinimise();
    void OnTrayTimer();
    void SaveAutoFreeThreshold();
    // Closing: the window goes off the screen at once, every job is asked to stop and waited for
    // briefly, and the dialog ends (see the WM_CLOSE handler).
    void Close();
    void OnAutoTuneDone(LPARAM result);
    LRESULT AnswerStateQuery(WPARAM question, LPARAM arg);
    static LRESULT CALLBACK KeyFilter(int code, WPARAM w, LPARAM l);

    // Buttons: minimise, close, the six topics and help.
    CBMPButton m_btnMinimize;
    CBMPButton m_btnClose;
    CBMPButton m_btnTopic[TOPIC_COUNT];
    CBMPButton m_btnHelp;

    CTopicTitleDlg_Autotune* m_pDlgAutoTune = nullptr;
    CTopicTitleDlg_Status* m_pDlgStatus = nullptr;
    CTopicTitleDlg_Optimize* m_pDlgOptimize = nullptr;
    CTopicTitleDlg_Customize* m_pDlgCustomize = nullptr;
    // The warning popup's requests, per topic: the tweak page waiting behind it (-1: none).
    int m_tweakRequests[TOPIC_COUNT] = {-1, -1, -1, -1, -1, -1};
    CTopicTitleDlg_Report* m_pDlgReport = nullptr;
    CTopicTitleDlg_Option* m_pDlgOption = nullptr;
    CHelpSlideDlg* m_pHelpDlg = nullptr;
    // "Loading.dat", open from the first title page made to the last.
    std::unique_ptr<CPageLoadLog> m_pPageLog;
    bool m_laterPagesStarted = false;

    CTopicFlags m_flags;

    NOTIFYICONDATAA m_nid{};
    bool m_trayAdded = false;
    HICON m_hIcon = nullptr;  // only when the window's class has no icon of its own
    HICON m_hSmallIcon = nullptr;
    HICON m_hTrayIcons[5] = {};  // 155 … 159; the animation shows them in the order TrayFrameIcon gives
    int m_nFrame = 0;
    bool m_animating = false;

    CProgramOptions* m_pOptions;
    int m_nSkinMode = 0;
    int m_nScreenWidth = 0;
    int m_nScreenHeight = 0;
    POINT m_ptLast{0, 0};
    int m_bRestoredByUser = 0;
    CRITICAL_SECTION m_cs;

    CWnd* m_pMemMonitor = nullptr;
    std::function<void()> m_createMemMonitor;
    void EnsureMemMonitor();
    int m_nOptionRefills = 0;
    CBusyGuard m_busy;
    bool m_closing = false;

    UINT m_stateQuery = 0;
    HHOOK m_keyFilter = nullptr;
    // Start-up marks (kept only for the start-up benchmark).
    bool m_startupShown = false;
    bool m_trayTimerSet = false;  // the tray icon's timer, set when the window first shows
    // Declared last, so that it is the first member to go: its job ends before what it reports to.
    CWorker m_autoTune;
};
