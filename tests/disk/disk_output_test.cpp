// The disk page's output handling, from recorded outputs of chkdsk and defrag (Windows XP, English
// and Spanish) cut into pieces as the console redirector hands them over.
#include "disk_output.h"
#include "redirector.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace vlttest;

namespace {

// Reads a recorded tool output from the test data's disk folder as raw bytes.
std::string Recording(const char* name) { return ReadFileBytes(TestDataPath(CString("disk\\") + name)); }

// Pieces as a console tool writes them: one per line or progress update.
std::vector<std::string> LinePieces(const std::string& text)
{
    // A piece ends at each '\n', so "\r\n" stays whole, and at a lone '\r'; the remainder after
    // the last break is the final piece. For example "a\r\nb\rc" gives "a\r\n", "b\r" and "c".
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        bool end = text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'));
        if (end || i + 1 == text.size()) {
            pieces.push_back(text.substr(start, i + 1 - start));
            start = i + 1;
        }
    }
    return pieces;
}

std::vector<std::string> SizedPieces(const std::string& text, size_t size)
{
    std::vector<std::string> pieces;
    // Fixed-size cuts with a shorter last one: 10 characters at size 3 give pieces of 3, 3, 3 and
    // 1.
    for (size_t at = 0; at < text.size(); at += size) pieces.push_back(text.substr(at, size));
    return pieces;
}

DiskSummaryTexts Texts()
{
    // The page's own texts, in Spanish here; toolMissing takes the tool's name through %s.
    DiskSummaryTexts t;
    t.checkDone = "Ha finalizado la comprobación de disco para la unidad";
    t.analysisDone = "Ha finalizado el análisis de la unidad";
    t.defragDone = "Ha finalizado la desfragmentación de la unidad";
    t.toolMissing = "No se ha encontrado la herramienta %s de Windows en este equipo.";
    return t;
}

// One run: the pieces go through the output window as the redirector writes them, and through
// the page's handling; what the page would show at the end.
struct ToolRun {
    DiskOutputState state;
    std::string window;
    std::vector<std::string> statuses;
    std::vector<int> progress;
    std::string firstSummary;  // composed when the tool's own end text came
    int progressAtSummary = -1;
    std::string summary;       // composed when the tool ended

    // Each piece goes both through HandleConsolePiece, which builds the output window's text, and
    // through DiskOutputPiece. The first showSummary composes a summary from the window text so
    // far; the end composes it again from the whole window, or gives the missing-tool text.
    ToolRun(DiskAction action, const std::vector<std::string>& pieces, unsigned long exitCode = 0)
    {
        DiskOutputStart(action, state);
        CConsoleOutputState console;
        CString text;
        for (const std::string& p : pieces) {
            text = HandleConsolePiece(text, p.c_str(), console);
            DiskOutputActions a = DiskOutputPiece(p, state);
            if (a.setStatus) statuses.push_back(a.status);
            if (a.setProgress) progress.push_back(a.progress);
            if (a.showSummary && firstSummary.empty()) {
                firstSummary = DiskSummaryText(state, Texts(), "C", text.str());
                progressAtSummary = a.progress;
            }
        }
        window = text.str();
        DiskOutputActions end = DiskOutputEnded(exitCode, state);
        if (end.setProgress) progress.push_back(end.progress);
        summary = end.missingTool ? DiskMissingToolText(state, Texts()) : DiskSummaryText(state, Texts(), "C", window);
    }
};

// The totals end with "available on disk." and no line break: the first summary stops at that
// line.
const char kCheckStats[] =
    "10474348 KB total disk space.\r\n"
    "   4620236 KB in 20744 files.\r\n"
    "      7788 KB in 1527 indexes.\r\n"
    "         0 KB in bad sectors.\r\n"
    "     99576 KB in use by the system.\r\n"
    "     65536 KB occupied by the log file.\r\n"
    "   5746748 KB available on disk.";
// These allocation lines arrive after the totals, so only the end summary has them.
const char kCheckAllocation[] =
    "\r\n\r\n"
    "      4096 bytes in each allocation unit.\r\n"
    "   2618587 total allocation units on disk.\r\n"
    "   1436687 allocation units available on disk.";

const char kAnalysisSummary[] =
    "You do not need to defragment this volume.\n"
    "Analysis Report\r\n"
    "    9.99 GB Total,  4.40 GB (44%) Free,  3% Fragmented (7% file fragmentation)\r\n"
    "\r\n"
    "Volume C:\r\n"
    "    Volume size                                = 9.99 GB\r\n"
    "    Cluster size                               = 4 KB\r\n"
    "    Used space                                 = 5.58 GB\r\n"
    "    Free space                                 = 4.40 GB\r\n"
    "    Percent free space                         = 44 %\r\n"
    "\r\n"
    "Volume fragmentation\r\n"
    "    Total fragmentation                        = 3 %\r\n"
    "    File fragmentation                         = 7 %\r\n"
    "    Free space fragmentation                   = 0 %";

// The heading is followed by the drive in quotes and two newlines, then the window text from the
// tool's banner on.
const char kDefragSummary[] =
    "Ha finalizado la desfragmentación de la unidad'C'\n\n"
    "Windows Disk Defragmenter\r\n"
    "Copyright (c) 2001 Microsoft Corp. and Executive Software International, Inc.\r\n"
    "\r\n"
    "Analysis Report\r\n"
    "    9.99 GB Total,  4.40 GB (44%) Free,  3% Fragmented (7% file fragmentation)\r\n"
    "\r\n"
    "Defragmentation Report\r\n"
    "    9.99 GB Total,  4.40 GB (44%) Free,  0% Fragmented (0% file fragmentation)";

}  // namespace

TEST(DiskCommandLine, ThreeActionsInTheSystemFolder)
{
    // Each action maps to its tool and switches: chkdsk alone, defrag -a -v for analysis, defrag
    // -f for defragmentation, always quoted after /c.
    struct Row {
        DiskAction action;
        char drive;
        const char* line;
    } rows[] = {
        {kDiskCheck, 'C', "C:\\WINDOWS\\system32\\cmd.exe /c \"chkdsk C:\""},
        {kDiskAnalyse, 'D', "C:\\WINDOWS\\system32\\cmd.exe /c \"defrag D: -a -v\""},
        {kDiskDefragment, 'C', "C:\\WINDOWS\\system32\\cmd.exe /c \"defrag C: -f\""},
    };
    for (const Row& r : rows) {
        std::string line;
        EXPECT_TRUE(BuildDiskCommandLine("C:\\WINDOWS\\system32", r.action, r.drive, line));
        EXPECT_EQ(r.line, line);
    }
}

TEST(DiskCommandLine, ALineThatDoesNotFitIsRefusedNotCut)
{
    // "\cmd.exe /c \"chkdsk C:\"" is 23 characters: a folder of 236 fills the 260 with the NUL.
    const std::string fits = "C:\\" + std::string(233, 'a');
    std::string line;
    EXPECT_TRUE(BuildDiskCommandLine(fits, kDiskCheck, 'C', line));
    EXPECT_EQ(259u, line.size());
    // One more character needs 261 with the NUL, so the line is refused and cleared instead of
    // being cut.
    EXPECT_FALSE(BuildDiskCommandLine(fits + "a", kDiskCheck, 'C', line));
    EXPECT_EQ("", line);
    // The longer analysis line is refused from a shorter folder already.
    EXPECT_FALSE(BuildDiskCommandLine(fits, kDiskAnalyse, 'C', line));
    // The drive must be a letter: a digit, a space, NUL and a colon are refused, and kDiskNone has
    // no tool to run.
    for (char bad : {'1', ' ', '\0', ':'}) EXPECT_FALSE(BuildDiskCommandLine("C:\\WINDOWS\\system32", kDiskCheck, bad, line));
    EXPECT_FALSE(BuildDiskCommandLine("C:\\WINDOWS\\system32", kDiskNone, 'C', line));
}

TEST(DiskOutput, CheckShowsItsStagesAndTheSummaryInAnyCutOfTheOutput)
{
    const std::string text = Recording("chkdsk_c_xp.txt");
    std::vector<std::vector<std::string>> cuts = {LinePieces(text)};
    // Line pieces plus fixed cuts from 1 to 255 characters: stages, marker and progress must not
    // depend on where the output is split.
    for (size_t size : {1u, 2u, 3u, 7u, 16u, 64u, 255u}) cuts.push_back(SizedPieces(text, size));
    for (const auto& pieces : cuts) {
        ToolRun run(kDiskCheck, pieces);
        const std::vector<std::string> stages = {"Checking (stage 2 of 3)...", "Checking (stage 3 of 3)..."};
        EXPECT_EQ(stages, run.statuses) << pieces.size() << " pieces";
        EXPECT_TRUE(run.state.summaryMarker) << pieces.size() << " pieces";
        EXPECT_EQ(3, run.state.stage);
        // Progress never goes past 770 and finishes at it.
        for (int p : run.progress) EXPECT_LE(p, 770);
        EXPECT_EQ(770, run.progress.back());
    }
}

TEST(DiskOutput, CheckSummaryWhenTheTotalsComeAndAgainWithEverythingAtTheEnd)
{
    ToolRun run(kDiskCheck, LinePieces(Recording("chkdsk_c_xp.txt")));
    // At the marker, the summary is the heading, the drive, two newlines and the totals up to the
    // "available on disk." line.
    EXPECT_EQ(std::string("Ha finalizado la comprobación de disco para la unidad'C'\n\n") + kCheckStats, run.firstSummary);
    EXPECT_EQ(770, run.progressAtSummary);
    EXPECT_EQ(std::string("Ha finalizado la comprobación de disco para la unidad'C'\n\n") + kCheckStats + kCheckAllocation,
              run.summary);
}

TEST(DiskOutput, ProgressStepsThirtyAndStaysAt770AfterAStageLine)
{
    DiskOutputState s;
    DiskOutputStart(kDiskCheck, s);
    // Each piece before a stage line adds 30, giving 30 and then 60; a stage line jumps to 770,
    // and later pieces keep it there.
    EXPECT_EQ(30, DiskOutputPiece("The type of the file system is NTFS.\r\n", s).progress);
    EXPECT_EQ(60, DiskOutputPiece("x", s).progress);
    DiskOutputActions a = DiskOutputPiece("CHKDSK is verifying indexes (stage 2 of 3)...\r\n", s);
    EXPECT_EQ(770, a.progress);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(770, DiskOutputPiece(" 50 percent completed.\r", s).progress);
    // An empty piece changes nothing.
    EXPECT_FALSE(DiskOutputPiece("", s).setProgress);

    DiskOutputStart(kDiskDefragment, s);
    std::vector<int> seen;
    for (int i = 0; i < 30; ++i) seen.push_back(DiskOutputPiece("line\r\n", s).progress);
    // For defragmentation, 25 pieces reach 25 × 30 = 750, and the 26th would make 780 but stays at
    // 770.
    EXPECT_EQ(30, seen[0]);
    EXPECT_EQ(750, seen[24]);
    EXPECT_EQ(770, seen[25]);
    EXPECT_EQ(770, seen[29]);
}

TEST(DiskOutput, AnalysisSummaryIsTheAdviceThenTheReportToTheFreeSpaceLine)
{
    const std::string text = Recording("defrag_c_analyse_xp.txt");
    for (size_t size : {0u, 1u, 5u, 255u}) {
        // A size of 0 selects line pieces instead of fixed cuts.
        ToolRun run(kDiskAnalyse, size ? SizedPieces(text, size) : LinePieces(text));
        EXPECT_TRUE(run.state.summaryMarker) << size;
        EXPECT_EQ(kAnalysisSummary, run.firstSummary) << size;
        EXPECT_EQ(770, run.progressAtSummary) << size;
        EXPECT_EQ(kAnalysisSummary, run.summary) << size;
        EXPECT_EQ(770, run.progress.back());
    }
}

TEST(DiskOutput, AMarkerSplitAtAnyPointIsFound)
{
    const std::string check = "CHKDSK is verifying indexes (stage 2 of 3)...\r\n   5746748 KB available on disk.\r\n";
    const std::string analysis = "Pagefile fragmentation\r\nYou should defragment this volume.\r\n";
    // Every cut position from 1 splits the text in two, including inside "(stage 2 of 3)" and
    // inside "available on disk", and the marker must still be found.
    for (size_t cut = 1; cut < check.size(); ++cut) {
        ToolRun run(kDiskCheck, {check.substr(0, cut), check.substr(cut)});
        EXPECT_EQ(2, run.state.stage) << cut;
        EXPECT_FALSE(run.firstSummary.empty()) << cut;
    }
    for (size_t cut = 1; cut < analysis.size(); ++cut) {
        ToolRun run(kDiskAnalyse, {analysis.substr(0, cut), analysis.substr(cut)});
        EXPECT_EQ("You should defragment this volume.\n", run.firstSummary) << cut;
    }
}

TEST(DiskOutput, AnalysisWithoutReportOrAdviceLeavesThatPartEmpty)
{
    // With no report lines before the advice, the summary is the advice alone.
    ToolRun noReport(kDiskAnalyse, {"Analysis Report\r\n", "You should defragment this volume.\r\n"});
    EXPECT_EQ("You should defragment this volume.\n", noReport.summary);
    EXPECT_EQ(770, noReport.progressAtSummary) << "the end text fills the bar to 770 at once";
    // Without "You" the marker never comes: the end of the tool gives the plain summary.
    ToolRun noAdvice(kDiskAnalyse, {"Analysis Report\r\n    Free space fragmentation = 0 %\r\n"});
    EXPECT_FALSE(noAdvice.state.summaryMarker);
    EXPECT_EQ("Ha finalizado el análisis de la unidad'C'\n\nAnalysis Report\r\n    Free space fragmentation = 0 %",
              noAdvice.summary);
}

TEST(DiskOutput, DefragmentationIsReportedWhenTheToolEnds)
{
    ToolRun run(kDiskDefragment, LinePieces(Recording("defrag_c_full_xp.txt")));
    EXPECT_TRUE(run.firstSummary.empty()) << "no end text of its own";
    EXPECT_EQ(kDefragSummary, run.summary);
    EXPECT_EQ(770, run.progress.back());
}

TEST(DiskOutput, SpanishCheckEndsWithTheSummaryWhenTheToolEnds)
{
    // The Spanish output carries none of the English markers, so no status or early summary
    // appears; finished comes with the tool's end, and the summary is the heading plus the whole
    // window text, cut here into 13-character pieces.
    ToolRun run(kDiskCheck, SizedPieces(Recording("chkdsk_c_es.txt"), 13));
    EXPECT_TRUE(run.statuses.empty());
    EXPECT_TRUE(run.firstSummary.empty());
    EXPECT_TRUE(run.state.finished);
    const std::string head = "Ha finalizado la comprobación de disco para la unidad'C'\n\n"
                             "El tipo del sistema de archivos es NTFS.\r\n";
    const std::string tail = "   1436687 unidades de asignación disponibles en disco.";
    EXPECT_EQ(head, run.summary.substr(0, head.size()));
    ASSERT_GE(run.summary.size(), tail.size());
    EXPECT_EQ(tail, run.summary.substr(run.summary.size() - tail.size()));
    EXPECT_NE(std::string::npos, run.summary.find("CHKDSK está comprobando índices (etapa 2 de 3)...\r\n"));
}

TEST(DiskOutput, AMissingToolIsNamed)
{
    // Exit code 9009 selects the missing-tool text with the tool's name, whether or not there was
    // any output.
    ToolRun check(kDiskCheck, {"Can't recognize 'chkdsk C:' as an internal or external command, or batch script.\r\n"}, 9009);
    EXPECT_EQ("No se ha encontrado la herramienta chkdsk de Windows en este equipo.", check.summary);
    ToolRun defrag(kDiskDefragment, {}, 9009);
    EXPECT_EQ("No se ha encontrado la herramienta defrag de Windows en este equipo.", defrag.summary);
    // Another exit code of the tool is its own result: the summary shows.
    ToolRun failed(kDiskDefragment, {"Error\r\n"}, 1);
    EXPECT_EQ("Ha finalizado la desfragmentación de la unidad'C'\n\nError", failed.summary);
}

TEST(DiskOutput, OutputIsScannedOnceAndNotKept)
{
    // A long run keeps only a few characters between pieces, so each piece costs its own length.
    DiskOutputState s;
    DiskOutputStart(kDiskDefragment, s);
    const std::string line(200, 'x');
    // 20000 pieces of 200 characters make 4,000,000 characters, yet carry, the text kept between
    // pieces, stays under 23 characters.
    for (int i = 0; i < 20000; ++i) DiskOutputPiece(line, s);
    EXPECT_LT(s.carry.size(), 23u);
    // Nothing happens after the run's end or without a run.
    DiskOutputState idle;
    EXPECT_FALSE(DiskOutputPiece("(stage 2 of 3)", idle).setStatus);
    EXPECT_FALSE(DiskOutputEnded(0, idle).showSummary);
}
