// The operating-system page and the network page of System information. The OS page shows the
// report that system_report builds (again on every show and on "Actualizar"); the network page
// shows three traffic graphs of interface 0 that sample only while the page is visible.
#pragma once

#include "charts.h"
#include "page_base.h"

class CTopicItemDlg_Status_OS : public CTopicItemDlg {
public:
    explicit CTopicItemDlg_Status_OS(IVeltraMainWindow* mainWnd);

    // Builds the report into the edit box. When it cannot be built, the previous text stays and
    // the line below it says why. FALSE then.
    BOOL BuildReport();

protected:
    // The status label, the refresh button and the layout.
    void OnFirstShow() override;
    BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result) override;
    BOOL OnPageCommand(UINT id, UINT code) override;

private:
    CBMPButton m_btnRefresh;
    CLabel m_lblStatus;
};

class CTopicItemDlg_Status_Network : public CTopicItemDlg {
public:
    explicit CTopicItemDlg_Status_Network(IVeltraMainWindow* mainWnd);
    ~CTopicItemDlg_Status_Network() override;

    BOOL OnInitDialog() override;
    CNetTrafficButton& Traffic(int type) { return m_traffic[type]; }
    BOOL IsMonitoring() const { return m_monitoring; }
    // The interface the graphs last switched to (process-wide, as the graphs report it).
    static int CurrentInterface();

protected:
    // The three traffic graphs with their labels.
    void OnFirstShow() override;
    BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result) override;

private:
    static void OnInterfaceChanged(int nInterface);
    void StartMonitoring();
    void StopMonitoring();

    CNetTrafficButton m_traffic[3];   // total, incoming, outgoing
    CLabel m_lblTraffic[3];
    BOOL m_monitoring = FALSE;
};
