// The junk cleaner page (Maintenance): seven check boxes with their descriptions, a preview of what
// the ticked targets hold, "Borrar", the progress texts while it runs and a report of what went and
// what stayed. Measuring and cleaning run on the page's worker, which only posts to the page
// (WM_VLT_JUNKCLEAN_STAGE, WM_VLT_CLEAN_TARGET, then WM_VLT_WORK_DONE); a cleaning holds the busy
// guard. Closing the page stops the worker and waits for it.
#pragma once

#include "fw/worker.h"
#include "junk_cleaner.h"
#include "page_base.h"

#include <memory>
#include <vector>

// The rule of "Borrar": enabled when at least one of the seven boxes is ticked.
bool GarbageCleanEnabled(const bool ticked[kJunkTargetCount + 1]);

class CTopicItemDlg_Optimize_Garbage : public CTopicItemDlg {
public:
    explicit CTopicItemDlg_Optimize_Garbage(IVeltraMainWindow* mainWnd);
    ~CTopicItemDlg_Optimize_Garbage() override;

    // The check box of each target (index 1…7), in the target order.
    static UINT CheckBoxId(int target);

protected:
    // The check boxes with their texts, the status line, the button and the report box.
    void OnFirstShow() override;
    BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result) override;
    BOOL OnPageCommand(UINT id, UINT code) override;

private:
    struct CRun;
    static void Work(CRun& run, const CStopToken& stop);
    void ReadTicks(bool ticked[kJunkTargetCount + 1]);
    void UpdateCleanButton();
    void Start(bool clean);
    void StopWorker();
    void ShowReport();

    CLabel m_lblTargets[kJunkTargetCount + 1];
    CButton m_chkTargets[kJunkTargetCount + 1];
    CButton m_btnClean;
    CLabel m_lblStatus;
    CEdit m_editReport;
    HFONT m_font = nullptr;

    std::shared_ptr<CRun> m_run;  // shared with the worker's job
    bool m_remeasure = false;     // a box changed while a measure ran
    bool m_cleanPending = false;  // "Borrar" pressed while a measure ran
    // Declared last: it ends its job before the members the job reports to are gone.
    CWorker m_worker;
};
