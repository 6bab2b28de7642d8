// CTopicItemDlg_Optimize_Tools_FreeMemory: the free-memory page of the optimization tools. A strip
// chart of used memory (green) against the automatic-freeing threshold (red), sampled every
// 500 ms on the page's own thread; the "Liberar memoria" button; and the automatic mode, which
// starts a run whenever used memory exceeds the threshold while its box is ticked.
#pragma once

#include "charts.h"
#include "memory_optimizer.h"
#include "page_base.h"

class CTopicItemDlg_Optimize_Tools_FreeMemory : public CTopicItemDlg {
public:
    explicit CTopicItemDlg_Optimize_Tools_FreeMemory(IVeltraMainWindow* mainWnd);
    ~CTopicItemDlg_Optimize_Tools_FreeMemory() override;

    BOOL OnInitDialog() override;
    BOOL DestroyWindow() override;

    // The edit box's number when automatic freeing is ticked, otherwise -1.
    int GetAutoFreeThreshold();
    // Stores that number as the AutoFreeThreshold option (or clears it) when the program closes.
    void OnProgramClosing() override;
    float GetThresholdRatio() const { return m_fRatio; }
    bool IsRunning() const { return m_worker.IsRunning(); }

    enum { SAMPLE_TIMER = 1, SAMPLE_MS = 500 };

protected:
    // The controls: chart, figures, the automatic mode's box and threshold, labels, the button and
    // the layout.
    void OnFirstShow() override;
    BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result) override;
    BOOL OnPageCommand(UINT id, UINT code) override;

private:
    void LayOut();
    void Sample();
    void StartRun(bool byUser);
    void OnRunDone(WPARAM byUser, const CFreeMemoryResult* result);
    void FollowCheckBox();
    bool IsAutoTicked() const;
    CString EditText() const;

    CLineChartCtrl m_chart;
    CLabel m_lblLabels[13];
    CBMPButton m_btnFree;

    ULONGLONG m_totalPhys = 0;
    int m_nTotalMB = 0;
    int m_nUsedMB = -1;
    float m_fRatio = 0.9f;
    bool m_editing = false;  // the page itself is writing the threshold box
    // The automatic mode's box and threshold until their controls exist (the first show).
    bool m_autoTicked = false;
    CString m_thresholdText;
    // Declared last: it ends its run before the members the run's result reaches are gone.
    CWorker m_worker;
};
