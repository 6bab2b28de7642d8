// CTopicItemDlg_Status_Hardware: the present devices of the machine as a tree grouped by class,
// gathered on a worker thread that posts the records back; the page only fills the tree. The
// hardware animation plays in the tree's place while a build runs. The tree's images are the
// system's device-class images with the computer's bitmap appended for the root.
// CTopicItemDlg_Status_Misc: the administrative tools launcher (reached from Maintenance); a tool
// that cannot be started says why on the page.
#pragma once

#include "device_report.h"
#include "fw/worker.h"
#include "gif_anim.h"
#include "page_base.h"

class CTopicItemDlg_Status_Hardware : public CTopicItemDlg {
public:
    explicit CTopicItemDlg_Status_Hardware(IVeltraMainWindow* mainWnd);
    ~CTopicItemDlg_Status_Hardware() override;
    BOOL OnInitDialog() override;
    // Starts a build on the worker (nothing while one runs).
    void HardwarePrepare();
    bool IsBuilding() const { return m_building; }

    // Where a build gets its classes, class images and the computer's name: the machine's by
    // default; a test hands in recorded ones. Runs on the worker thread.
    using DeviceSource = bool (*)(std::vector<CDeviceClassRecord>& classes, CString& reason, HIMAGELIST* images);
    void SetDeviceSource(DeviceSource source) { m_source = source; }

protected:
    BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result) override;
    BOOL OnPageCommand(UINT id, UINT code) override;

private:
    struct CResult;
    void OnBuilt(CResult* result);
    void StopAnimation();
    void SetUpImages(HWND tree, CResult* result, int& classCount);

    CBMPButton m_btnRefresh;
    CLabel m_lblStatus;
    CGifAnimCtrl m_animation;
    DeviceSource m_source = &GatherDeviceClasses;
    HIMAGELIST m_images = nullptr;
    bool m_building = false;
    // Declared last: it ends its build before the members the build's result reaches are gone.
    CWorker m_worker;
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
