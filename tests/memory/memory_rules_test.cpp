// The memory optimizer's rules as plain functions, from literal tables: the block bound on
// simulated machines, the threshold and its edit box, GetAutoFreeThreshold, the monitor's bar,
// indicator, placement and dragging, and the texts of a run.
#include "memory_optimizer.h"

#include <gtest/gtest.h>
#include <string>

namespace {
// One megabyte in bytes, used to build the sizes and to read the results back.
const ULONGLONG MB = 1048576;
}

// The expected size is the smaller of three quarters of physical memory and the free address space
// less 64 MB, in whole megabytes.
TEST(MemoryBlock, BoundedByTheAddressSpaceTheProcessStillHas)
{
    struct Row {
        const char* machine;
        ULONGLONG totalPhys, availVirtual, expected;
    } rows[] = {
        // Three quarters of a small machine fit in the 2 GB address space.
        {"512 MB", 512 * MB, 1984 * MB, 402653184},               // 384 MB
        {"512 MB, odd size", 512 * MB + 3, 1984 * MB, 402653184},  // truncated to whole megabytes
        // Above about 2.6 GB three quarters exceed the address space: the free part minus 64 MB.
        {"4 GB", 4096 * MB, 1984 * MB, 2013265920},               // 1920 MB, not 3072 MB
        {"64 GB", 65536 * MB, 1984 * MB, 2013265920},             // 1920 MB, not 48 GB
        // A large-address-aware process on 64-bit Windows has almost 4 GB.
        {"64 GB, 4 GB address space", 65536 * MB, 4032 * MB, 4160749568ULL},  // 3968 MB
        {"3 GB, crowded address space", 3072 * MB, 300 * MB, 247463936},     // 236 MB
        {"no room left", 4096 * MB, 64 * MB, 0},
        {"nothing known", 0, 1984 * MB, 0},
    };
    // For 512 MB, 384 MB is below 1984 − 64 = 1920 MB. For 4 GB, 3072 MB exceeds that bound, so
    // 1920 MB wins. With only 64 MB free the bound is 0, and a zero total gives 0.
    for (const Row& r : rows) EXPECT_EQ(r.expected, FreeMemoryBlockSize(r.totalPhys, r.availVirtual)) << r.machine;
}

TEST(MemoryBlock, SmallerSizesAreTriedDownToFourMegabytes)
{
    ULONGLONG sizes[32] = {};
    // Each attempt is three quarters of the one before, truncated to whole megabytes, until the
    // next would fall below 4 MB.
    int n = FreeMemoryBlockAttempts(16 * MB, sizes, 32);
    // 16 → 12 → 9 → 6 (6.75 truncated) → 4 (4.5 truncated), and 3 is below the smallest block.
    const ULONGLONG expected[] = {16 * MB, 12 * MB, 9 * MB, 6 * MB, 4 * MB};
    ASSERT_EQ(5, n);
    for (int i = 0; i < n; ++i) EXPECT_EQ(expected[i], sizes[i]) << i;
    EXPECT_EQ(0, FreeMemoryBlockAttempts(3 * MB, sizes, 32));
    EXPECT_EQ(0, FreeMemoryBlockAttempts(0, sizes, 32));
    // The count also stops at the array's capacity: with room for two, only 1920 MB and 1440 MB
    // are written.
    EXPECT_EQ(2, FreeMemoryBlockAttempts(1920 * MB, sizes, 2));
    EXPECT_EQ(1440 * MB, sizes[1]);
}

TEST(MemoryThreshold, TotalTimesRatioTruncated)
{
    struct Row {
        ULONGLONG total;
        float ratio;
        int expected;
    } rows[] = {
        {1024 * MB, 0.9f, 921}, {1024 * MB, 0.5f, 512}, {512 * MB, 0.9f, 460}, {1000 * MB, 0.33f, 330},
        {4096 * MB, 1.0f, 4096}, {4096 * MB, 0.0f, 0}, {24 * 1024 * MB, 0.9f, 22118},
    };
    // 1024 × 0.9 = 921.6 gives 921, and 24576 × 0.9 = 22118.4 gives 22118.
    for (const Row& r : rows) EXPECT_EQ(r.expected, ThresholdMB(r.total, r.ratio)) << r.total / MB << " " << r.ratio;
    EXPECT_EQ(700, UsedMB(1024 * MB, 324 * MB));
    // Available memory above the total gives 0 rather than a negative figure.
    EXPECT_EQ(0, UsedMB(1024 * MB, 2048 * MB));
}

TEST(MemoryThresholdBox, OutOfRangeIsReplacedWhileTyping)
{
    struct Row {
        const char* text;
        float ratio;
        bool replaced;
        const char* replacement;
    } rows[] = {
        {"150", 0.9f, true, "90"}, {"101", 0.5f, true, "50"}, {"-1", 0.05f, true, " 5"}, {"150", 0.025f, true, " 3"},
        {"100", 0.9f, false, ""},  {"0", 0.9f, false, ""},    {"", 0.9f, false, ""},    {"abc", 0.9f, false, ""},
        {"75", 0.9f, false, ""},
    };
    // Values above 100 or below 0 are replaced by the current ratio as a percentage padded to two
    // characters: 0.05 gives " 5" and 0.025 rounds up to " 3". 0 and 100 are accepted, and empty
    // or non-numeric text is left alone.
    for (const Row& r : rows) {
        CString replacement;
        EXPECT_EQ(r.replaced, ThresholdTextOnChange(r.text, r.ratio, replacement)) << r.text;
        EXPECT_EQ(std::string(r.replacement), std::string(replacement)) << r.text;
    }
}

TEST(MemoryThresholdBox, LeavingTheBoxSetsTheRatioOrResetsItTo90)
{
    struct Row {
        const char* text;
        float ratioBefore;
        bool replaced;
        float ratioAfter;
        const char* replacement;
    } rows[] = {
        {"150", 0.5f, true, 0.9f, "90"}, {"-5", 0.5f, true, 0.9f, "90"}, {"70", 0.9f, false, 0.7f, ""},
        {"0", 0.9f, false, 0.0f, ""},    {"100", 0.9f, false, 1.0f, ""}, {"", 0.5f, false, 0.0f, ""},
    };
    // An out-of-range value resets the ratio to 0.9 and the text to 90. Any other text sets the
    // ratio to its number over 100, so empty text gives 0.
    for (const Row& r : rows) {
        float ratio = r.ratioBefore;
        CString replacement;
        EXPECT_EQ(r.replaced, ThresholdTextOnFocusLoss(r.text, ratio, replacement)) << r.text;
        EXPECT_FLOAT_EQ(r.ratioAfter, ratio) << r.text;
        EXPECT_EQ(std::string(r.replacement), std::string(replacement)) << r.text;
    }
}

TEST(MemoryThresholdBox, AutoFreeThresholdIsMinusOneWhenUnticked)
{
    struct Row {
        bool ticked;
        const char* text;
        int expected;
    } rows[] = {{false, "80", -1}, {false, "", -1}, {false, "150", -1}, {true, "80", 80},
                {true, "150", 150}, {true, "", 0},  {true, " 5", 5}};
    // Unticked always gives -1 whatever the text. Ticked gives the text's number with no range
    // check, so 150 stays 150 and empty text gives 0.
    for (const Row& r : rows) EXPECT_EQ(r.expected, AutoFreeThresholdOf(r.ticked, r.text)) << r.ticked << r.text;
}

TEST(MemoryThresholdBox, StoredThresholdBecomesTheRatio)
{
    // A stored value from 0 to 100 becomes its ratio, while empty or out-of-range text keeps the
    // ratio passed in.
    EXPECT_FLOAT_EQ(0.8f, RatioOfStoredThreshold("80", 0.9f));
    EXPECT_FLOAT_EQ(0.9f, RatioOfStoredThreshold("", 0.9f));
    EXPECT_FLOAT_EQ(0.9f, RatioOfStoredThreshold("250", 0.9f));
    // Auto-free needs the option on and usage strictly above the threshold, so 922 over 921
    // triggers and 921 does not.
    EXPECT_TRUE(ShouldAutoFree(true, 922, 921));
    EXPECT_FALSE(ShouldAutoFree(true, 921, 921));
    EXPECT_FALSE(ShouldAutoFree(false, 1000, 921));
}

TEST(MemoryMonitor, BarWidthNeverBelowFivePixels)
{
    struct Row {
        int avail, maxWidth, total, expected;
    } rows[] = {{512, 120, 1024, 60}, {1024, 120, 1024, 120}, {0, 120, 1024, 5},  {40, 120, 1024, 5},
                {51, 120, 1024, 5},   {52, 120, 1024, 6},     {10, 120, 0, 5},     {65536, 120, 65536, 120}};
    // The width is avail × maxWidth / total truncated, never below 5. 52 × 120 / 1024 = 6.09 gives
    // 6, 51 gives 5.97 and so 5, and a zero total gives 5.
    for (const Row& r : rows) EXPECT_EQ(r.expected, MonitorBarWidth(r.avail, r.maxWidth, r.total)) << r.avail;
}

TEST(MemoryMonitor, ThreeLevelIndicator)
{
    struct Row {
        int avail, total, expected;
    } rows[] = {{1000, 1000, 0}, {601, 1000, 0}, {600, 1000, 1}, {301, 1000, 1},
                {300, 1000, 2},  {0, 1000, 2},   {5, 0, 2}};
    // Above 60% free gives 0, above 30% gives 1 and anything else gives 2. The boundaries 600 and
    // 300 fall into the lower level, and a zero total gives 2.
    for (const Row& r : rows) EXPECT_EQ(r.expected, MonitorIndicator(r.avail, r.total)) << r.avail << "/" << r.total;
}

TEST(MemoryMonitor, StartPositionAndDragging)
{
    // x sits 56 pixels left of the right edge (1024 − 56 = 968), and y is 70% of the height,
    // truncated.
    POINT p = MonitorStartPosition(1024, 768);
    EXPECT_EQ(968, p.x);
    EXPECT_EQ(537, p.y);  // 0.7 × 768 = 537.6
    p = MonitorStartPosition(1280, 800);
    EXPECT_EQ(1224, p.x);
    EXPECT_EQ(560, p.y);

    RECT work{0, 0, 1024, 738};
    struct Row {
        int pointerY, gripY, expected;
    } rows[] = {{300, 20, 280}, {10, 20, 0}, {-50, 5, 0}, {760, 20, 674}, {700, 20, 674}, {690, 20, 670}};
    // The top is the pointer less the grip offset, kept inside the work area for a 64-pixel
    // window. 300 − 20 = 280, 10 − 20 clamps to 0, and 740 clamps to 738 − 64 = 674.
    for (const Row& r : rows) EXPECT_EQ(r.expected, MonitorDragTop(r.pointerY, r.gripY, 64, work)) << r.pointerY;
}

TEST(MemoryReport, ReclaimedMegabytesAndPercent)
{
    struct Row {
        int total, before, after, mb, percent;
    } rows[] = {{1024, 200, 456, 256, 25}, {1024, 500, 480, -20, -1}, {1024, 500, 490, -10, 0},
                {2047, 100, 100, 0, 0},    {0, 10, 20, 10, 0}};
    // megabytes is after − before, and percent is that × 100 / total, truncated toward zero. −20 ×
    // 100 / 1024 = −1.95 gives −1, and a zero total gives percent 0.
    for (const Row& r : rows) {
        CReclaimed c = ReclaimedMemory(r.total, r.before, r.after);
        EXPECT_EQ(r.mb, c.megabytes) << r.before << "->" << r.after;
        EXPECT_EQ(r.percent, c.percent) << r.before << "->" << r.after;
    }
}

TEST(MemoryReport, MessageTexts)
{
    CReclaimed gained{256, 25};
    EXPECT_EQ(std::string("Optimizaci\xF3n De la Memoria ha finalizado.\n\nVeltra ha reclamado 256MB (25%) de la memoria f\xEDsica."),
              std::string(FreeMemoryReportText(gained)));
    CReclaimed lost{-20, -1};
    EXPECT_EQ(std::string("Optimizaci\xF3n De la Memoria ha finalizado.\n\nVeltra ha reclamado -20MB (-1%) de la memoria f\xEDsica."),
              std::string(FreeMemoryReportText(lost)));

    // A failed allocation gives the failure text whatever the figures hold, and that text never
    // contains the reclaimed wording.
    CFreeMemoryResult failed;
    failed.allocated = false;
    failed.totalMB = 1024;
    failed.availBeforeMB = 100;
    failed.availAfterMB = 300;
    std::string text = std::string(FreeMemoryMessage(failed));
    EXPECT_EQ(std::string("Optimizaci\xF3n De la Memoria no ha podido completarse.\n\nVeltra no ha podido reservar "
                          "memoria para liberar la memoria f\xEDsica. Cierre algunos programas e int\xE9ntelo de nuevo."),
              text);
    EXPECT_EQ(std::string::npos, text.find("reclamado"));
    CFreeMemoryResult done = failed;
    done.allocated = true;
    // Once allocated, the message is the report for 300 − 100 = 200 MB and 200 × 100 / 1024 =
    // 19.5, truncated to 19 percent.
    EXPECT_EQ(std::string(FreeMemoryReportText(CReclaimed{200, 19})), std::string(FreeMemoryMessage(done)));
}
