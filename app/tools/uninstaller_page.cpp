/*
 * Lists the installed programs in a report list view and runs a chosen program's modify or
 * uninstall command on a worker thread, or does a clean uninstall in place. CVLTCtrl_ProgramList
 * keeps the records in m_records and the display order in m_order, a permutation of record
 * indices; each row's lParam is its record index, and sorting only permutes m_order and refills
 * the view. Buttons, the context menu and WM_COMMAND ids all lead to RunListCommand, which copies
 * the selected record and dispatches. StartProgram takes the busy slot and starts the worker,
 * whose CProgramRun arrives as WM_VLT_WORK_DONE and reaches OnProgramEnded, which frees the page
 * and reloads from the registry.
 */
#include "uninstaller_page.h"

#include "resource.h"
#include "page_rules.h"
#include "work_folders.h"

#include "fw/app.h"
#include "fw/messages.h"
#include "fw/sysdll.h"

#include <algorithm>
#include <commctrl.h>

namespace {

// The worker's message back to the page: wParam the exit code, lParam the start error (0: it ran).

const struct {
    // Column index here matches ColumnText: 0 the name, 1 the publisher, 2 the install date; width
    // is in pixels.
    const char* text;
    int width;
} kColumns[] = {{"Nombre del programa", 259}, {"Editor", 150}, {"Fecha de instalaci\xF3n", 120}};

// The page's buttons on the row y = 290, with their texts (also their tool tips).
const struct {
    UINT id;
    int x;
    const char* text;
} kButtons[] = {
    {IDC_UNINST_BTN_MODIFY, 65, "Actualizar/modificar"},
    {IDC_UNINST_BTN_UNINSTALL, 200, "Desinstalaci\xF3n predeterminada"},
    {IDC_UNINST_BTN_CLEAN, 335, "Limpiar desinstalaci\xF3n"},
    {IDC_UNINST_BTN_REFRESH, 470, "Actualizar lista"},
};
// The x positions step by 135 with width 130, leaving 5 pixels between buttons; the last one spans
// 470 to 600.
const int kButtonY = 290, kButtonWidth = 130, kButtonHeight = 34;

// Loads the string resource and replaces %1, %2 and %3 in that order; an argument left out
// replaces its placeholder with an empty string.
CString Fill(UINT id, const CString& a, const CString& b = CString(), const CString& c = CString())
{
    CString text = LoadStringText(id);
    text.Replace("%1", a);
    text.Replace("%2", b);
    text.Replace("%3", c);
    return text;
}

// Any column other than 1 or 2, including 0, gives the name; the reference points into the record,
// so it lasts only as long as the record does.
const CString& ColumnText(const CProgramRecord& r, int column)
{
    return column == 1 ? r.publisher : column == 2 ? r.installDate : r.name;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CVLTCtrl_ProgramList

BOOL CVLTCtrl_ProgramList::Create(HWND parent, UINT id, int x, int y, int cx, int cy)
{
    // The common controls must be registered before a WC_LISTVIEWA window can be created.
    VltEnsureCommonControls();
    m_hWnd = CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEWA, "",
                             WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, x, y,
                             cx, cy, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), GetModuleHandleA(nullptr),
                             nullptr);
    if (!m_hWnd) return FALSE;
    // Full-row select lets a click on the publisher or date column select the row too.
    ListView_SetExtendedListViewStyle(m_hWnd, LVS_EX_FULLROWSELECT);
    for (int i = 0; i < 3; ++i) {
        LVCOLUMNA col{};
        col.mask = LVCF_TEXT | LVCF_WIDTH;
        col.cx = kColumns[i].width;
        col.pszText = const_cast<char*>(kColumns[i].text);
        ::SendMessageA(m_hWnd, LVM_INSERTCOLUMNA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&col));
    }
    return TRUE;
}

// Calls the free LoadPrograms, not this member; m_order is rebuilt as 0..n-1 before sorting
// because old indices could point past the new records. The list ends sorted by name, ascending.
void CVLTCtrl_ProgramList::LoadPrograms(const CUninstallPlaces& places)
{
    ::LoadPrograms(places, m_records);
    m_order.clear();
    for (size_t i = 0; i < m_records.size(); ++i) m_order.push_back(static_cast<int>(i));
    FillList();
    Sort(0, true);
}

void CVLTCtrl_ProgramList::FillList()
{
    // Before Create there is no view to fill; the records and order are kept.
    if (!m_hWnd) return;
    ::SendMessageA(m_hWnd, WM_SETREDRAW, FALSE, 0);
    ListView_DeleteAllItems(m_hWnd);
    for (size_t row = 0; row < m_order.size(); ++row) {
        const CProgramRecord& r = m_records[static_cast<size_t>(m_order[row])];
        LVITEMA item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = static_cast<int>(row);
        item.pszText = const_cast<char*>(r.name.GetString());
        // The row's lParam keeps the record index, so a row can be traced back to its record.
        item.lParam = m_order[row];
        // The index the view gave the item is used for the subitems instead of row.
        const int at = static_cast<int>(::SendMessageA(m_hWnd, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
        // Columns 1 and 2 are subitems of the row just inserted.
        for (int column = 1; column < 3; ++column) {
            LVITEMA sub{};
            sub.iSubItem = column;
            sub.pszText = const_cast<char*>(ColumnText(r, column).GetString());
            ::SendMessageA(m_hWnd, LVM_SETITEMTEXTA, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&sub));
        }
    }
    ::SendMessageA(m_hWnd, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CVLTCtrl_ProgramList::SortByColumn(int column)
{
    // A header index outside 0..2 (for example -1) is ignored.
    if (column < 0 || column > 2) return;
    // Sorted by name ascending, a second click on the name gives descending; a click on the date
    // then sorts by date, still descending.
    const bool ascending = column == m_sortColumn ? !m_ascending : m_ascending;
    Sort(column, ascending);
}

void CVLTCtrl_ProgramList::Sort(int column, bool ascending)
{
    m_sortColumn = column;
    m_ascending = ascending;
    // A stable sort keeps the previous order among equal texts, so rows with the same publisher
    // stay in the order they had before.
    std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
        const int c = uninst::CompareColumnText(ColumnText(m_records[static_cast<size_t>(a)], column),
                                                ColumnText(m_records[static_cast<size_t>(b)], column));
        return ascending ? c < 0 : c > 0;
    });
    FillList();
}

int CVLTCtrl_ProgramList::GetSelectedRow() const
{
    // Starting from -1, LVNI_SELECTED finds the first selected row; single selection means there
    // is at most one, and -1 is returned for none or no window.
    return m_hWnd ? static_cast<int>(::SendMessageA(m_hWnd, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)) : -1;
}

void CVLTCtrl_ProgramList::SelectRow(int row)
{
    // A row out of range, which includes any row of an empty list, selects nothing.
    if (!m_hWnd || row < 0 || row >= static_cast<int>(m_order.size())) return;
    ListView_SetItemState(m_hWnd, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(m_hWnd, row, FALSE);
}

// A view row is mapped through m_order because FillList inserts rows in m_order order; the pointer
// is only good until the next LoadPrograms replaces m_records.
const CProgramRecord* CVLTCtrl_ProgramList::RecordOfRow(int row) const
{
    if (row < 0 || row >= static_cast<int>(m_order.size())) return nullptr;
    return &m_records[static_cast<size_t>(m_order[static_cast<size_t>(row)])];
}

// ---------------------------------------------------------------------------------------------
// CTopicItemDlg_Optimize_Tools_ProgramUninstall

CTopicItemDlg_Optimize_Tools_ProgramUninstall::CTopicItemDlg_Optimize_Tools_ProgramUninstall(IVeltraMainWindow* mainWnd)
    : CTopicItemDlg(IDD_OPTIMIZE_TOOLS_UNINSTALL, mainWnd, TOPIC_OPTIMIZE,
                    CPageBanner{IDS_OPTIMIZE_TITLE, IDS_ITEM_OPTTOOLS, IDS_ITEM_UNINSTALL, IDR_PNG_BANNER_OPTIMIZE})
{
}

// Creates the list, the four buttons and the status line at fixed positions, all with the dialog's
// own font; the catalogue is read last, once the list window exists.
void CTopicItemDlg_Optimize_Tools_ProgramUninstall::OnFirstShow()
{
    const HFONT font = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
    if (m_list.Create(m_hWnd, IDC_UNINST_LIST, 40, 108, 586, 170))
        ::SendMessageA(m_list.m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    for (const auto& b : kButtons) {
        HWND h = CreateWindowExA(0, "BUTTON", b.text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_MULTILINE, b.x, kButtonY,
                                 kButtonWidth, kButtonHeight, m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(b.id)),
                                 GetModuleHandleA(nullptr), nullptr);
        if (h) ::SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_LEFT, 65, 332, 535, 18, m_hWnd,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(IDC_UNINST_STATUS)), GetModuleHandleA(nullptr), nullptr);
    // The static must exist before SubclassDlgItem looks it up by its id.
    if (m_lblStatus.SubclassDlgItem(IDC_UNINST_STATUS, this)) StyleLabel(m_lblStatus, 9);
    m_list.LoadPrograms(m_places);
}

// All four buttons, refresh included, are disabled while a command runs, and the status line shows
// the running command line.
void CTopicItemDlg_Optimize_Tools_ProgramUninstall::SetBusy(bool busy)
{
    m_busy = busy;
    for (const auto& b : kButtons) ::EnableWindow(GetDlgItem(static_cast<int>(b.id)), busy ? FALSE : TRUE);
    SetDlgItemText(IDC_UNINST_STATUS, busy ? Fill(IDS_UNINST_RUNNING, m_runningLine).GetString() : "");
}

// The new list is sorted by name again, so the row kept is a position in that order; with row 5
// selected before, row 4 is selected after, and a selection of 0 or none gives row 0.
void CTopicItemDlg_Optimize_Tools_ProgramUninstall::Reload()
{
    const int selected = m_list.GetSelectedRow();
    m_list.LoadPrograms(m_places);
    m_list.SelectRow(selected > 0 ? selected - 1 : 0);
}

void CTopicItemDlg_Optimize_Tools_ProgramUninstall::RunListCommand(UINT command)
{
    // A refresh while a command runs does nothing and shows no message.
    if (command == ID_PROGRAMLIST_REFRESH) {
        if (!m_busy) Reload();
        return;
    }
    if (m_busy) {
        AfxMessageBox(LoadStringText(IDS_UNINST_BUSY), MB_ICONINFORMATION);
        return;
    }
    // No selection gives row -1 and so a null record.
    const CProgramRecord* selected = m_list.RecordOfRow(m_list.GetSelectedRow());
    if (!selected) {
        AfxMessageBox(LoadStringText(IDS_UNINST_SELECT), MB_ICONINFORMATION);
        return;
    }
    // A copy, because CleanUninstallRecord's Reload replaces m_records while the record is still
    // in use.
    const CProgramRecord record = *selected;
    CString line;
    switch (command) {
    case ID_PROGRAMLIST_MODIFY: {
        // Only an empty command is dropped here; every other problem goes to StartProgram, which
        // refuses the too-long one.
        const uninst::CommandProblem problem = uninst::BuildProgramCommand(record.modifyCmd, line);
        if (problem == uninst::kCommandEmpty) return;  // nothing to modify
        // The modify entry stays registered: only the processes end the wait.
        StartProgram(record, problem, record.modifyCmd, line, CWatchedEntry());
        return;
    }
    case ID_PROGRAMLIST_UNINSTALL: {
        const uninst::CommandProblem problem = uninst::BuildUninstallCommand(record, line);
        if (problem == uninst::kCommandEmpty) return;
        // With no key name the entry stays empty (null root, empty path), so only the processes
        // end the wait.
        CWatchedEntry entry;
        if (!record.keyName.IsEmpty()) {
            entry.root = m_places.machine;
            entry.path = m_places.uninstall + "\\" + record.keyName;
        }
        // The command named in the too-long message is the uninstall string, or the cached package
        // when there is none.
        StartProgram(record, problem, record.uninstallCmd.IsEmpty() ? record.localPackage : record.uninstallCmd, line,
                     entry);
        return;
    }
    case ID_PROGRAMLIST_CLEAN:
        CleanUninstallRecord(record);
        return;
    default:
        return;
    }
}

void CTopicItemDlg_Optimize_Tools_ProgramUninstall::StartProgram(const CProgramRecord& record,
                                                                 uninst::CommandProblem problem, const CString& command,
                                                                 const CString& line, const CWatchedEntry& entry)
{
    // A command that does not fit is refused whole: a cut one would run something else.
    if (problem == uninst::kCommandTooLong) {
        AfxMessageBox(Fill(IDS_UNINST_TOO_LONG, record.name, command), MB_ICONEXCLAMATION);
        return;
    }
    // When the busy slot cannot be taken nothing is started.
    if (!TakeBusy(IDS_JOB_UNINSTALL)) return;
    // Kept for the status line and OnProgramEnded's messages, since record and line are gone once
    // this returns.
    m_runningName = record.name;
    m_runningLine = line;
    // line and entry are captured by value because the job runs on the worker thread after this
    // call has returned.
    auto job = [line, entry](CStopToken& stop) -> std::unique_ptr<CWorkResult> {
        return RunProgramCommand(line, entry, stop);
    };
    // When the worker does not start, the busy slot is given back so the page is not left locked.
    if (!m_worker.Start(job, m_hWnd, WM_VLT_WORK_DONE)) {
        ReleaseBusy(IDS_JOB_UNINSTALL);
        CString number;
        number.Format("%lu", static_cast<unsigned long>(GetLastError()));
        AfxMessageBox(Fill(IDS_UNINST_NOT_STARTED, record.name, number, line), MB_ICONEXCLAMATION);
        return;
    }
    // The buttons are disabled only once the worker is running.
    SetBusy(true);
}

void CTopicItemDlg_Optimize_Tools_ProgramUninstall::StopWorker()
{
    // The wait for the program ends at once; the program itself goes on running.
    m_worker.StopAndWait();
}

void CTopicItemDlg_Optimize_Tools_ProgramUninstall::OnProgramEnded(const CProgramRun& run)
{
    // The page is freed before any message box, so it is usable again while the box is open.
    SetBusy(false);
    ReleaseBusy(IDS_JOB_UNINSTALL);
    // A wait the window's closing ended says nothing more.
    if (run.wait.stopped) return;
    // A nonzero error means the command never started; the exit code of a run that did start is
    // not shown.
    if (const DWORD error = run.error) {
        CString number;
        number.Format("%lu", static_cast<unsigned long>(error));
        AfxMessageBox(Fill(IDS_UNINST_NOT_STARTED, m_runningName, number, m_runningLine), MB_ICONEXCLAMATION);
    }
    // What the registry says now decides the rows: an uninstall that was cancelled or failed leaves
    // the program listed.
    Reload();
}

// Runs on the window's thread between TakeBusy and ReleaseBusy without setting m_busy; the report,
// not the return value, decides the summary's icon.
void CTopicItemDlg_Optimize_Tools_ProgramUninstall::CleanUninstallRecord(const CProgramRecord& record)
{
    if (AfxMessageBox(Fill(IDS_UNINST_CLEAN_QUESTION, record.name), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    if (!TakeBusy(IDS_JOB_UNINSTALL)) return;
    CCleanUninstallReport report;
    CleanUninstall(m_places, record, BackUpFolder(), report);
    ReleaseBusy(IDS_JOB_UNINSTALL);
    AfxMessageBox(CleanUninstallSummary(record.name, report), report.Complete() ? MB_ICONINFORMATION : MB_ICONEXCLAMATION);
    Reload();
}

void CTopicItemDlg_Optimize_Tools_ProgramUninstall::ShowContextMenu()
{
    // TPM_RETURNCMD makes TrackPopupMenu return the chosen id (0 when the menu is dismissed)
    // instead of posting a command, so the menu can be destroyed before the command runs.
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    AppendMenuA(menu, MF_STRING, ID_PROGRAMLIST_MODIFY, "Modify / Update");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, ID_PROGRAMLIST_UNINSTALL, "Default Uninstall");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, ID_PROGRAMLIST_CLEAN, "Clean Uninstall");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, ID_PROGRAMLIST_REFRESH, "Refresh");
    POINT pt{};
    GetCursorPos(&pt);
    const UINT command = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN, pt.x, pt.y, 0, m_hWnd, nullptr));
    DestroyMenu(menu);
    if (command) RunListCommand(command);
}

// A button acts only on BN_CLICKED but its other notifications are still reported as handled; the
// ID_PROGRAMLIST_* ids run whatever the notification code.
BOOL CTopicItemDlg_Optimize_Tools_ProgramUninstall::OnPageCommand(UINT id, UINT code)
{
    switch (id) {
    case IDC_UNINST_BTN_MODIFY:
        if (code == BN_CLICKED) RunListCommand(ID_PROGRAMLIST_MODIFY);
        return TRUE;
    case IDC_UNINST_BTN_UNINSTALL:
        if (code == BN_CLICKED) RunListCommand(ID_PROGRAMLIST_UNINSTALL);
        return TRUE;
    case IDC_UNINST_BTN_CLEAN:
        if (code == BN_CLICKED) RunListCommand(ID_PROGRAMLIST_CLEAN);
        return TRUE;
    case IDC_UNINST_BTN_REFRESH:
        if (code == BN_CLICKED) RunListCommand(ID_PROGRAMLIST_REFRESH);
        return TRUE;
    case ID_PROGRAMLIST_MODIFY:
    case ID_PROGRAMLIST_UNINSTALL:
    case ID_PROGRAMLIST_CLEAN:
    case ID_PROGRAMLIST_REFRESH:
        RunListCommand(id);
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CTopicItemDlg_Optimize_Tools_ProgramUninstall::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result)
{
    switch (msg) {
    case WM_NOTIFY: {
        const NMHDR* hdr = reinterpret_cast<const NMHDR*>(l);
        // Notifications from other controls go on to the base handler.
        if (!hdr || hdr->idFrom != IDC_UNINST_LIST) break;
        if (hdr->code == LVN_COLUMNCLICK) {
            // iSubItem is the index of the header that was clicked.
            m_list.SortByColumn(reinterpret_cast<const NMLISTVIEW*>(l)->iSubItem);
            result = 0;
            return TRUE;
        }
        if (hdr->code == NM_RCLICK) {
            ShowContextMenu();
            result = 0;
            return TRUE;
        }
        break;
    }
    case WM_DESTROY:
        // The wait ends before the window goes; the message still reaches the base handler.
        StopWorker();
        break;
    case WM_VLT_WORK_DONE: {
        // TakeWorkResult takes ownership of the result carried in lParam; a null result is
        // dropped.
        std::unique_ptr<CProgramRun> run = TakeWorkResult<CProgramRun>(l);
        if (run) OnProgramEnded(*run);
        result = 0;
        return TRUE;
    }
    default:
        break;
    }
    return CTopicItemDlg::OnMessage(msg, w, l, result);
}
