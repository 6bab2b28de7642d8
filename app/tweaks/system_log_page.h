// The system-log page (Maintenance): the settings backup ("Hacer copia de seguridad"), the
// restore with its confirmation, and the files of the BackUp folder. The folder holds settings
// snapshots and the REGEDIT4 backups of the registry fix; each file is listed as what its content
// says it is, and restored by the restore of its own kind only.
#pragma once

#include "page_base.h"
#include "system_log_rules.h"

struct CSnapshotMessage;

#include <vector>

class CTopicItemDlg_Report_SystemLog : public CTopicItemDlg {
public:
    explicit CTopicItemDlg_Report_SystemLog(IVeltraMainWindow* mainWnd);
    ~CTopicItemDlg_Report_SystemLog() override;
    BOOL OnInitDialog() override;

    // Puts the keyboard focus on "Hacer copia de seguridad" (the warning popup's "Backup Now"
    // leads here through the main window).
    void FocusBackupButton();

    // One listed file: its name in the folder and what its content is.
    struct CListedFile {
        CString name;
        BackupFileKind kind;
    };

protected:
    BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result) override;
    BOOL OnPageCommand(UINT id, UINT code) override;

private:
    void RefreshTexts();
    void FillFileList();
    void OnBackup();
    void OnRestore();
    // What a snapshot or restore has to say, in a message box on this page.
    static void ShowSnapshotMessage(const CSnapshotMessage& message);
    void OnSelectToggled();
    // Restores the named file of the folder through the restore of its kind; anything else is
    // refused with a message and changes nothing.
    void RestoreFile(const CString& name);

    CLabel m_lblBackupHead;
    CLabel m_lblBackupText;
    CButton m_btnBackup;
    CLabel m_lblRestoreHead;
    CLabel m_lblRestoreText;
    CButton m_chkSelect;
    CLabel m_lblSelect;
    CLabel m_lblFileNote;
    CWnd m_listFiles;  // a list box
    CButton m_btnRestore;
    HFONT m_font = nullptr;
    std::vector<CListedFile> m_files;
};
