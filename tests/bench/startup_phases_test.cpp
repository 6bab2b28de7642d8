// The start-up benchmark's reading of the marks: phases that add up to the whole start-up with the
// image decoding in a row of its own, and each page's own cost apart from the pages it hosts.
#include "startup_phases.h"

#include <gtest/gtest.h>

namespace {

// Marks of one start, as Veltra6.exe writes them (times in ms, image ms so far, memory in KB).
const char* const kRecorded =
    "1100.000\tmark\twinmain\t0.000\t24000\t5600\r\n"
    "1112.000\tmark\tmain window\t0.000\t25000\t6200\r\n"
    "1130.000\tmark\tpages\t4.000\t27000\t7000\r\n"
    "1131.000\tbegin\tCTopicTitleDlg_Autotune\t4.000\t27000\t7000\r\n"
    "1140.000\tend\tCTopicTitleDlg_Autotune\t7.000\t28000\t7500\r\n"
    "1141.000\tmark\tpages done\t7.000\t28000\t7500\r\n"
    "1142.000\tbegin\tCHelpSlideDlg\t7.000\t28000\t7500\r\n"
    "1146.000\tend\tCHelpSlideDlg\t7.500\t28200\t7600\r\n"
    "1148.000\tmark\tmain window ready\t7.500\t28200\t7600\r\n"
    "1150.000\tmark\tshown\t7.500\t28200\t7600\r\n"
    "1170.000\tmark\tpainted\t8.000\t29800\t7900\r\n"
    "1170.500\tbegin\tCTopicTitleDlg_Status\t8.000\t29800\t7900\r\n"
    "1172.000\tbegin\tCTopicItemDlg_Status_OS\t8.000\t29800\t7900\r\n"
    "1175.000\tend\tCTopicItemDlg_Status_OS\t9.000\t29900\t8000\r\n"
    "1175.500\tbegin\tCTopicItemDlg_Status_Computer\t9.000\t29900\t8000\r\n"
    "1178.500\tend\tCTopicItemDlg_Status_Computer\t9.500\t30000\t8000\r\n"
    "1180.000\tend\tCTopicTitleDlg_Status\t9.500\t30000\t8000\r\n"
    "1184.000\tmark\tidle\t9.500\t30400\t8100\r\n";

}  // namespace

// The process starts at 1000 ms, so the first phase is winmain's 1100 − 1000 = 100. Each later
// phase is the time between its two marks less the image time that grew meanwhile: main window and
// its buttons is 1130 − 1112 = 18, less 4.0 − 0.0 = 4, giving 14. The image time at idle, 9.5,
// gets its own row, and total is idle minus start, 1184 − 1000 = 184.
TEST(StartupPhases, AddUpToTheWholeStartWithImagesApart)
{
    std::vector<CTraceEvent> events = ParseStartupTrace(kRecorded);
    // All 18 lines are well formed, begin and end lines included, so none is dropped.
    ASSERT_EQ(18u, events.size());
    std::vector<CPhase> phases = StartupPhases(events, 1000.0);
    struct {
        const char* label;
        double ms, workingSetKb, privateKb;
    } const expected[] = {
        {"process and DLL load", 100.0, 24000, 5600},
        {"application set-up", 12.0, 25000, 6200},
        {"main window and its buttons", 14.0, 27000, 7000},
        {"first page creation", 8.0, 28000, 7500},
        {"help panel and the rest", 6.5, 28200, 7600},
        {"until shown", 2.0, 28200, 7600},
        {"first paint", 19.5, 29800, 7900},
        {"tray icon and the other pages", 12.5, 30400, 8100},
        {"skin and image decoding", 9.5, 0, 0},
        {"total", 184.0, 30400, 8100},
    };
    // Each phase row carries the working set and private memory of the mark that ends it; the
    // image row carries none, and total carries those of idle.
    ASSERT_EQ(sizeof expected / sizeof expected[0], phases.size());
    double sum = 0;
    for (size_t i = 0; i < phases.size(); ++i) {
        EXPECT_STREQ(expected[i].label, phases[i].label);
        EXPECT_DOUBLE_EQ(expected[i].ms, phases[i].ms) << expected[i].label;
        EXPECT_DOUBLE_EQ(expected[i].workingSetKb, phases[i].workingSetKb) << expected[i].label;
        EXPECT_DOUBLE_EQ(expected[i].privateKb, phases[i].privateKb) << expected[i].label;
        // The last row is the total, so only the rows before it are summed: 100 + 12 + 14 + 8 +
        // 6.5 + 2 + 19.5 + 12.5 + 9.5 = 184.
        if (i + 1 < phases.size()) sum += phases[i].ms;
    }
    EXPECT_DOUBLE_EQ(phases.back().ms, sum);
}

TEST(StartupPhases, NoneWhenAMarkIsMissingOrOutOfOrder)
{
    std::string text = kRecorded;
    // Everything from the idle line on is cut off, so the last mark is missing.
    std::string withoutIdle = text.substr(0, text.find("1184.000"));
    EXPECT_TRUE(StartupPhases(ParseStartupTrace(withoutIdle), 1000.0).empty());
    // The process cannot have started after its first mark.
    EXPECT_TRUE(StartupPhases(ParseStartupTrace(text), 1200.0).empty());
    std::string shownEarly = text;
    // Rewrites the eight characters of the shown mark's time, putting shown at 1140, before pages
    // done at 1141 and main window ready at 1148.
    shownEarly.replace(shownEarly.find("1150.000\tmark\tshown"), 8, "1140.000");
    EXPECT_TRUE(StartupPhases(ParseStartupTrace(shownEarly), 1000.0).empty());
}

// Only six-column lines with a known kind and numeric fields are kept, and a final line is read
// even without a line break.
TEST(StartupPhases, LinesOfAnotherShapeAreLeftOut)
{
    const char* text = "1100.000\tmark\twinmain\t0.000\t24000\t5600\r\n"
                       "garbage\r\n"
                       "1101.000\tmark\tmain window\t0.000\t24000\r\n"        // a column short
                       "1102.000\tpaint\tmain window\t0.000\t24000\t5600\n"   // no such kind
                       "11x3.000\tmark\tpages\t0.000\t24000\t5600\n"          // not a number
                       "1104.000\tbegin\tCPage\t1.500\t24100\t5700";          // last line without an end
    std::vector<CTraceEvent> events = ParseStartupTrace(text);
    ASSERT_EQ(2u, events.size());
    EXPECT_EQ("winmain", events[0].name);
    EXPECT_EQ("begin", events[1].kind);
    EXPECT_EQ("CPage", events[1].name);
    EXPECT_DOUBLE_EQ(1104.0, events[1].ms);
    EXPECT_DOUBLE_EQ(1.5, events[1].imageMs);
    EXPECT_DOUBLE_EQ(24100, events[1].workingSetKb);
    EXPECT_DOUBLE_EQ(5700, events[1].privateKb);
}

// A page's whole time is its end minus its begin. Own time takes away the whole times of the pages
// nested in it and then its own image time. For CTopicTitleDlg_Status, 1180 − 1170.5 = 9.5, less
// 3.0 and 3.0 for its two children, leaves 3.5. Its image growth, 9.5 − 8.0 = 1.5, all belongs to
// the children (1.0 + 0.5), leaving 0. Pages come in begin order, with nested ones after their
// host at depth 1.
TEST(StartupPhases, EachPageOwnCostApartFromThePagesItHosts)
{
    std::vector<CPageCost> pages = PageCosts(ParseStartupTrace(kRecorded));
    struct {
        const char* name;
        int depth;
        double own, ownImage, whole;
    } const expected[] = {
        {"CTopicTitleDlg_Autotune", 0, 6.0, 3.0, 9.0},
        {"CHelpSlideDlg", 0, 3.5, 0.5, 4.0},
        {"CTopicTitleDlg_Status", 0, 3.5, 0.0, 9.5},
        {"CTopicItemDlg_Status_OS", 1, 2.0, 1.0, 3.0},
        {"CTopicItemDlg_Status_Computer", 1, 2.5, 0.5, 3.0},
    };
    ASSERT_EQ(sizeof expected / sizeof expected[0], pages.size());
    for (size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(expected[i].name, pages[i].name);
        EXPECT_EQ(expected[i].depth, pages[i].depth) << expected[i].name;
        EXPECT_DOUBLE_EQ(expected[i].own, pages[i].ownMs) << expected[i].name;
        EXPECT_DOUBLE_EQ(expected[i].ownImage, pages[i].ownImageMs) << expected[i].name;
        EXPECT_DOUBLE_EQ(expected[i].whole, pages[i].totalMs) << expected[i].name;
    }
}

// COuter and CBroken begin and never end, so only CInner is reported. It still counts both open
// begins for its depth of 2, and its whole time is 14 − 12 = 2.
TEST(StartupPhases, APageWhoseCreationNeverEndedIsLeftOut)
{
    const char* text = "10.000\tbegin\tCOuter\t0.000\t1\t1\n"
                       "11.000\tbegin\tCBroken\t0.000\t1\t1\n"
                       "12.000\tbegin\tCInner\t0.000\t1\t1\n"
                       "14.000\tend\tCInner\t0.000\t1\t1\n";
    std::vector<CPageCost> pages = PageCosts(ParseStartupTrace(text));
    ASSERT_EQ(1u, pages.size());
    EXPECT_EQ("CInner", pages[0].name);
    EXPECT_EQ(2, pages[0].depth);
    EXPECT_DOUBLE_EQ(2.0, pages[0].totalMs);
}

// An empty list gives 0. Three values sorted to 1, 5, 9 give the middle 5. Four values sorted to
// 1, 5, 7, 9 give the upper middle 7 rather than the mean 6.
TEST(StartupPhases, MedianTakesTheMiddleValue)
{
    EXPECT_DOUBLE_EQ(0.0, Median({}));
    EXPECT_DOUBLE_EQ(5.0, Median({9.0, 5.0, 1.0}));
    EXPECT_DOUBLE_EQ(7.0, Median({9.0, 1.0, 7.0, 5.0}));
}
