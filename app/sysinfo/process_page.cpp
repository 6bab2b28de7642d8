/*
 * Builds the process page: a read-only, fixed-pitch edit box refilled from a CProcessReport
 * whenever the page is shown or refresh is clicked. OnInitDialog creates the controls.
 * OnPageCommand routes the three button ids to ProcessTable or ModuleTable. Both of those go
 * through ShowTable, which gathers into the member report and writes the text. The font lives from
 * OnInitDialog until WM_DESTROY.
 */
#include "process_page.h"

#include "resource.h"
#include "page_rules.h"

CTopicItemDlg_Status_Process::CTopicItemDlg_Status_Process(IVeltraMainWindow* mainWnd)
    : CTopicItemDlg(IDD_STATUS_PROCESS, mainWnd, TOPIC_STATUS, CPageBanner{IDS_STATUS_TITLE, IDS_ITEM_PROCESSES, IDS_STATUS_DESC, IDR_PNG_BANNER_SYSINFO})
{
}

BOOL CTopicItemDlg_Status_Process::OnInitDialog()
{
    CTopicItemDlg::OnInitDialog();
    HWND edit = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "",
                                WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY |
                                    ES_AUTOVSCROLL | ES_AUTOHSCROLL,
                                40, 105, 586, 195, m_hWnd, reinterpret_cast<HMENU>(IDC_PROCESS_TEXT), nullptr, nullptr);
    // The negative height asks for a character height of 11. m_font owns the font until OnMessage
    // deletes it on WM_DESTROY.
    m_font.Attach(CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FIXED_PITCH, "Courier New"));
    // The font is sent only when both the edit box and the font exist; FALSE skips an immediate
    // redraw.
    if (edit && m_font) ::SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.Get()), FALSE);
    if (m_btnRefresh.Create("", WS_CHILD, IDB_BTN_REFRESH_NORMAL, IDB_BTN_REFRESH_HOVER, IDB_BTN_REFRESH_PRESSED,
                            IDB_BTN_REFRESH_DISABLED, RGB(0xFF, 0x00, 0xFF), this, IDC_PROCESS_REFRESH)) {
        m_btnRefresh.SetToolTipText("Actualizar");
        ::SetWindowPos(m_btnRefresh.m_hWnd, nullptr, 460, 310, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    }
    // Two table buttons stand ready in their places but stay hidden: "Actualizar" shows every table.
    struct Hidden {
        CBMPButton& button;
        UINT id, normal, hover, pressed, disabled;
        int x;
    } hidden[] = {
        {m_btnProcesses, IDC_PROCESS_BTN_PROCESSES, IDB_BTN_PROCESS_NORMAL, IDB_BTN_PROCESS_HOVER,
         IDB_BTN_PROCESS_PRESSED, IDB_BTN_PROCESS_DISABLED, 80},
        {m_btnModules, IDC_PROCESS_BTN_MODULES, IDB_BTN_MODULE_NORMAL, IDB_BTN_MODULE_HOVER, IDB_BTN_MODULE_PRESSED,
         IDB_BTN_MODULE_DISABLED, 220},
    };
    for (Hidden& h : hidden) {
        // A button that fails to create gets no tooltip and no position.
        if (!h.button.Create("", WS_CHILD, h.normal, h.hover, h.pressed, h.disabled, RGB(0xFF, 0x00, 0xFF), this, h.id))
            continue;
        h.button.SetToolTipText("System Process");
        ::SetWindowPos(h.button.m_hWnd, nullptr, h.x, 278, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW);
    }
    return TRUE;
}

void CTopicItemDlg_Status_Process::ProcessTable() { ShowTable(true); }

void CTopicItemDlg_Status_Process::ModuleTable() { ShowTable(false); }

void CTopicItemDlg_Status_Process::ShowTable(bool everyTable)
{
    HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    CString reason;
    // On failure the reason is dropped and the earlier text stays. The saved cursor is put back
    // because no text follows.
    if (!m_report.CollectProcesses(reason)) {
        SetCursor(old);
        return;
    }
    m_report.CollectModules();
    // The module-only path leaves threads and heaps as the last full refresh left them, and writes
    // only the module table.
    if (everyTable) {
        m_report.CollectThreads();
        m_report.CollectHeaps();
    }
    SetDlgItemText(IDC_PROCESS_TEXT, everyTable ? ProcessReportTextFrom(m_report) : ModuleTableText(m_report.modules));
    // After success the hand cursor is set, not the cursor saved before.
    SetCursor(LoadCursor(nullptr, IDC_HAND));
}

BOOL CTopicItemDlg_Status_Process::OnPageCommand(UINT id, UINT code)
{
    if (id != IDC_PROCESS_REFRESH && id != IDC_PROCESS_BTN_PROCESSES && id != IDC_PROCESS_BTN_MODULES) return FALSE;
    // Other notifications from these buttons are claimed but do nothing, so they never reach the
    // base handling.
    if (code != BN_CLICKED) return TRUE;
    if (id == IDC_PROCESS_BTN_MODULES) ModuleTable();
    else ProcessTable();
    return TRUE;
}

BOOL CTopicItemDlg_Status_Process::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result)
{
    // A non-zero w means the page is being shown, so every show rebuilds all four tables; hiding
    // does nothing.
    if (msg == WM_SHOWWINDOW && w) ProcessTable();
    if (msg == WM_DESTROY) m_font.Delete();
    return CTopicItemDlg::OnMessage(msg, w, l, result);
}
