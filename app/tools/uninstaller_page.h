// CTopicItemDlg_Optimize_Tools_ProgramUninstall: the program uninstaller of the optimization tools.
// The list (CVLTCtrl_ProgramList) shows the installed programs, sortable by any column, with its
// context menu; the buttons below run the program's own uninstaller, its modify entry, the clean
// uninstall (backed up first, see program_uninstaller.h) and refresh the list. An uninstaller runs
// on a worker thread that waits for it and every process it starts (or until the program's uninstall
// entry is gone, see RunCommandAndWait); the list is read again from the registry once it has ended,
// so a program whose uninstall was cancelled or failed keeps its row. Closing the page stops the
// wait (the uninstaller goes on).
#pragma once

#include "page_base.h"
#include "program_uninstaller.h"

#include <vector>

// The program list: a report list view owning the catalogue.
class CVLTCtrl_ProgramList {
public:
    BOOL Create(HWND parent, UINT id, int x, int y, int cx, int cy);
    HWND m_hWnd = nullptr;

    // Reads the catalogue from the registry, fills the list and sorts it by name, ascending.
    void LoadPrograms(const CUninstallPlaces& places);
    void FillList();
    // A header click: the same column again reverses the order, another keeps the direction.
    void SortByColumn(int column);
    void Sort(int column, bool ascending);
    int GetSelectedRow() const;
    void SelectRow(int row);
    // The record of a row (null for none).
    const CProgramRecord* RecordOfRow(int row) const;
    const std::vector<CProgramRecord>& Records() const { return m_records; }

private:
    std::vector<CProgramRecord> m_records;
    std::vector<int> m_order;
    int m_sortColumn = 0;
    bool m_ascending = true;
};

class CTopicItemDlg_Optimize_Tools_ProgramUninstall : public CTopicItemDlg {
public:
    explicit CTopicItemDlg_Optimize_Tools_ProgramUninstall(IVeltraMainWindow* mainWnd);


    CVLTCtrl_ProgramList& List() { return m_list; }

protected:
    // The program list (read from the uninstall keys), its buttons and the status line.
    void OnFirstShow() override;
    BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result) override;
    BOOL OnPageCommand(UINT id, UINT code) override;

private:
    // Runs a list command (ID_PROGRAMLIST_*) on the selected row.
    void RunListCommand(UINT command);
    void StartProgram(const CProgramRecord& record, uninst::CommandProblem problem, const CString& command,
                      const CString& line, const CWatchedEntry& entry);
    // Ends the wait of a running worker (the page is closing) and lets its thread finish.
    void StopWorker();
    void CleanUninstallRecord(const CProgramRecord& record);
    // Reads the list again and selects the row above the one selected before.
    void Reload();
    void OnProgramEnded(const CProgramRun& run);
    void ShowContextMenu();
    void SetBusy(bool busy);

    CVLTCtrl_ProgramList m_list;
    CUninstallPlaces m_places;
    CLabel m_lblStatus;
    bool m_busy = false;
    CString m_runningName, m_runningLine;
    // Declared last: it ends its wait before the members its result reaches are gone.
    CWorker m_worker;
};
