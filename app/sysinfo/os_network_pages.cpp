/*
 * Implements the operating-system page, which rebuilds the system report text on every show and on
 * refresh. Also implements the network page, which runs three traffic graphs only while it is
 * visible. The network page puts itself in g_networkPage at init so the graphs' plain interface
 * callback can reach it, and its destructor clears that pointer. g_trafficInterface holds the last
 * interface number any graph reported. Control positions come from the pixel tables in the unnamed
 * namespace.
 */
#include "os_network_pages.h"

#include "resource.h"
#include "page_rules.h"
#include "system_report.h"

namespace {

struct CPlace {
    UINT id;
    int x, y, cx, cy;
};
// Pixel layout of the OS page (666 x 412; the banner takes the top 100 pixels). The refresh button
// stands at (460, 310).
const CPlace kOSPlaces[] = {
    {IDC_OSREPORT_TEXT, 80, 100, 500, 205},
    {IDC_OSREPORT_STATUS, 80, 350, 500, 36},
};
const int kRefreshX = 460, kRefreshY = 310;

// The network page: each graph's label above it.
const UINT kTrafficIds[3] = {IDC_TRAFFIC_TOTAL, IDC_TRAFFIC_IN, IDC_TRAFFIC_OUT};
const UINT kTrafficLabelIds[3] = {IDC_TRAFFIC_TOTAL_LABEL, IDC_TRAFFIC_IN_LABEL, IDC_TRAFFIC_OUT_LABEL};
const UINT kTrafficTexts[3] = {IDS_TRAFFIC_TOTAL, IDS_TRAFFIC_IN, IDS_TRAFFIC_OUT};
// Graph i's label sits at y = 105 + 95 * i and the graph 18 pixels below it. That gives label rows
// 105, 200 and 295, and 70-high graphs at 123, 218 and 313.
const int kTrafficX = 80, kTrafficY = 105, kTrafficStep = 95, kTrafficWidth = 500, kTrafficHeight = 70;

int g_trafficInterface = 0;
CTopicItemDlg_Status_Network* g_networkPage = nullptr;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Operating system

CTopicItemDlg_Status_OS::CTopicItemDlg_Status_OS(IVeltraMainWindow* mainWnd)
    : CTopicItemDlg(IDD_STATUS_OS, mainWnd, TOPIC_STATUS, CPageBanner{IDS_STATUS_TITLE, IDS_ITEM_OS, IDS_STATUS_DESC, IDR_PNG_BANNER_SYSINFO})
{
}

// Moves the text and status controls to their kOSPlaces rectangles, shows the text and places the
// refresh button. The status stays as the dialog made it until BuildReport shows or hides it.
void CTopicItemDlg_Status_OS::OnFirstShow()
{
    if (m_lblStatus.SubclassDlgItem(IDC_OSREPORT_STATUS, this)) StyleLabel(m_lblStatus, 8, RGB(0xA0, 0, 0));
    if (m_btnRefresh.Create("", WS_CHILD, IDB_BTN_REFRESH_NORMAL, IDB_BTN_REFRESH_HOVER, IDB_BTN_REFRESH_PRESSED,
                            IDB_BTN_REFRESH_DISABLED, RGB(0xFF, 0x00, 0xFF), this, IDC_BTN_OSREPORT_REFRESH, 0x080808))
        m_btnRefresh.SetToolTipText(LoadStringText(IDS_OSREPORT_REFRESH_TIP));
    for (const CPlace& p : kOSPlaces)
        if (HWND h = GetDlgItem(static_cast<int>(p.id)))
            SetWindowPos(h, nullptr, p.x, p.y, p.cx, p.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    ::ShowWindow(GetDlgItem(IDC_OSREPORT_TEXT), SW_SHOW);
    if (m_btnRefresh.m_hWnd)
        SetWindowPos(m_btnRefresh.m_hWnd, nullptr, kRefreshX, kRefreshY, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
}

BOOL CTopicItemDlg_Status_OS::BuildReport()
{
    CString text, reason;
    if (!SystemReportText(text, reason)) {
        // On failure, %1 in the loaded string is replaced by the reason, and the previous report
        // text stays on the page.
        CString line = LoadStringText(IDS_OSREPORT_FAILED);
        line.Replace("%1", reason);
        SetDlgItemText(IDC_OSREPORT_STATUS, line);
        ::ShowWindow(GetDlgItem(IDC_OSREPORT_STATUS), SW_SHOW);
        return FALSE;
    }
    ::ShowWindow(GetDlgItem(IDC_OSREPORT_STATUS), SW_HIDE);
    SetDlgItemText(IDC_OSREPORT_TEXT, "");
    SetDlgItemText(IDC_OSREPORT_TEXT, text);
    return TRUE;
}

BOOL CTopicItemDlg_Status_OS::OnPageCommand(UINT id, UINT code)
{
    if (id != IDC_BTN_OSREPORT_REFRESH) return FALSE;
    if (code == BN_CLICKED) BuildReport();
    return TRUE;
}

BOOL CTopicItemDlg_Status_OS::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result)
{
    // Every show builds the report anew.
    if (msg == WM_SHOWWINDOW && w) BuildReport();
    return CTopicItemDlg::OnMessage(msg, w, l, result);
}

// ---------------------------------------------------------------------------------------------
// Network

CTopicItemDlg_Status_Network::CTopicItemDlg_Status_Network(IVeltraMainWindow* mainWnd)
    : CTopicItemDlg(IDD_STATUS_NETWORK, mainWnd, TOPIC_STATUS, CPageBanner{IDS_STATUS_TITLE, IDS_ITEM_NETWORK, IDS_STATUS_DESC, IDR_PNG_BANNER_SYSINFO})
{
}

CTopicItemDlg_Status_Network::~CTopicItemDlg_Status_Network()
{
    if (g_networkPage == this) g_networkPage = nullptr;
}

// Static, so the value is shared by every network page and kept after a page is destroyed.
int CTopicItemDlg_Status_Network::CurrentInterface() { return g_trafficInterface; }

void CTopicItemDlg_Status_Network::OnInterfaceChanged(int nInterface)
{
    // The number is recorded even when no page window exists.
    g_trafficInterface = nInterface;
    // Called by the graphs through a plain function pointer, so it can reach the page only through
    // g_networkPage.
    if (g_networkPage && g_networkPage->m_hWnd) {
        CString text;
        text.Format("NetTrafficButton using Interface: %d", nInterface);
        g_networkPage->SetWindowText(text);
    }
}

BOOL CTopicItemDlg_Status_Network::OnInitDialog()
{
    CTopicItemDlg::OnInitDialog();
    g_networkPage = this;
    return TRUE;
}

void CTopicItemDlg_Status_Network::OnFirstShow()
{
    for (int i = 0; i < 3; ++i) {
        const int y = kTrafficY + i * kTrafficStep;
        if (m_lblTraffic[i].SubclassDlgItem(kTrafficLabelIds[i], this)) StyleLabel(m_lblTraffic[i], 9, RGB(0x1E, 0x2A, 0x3A), true);
        SetDlgItemText(static_cast<int>(kTrafficLabelIds[i]), LoadStringText(kTrafficTexts[i]));
        if (HWND h = GetDlgItem(static_cast<int>(kTrafficLabelIds[i])))
            SetWindowPos(h, nullptr, kTrafficX, y, kTrafficWidth, 16, SWP_NOZORDER | SWP_NOACTIVATE);
        CNetTrafficButton& t = m_traffic[i];
        // A graph that cannot be subclassed is skipped, but its label was still placed.
        if (!t.SubclassDlgItem(kTrafficIds[i], this)) continue;
        SetWindowPos(t.m_hWnd, nullptr, kTrafficX, y + 18, kTrafficWidth, kTrafficHeight, SWP_NOZORDER | SWP_NOACTIVATE);
        // Each graph starts on interface 0 and shows traffic type i, so the three graphs follow
        // kTrafficIds order: total, in, out.
        t.SetInterfaceNumber(0);
        t.SelectTrafficType(i);
        t.SetInterfaceNumberNotificationFunction(OnInterfaceChanged);
        t.SetUpdateSpeed(1000, 100);
    }
    // The graphs are left stopped here; OnMessage starts them when the page is shown and stops
    // them when it is hidden.
    StopMonitoring();
}

void CTopicItemDlg_Status_Network::StartMonitoring()
{
    // The graphs read the performance data on their own workers, so starting them never waits
    // here; the first reading comes one sampling tick after the page shows.
    for (CNetTrafficButton& t : m_traffic) t.MonitorNetwork_Start();
    m_monitoring = TRUE;
}

void CTopicItemDlg_Status_Network::StopMonitoring()
{
    for (CNetTrafficButton& t : m_traffic) t.MonitorNetwork_Stop();
    m_monitoring = FALSE;
}

BOOL CTopicItemDlg_Status_Network::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result)
{
    // Starting on show and stopping on hide keeps the graphs from sampling while the page is
    // hidden.
    if (msg == WM_SHOWWINDOW) {
        if (w) StartMonitoring();
        else StopMonitoring();
    }
    return CTopicItemDlg::OnMessage(msg, w, l, result);
}
