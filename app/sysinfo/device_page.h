// CTopicItemDlg_Status_Hardware: the present devices of the machine as a tree grouped by class,
// gathered on a worker thread that posts the records back; the page only fills the tree.
// CTopicItemDlg_Status_Misc: the administrative tools launcher (reached from Maintenance); a tool
// that cannot be started says why on the page.
#pragma once

#include "device_report.h"
#include "page_base.h"

class CTopicItemDlg_Status_Hardware : public CTopicItemDlg {
public:
    explicit CTopicItemDlg_Status_Hardware(IVeltraMainWindow* mainWnd);
    ~CTopicItemDlg_Status_Hardware() override;
    BOOL OnInitDialog() override;
    // Starts a build on the worker (nothing while one runs).
    void HardwarePrepare();
    bool IsBuilding() const { return m_building; }

protected:
    BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result) override;
    BOOL OnPageCommand(UINT id, UINT code) override;

private:
    struct CResult;
    static DWORD WINAPI Worker(void* param);
    void OnBuilt(CResult* result);

    CBMPButton m_btnRefresh;
    CLabel m_lblStatus;
    HANDLE m_thread = nullptr;
    HIMAGELIST m_images = nullptr;
    bool m_building = false;
};

class CTopicItemDlg_Status_Misc : public CTopicItemDlg {
public:
    explicit CTopicItemDlg_Status_Misc(IVeltraMainWindow* mainWnd);
    BOOL OnInitDialog() override;

protected:
    BOOL OnPageCommand(UINT id, UINT code) override;

private:
    CBMPButton m_buttons[9];
    CLabel m_labels[6];
    CLabel m_lblStatus;
};
