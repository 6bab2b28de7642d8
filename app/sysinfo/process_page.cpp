#include "process_page.h"

#include "resource.h"
#include "shell_rules.h"

CTopicItemDlg_Status_Process::CTopicItemDlg_Status_Process(IVeltraMainWindow* mainWnd)
    : CTopicItemDlg(IDD_STATUS_PROCESS, mainWnd, TOPIC_STATUS, CPageBanner{672, 660, 671, IDR_PNG_BANNER_SYSINFO})
{
}

BOOL CTopicItemDlg_Status_Process::OnInitDialog()
{
    CVeltraPageDlg::OnInitDialog();
    if (m_wndTitle.SubclassDlgItem(IDC_PAGE_BANNER, this)) {
        StyleBanner(m_wndTitle, m_banner);
        PlaceBanner(m_wndTitle);
    }
    CreateBackControls();
    HWND edit = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "",
                                WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY |
                                    ES_AUTOVSCROLL | ES_AUTOHSCROLL,
                                40, 105, 586, 195, m_hWnd, reinterpret_cast<HMENU>(IDC_PROCESS_TEXT), nullptr, nullptr);
    m_font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FIXED_PITCH, "Courier New");
    if (edit && m_font) ::SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
    if (m_btnRefresh.Create("", WS_CHILD, IDB_BTN_REFRESH_NORMAL, IDB_BTN_REFRESH_HOVER, IDB_BTN_REFRESH_PRESSED,
                            IDB_BTN_REFRESH_DISABLED, RGB(0xFF, 0x00, 0xFF), this, IDC_PROCESS_REFRESH)) {
        m_btnRefresh.SetToolTipText("Actualizar");
        ::SetWindowPos(m_btnRefresh.m_hWnd, nullptr, 460, 310, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    }
    return TRUE;
}

void CTopicItemDlg_Status_Process::ProcessTable()
{
    HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    CString reason;
    if (!m_report.CollectProcesses(reason)) {
        SetCursor(old);
        return;
    }
    m_report.CollectModules();
    m_report.CollectThreads();
    m_report.CollectHeaps();
    SetDlgItemText(IDC_PROCESS_TEXT, ProcessReportTextFrom(m_report));
    SetCursor(LoadCursor(nullptr, IDC_HAND));
}

BOOL CTopicItemDlg_Status_Process::OnPageCommand(UINT id, UINT code)
{
    if (id != IDC_PROCESS_REFRESH) return FALSE;
    if (code == BN_CLICKED) ProcessTable();
    return TRUE;
}

BOOL CTopicItemDlg_Status_Process::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result)
{
    if (msg == WM_SHOWWINDOW && w) ProcessTable();
    if (msg == WM_DESTROY && m_font) {
        DeleteObject(m_font);
        m_font = nullptr;
    }
    return CTopicItemDlg::OnMessage(msg, w, l, result);
}
