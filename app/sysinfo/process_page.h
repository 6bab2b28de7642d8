// CTopicItemDlg_Status_Process: the process table of the system information, in a read-only edit
// box, rebuilt each time the page shows and on "Actualizar". The modules, threads and heaps of the
// small processes follow under their titles, with the reason when the heaps cannot be walked.
#pragma once

#include "page_base.h"
#include "process_report.h"
#include "fw/handles.h"

class CTopicItemDlg_Status_Process : public CTopicItemDlg {
public:
    explicit CTopicItemDlg_Status_Process(IVeltraMainWindow* mainWnd);
    BOOL OnInitDialog() override;
    // Collects and shows the tables; the text stays as it was when the processes cannot be read.
    void ProcessTable();
    // The module table alone (of the processes with five threads or fewer), as the hidden module
    // button shows it.
    void ModuleTable();

protected:
    BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result) override;
    BOOL OnPageCommand(UINT id, UINT code) override;

private:
    // Under the wait cursor: the processes and modules, and with everyTable the threads and heaps,
    // then every table or the module table alone.
    void ShowTable(bool everyTable);

    CProcessReport m_report;
    CBMPButton m_btnRefresh;
    // The process and module table buttons: made with the page and kept hidden.
    CBMPButton m_btnProcesses;
    CBMPButton m_btnModules;
    CFontHandle m_font;
};
