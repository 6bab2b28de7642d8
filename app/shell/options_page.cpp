// The Options page (topic 5): Option1 … Option6 in check boxes, "Guardar", and the start-up entry.
#include "title_pages.h"

#include "program_options.h"
#include "system32.h"
#include "system_log_rules.h"

#include "fw/clock.h"

namespace {

// The rows of the page: label text, and the y of the check box (the label stands one pixel higher);
// 0: the row is hidden (Option2 is stored but not offered).
struct COptionRow {
    UINT text;
    int y;
    bool onByDefault;  // -1 (never stored) shows ticked
};
const COptionRow kRows[6] = {
    {IDS_OPTION_SPLASH, 100, false},     {IDS_OPTION_HELP, 0, false},
    {IDS_OPTION_MONITOR, 135, true},     {IDS_OPTION_FRAME, 170, false},
    {IDS_OPTION_RUN_AT_START, 205, false}, {IDS_OPTION_NO_TWEAK_WARNING, 240, true},
};

UINT CheckId(int i) { return static_cast<UINT>(IDC_OPTION_CHECK1 + 2 * i); }
UINT LabelId(int i) { return static_cast<UINT>(IDC_OPTION_LABEL1 + 2 * i); }

int* Field(CProgramOptions& o, int i)
{
    int* const fields[6] = {&o.Option1, &o.Option2, &o.Option3, &o.Option4, &o.Option5, &o.Option6};
    return fields[i];
}

}  // namespace

const char* const CTopicTitleDlg_Option::kRunKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
const char* const CTopicTitleDlg_Option::kRunValue = "Veltra";

CTopicTitleDlg_Option::CTopicTitleDlg_Option(IVeltraHost* host)
    : CTopicTitleDlg(IDD_TITLE_OPTION, host, TOPIC_OPTION, IDC_PAGE_BANNER,
                     CPageBanner{IDS_OPTION_TITLE, 0, IDS_OPTION_DESC, IDR_PNG_BANNER_OPTIONS})
{
}

CProgramOptions* CTopicTitleDlg_Option::Options()
{
    if (m_pMainWnd && m_pMainWnd->GetOptions()) return m_pMainWnd->GetOptions();
    if (!m_ownOptions) {
        m_ownOptions.reset(new CProgramOptions);
        m_ownOptions->LoadOptions();
    }
    return m_ownOptions.get();
}

BOOL CTopicTitleDlg_Option::OnInitDialog()
{
    CTopicTitleDlg::OnInitDialog();
    // The option states are read now; their boxes come with the first show.
    Load();
    return TRUE;
}

void CTopicTitleDlg_Option::OnFirstShow()
{
    if (m_btnSave.Create("", WS_CHILD, IDB_BTN_SAVE_NORMAL, IDB_BTN_SAVE_HOVER, IDB_BTN_SAVE_PRESSED,
                         IDB_BTN_SAVE_DISABLED, RGB(0xFF, 0x00, 0xFF), this, IDC_BTN_OPTION_SAVE)) {
        m_btnSave.SetToolTipText("Guardar");
        SetWindowPos(m_btnSave.m_hWnd, nullptr, 86, 305, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    }
    for (int i = 0; i < 6; ++i) {
        const COptionRow& row = kRows[i];
        const DWORD shown = row.y ? WS_VISIBLE : 0;
        RECT box{87, row.y, 87 + 15, row.y + 15};
        m_chkOption[i].Create("", WS_CHILD | shown | WS_TABSTOP | BS_AUTOCHECKBOX, box, this, CheckId(i));
        // 540 pixels wide: the longest label fits on one line also where Tahoma is missing and a
        // wider face stands in.
        RECT text{107, row.y - 1, 107 + 540, row.y - 1 + 16};
        if (m_lblOption[i].Create("", WS_CHILD | shown | SS_LEFT, text, this, LabelId(i))) {
            ::SetWindowTextA(m_lblOption[i].m_hWnd, LoadStringText(row.text));
            StyleLabel(m_lblOption[i], 9);
        }
    }
    PushBoxes();
}

void CTopicTitleDlg_Option::Load()
{
    CProgramOptions* options = Options();
    for (int i = 0; i < 6; ++i) m_nOption[i] = OptionBoxState(*Field(*options, i), kRows[i].onByDefault);
    // A start-up entry that is there ticks Option5 whatever is stored, also one written unquoted by
    // an earlier version.
    CString run;
    if (CSystem32::GetRegistryValue(kRunKey, kRunValue, run, HKEY_LOCAL_MACHINE)) m_nOption[4] = 1;
    PushBoxes();
}

void CTopicTitleDlg_Option::RefillOptions()
{
    CProgramOptions* options = Options();
    for (int i = 0; i < 6; ++i) m_nOption[i] = OptionBoxState(*Field(*options, i), false);
    PushBoxes();
}

void CTopicTitleDlg_Option::PushBoxes()
{
    for (int i = 0; i < 6; ++i)
        if (m_chkOption[i].m_hWnd)
            m_chkOption[i].SendMessage(BM_SETCHECK, m_nOption[i] ? BST_CHECKED : BST_UNCHECKED);
}

void CTopicTitleDlg_Option::Save()
{
    SetCursor(LoadCursor(nullptr, IDC_APPSTARTING));
    CProgramOptions* options = Options();
    for (int i = 0; i < 6; ++i) {
        if (m_chkOption[i].m_hWnd)
            m_nOption[i] = m_chkOption[i].SendMessage(BM_GETCHECK) == BST_CHECKED ? 1 : 0;
        *Field(*options, i) = m_nOption[i];
    }
    options->SaveOptions();
    if (m_nOption[4]) {
        char path[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, path, sizeof path);
        CSystem32::SetRegistryValue(kRunKey, kRunValue, CString(RunValueText(path).c_str()), HKEY_LOCAL_MACHINE);
    } else {
        CSystem32::DeleteRegistryValue(kRunKey, kRunValue, HKEY_LOCAL_MACHINE);
    }
    VltSleep(500);
    SetCursor(LoadCursor(nullptr, IDC_HAND));
}

BOOL CTopicTitleDlg_Option::OnPageCommand(UINT id, UINT code)
{
    if (id == IDC_BTN_OPTION_SAVE) {
        Save();
        return TRUE;
    }
    return CTopicTitleDlg::OnPageCommand(id, code);
}
