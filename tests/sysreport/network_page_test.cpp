// The network page in a real window: its graphs monitor only while the page is visible (again on
// every show), report their interface through the page's callback, and say that there is no data
// when the system keeps no network performance data.
#include "item_pages.h"
#include "test_support.h"

#include "fw/clock.h"
#include <gtest/gtest.h>
#include <winperf.h>
#include <cstring>
#include <string>

namespace {

// Wine's answer to a performance-data read: a header with no objects.
LONG EmptyBlock(CArray<BYTE, BYTE>& buf)
{
    PERF_DATA_BLOCK head{};
    std::memcpy(head.Signature, L"PERF", 8);
    head.LittleEndian = 1;
    head.Version = 1;
    head.Revision = 1;
    head.HeaderLength = sizeof head;
    head.TotalByteLength = sizeof head;
    buf.SetSize(sizeof head);
    std::memcpy(buf.GetData(), &head, sizeof head);
    return ERROR_SUCCESS;
}
BOOL Online() { return TRUE; }

class NetworkPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_prevBlocks = CNetTrafficReader::SetBlockSource(EmptyBlock);
        m_prevOnline = CNetTrafficButton::SetConnectedSource(Online);
        m_prevClock = VltSetClock(&m_clock);
        HWND h = CreateWindowExA(0, "STATIC", "host", WS_POPUP | WS_VISIBLE, 0, 0, 720, 560, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(nullptr, h);
        m_host.Attach(h);
        ASSERT_TRUE(m_page.Create(IDD_STATUS_NETWORK, &m_host));
    }
    void TearDown() override
    {
        m_page.DestroyWindow();
        DestroyWindow(m_host.Detach());
        VltSetClock(m_prevClock);
        CNetTrafficButton::SetConnectedSource(m_prevOnline);
        CNetTrafficReader::SetBlockSource(m_prevBlocks);
    }
    // A graph's timers are running when killing one succeeds (it is set again afterwards).
    static bool Running(CNetTrafficButton& t)
    {
        if (!::KillTimer(t.m_hWnd, CNetTrafficButton::IDT_SAMPLE)) return false;
        ::SetTimer(t.m_hWnd, CNetTrafficButton::IDT_SAMPLE, t.GetSamplePeriod(), nullptr);
        return true;
    }

    CFakeClock m_clock;
    IClock* m_prevClock = nullptr;
    CNetTrafficReader::BLOCKSOURCEFN m_prevBlocks = nullptr;
    CNetTrafficButton::CONNECTEDFN m_prevOnline = nullptr;
    CWnd m_host;
    CTopicItemDlg_Status_Network m_page{nullptr};
};

TEST_F(NetworkPage, GraphsAreSetUpStoppedAndRunOnlyWhileShown)
{
    // A page never shown has not set its graphs up; they are set up, stopped, with the first show.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(nullptr, m_page.Traffic(i).m_hWnd) << i;
    m_page.BuildContent();
    for (int i = 0; i < 3; ++i) {
        CNetTrafficButton& t = m_page.Traffic(i);
        ASSERT_NE(nullptr, t.m_hWnd) << i;
        EXPECT_EQ(i, t.GetTrafficType());
        EXPECT_EQ(0, t.GetInterfaceNumber());
        EXPECT_EQ(1000u, t.GetSamplePeriod());
        EXPECT_EQ(100u, t.GetDrawPeriod());
        EXPECT_FALSE(Running(t)) << "stopped until the page shows";
    }
    EXPECT_FALSE(m_page.IsMonitoring());
    m_page.ShowWindow(SW_SHOW);
    EXPECT_TRUE(m_page.IsMonitoring());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Running(m_page.Traffic(i))) << i;
    m_page.ShowWindow(SW_HIDE);
    EXPECT_FALSE(m_page.IsMonitoring());
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Running(m_page.Traffic(i))) << i;
    m_page.ShowWindow(SW_SHOW);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Running(m_page.Traffic(i))) << "again on the next show " << i;
    EXPECT_EQ(0, m_clock.m_sleeps) << "showing waits for nothing";
}

TEST_F(NetworkPage, InterfaceChangeGoesThroughThePageCallback)
{
    m_page.BuildContent();
    m_page.Traffic(1).SetInterfaceNumber(2);
    EXPECT_EQ(2, CTopicItemDlg_Status_Network::CurrentInterface());
    char text[64] = {};
    ::GetWindowTextA(m_page.m_hWnd, text, sizeof text);
    EXPECT_STREQ("NetTrafficButton using Interface: 2", text);
    m_page.Traffic(1).SetInterfaceNumber(0);
    EXPECT_EQ(0, CTopicItemDlg_Status_Network::CurrentInterface());
}

TEST_F(NetworkPage, NoPerformanceDataIsShownAsUnavailable)
{
    m_page.ShowWindow(SW_SHOW);
    // The sampling timer's step, then the window's messages until the worker has reported.
    for (int i = 0; i < 3; ++i) {
        CNetTrafficButton& t = m_page.Traffic(i);
        ::SendMessageA(t.m_hWnd, WM_TIMER, CNetTrafficButton::IDT_SAMPLE, 0);
        MSG m;
        while (t.IsSampling() && ::GetMessageA(&m, nullptr, 0, 0) > 0) ::DispatchMessageA(&m);
        EXPECT_TRUE(t.IsUnavailable()) << i;
        EXPECT_STREQ("Tráfico: datos no disponibles", t.GetCurrentText()) << i;
        EXPECT_EQ(0, t.GetSampleCount()) << i;
    }
}

}  // namespace
