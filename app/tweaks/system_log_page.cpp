/*
 * Runs the page that takes and restores settings backups. When the page shows, RefreshTexts puts
 * the last backup time from the program options into two labels; when the selection box is ticked,
 * FillFileList also lists the backup folder, with each file's kind judged from its first bytes.
 * The backup button goes through CSettingsSnapshot and shows its message. The restore button takes
 * either the listed file or the last recorded one, asks the user, and RestoreFile sends the file
 * to the snapshot restore or the registry importer by what it holds. m_files and the list box
 * share indices, so a list selection picks its m_files entry.
 */
#include "system_log_page.h"

#include "fix_undo.h"
#include "program_options.h"
#include "resource.h"
#include "settings_snapshot.h"
#include "page_rules.h"
#include "work_folders.h"

#include "fw/app.h"
#include "fw/controls.h"
#include "fw/file.h"

#include <algorithm>

namespace {

// The first bytes of a file, enough for its first line; false when it cannot be read.
bool ReadHead(const CString& path, std::string& head)
{
    head.clear();
    // Read and write sharing lets a file that another handle has open still be read.
    HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    char buf[256];
    DWORD got = 0;
    // A single read of at most 256 bytes: a shorter file gives all it holds, and an empty file
    // gives an empty head with true.
    const BOOL ok = ReadFile(h, buf, sizeof buf, &got, nullptr);
    CloseHandle(h);
    if (!ok) return false;
    head.assign(buf, got);
    return true;
}

UINT KindText(BackupFileKind kind)
{
    switch (kind) {
    case kBackupSnapshot: return IDS_SYSLOG_KIND_SNAPSHOT;
    case kBackupRegedit: return IDS_SYSLOG_KIND_REGEDIT;
    default: return IDS_SYSLOG_KIND_OTHER;
    }
}

// "text" followed by the stored value, or the other text when nothing is stored.
CString TextWithValue(UINT text, const CString& value, UINT none)
{
    // An empty value gives only the none text; otherwise the text, a blank and then the value.
    return value.IsEmpty() ? LoadStringText(none) : LoadStringText(text) + " " + value;
}

}  // namespace

CTopicItemDlg_Report_SystemLog::CTopicItemDlg_Report_SystemLog(IVeltraMainWindow* mainWnd)
    : CTopicItemDlg(IDD_REPORT_SYSTEMLOG, mainWnd, TOPIC_REPORT, CPageBanner{IDS_REPORT_TITLE, IDS_ITEM_BACKUP, IDS_REPORT_DESC, IDR_PNG_BANNER_MAINTENANCE})
{
}

CTopicItemDlg_Report_SystemLog::~CTopicItemDlg_Report_SystemLog()
{
    // The font is created in OnInitDialog and belongs to the page.
    if (m_font) DeleteObject(m_font);
}

BOOL CTopicItemDlg_Report_SystemLog::OnInitDialog()
{
    CTopicItemDlg::OnInitDialog();

    // Height -11 asks for a character height of 11 logical units.
    m_font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Tahoma");
    const DWORD label = WS_CHILD | WS_VISIBLE | SS_LEFT;
    RECT r{55, 110, 615, 128};
    if (m_lblBackupHead.Create("Copia de seguridad de la configuración del sistema", label, r, this,
                               IDC_SYSLOG_BACKUP_HEAD))
        StyleLabel(m_lblBackupHead, 10, RGB(0x0B, 0x3D, 0x8E), true);
    r = RECT{55, 132, 615, 162};
    if (m_lblBackupText.Create("", label, r, this, IDC_SYSLOG_BACKUP_TEXT)) StyleLabel(m_lblBackupText, 9);
    r = RECT{55, 166, 255, 194};
    m_btnBackup.Create("Hacer copia de seguridad", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, r, this,
                       IDC_SYSLOG_BTN_BACKUP);

    r = RECT{55, 206, 615, 224};
    if (m_lblRestoreHead.Create("Restauración de la configuración del sistema", label, r, this,
                                IDC_SYSLOG_RESTORE_HEAD))
        StyleLabel(m_lblRestoreHead, 10, RGB(0x0B, 0x3D, 0x8E), true);
    r = RECT{55, 228, 615, 258};
    if (m_lblRestoreText.Create("", label, r, this, IDC_SYSLOG_RESTORE_TEXT)) StyleLabel(m_lblRestoreText, 9);
    // The box and its label apart, so the label stands on the page face like the others.
    r = RECT{55, 263, 70, 278};
    // While it is unticked the list stays disabled, as it is created with WS_DISABLED, and a
    // restore uses the last recorded backup.
    m_chkSelect.Create("", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, r, this, IDC_SYSLOG_CHK_SELECT);
    r = RECT{74, 262, 474, 280};
    if (m_lblSelect.Create("Seleccione archivo de copia de seguridad", label, r, this, IDC_SYSLOG_SELECT_LABEL))
        StyleLabel(m_lblSelect, 9);
    r = RECT{55, 284, 615, 302};
    if (m_lblFileNote.Create("", label, r, this, IDC_SYSLOG_FILE_NOTE)) StyleLabel(m_lblFileNote, 8);
    r = RECT{55, 304, 455, 400};
    VltCreateControl(m_listFiles, "LISTBOX", "",
                     WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | WS_DISABLED | LBS_NOTIFY |
                         LBS_NOINTEGRALHEIGHT,
                     r, m_hWnd, IDC_SYSLOG_FILE_LIST);
    r = RECT{475, 304, 615, 332};
    m_btnRestore.Create("Restaurar", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, r, this,
                        IDC_SYSLOG_BTN_RESTORE);
    // The labels are styled through StyleLabel; only the buttons and the list get this font here,
    // and each one only when it was created.
    if (m_font) {
        for (CWnd* w : {static_cast<CWnd*>(&m_btnBackup), static_cast<CWnd*>(&m_listFiles),
                        static_cast<CWnd*>(&m_btnRestore)})
            if (w->m_hWnd) w->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
    }
    // The texts and the list come from the registry and the folder: read when the page shows.
    return TRUE;
}

BOOL CTopicItemDlg_Report_SystemLog::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result)
{
    // Each time the page is shown (w nonzero), the texts and the list are read again, so they
    // follow the options and the folder as they are now.
    if (msg == WM_SHOWWINDOW && w) {
        RefreshTexts();
        if (::SendMessageA(m_chkSelect.m_hWnd, BM_GETCHECK, 0, 0) == BST_CHECKED) FillFileList();
    }
    return CTopicItemDlg::OnMessage(msg, w, l, result);
}

void CTopicItemDlg_Report_SystemLog::RefreshTexts()
{
    CProgramOptions options;
    CString time;
    options.GetLastSystemBackupTime(time);
    // Both lines speak of the last backup: it is what a restore goes back to.
    m_lblBackupText.SetText(TextWithValue(IDS_SYSLOG_LAST_BACKUP, time, IDS_SYSLOG_NO_BACKUP));
    m_lblRestoreText.SetText(TextWithValue(IDS_SYSLOG_RESTORE_FROM, time, IDS_SYSLOG_NO_RESTORE));
}

void CTopicItemDlg_Report_SystemLog::FillFileList()
{
    m_files.clear();
    CFileFind find;
    // FindNextFile is called before the first file is looked at, as CFileFind needs; more tells
    // whether another file follows.
    for (BOOL more = find.FindFile(BackUpFolder() + "\\*.*"); more;) {
        more = find.FindNextFile();
        if (find.IsDirectory()) continue;
        const CString name = find.GetFileName();
        if (!IsListedBackupName(name.GetString())) continue;
        std::string head;
        // A file that cannot be read keeps an empty head and is still listed, with the kind
        // ClassifyBackupFile gives an empty head.
        ReadHead(BackUpFolder() + "\\" + name, head);
        m_files.push_back(CListedFile{name, ClassifyBackupFile(head)});
    }
    // Case-blind name order; the list box is filled in this same order, so its indices match
    // m_files.
    std::sort(m_files.begin(), m_files.end(),
              [](const CListedFile& a, const CListedFile& b) { return a.name.CompareNoCase(b.name) < 0; });
    m_listFiles.SendMessage(LB_RESETCONTENT);
    for (const CListedFile& file : m_files) {
        const CString text = file.name + "  [" + LoadStringText(KindText(file.kind)) + "]";
        m_listFiles.SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    }
}

void CTopicItemDlg_Report_SystemLog::FocusBackupButton()
{
    if (m_btnBackup.m_hWnd) ::SetFocus(m_btnBackup.m_hWnd);
}

BOOL CTopicItemDlg_Report_SystemLog::OnPageCommand(UINT id, UINT code)
{
    switch (id) {
    case IDC_SYSLOG_BTN_BACKUP:
        if (code == BN_CLICKED) OnBackup();
        return TRUE;
    case IDC_SYSLOG_BTN_RESTORE:
        if (code == BN_CLICKED) OnRestore();
        return TRUE;
    case IDC_SYSLOG_CHK_SELECT:
        if (code == BN_CLICKED) OnSelectToggled();
        return TRUE;
    case IDC_SYSLOG_FILE_LIST:
        if (code == LBN_SELCHANGE) {
            // A selection outside m_files, such as -1 for none, leaves the note as it is.
            const int sel = static_cast<int>(m_listFiles.SendMessage(LB_GETCURSEL));
            if (sel >= 0 && sel < static_cast<int>(m_files.size()))
                m_lblFileNote.SetText(LoadStringText(IDS_SYSLOG_RESTORING_FROM) + " " + m_files[static_cast<size_t>(sel)].name);
        }
        return TRUE;
    default:
        return FALSE;
    }
}

void CTopicItemDlg_Report_SystemLog::ShowSnapshotMessage(const CSnapshotMessage& message)
{
    if (!message.text.IsEmpty()) AfxMessageBox(message.text, message.type);
}

void CTopicItemDlg_Report_SystemLog::OnBackup()
{
    HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    {
        // The snapshot object lives only in this block, so it is gone before the cursor is put
        // back.
        CSettingsSnapshot snapshot(BackUpFolder());
        // Mode 0 produces a completion message, which already tells the outcome, so the return
        // value is not checked.
        snapshot.TakeSnapshot(0);
        ShowSnapshotMessage(snapshot.Message());
    }
    SetCursor(old);
    RefreshTexts();
    // The new file appears in the list only when the list is in use.
    if (::SendMessageA(m_chkSelect.m_hWnd, BM_GETCHECK, 0, 0) == BST_CHECKED) FillFileList();
}

void CTopicItemDlg_Report_SystemLog::OnSelectToggled()
{
    const bool ticked = ::SendMessageA(m_chkSelect.m_hWnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
    m_listFiles.EnableWindow(ticked);
    if (ticked) {
        m_lblFileNote.SetText(LoadStringText(IDS_SYSLOG_OPEN_FROM_FOLDER));
        FillFileList();
    } else {
        m_lblFileNote.SetText("");
        // Unticking clears the selection, so a later restore cannot pick a listed file.
        m_listFiles.SendMessage(LB_SETCURSEL, static_cast<WPARAM>(-1));
    }
}

void CTopicItemDlg_Report_SystemLog::OnRestore()
{
    CString name;
    // Ticked: the listed file; unticked: the name the options record as the last backup.
    if (::SendMessageA(m_chkSelect.m_hWnd, BM_GETCHECK, 0, 0) == BST_CHECKED) {
        const int sel = static_cast<int>(m_listFiles.SendMessage(LB_GETCURSEL));
        if (sel < 0 || sel >= static_cast<int>(m_files.size())) {
            AfxMessageBox(IDS_SYSLOG_PICK_FILE, MB_OK | MB_ICONINFORMATION);
            return;
        }
        name = m_files[static_cast<size_t>(sel)].name;
    } else {
        CProgramOptions().GetLastBackupFileName(name);
        if (name.IsEmpty()) {
            AfxMessageBox(IDS_SYSLOG_NO_BACKUP, MB_OK | MB_ICONINFORMATION);
            return;
        }
    }
    // Nothing happens unless the user answers yes to the question that names the file.
    if (AfxMessageBox(LoadStringText(IDS_SYSLOG_RESTORE_QUESTION) + " " + name, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    RestoreFile(name);
    SetCursor(old);
    RefreshTexts();
}

void CTopicItemDlg_Report_SystemLog::RestoreFile(const CString& name)
{
    const CString path = BackUpFolder() + "\\" + name;
    std::string head;
    // A file that cannot be opened or read stops here with the cannot-open text.
    if (!ReadHead(path, head)) {
        AfxMessageBox(IDS_SNAPSHOT_CANNOT_OPEN, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // What the file holds decides which restore reads it, whatever its name says: a snapshot never
    // reaches the registry importer, nor a registry file the snapshot restore.
    switch (ClassifyBackupFile(head)) {
    case kBackupSnapshot: {
        CSettingsSnapshot snapshot(BackUpFolder());
        snapshot.RestoreSnapshot(name);
        ShowSnapshotMessage(snapshot.Message());  // what came back and what did not
        break;
    }
    case kBackupRegedit: {
        CString text;
        // The importer fills the text and returns nonzero when the import is complete, which picks
        // the icon.
        const int complete = UndoRegistryFixForPage(path, text);
        AfxMessageBox(text, MB_OK | (complete ? MB_ICONINFORMATION : MB_ICONEXCLAMATION));
        break;
    }
    default:
        AfxMessageBox(LoadStringText(IDS_SYSLOG_NOT_A_BACKUP) + "\n" + name, MB_OK | MB_ICONEXCLAMATION);
        break;
    }
}
