// CTopicItemDlg_Optimize_Registry: the registry optimizer page of the Optimization topic. The scan
// button scans on the page's worker (all three stages on every family) and shows
// the stage texts; afterwards the sixteen summary lines (label and count text), the category
// findings with what, where and why, and the fix button when a category has findings. The fix
// runs on the worker too: the backup is written before anything is deleted, the page says where it
// is and what the system refused to delete, and scans again to show what honestly remains. The
// undo button imports the last fix's backup, puts the shortcut files back and scans again. The
// page only displays: the worker posts stage numbers and its end.
#pragma once

#include "charts.h"
#include "fw/worker.h"
#include "page_base.h"
#include "registry_results.h"

class CRegistryScanner;

class CTopicItemDlg_Optimize_Registry : public CTopicItemDlg {
public:
    explicit CTopicItemDlg_Optimize_Registry(IVeltraMainWindow* mainWnd);

    // The scanner whose findings the page shows and fixes (the Optimization title page's).
    void SetScanner(CRegistryScanner* scanner) { m_pScanner = scanner; }

protected:
    // Labels, progress bar, buttons, the findings list's columns, the start texts and the newest
    // fix backup (a look at the backup folder).
    void OnFirstShow() override;
    BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result) override;
    BOOL OnPageCommand(UINT id, UINT code) override;

private:
    enum View { VIEW_START, VIEW_BUSY, VIEW_RESULTS };
    void ShowView(View view);
    // Starts a job on the page's worker under the busy guard (tag: REGWORK_* or the undo's); false
    // when another job runs or it could not start.
    bool StartRun(WPARAM work, CWorker::Job job);
    void StartRegistryRun(int work);
    void StartScan();
    void StartFix();
    void StartUndo();
    // The worker's result: the run's scan result and fix report, or the undo's outcome.
    void OnWorkDone(WPARAM work, LPARAM result);
    void ShowResults();
    void FillFindings();
    void SetText(UINT id, const CString& text);
    void EnableButtons(bool scan, bool fix, bool undo);

    CRegistryScanner* m_pScanner = nullptr;
    CBMPButton m_btnScan;
    CBMPButton m_btnFix;
    CBMPButton m_btnUndo;
    CLabel m_lblExplain;
    CLabel m_lblExplain2;
    CLabel m_lblStatus;
    CLabel m_lblStage;
    CLabel m_lblSummary1;
    CLabel m_lblSummary2;
    CMacProgressCtrl m_progress;
    CRegScanResult m_lastScan;  // what the last run found: the summary and the findings list show it
    CString m_strLastBackup;  // the backup of the last fix of this session
    CString m_strResult;      // what the last fix or undo says, shown above the buttons
    bool m_busy = false;
    // Declared last: it ends its job before the members the job's result reaches are gone.
    CWorker m_worker;
};
