/*
 * Runs the computer page. OnInitDialog places the report box and the refresh button at fixed
 * positions. Refresh rebuilds the whole report text on the page's thread each time the button is
 * clicked.
 */
#include "computer_page.h"

#include "computer_report.h"
#include "resource.h"
#include "page_rules.h"

CTopicItemDlg_Status_Computer::CTopicItemDlg_Status_Computer(IVeltraMainWindow* mainWnd)
    : CTopicItemDlg(IDD_STATUS_COMPUTER, mainWnd, TOPIC_STATUS,
                    CPageBanner{IDS_STATUS_TITLE, IDS_ITEM_COMPUTER, IDS_STATUS_DESC, IDR_PNG_BANNER_SYSINFO})
{
}

BOOL CTopicItemDlg_Status_Computer::OnInitDialog()
{
    CTopicItemDlg::OnInitDialog();
    if (HWND box = GetDlgItem(IDC_COMPUTER_REPORT))
        SetWindowPos(box, nullptr, 80, 85, 520, 215, SWP_NOZORDER | SWP_NOACTIVATE);
    if (HWND button = GetDlgItem(IDC_COMPUTER_REFRESH))
        SetWindowPos(button, nullptr, 460, 310, 90, 26, SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

void CTopicItemDlg_Status_Computer::Refresh()
{
    std::string text, reason;
    ProduceComputerReport(text, reason);
    // The box is emptied first, then given the new text.
    SetDlgItemText(IDC_COMPUTER_REPORT, "");
    SetDlgItemText(IDC_COMPUTER_REPORT, text.c_str());
}

BOOL CTopicItemDlg_Status_Computer::OnPageCommand(UINT id, UINT code)
{
    // Any notification from the refresh button counts as handled, but only a click gathers the
    // report again.
    if (id != IDC_COMPUTER_REFRESH) return FALSE;
    if (code == BN_CLICKED) Refresh();
    return TRUE;
}
