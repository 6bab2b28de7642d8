// Whole runs: the progress messages, the progress log, the waits and the Vista family's path.
#include "registry_work.h"
#include "scan_fixture.h"

#include "fw/clock.h"

#include <gtest/gtest.h>
#include <shlobj.h>

using namespace vlttest;
using namespace scanfixture;

namespace {

// The real system, Windows version included; only the random numbers are fixed.
class CFixedRandomSystem : public CScanSystem {
public:
    int Random() override { return 500; }
};

// Each test starts with no RegLog, BackUp or Log folder, no HKCU\Console or HKLM\SAM, no seeded
// categories, and a message-only window with an empty queue. TearDown removes all of these again.
class FlowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reset runs before the test as well as after it. Leftovers from a run that stopped early
        // would otherwise change the logs, the backup check and the structure check.
        Reset();
        ClearCategories();
        // A window whose parent is HWND_MESSAGE is never shown but still takes posted messages.
        // The scanner's progress posts queue on it, and DrainProgress can read them back as stage
        // names.
        m_window = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, m_window);
        // Anything already queued is drained first, so each later DrainProgress returns only what
        // the code under test posted.
        DrainProgress(m_window);
    }
    void TearDown() override
    {
        DestroyWindow(m_window);
        RemoveSeededCategories();
        Reset();
    }
    static void Reset()
    {
        RemoveTree(ProgramDir() + "\\RegLog");
        RemoveTree(ProgramDir() + "\\BackUp");
        RemoveTree(ProgramDir() + "\\Log");
        // Console and SAM are the keys the structure check looks for. Deleting them puts every
        // test back in the state where that check reports a problem.
        DeleteTree(HKEY_CURRENT_USER, "Console");
        DeleteTree(HKEY_LOCAL_MACHINE, "SAM");
    }
    // The progress log is read back as raw bytes, so the expected text must match exactly,
    // including each "\r\n".
    static std::string ProgressLog() { return ReadFileBytes(ProgramDir() + "\\Log\\AutoTuning.dat"); }

    CFakeClock m_clock;
    // m_clockScope is declared after m_clock. It is therefore built after the clock it installs
    // and destroyed before it, so the fake clock never outlives its installation.
    CClockScope m_clockScope{m_clock};
    // m_boxes collects the text of every message box shown. The tests expect it to stay empty,
    // because the engine reports problems through its results instead.
    CMessageBoxes m_boxes;
    HWND m_window = nullptr;
};

// A full scan-and-fix posts all ten stages in this order: five scan stages, then five fix stages.
const std::vector<std::string> kAllStages = {"scan 0", "scan 1", "scan 2", "scan 3", "scan 4",
                                             "fix 0",  "fix 1",  "fix 2",  "fix 3",  "fix 4"};

}  // namespace

TEST_F(FlowTest, ScanAndFixWithNoFindingsStillPostsEveryStageAndLogsEveryLine)
{
    // With both keys present, the structure check finds nothing to report. SetUp cleared the
    // categories, so this run covers the path with no findings at all.
    WriteString(HKEY_CURRENT_USER, "Console", "x", "y");
    WriteString(HKEY_LOCAL_MACHINE, "SAM", "x", "y");
    CTestScanSystem system;
    CRegistryScanner scanner;
    scanner.SetScanSystem(&system);
    const CRegFixReport report = scanner.ScanAndFixRegistry(m_window);
    ASSERT_EQ(CRegFixReport::kDone, report.outcome);

    EXPECT_EQ(kAllStages, DrainProgress(m_window));
    EXPECT_EQ("Scanning Registry Root is done ...\r\n"
              "Scanning Local Machine is done ...\r\n"
              "Start scanning Registry Rest ...\r\n"
              "Scanning Registry Rest Done ...\r\n"
              "Start Fixing Registry Root ...\r\n"
              "Start Fixing Local Machine ...\r\n"
              "Start Fixing Rest ...\r\n"
              "Fixing Rest Done ...\r\n",
              ProgressLog());
    // Even with nothing found, the result file still carries every section, each of them empty.
    EXPECT_EQ(Printable(Expected("empty sections.txt")), Printable(RegLogFile("Scan Result.txt")));
    // 2000 around the scan, 2000 before the fix, 3000 + 2 x 500, 2000 + 2 x 500, 2000 after the
    // rest, 2000 at the end.
    EXPECT_EQ(17000u, m_clock.m_slept);
    // Seven separate waits make up the 17000 total.
    EXPECT_EQ(7, m_clock.m_sleeps);
    EXPECT_TRUE(m_boxes.Texts().empty());
    // Nothing to delete, nothing to back up.
    EXPECT_EQ("", report.backupPath);
    EXPECT_FALSE(FileExists(ProgramDir() + "\\BackUp"));
    // Cleared afterwards, flags and counts kept.
    EXPECT_EQ(0, scanner.GetComLists(REGSTAGE_ROOT).allClsid.GetSize());
    EXPECT_EQ(0, scanner.GetComLists(REGSTAGE_LM).allProgId.GetSize());
    EXPECT_EQ(1, scanner.IsScanned(REGSTAGE_ROOT));
    EXPECT_EQ(1, scanner.IsScanned(REGSTAGE_LM));
    EXPECT_EQ(1, scanner.IsScanned(REGSTAGE_REST));
    EXPECT_EQ("(0)", scanner.GetCountText(REGCOUNT_START_MENU));
}

TEST_F(FlowTest, AScanAndFixDeletesTheCategoryFindingsAndClearsTheLists)
{
    SeedCategories();
    CTestScanSystem system;
    CRegistryScanner scanner;
    scanner.SetScanSystem(&system);
    // A null window means no progress messages are posted anywhere, so the fixture's window stays
    // empty.
    const CRegFixReport report = scanner.ScanAndFixRegistry(nullptr);
    ASSERT_EQ(CRegFixReport::kDone, report.outcome);
    EXPECT_TRUE(DrainProgress(m_window).empty());
    // The seeded categories give fifteen entries that are deleted.
    EXPECT_EQ(15u, report.deleted.size());
    EXPECT_EQ(0, scanner.GetFindingCount(SCANCAT_FONTS));
    // VeltraBad is a seeded startup entry whose program is missing, so it is one of the entries
    // that go.
    EXPECT_FALSE(ReadRaw(HKEY_CURRENT_USER, CString(kRunBase) + "Run", "VeltraBad").found);
    EXPECT_TRUE(FileExists(report.backupPath));
    // Without a progress window only the stages' own waits remain.
    EXPECT_EQ(4000u + 3000 + 2000, m_clock.m_slept);
    // Later scans of the same scanner: the COM stages only wait, the categories are collected afresh.
    scanner.ScanRegistry(nullptr);
    // The second ScanRegistry call leaves the root COM list empty and finds no fonts, since the
    // fix already removed them. Its waits add 6000 + 5500 to the clock.
    EXPECT_EQ(0, scanner.GetComLists(REGSTAGE_ROOT).allClsid.GetSize());
    EXPECT_EQ(0, scanner.GetFindingCount(SCANCAT_FONTS));
    EXPECT_EQ(4000u + 3000 + 2000 + 6000 + 5500, m_clock.m_slept);
}

TEST_F(FlowTest, OnTheVistaFamilyTheScanRunsTheRootStageOnlyButTheFixRunsEveryStage)
{
    CFixedRandomSystem system;
    // OsFamily is not faked here, so this test depends on the host reporting the Vista family. The
    // ASSERT stops the test if it does not.
    ASSERT_EQ(OS_VISTA, system.OsFamily());  // Wine's default Windows 7
    SeedCategories();
    CRegistryScanner scanner;
    scanner.SetScanSystem(&system);
    scanner.ScanRegistry(m_window);
    // A Vista-family scan posts only stages 0, 1 and 4. The local-machine and rest stages are
    // skipped.
    EXPECT_EQ((std::vector<std::string>{"scan 0", "scan 1", "scan 4"}), DrainProgress(m_window));
    EXPECT_EQ(1, scanner.IsScanned(REGSTAGE_ROOT));
    EXPECT_EQ(0, scanner.IsScanned(REGSTAGE_LM));
    EXPECT_EQ(0, scanner.IsScanned(REGSTAGE_REST));
    // Only the root stage filled its COM lists. The local-machine lists and the category findings
    // stay empty.
    EXPECT_GT(scanner.GetComLists(REGSTAGE_ROOT).allClsid.GetSize(), 0);
    EXPECT_EQ(0, scanner.GetComLists(REGSTAGE_LM).allClsid.GetSize());
    EXPECT_EQ(0, scanner.GetFindingCount(SCANCAT_FONTS));
    // Neither the rest stage's result file nor the local-machine CLSID log is written, because
    // those stages did not run.
    EXPECT_FALSE(FileExists(ProgramDir() + "\\RegLog\\Scan Result.txt"));
    EXPECT_FALSE(FileExists(ProgramDir() + "\\RegLog\\RegLog_LMCLSID.txt"));

    // The fix does not only look as if it ran: it runs every stage and deletes what is broken.
    const CRegFixReport report = scanner.FixRegistry(m_window);
    ASSERT_EQ(CRegFixReport::kDone, report.outcome);
    EXPECT_EQ((std::vector<std::string>{"fix 0", "fix 1", "fix 2", "fix 3", "fix 4"}), DrainProgress(m_window));
    // The progress log holds the root stage's scan line and then only fix lines. No local-machine
    // or rest scan line appears, even though the fix ran those stages.
    EXPECT_EQ("Scanning Registry Root is done ...\r\nStart Fixing Registry Root ...\r\n"
              "Start Fixing Local Machine ...\r\nStart Fixing Rest ...\r\nFixing Rest Done ...\r\n",
              ProgressLog());
    EXPECT_EQ(15u, report.deleted.size());
    EXPECT_EQ(0u, report.refused.size());
    EXPECT_FALSE(ReadRaw(HKEY_CURRENT_USER, CString(kRunBase) + "Run", "VeltraBad").found);
    // CScanSystem() gives the real desktop folder, where the seeded vltbroken.lnk points at a
    // missing target.
    EXPECT_FALSE(FileExists(CScanSystem().ShellFolder(CSIDL_DESKTOP) + "vltbroken.lnk"));
    EXPECT_TRUE(FileExists(report.backupPath));
    // The fix waits seven times, and that is the only time slept after the scan.
    EXPECT_EQ(2000u + 2000 + 2000 + 4000 + 3000 + 2000 + 2000, m_clock.m_slept);
    EXPECT_TRUE(m_boxes.Texts().empty());
}

TEST_F(FlowTest, OnTheVistaFamilyWhatAScanOfAllThreeStagesFoundIsFixed)
{
    CFixedRandomSystem system;
    SeedCategories();
    CRegistryScanner scanner;
    scanner.SetScanSystem(&system);
    // Calling the three stage methods directly runs the local-machine and rest stages, which
    // ScanRegistry skips on the Vista family.
    scanner.ScanRegistryRoot(nullptr);
    scanner.ScanLocalMachine(nullptr);
    scanner.ScanRegistryRest(nullptr);
    // Two font entries are seeded with missing files, so the direct rest stage reports both.
    ASSERT_EQ(2, scanner.GetFindingCount(SCANCAT_FONTS));
    const CRegFixReport report = scanner.FixRegistry(nullptr);
    ASSERT_EQ(CRegFixReport::kDone, report.outcome);
    EXPECT_EQ(15u, report.deleted.size());
    // A rescan after the fix shows what is left. The loop below expects only the file-extension
    // category to report anything, and just three entries there.
    scanner.ScanRegistryRest(nullptr);
    // What remains names nothing to delete: the extension entries that only carry commands which
    // start no program.
    for (int c = 0; c < SCANCAT_COUNT; ++c) EXPECT_EQ(c == SCANCAT_FILE_EXT ? 3 : 0, scanner.GetFindingCount(c)) << c;
}

// A stop is requested before any backup is written. The run must then end with kStopped, sleep
// nothing, delete nothing and leave no backup folder.
TEST_F(FlowTest, AStopAskedForBeforeTheBackupDeletesNothingAndEndsTheWaits)
{
    CFixedRandomSystem system;
    SeedCategories();
    // A dump of the HKCU Run key is taken before the fix. Comparing it afterwards proves the
    // stopped run changed nothing there.
    std::string before = DumpTree(HKEY_CURRENT_USER, CString(kRunBase) + "Run");
    CRegistryScanner scanner;
    scanner.SetScanSystem(&system);
    scanner.ScanRegistryRest(nullptr);
    // The sleep total after the scan is recorded so that any wait added by the stopped fix would
    // show as a difference.
    DWORD slept = m_clock.m_slept;
    CStopToken stop;
    // The stop is requested before the token is attached, so the fix sees it from its very first
    // check.
    stop.Request();
    scanner.SetStopToken(&stop);
    EXPECT_EQ(CRegFixReport::kStopped, scanner.FixRegistry(m_window).outcome);
    EXPECT_EQ(slept, m_clock.m_slept) << "no wait once a stop is asked for";
    EXPECT_EQ(before, DumpTree(HKEY_CURRENT_USER, CString(kRunBase) + "Run"));
    EXPECT_TRUE(FileExists(CScanSystem().ShellFolder(CSIDL_DESKTOP) + "vltbroken.lnk"));
    // No BackUp folder means the stop came before the backup step.
    EXPECT_FALSE(FileExists(ProgramDir() + "\\BackUp"));
    // Resetting the token lets the same scanner fix fully. This shows the stopped run left its
    // findings in place for a later run.
    stop.Reset();
    EXPECT_EQ(CRegFixReport::kDone, scanner.FixRegistry(nullptr).outcome);
    EXPECT_FALSE(ReadRaw(HKEY_CURRENT_USER, CString(kRunBase) + "Run", "VeltraBad").found);
}

// FixRegistry on a scanner that never scanned runs all three stages itself. With a null window it
// leaves no AutoTuning.dat behind.
TEST_F(FlowTest, AFixWithoutAScanWritesNoLogAndScansFirst)
{
    CTestScanSystem system;
    CRegistryScanner scanner;
    scanner.SetScanSystem(&system);
    ASSERT_EQ(CRegFixReport::kDone, scanner.FixRegistry(nullptr).outcome);
    EXPECT_FALSE(FileExists(ProgramDir() + "\\Log\\AutoTuning.dat"));
    EXPECT_EQ(1, scanner.IsScanned(REGSTAGE_ROOT));
    EXPECT_EQ(1, scanner.IsScanned(REGSTAGE_LM));
    EXPECT_EQ(1, scanner.IsScanned(REGSTAGE_REST));
}

TEST_F(FlowTest, ThePagesScanRunsAllThreeStagesOnTheVistaFamilyAndTheRunsPostTheirStages)
{
    CFixedRandomSystem system;
    ASSERT_EQ(OS_VISTA, system.OsFamily());
    SeedCategories();
    CRegistryScanner scanner;
    scanner.SetScanSystem(&system);
    // RunRegistryWork returns an owned result. Its scan member carries its own copy of the
    // findings, read below through scan->scan.
    std::unique_ptr<CRegistryRunResult> scan = RunRegistryWork(scanner, REGWORK_SCAN, m_window, nullptr);
    EXPECT_FALSE(scan->fixed);
    EXPECT_EQ(2, scan->scan.FindingCount(SCANCAT_FONTS)) << "the run hands back what it found";
    EXPECT_EQ((std::vector<std::string>{"scan 0", "scan 1", "scan 2", "scan 3", "scan 4"}), DrainProgress(m_window));
    EXPECT_EQ(1, scanner.IsScanned(REGSTAGE_LM));
    EXPECT_EQ(1, scanner.IsScanned(REGSTAGE_REST));
    EXPECT_EQ(2, scanner.GetFindingCount(SCANCAT_FONTS));
    // Only one 2000 wait is recorded for the whole scan.
    EXPECT_EQ(2000u, m_clock.m_slept) << "the page's first wait; the stages themselves do not wait";
    EXPECT_FALSE(FileExists(ProgramDir() + "\\Log\\AutoTuning.dat")) << "the page's scan keeps no progress log";

    std::unique_ptr<CRegistryRunResult> fix = RunRegistryWork(scanner, REGWORK_FIX, m_window, nullptr);
    EXPECT_EQ((std::vector<std::string>{"fix 0", "fix 1", "fix 2", "fix 3", "fix 4"}), DrainProgress(m_window));
    ASSERT_TRUE(fix->fixed);
    EXPECT_EQ(15u, fix->fix.deleted.size());

    // A stop asked for ends the scan between stages; the fix after it deletes nothing.
    CRegistryScanner stopped;
    // A fresh scanner is used so that the flags from the runs above cannot carry over into the
    // stopped run.
    stopped.SetScanSystem(&system);
    CStopToken stop;
    stop.Request();
    // With the stop already requested, the combined run reports kStopped from its fix part.
    EXPECT_EQ(CRegFixReport::kStopped, RunRegistryWork(stopped, REGWORK_SCAN_FIX, m_window, &stop)->fix.outcome);
    // Only "scan 0" and "scan 4" are posted, and no fix stage at all.
    EXPECT_EQ((std::vector<std::string>{"scan 0", "scan 4"}), DrainProgress(m_window));
    // The root stage never ran, because the stop took effect before it.
    EXPECT_EQ(0, stopped.IsScanned(REGSTAGE_ROOT));
}
