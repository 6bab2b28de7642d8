// CTopicItemDlg_Optimize_Tools_CPUBurnInTest: the CPU burn-in page of the optimization tools. The
// combo chooses 8, 15 or 19 cases; start runs them on the burn-in engine (every logical processor,
// every result checked against its known answer) while a fire burns in place of the picture; the
// case bar shows the running case's finished share, the total bar the finished cases. The page only
// displays: the engine's workers never touch it, the UI thread reads their counters on a 100 ms
// timer and gets one message when the run ends.
#pragma once

#include "core_api.h"
#include "cpu_burnin.h"
#include "dib_effects.h"
#include "page_base.h"
#include "thread_timer.h"
#include "fw/handles.h"

#include <memory>

class CTopicItemDlg_Optimize_Tools_CPUBurnInTest : public CTopicItemDlg {
public:
    explicit CTopicItemDlg_Optimize_Tools_CPUBurnInTest(IVeltraMainWindow* mainWnd);
    ~CTopicItemDlg_Optimize_Tools_CPUBurnInTest() override;

    BOOL DestroyWindow() override;

    bool IsTesting() const { return m_running; }
    int CaseCount() const { return m_nCases; }

    enum { PROGRESS_TIMER = 2, PROGRESS_MS = 100, FIRE_MS = 30 };
    // The fire's place on the page: over the picture, the picture's size.
    enum { FIRE_X = 50, FIRE_Y = 120, FIRE_CX = 200, FIRE_CY = 120 };

protected:
    // Labels, bars, the combo's cases, the buttons and the fire's picture.
    void OnFirstShow() override;
    BOOL OnPageCommand(UINT id, UINT code) override;
    BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result) override;

private:
    void LayOut();
    void Reset();
    void StartTest();
    void StopTest();
    void EndRun();
    void ShowProgress();
    void SetLabel(UINT id, const CString& text);
    void StartFire();
    void StopFire();
    void DrawFire();
    static void FireTick(void* self, UINT timerId);

    std::unique_ptr<CBurnInEngine> m_engine;
    CProgressCtrl m_barTotal;
    CProgressCtrl m_barCase;
    CLabel m_lblLabels[5];
    CBMPButton m_btnStart;
    CBMPButton m_btnStop;
    int m_nCases = 15;
    bool m_running = false;
    WPARAM m_nRun = 0;

    // The fire: rendered on the thread timer's worker into the DIB under the lock, drawn by the UI
    // thread when the worker's message arrives.
    CThreadTimer m_fireTimer;
    CDIB_Routine_Fire m_fire;
    CDIBSectionLite m_fireDib;
    CBitmapHandle m_picture;
    CRITICAL_SECTION m_fireLock;
    volatile LONG m_framePending = 0;
};
