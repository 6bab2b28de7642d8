// The disk page of the Optimization topic: checks a volume (chkdsk), analyses its fragmentation
// (defrag -a -v) or defragments it (defrag -f) through the console redirector, with a progress bar
// and a summary; and its drive picker.
#pragma once

#include "disk_output.h"
#include "page_base.h"
#include "redirector.h"
#include "resource.h"
#include "gif_anim.h"

#include "fw/controls.h"

class CTopicItemDlg_Optimize_HDD;

// The page's commands and its output box, as the page's callers know them.
enum {
    IDC_DISK_ANALYSE = 36918,
    IDC_DISK_CHECK = 36919,
    IDC_DISK_DEFRAG = 36920,
    IDC_DISK_CANCEL = 1002,
    IDC_DISK_OUTPUT = 1157,
};
// The drive picker: the local volumes (fixed, removable and RAM disks) as "C: (Sistema)", one to
// choose; the drive of the system folder is chosen when it opens. OK stores the chosen letter.
class CCommonDlg_SelectHDD : public CDialog {
public:
    explicit CCommonDlg_SelectHDD(CWnd* parent) : CDialog(IDD_SELECT_HDD, parent) {}
    BOOL OnInitDialog() override;
    void OnOK() override;

    CString m_strDrive;  // "C" after OK; empty when nothing was chosen
};

// Hands each piece of output to the page on the page's thread, after the output box has it.
class CDiskRedirector : public CDemoRedirector {
public:
    explicit CDiskRedirector(CTopicItemDlg_Optimize_HDD* page) : m_pPage(page) {}
    ~CDiskRedirector() override { Close(); }

protected:
    void OnPieceShown(const char* pszPiece) override;

private:
    CTopicItemDlg_Optimize_HDD* m_pPage;
};

class CTopicItemDlg_Optimize_HDD : public CTopicItemDlg {
public:
    // The tool still running ends with the program.
    void OnProgramClosing() override;
    explicit CTopicItemDlg_Optimize_HDD(IVeltraMainWindow* mainWnd);
    ~CTopicItemDlg_Optimize_HDD() override;

    // One piece of the tool's output (on the page's thread).
    void OnToolOutput(const char* piece);
    // The tool has ended.
    void OnToolEnded(unsigned long exitCode, LONG run);

    const DiskOutputState& OutputState() const { return m_output; }
    const CString& SelectedDrive() const { return m_strDrive; }

protected:
    // The hidden output box and its redirector, labels, progress, animation and buttons.
    void OnFirstShow() override;
    BOOL OnPageCommand(UINT id, UINT code) override;
    BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result) override;
    // Shows the drive picker: FALSE when it was cancelled, else the chosen letter (maybe empty).
    virtual BOOL ChooseDrive(CString& drive);

    void StartAction(DiskAction action);
    void CancelAction();
    void ApplyActions(const DiskOutputActions& act);
    void ShowSummary(const CString& text);
    void ShowIdle();
    void EnableActions(BOOL enable);

    CString m_strDrive;
    DiskOutputState m_output;
    CDiskRedirector m_redirector{this};
    CEdit m_editOutput;
    CProgressCtrl m_progress;
    CLabel m_lblStatus;
    CLabel m_lblDesc[3];
    CGifAnimCtrl m_busy;
    CBMPButton m_btnAnalyse;
    CBMPButton m_btnCheck;
    CBMPButton m_btnDefrag;
    CBMPButton m_btnCancel;
};
