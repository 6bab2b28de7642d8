// CTopicItemDlg_Optimize_Tools_NetworkRepair: the network repair page of the optimization tools.
// The "Reparar red" button (command 36923) runs the repair on a worker thread; the page shows one
// line per step and adapter with its outcome, then whether the repair fully succeeded, and a hint
// on Winsock, which it does not reset.
#pragma once

#include "network_repair.h"
#include "page_base.h"

class CTopicItemDlg_Optimize_Tools_NetworkRepair : public CTopicItemDlg {
public:
    explicit CTopicItemDlg_Optimize_Tools_NetworkRepair(IVeltraMainWindow* mainWnd);

    bool IsRunning() const { return m_running; }

protected:
    // Labels, their texts, the button and the layout.
    void OnFirstShow() override;
    BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result) override;
    BOOL OnPageCommand(UINT id, UINT code) override;

private:
    void StartRun();
    void OnRunDone(const CNetRepairReport* report);

    CLabel m_lblIntro;
    CLabel m_lblHint;
    CBMPButton m_btnRepair;
    bool m_running = false;
    // Declared last: it ends its run before the members the run's report reaches are gone.
    CWorker m_worker;
};
