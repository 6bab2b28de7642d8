// The numbers behind the charts: series bounds, chart scaling, progress shades and traffic samples.
#include "charts.h"

#include <gtest/gtest.h>

namespace {

TEST(LineChart, SetPosClampsToTheSeriesBoundsAndReturnsThePreviousValue)
{
    CLineChartCtrl chart;
    // Add returns 1 for each of these calls, not the new series' index; the series are then
    // addressed as 0 and 1 in the order they were added.
    EXPECT_EQ(1, chart.Add(RGB(255, 0, 0), 10, 200));
    EXPECT_EQ(1, chart.Add(RGB(0, 255, 0), 0, 1024));
    // Rows run in order against the same chart, so each row's "before" is what the previous row
    // stored for that series. For example, row {0, 9, 10} follows the 0xFFFFFFFF row (stored 200):
    // SetPos returns 200, stores 9 raised to the lower bound 10, and m_nOldPos becomes 200.
    struct Row {
        int series;
        UINT value;
        UINT stored;
    } rows[] = {{0, 50, 50}, {0, 200, 200}, {0, 201, 200}, {0, 0xFFFFFFFF, 200}, {0, 9, 10}, {0, 0, 10},
                {0, 10, 10}, {1, 1024, 1024}, {1, 5000, 1024}, {1, 0, 0}};
    // Three checks per row: SetPos returns the position held before the call, m_nPos is the value
    // clamped into [lower, upper], and m_nOldPos takes the earlier position.
    for (const Row& r : rows) {
        UINT before = chart.GetItem(r.series).m_nPos;
        EXPECT_EQ(before, chart.SetPos(r.series, r.value)) << r.value;
        EXPECT_EQ(r.stored, chart.GetItem(r.series).m_nPos) << r.value;
        EXPECT_EQ(before, chart.GetItem(r.series).m_nOldPos) << r.value;
    }
}

TEST(LineChart, SetPosOutsideTheSeriesChangesNothing)
{
    CLineChartCtrl chart;
    // With no series at all, SetPos returns 0. Index 1 past the only series and index -1 also
    // return 0 and leave series 0 at 40.
    EXPECT_EQ(0u, chart.SetPos(0, 5));
    chart.Add(RGB(255, 0, 0), 0, 100);
    chart.SetPos(0, 40);
    EXPECT_EQ(0u, chart.SetPos(1, 5));
    EXPECT_EQ(0u, chart.SetPos(-1, 5));
    EXPECT_EQ(40u, chart.GetItem(0).m_nPos);
    // A series starts at 0, whatever its lower bound, until its first SetPos.
    chart.Add(RGB(0, 0, 255), 30, 60);
    EXPECT_EQ(0u, chart.GetItem(1).m_nPos);
    EXPECT_EQ(0u, chart.GetItem(1).m_nOldPos);
}

TEST(LineChart, ValuesMapToRowsFromTheTop)
{
    // LineChartY puts the upper bound at row 0 and the lower bound at row height, as height ×
    // (upper − v) / (upper − lower) in integer arithmetic. For example, height 80 over 0..1024
    // with v 512 gives 80 × 512 / 1024 = 40, and 0..3 with v 1 gives 200 / 3 = 66.
    struct Row {
        int height;
        UINT lower, upper, v;
        int y;
    } rows[] = {
        {100, 0, 100, 100, 0},  {100, 0, 100, 0, 100}, {100, 0, 100, 50, 50}, {100, 0, 100, 33, 67},
        {80, 0, 1024, 512, 40}, {100, 50, 150, 150, 0}, {100, 50, 150, 50, 100}, {100, 50, 150, 100, 50},
        {100, 0, 3, 1, 66},     // truncated, not rounded
        {100, 5, 5, 5, 100},    // no range: the bottom line
        {100, 0, 100, 500, 0},  // beyond the bounds: at the edge
    };
    for (const Row& r : rows) EXPECT_EQ(r.y, LineChartY(r.height, r.lower, r.upper, r.v)) << r.lower << ".." << r.upper << " " << r.v;
}

TEST(MacProgress, ShadesAddAndTakeFiftyOnePerChannel)
{
    struct Row {
        COLORREF in, lighter, darker;
    } rows[] = {
        {RGB(0, 0, 0), RGB(51, 51, 51), RGB(0, 0, 0)},
        {RGB(204, 205, 255), RGB(255, 205, 255), RGB(153, 154, 204)},  // 204+51 = 255 fits; 205+51 does not
        {RGB(50, 51, 52), RGB(101, 102, 103), RGB(50, 0, 1)},           // below 51 nothing is taken
        {RGB(255, 255, 255), RGB(255, 255, 255), RGB(204, 204, 204)},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.lighter, MacLightenColor(r.in));
        EXPECT_EQ(r.darker, MacDarkenColor(r.in));
    }
}

TEST(MacProgress, ShadesOfABaseColour)
{
    // Each shade is built from the one before it. Light1 is the base lightened (251, 151, 51),
    // light2 is light1 lightened (251 stays because 251 + 51 passes 255), and dark2 is dark1
    // darkened (49 is under 51 and stays). MacMidColor averages each channel with truncation, so
    // (255 + 0) / 2 gives 127.
    CMacShades s = MacShadesOf(RGB(200, 100, 0));
    EXPECT_EQ(RGB(251, 151, 51), s.crLight1);
    EXPECT_EQ(RGB(251, 202, 102), s.crLight2);
    EXPECT_EQ(RGB(251, 253, 153), s.crLight3);
    EXPECT_EQ(RGB(149, 49, 0), s.crDark1);
    EXPECT_EQ(RGB(98, 49, 0), s.crDark2);
    EXPECT_EQ(RGB(100, 50, 25), MacMidColor(RGB(200, 100, 50), RGB(0, 0, 0)));
    EXPECT_EQ(RGB(127, 127, 127), MacMidColor(RGB(255, 255, 255), RGB(0, 0, 0)));
}

TEST(MacProgress, StartsWithTheHighlightColourAndRecomputesOnSetColor)
{
    // A new bar takes the system highlight colour and derives its shades and border midpoint from
    // system colours without SetColor. SetColor recomputes the shades, so crDark2 matches
    // MacShadesOf(RGB(200, 100, 0)) above.
    CMacProgressCtrl bar;
    EXPECT_EQ(::GetSysColor(COLOR_HIGHLIGHT), bar.GetColor());
    EXPECT_EQ(MacShadesOf(::GetSysColor(COLOR_HIGHLIGHT)).crLight3, bar.GetShades().crLight3);
    EXPECT_EQ(MacMidColor(::GetSysColor(COLOR_3DDKSHADOW), ::GetSysColor(COLOR_BTNSHADOW)), bar.GetBorderMid());
    bar.SetColor(RGB(200, 100, 0));
    EXPECT_EQ(RGB(200, 100, 0), bar.GetColor());
    EXPECT_EQ(RGB(98, 49, 0), bar.GetShades().crDark2);
    EXPECT_FALSE(bar.GetIndeterminate());
    bar.SetIndeterminate(TRUE);  // no window yet: only the flag
    EXPECT_TRUE(bar.GetIndeterminate());
}

TEST(NetTraffic, StartsWithTheDocumentedPeriods)
{
    CNetTrafficButton b;
    EXPECT_EQ(1000u, b.GetSamplePeriod());
    EXPECT_EQ(50u, b.GetDrawPeriod());
    // The first argument sets the sample period and the second sets the draw period, in the same
    // unit as the defaults 1000 and 50.
    b.SetUpdateSpeed(500, 40);
    EXPECT_EQ(500u, b.GetSamplePeriod());
    EXPECT_EQ(40u, b.GetDrawPeriod());
}

TEST(NetTraffic, SamplesAndTexts)
{
    CNetTrafficButton b;
    // The bytes are shown divided by 1024 to one decimal: 1536 gives 1.5 and 512 gives 0.5. The
    // maximum text keeps the peak of 1.5 after a smaller sample, while the current text follows
    // the newest sample.
    EXPECT_TRUE(b.AddSample(TRUE, TRUE, 1536.0));
    EXPECT_STREQ("Tráfico Actual: 1.5 KB/sec", b.GetCurrentText());
    EXPECT_STREQ("Max Traffic:1.5 KB/sec", b.GetMaximumText());
    EXPECT_STREQ("Actual / Max: 1.5 / 1.5 KB/sec", b.GetAllText());
    EXPECT_TRUE(b.AddSample(TRUE, TRUE, 512.0));
    EXPECT_STREQ("Tráfico Actual: 0.5 KB/sec", b.GetCurrentText());
    EXPECT_STREQ("Actual / Max: 0.5 / 1.5 KB/sec", b.GetAllText());
    EXPECT_EQ(2, b.GetSampleCount());
    // Index 0 is the oldest sample, so index 1 holds the second one added.
    EXPECT_DOUBLE_EQ(512.0, b.GetSample(1).value);
    EXPECT_TRUE(b.GetSample(1).connected);
}

TEST(NetTraffic, NoConnectionOrNoReadingStopsTheGraphAndKeepsTheTexts)
{
    CNetTrafficButton b;
    b.AddSample(TRUE, TRUE, 2048.0);
    CString current = b.GetCurrentText(), all = b.GetAllText();
    // AddSample returns FALSE when either flag is FALSE. No sample is stored, and the texts stay
    // as they were after the 2048 sample.
    EXPECT_FALSE(b.AddSample(FALSE, TRUE, 4096.0));
    EXPECT_FALSE(b.AddSample(TRUE, FALSE, 0.0));
    EXPECT_EQ(1, b.GetSampleCount());
    EXPECT_EQ(current, b.GetCurrentText());
    EXPECT_EQ(all, b.GetAllText());
}

TEST(NetTraffic, HistoryKeepsTheNewestSamples)
{
    CNetTrafficButton b;
    // HISTORY + 10 samples with values 0, 1, 2, and so on: the 10 oldest fall out, leaving values
    // 10 through HISTORY + 9.
    for (int i = 0; i < CNetTrafficButton::HISTORY + 10; ++i) b.AddSample(TRUE, TRUE, i);
    EXPECT_EQ(CNetTrafficButton::HISTORY, b.GetSampleCount());
    EXPECT_DOUBLE_EQ(10.0, b.GetSample(0).value);
    EXPECT_DOUBLE_EQ(CNetTrafficButton::HISTORY + 9.0, b.GetSample(CNetTrafficButton::HISTORY - 1).value);
}

TEST(NetTraffic, AdaptiveScalingFollowsTheHistoryWhileFixedScalingKeepsThePeak)
{
    CNetTrafficButton fixed, adaptive;
    adaptive.SetAdaptiveScaling(TRUE);
    // Each button gets a peak of 100000 followed by HISTORY samples of 1024, which push the peak
    // out of the history. The fixed button keeps the peak as its maximum; the adaptive one takes
    // its maximum from the samples still held.
    for (CNetTrafficButton* b : {&fixed, &adaptive}) {
        b->AddSample(TRUE, TRUE, 100000.0);
        for (int i = 0; i < CNetTrafficButton::HISTORY; ++i) b->AddSample(TRUE, TRUE, 1024.0);
    }
    EXPECT_DOUBLE_EQ(100000.0, fixed.GetMaximum());
    EXPECT_DOUBLE_EQ(1024.0, adaptive.GetMaximum());
}

TEST(NetTraffic, ReInitStartsAgain)
{
    CNetTrafficButton b;
    b.AddSample(TRUE, TRUE, 1024.0);
    // Selecting a traffic type clears the samples and the maximum as well as storing the type.
    b.SelectTrafficType(2);
    EXPECT_EQ(2, b.GetTrafficType());
    EXPECT_EQ(0, b.GetSampleCount());
    EXPECT_DOUBLE_EQ(0.0, b.GetMaximum());
}

// Starts at -1 so that a call with the interface number shows up as a change.
int g_notified = -1;
void Notify(int n) { g_notified = n; }

TEST(NetTraffic, ChangingTheInterfaceIsReported)
{
    CNetTrafficButton b;
    b.SetInterfaceNumberNotificationFunction(&Notify);
    b.SetInterfaceNumber(2);
    EXPECT_EQ(2, g_notified);
    EXPECT_EQ(2, b.GetInterfaceNumber());
}

}  // namespace
