// CVLTMemMonitorDlg: the memory monitor bar, a small top-most bar at the right edge of the desktop.
// Closed, its 56 visible pixels show a three-level indicator of the available memory; a click on
// the indicator slides the bar out to show the totals, the available-memory bar and its buttons:
// free memory (36931), show the main window (36933), the mark (36932) and slide back in (36926).
// The application object creates it at start-up (hidden); the main window shows and hides it.
#pragma once

#include "bmp_button.h"
#include "label.h"
#include "memory_optimizer.h"
#include "skinable_dialog.h"
#include "fw/handles.h"

class CVLTMemMonitorDlg : public CSkinableSlideDesktopDialog {
public:
    CVLTMemMonitorDlg();
    ~CVLTMemMonitorDlg() override;

    // Creates the bar hidden, top-most at its start position.
    BOOL CreateMonitor();
    BOOL OnInitDialog() override;
    BOOL DestroyWindow() override;

    enum { REFRESH_TIMER = 1, REFRESH_MS = 500, INDICATOR_TIMER = 2, INDICATOR_MS = 2000 };

    int GetTotalMB() const { return m_nTotalMB; }
    int GetAvailMB() const { return m_nAvailMB; }
    // The indicator shown (0 green, 1 amber, 2 red), or -1 while the bar is slid out.
    int GetShownIndicator() const;

protected:
    BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result) override;
    BOOL OnCommand(WPARAM w, LPARAM l) override;

private:
    void Refresh();
    void UpdateAvailable();
    void UpdateBar();
    void UpdateIndicator();
    void ShowIndicators(bool show);
    void SlideOut();
    void SlideIn();
    void StartRun();
    void OnRunDone(const CFreeMemoryResult* result);
    void RestoreMainWindow();

    CBMPButton m_btnIndicator[3];
    CBMPButton m_btnCollapse;
    CBMPButton m_btnFree;
    CBMPButton m_btnRestore;
    CBMPButton m_btnMark;
    CLabel m_lblTotalCaption, m_lblTotal, m_lblAvailCaption, m_lblAvail;
    CBrushHandle m_barBrush;

    int m_nTotalMB = 0;
    int m_nAvailMB = 0;
    int m_nAvailBeforeMB = 0;
    int m_nBarMaxWidth = 0;
    int m_nBarHeight = 0;
    bool m_timer1 = false;
    bool m_timer2 = false;
    // Declared last: it ends its run before the members the run's result reaches are gone.
    CWorker m_worker;
};
