/*
 * Runs the hide and block drive pickers and the hotfix list as modal dialogs. Both pickers are one
 * CDialog subclass parameterised by a DrivePicker; the hide and block classes only fix that value.
 * OnInitDialog lists the drive roots with check boxes ticked from the letters of the current mask,
 * and OnOK reads the ticked items back and hands their letters to ApplyPickerLetters. The hotfix
 * dialog fills its text box each time its show button is clicked.
 */
#include "drive_dialogs.h"

#include "drive_policies.h"
#include "resource.h"
#include "tweak_store.h"

#include "fw/handles.h"
#include "fw/wnd.h"
#include <commctrl.h>
#include <shellapi.h>

// One implementation for both drive pickers; each picker is the table it reads its names from
// and the mask it edits.
class CCommonDlg_DrivePicker : public CDialog {
public:
    CCommonDlg_DrivePicker(DrivePicker picker, CWnd* parent) : CDialog(IDD_DRIVE_PICKER, parent), m_picker(picker) {}
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    DrivePicker m_picker;
};

class CCommonDlg_HideDrive : public CCommonDlg_DrivePicker {
public:
    explicit CCommonDlg_HideDrive(CWnd* parent) : CCommonDlg_DrivePicker(kPickerHide, parent) {}
};

class CCommonDlg_BlockDrive : public CCommonDlg_DrivePicker {
public:
    explicit CCommonDlg_BlockDrive(CWnd* parent) : CCommonDlg_DrivePicker(kPickerBlock, parent) {}
};

class CCommonDlg_ShowHotfix : public CDialog {
public:
    explicit CCommonDlg_ShowHotfix(CWnd* parent) : CDialog(IDD_SHOW_HOTFIX, parent) {}
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM w, LPARAM l) override;

private:
    CFontHandle m_font;
};


namespace {

}  // namespace

BOOL CCommonDlg_DrivePicker::OnInitDialog()
{
    HWND list = GetDlgItem(IDC_DRIVE_PICKER_LIST);
    SetUpDriveList(list, LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);

    const CString letters = ReadPickerLetters(m_picker);
    char buffer[260] = {};
    // The returned length is 0 on failure and larger than the buffer when it is too small;
    // SplitDriveRoots rejects both and the list stays empty after the warning.
    const DWORD reported = ::GetLogicalDriveStringsA(sizeof buffer, buffer);
    std::vector<CString> roots;
    if (!SplitDriveRoots(buffer, reported, sizeof buffer, roots)) {
        ::MessageBoxA(m_hWnd, "Need Increase Buffer Size!", "Seleccione unidad", MB_OK | MB_ICONWARNING);
        return TRUE;
    }
    // Read once for every drive rather than once per drive.
    const CString system = SystemFolderPath();
    for (const CString& root : roots) {
        const CString text = DriveItemText(root, DriveTypeName(m_picker, root, ::GetDriveTypeA(root), system));
        const int at = AddDriveItem(list, root, text);
        // An item the list did not insert (index below 0) gets no check state.
        if (at >= 0) ListView_SetCheckState(list, at, DriveLetterChosen(root, letters) ? TRUE : FALSE);
    }
    return TRUE;
}

void CCommonDlg_DrivePicker::OnOK()
{
    HWND list = GetDlgItem(IDC_DRIVE_PICKER_LIST);
    std::vector<CDriveItemState> items;
    const int count = ListView_GetItemCount(list);
    for (int i = 0; i < count; ++i) {
        char text[64] = {};
        // Only the first character of the text, the drive letter, is used by CheckedDriveLetters,
        // so a longer text cut at 64 characters still works.
        ListView_GetItemText(list, i, 0, text, sizeof text);
        items.push_back(CDriveItemState{CString(text), ListView_GetCheckState(list, i) != 0});
    }
    ApplyPickerLetters(m_picker, CheckedDriveLetters(items));
    EndDialog(IDOK);
}

BOOL CCommonDlg_ShowHotfix::OnInitDialog()
{
    // The list is laid out in columns: a fixed-pitch font keeps the dates under each other.
    m_font.Attach(CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FIXED_PITCH, "Courier New"));
    if (m_font) ::SendMessageA(GetDlgItem(IDC_HOTFIX_TEXT), WM_SETFONT, reinterpret_cast<WPARAM>(m_font.Get()), FALSE);
    return TRUE;
}

BOOL CCommonDlg_ShowHotfix::OnCommand(WPARAM w, LPARAM l)
{
    (void)l;
    // Other commands return FALSE so their default handling, such as closing, goes on.
    if (LOWORD(w) != IDC_HOTFIX_SHOW) return FALSE;
    if (HIWORD(w) == BN_CLICKED) {
        CString text;
        SecurityTweakSet security;
        security.GetHotfixList(text);  // a missing key leaves the box empty
        SetDlgItemText(IDC_HOTFIX_TEXT, text);
    }
    return TRUE;
}

INT_PTR ShowDrivePicker(CWnd* parent, BOOL block)
{
    // Any nonzero block opens the block picker.
    if (block) {
        CCommonDlg_BlockDrive dlg(parent);
        return dlg.DoModal();
    }
    CCommonDlg_HideDrive dlg(parent);
    return dlg.DoModal();
}

INT_PTR ShowHotfixDialog(CWnd* parent)
{
    CCommonDlg_ShowHotfix dlg(parent);
    return dlg.DoModal();
}
