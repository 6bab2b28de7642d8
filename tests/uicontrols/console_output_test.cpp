// The disk tools' output handling of the demo redirector, as (window text, piece, state) → (new
// text, state), fed with recorded chkdsk and defrag output of Windows XP.
#include "console_output.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::string Recorded(const char* name)
{
    // An empty read fails the test but still returns, so callers go on with an empty text.
    std::string bytes = vlttest::ReadFileBytes(vlttest::TestDataPath(name));
    EXPECT_FALSE(bytes.empty()) << name;
    return bytes;
}

// The pieces a fast reader gets: one per write of the tool (a line, or a progress update ending in
// a lone carriage return).
std::vector<std::string> PiecesByWrite(const std::string& text)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // A piece ends at a line feed, or at a carriage return not followed by a line feed, so
        // "\r\n" stays in one piece. The last piece ends at the end of the text even without
        // either: "a\rb\r\nc" gives "a\r", "b\r\n" and "c".
        bool end = text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'));
        if (end || i + 1 == text.size()) {
            out.push_back(text.substr(start, i + 1 - start));
            start = i + 1;
        }
    }
    return out;
}

// The pieces a slow reader gets: everything the pipe holds, 255 bytes at a time.
std::vector<std::string> PiecesBy255(const std::string& text)
{
    std::vector<std::string> out;
    // substr clips the final piece, so 600 bytes give pieces of 255, 255 and 90.
    for (size_t i = 0; i < text.size(); i += 255) out.push_back(text.substr(i, 255));
    return out;
}

// One call of HandleConsolePiece: the window text, last progress text and counter before the call,
// the piece, and what all three must be after it.
struct Step {
    const char* name;
    const char* before;      // window text
    const char* last;        // last progress text
    int counter;
    const char* piece;
    const char* after;       // expected window text
    const char* lastAfter;   // expected last progress text
    int counterAfter;
};

// Traced rules: plain pieces are appended and clear the last progress text. The first progress
// piece is appended and marks the state with "0_PERCENT"; later ones replace the previous progress
// text at the window's end, and 100 percent marks "100_PERCENT". In the two counter rows, the
// window shows only the counter's text from before the step, and the counter grows by one. The
// last row shows that when the last progress text is longer than the window, the whole window is
// replaced.
const Step kSteps[] = {
    {"plain piece is appended", "abc", "", 5, "def\r\n", "abcdef\r\n", "", 5},
    {"plain piece ends a progress run", "x\r\n 42 percent completed.\r", " 42 percent completed.\r", 5,
     "File verification completed.\r\n", "x\r\n 42 percent completed.\rFile verification completed.\r\n", "", 5},
    {"empty piece changes nothing", "abc", "", 5, "", "abc", "", 5},
    {"first progress piece is appended", "Stage\r\n", "", 5, "  4 percent completed.\r",
     "Stage\r\n  4 percent completed.\r", "0_PERCENT", 5},
    {"second progress piece overwrites the first", "Stage\r\n  4 percent completed.\r", "0_PERCENT", 5,
     "  9 percent completed.\r", "Stage\r\n  9 percent completed.\r", "  9 percent completed.\r", 5},
    {"later progress pieces overwrite the one before", "Stage\r\n  9 percent completed.\r",
     "  9 percent completed.\r", 5, " 13 percent completed.\r", "Stage\r\n 13 percent completed.\r",
     " 13 percent completed.\r", 5},
    {"100 percent replaces the last progress piece", "Stage\r\n 94 percent completed.\r",
     " 94 percent completed.\r", 5, "100 percent completed.\r", "Stage\r\n100 percent completed.\r", "100_PERCENT", 5},
    {"progress after 100 percent takes the last n characters", "Stage\r\n100 percent completed.\r", "100_PERCENT",
     5, "  6 percent completed.\r", "Stage\r\n  6 percent completed.\r", "  6 percent completed.\r", 5},
    {"the counter's own percentage empties the window and shows the counter", "Stage\r\n", "", 0,
     " 10 percent completed.\r", "0", "0_PERCENT", 1},
    {"counter 7 matches 7 percent only", "Stage\r\n  6 percent completed.\r", "  6 percent completed.\r", 7,
     " 17 percent completed.\r", "7", " 17 percent completed.\r", 8},
    {"KB summary keeps 17 characters before the marker",
     "old text", "", 5,
     "found no problems.\r\n\r\n  39070048 KB total disk space.\r\n  11472264 KB in 61238 files.\r\n",
     "\n\r\n  39070048 KB total disk space.\r\n  11472264 KB in 61238 files.\r\n", "", 5},
    {"bytes summary keeps 17 characters before the marker",
     "old text", "", 5,
     "found no problems.\r\n\r\n  8,578,932,736 bytes total disk space.\r\n",
     "\n  8,578,932,736 bytes total disk space.\r\n", "", 5},
    {"summary piece starting near the marker replaces the window as it is", "old text", "", 5,
     "  39070048 KB total disk space.\r\n", "  39070048 KB total disk space.\r\n", "", 5},
    {"a marker split across two reads is not recognised", "Windows has checked.\r\n", "", 5,
     "  39070048 KB total di", "Windows has checked.\r\n  39070048 KB total di", "", 5},
    {"capital Percent is no progress", "Report\r\n", "", 5, "Percent free space = 70 %\r\n",
     "Report\r\nPercent free space = 70 %\r\n", "", 5},
    {"a long last progress text on a short window selects from the start", "ab",
     "a progress piece far longer than the window", 5, "  3 percent completed.\r", "  3 percent completed.\r",
     "  3 percent completed.\r", 5},
};

class ConsolePieceTest : public ::testing::TestWithParam<Step> {};

TEST_P(ConsolePieceTest, ChangesWindowAndState)
{
    const Step& s = GetParam();
    CConsoleOutputState state;
    state.strLastProgress = s.last;
    state.nCounter = s.counter;
    // The window text goes in and the new text comes back; the state is changed in place.
    CString after = HandleConsolePiece(s.before, s.piece, state);
    EXPECT_EQ(vlttest::Printable(s.after), vlttest::Printable(after.str())) << s.name;
    EXPECT_EQ(vlttest::Printable(s.lastAfter), vlttest::Printable(state.strLastProgress.str())) << s.name;
    EXPECT_EQ(s.counterAfter, state.nCounter) << s.name;
}

INSTANTIATE_TEST_SUITE_P(Table, ConsolePieceTest, ::testing::ValuesIn(kSteps));

TEST(ConsolePiece, CounterStopsAt100AndWrapsToZero)
{
    // The counter is 99, so the piece's percentage matches it: the window shows "99" and the
    // counter steps to 100. On the second identical piece the window still shows "99", since the
    // counter text is not refreshed at 100, and the counter wraps to 0.
    CConsoleOutputState state;
    state.nCounter = 99;
    EXPECT_STREQ("99", HandleConsolePiece("Stage\r\n", " 99 percent completed.\r", state));
    EXPECT_EQ(100, state.nCounter);
    EXPECT_STREQ("99", HandleConsolePiece("x", " 99 percent completed.\r", state));
    EXPECT_EQ(0, state.nCounter);
}

TEST(ConsolePiece, CounterTextFollowsTheCounterBelow100)
{
    CConsoleOutputState state;
    state.nCounter = 42;
    // Any piece refreshes strCounter from nCounter while the counter is below 100.
    HandleConsolePiece("", "x", state);
    EXPECT_STREQ("42", state.strCounter);
    state.nCounter = 100;
    HandleConsolePiece("", "x", state);
    EXPECT_STREQ("42", state.strCounter);  // at 100 the text keeps its last value
}

TEST(ConsolePiece, ProgressAndSummaryArePlannedAsEditControlOperations)
{
    CConsoleOutputState state;
    CConsoleEditArray edits;
    // A plain piece is planned as one insertion at the window's end: start and end are both 5, the
    // length of "12345".
    PlanConsolePiece("12345", "abc", state, edits);
    ASSERT_EQ(1, edits.GetSize());
    EXPECT_FALSE(edits[0].bClear);
    EXPECT_EQ(5, edits[0].nStart);
    EXPECT_EQ(5, edits[0].nEnd);

    // The array is refilled on each call rather than appended to: after the second call edits[0]
    // is a clear, followed by the insertion.
    PlanConsolePiece("12345", "  1 KB total disk space.", state, edits);
    ASSERT_EQ(2, edits.GetSize());
    EXPECT_TRUE(edits[0].bClear);
    EXPECT_FALSE(edits[1].bClear);
}

// One recording: the file, whether it is cut per write or per 255 bytes, the text the window must
// end with, and a text it must contain.
struct Recording {
    const char* file;
    bool byWrite;
    const char* mustEndWith;
    const char* mustContain;
};

class RecordedOutputTest : public ::testing::TestWithParam<Recording> {};

// The disk page reads the whole window text after every change: the stage lines and the tool's
// closing lines must show up in it as they arrive, and the final text holds the summary.
TEST_P(RecordedOutputTest, SummaryEndsTheWindowText)
{
    const Recording& r = GetParam();
    std::string text = Recorded(r.file);
    std::vector<std::string> pieces = r.byWrite ? PiecesByWrite(text) : PiecesBy255(text);
    CConsoleOutputState state;
    CString window;
    bool sawStage2 = false, sawStage3 = false;
    for (const std::string& p : pieces) {
        // Every piece stays within 255 bytes, the most one read of the pipe delivers.
        ASSERT_LE(p.size(), 255u);
        window = HandleConsolePiece(window, p.c_str(), state);
        // The stage lines are looked for after every piece because the summary later replaces the
        // running text that held them.
        sawStage2 = sawStage2 || window.Find("(stage 2 of 3)") >= 0;
        sawStage3 = sawStage3 || window.Find("(stage 3 of 3)") >= 0;
    }
    std::string w = window.str();
    ASSERT_GE(w.size(), std::string(r.mustEndWith).size());
    EXPECT_EQ(r.mustEndWith, w.substr(w.size() - std::string(r.mustEndWith).size())) << vlttest::Printable(w);
    EXPECT_NE(std::string::npos, w.find(r.mustContain)) << vlttest::Printable(w);
    // The stage and replacement checks apply only to the NTFS check fed per write; other
    // recordings are held to their ending and contained text.
    if (r.byWrite && std::string(r.file).find("ntfs") != std::string::npos) {
        EXPECT_TRUE(sawStage2);
        EXPECT_TRUE(sawStage3);
        // The summary replaced the check's running text.
        EXPECT_EQ(std::string::npos, w.find("CHKDSK is verifying"));
        EXPECT_EQ(std::string::npos, w.find("percent completed"));
    }
}

const Recording kRecordings[] = {
    {"uicontrols/chkdsk_xp_ntfs.txt", true, "allocation units available on disk.\r\n", "KB available on disk."},
    {"uicontrols/chkdsk_xp_ntfs.txt", false, "allocation units available on disk.\r\n", "KB available on disk."},
    {"uicontrols/chkdsk_xp_fat32.txt", true, "allocation units available on disk.\r\n", "bytes total disk space."},
    {"uicontrols/chkdsk_xp_fat32.txt", false, "allocation units available on disk.\r\n", "bytes total disk space."},
    {"uicontrols/defrag_xp_analyze.txt", true, "You do not need to defragment this volume.\r\n",
     "Free space fragmentation"},
    {"uicontrols/defrag_xp_analyze.txt", false, "You do not need to defragment this volume.\r\n", "Analysis Report"},
    {"uicontrols/defrag_xp_defrag.txt", true, "(0% file fragmentation)\r\n", "Defragmentation Report"},
};

INSTANTIATE_TEST_SUITE_P(XP, RecordedOutputTest, ::testing::ValuesIn(kRecordings));

// Plain console output (no disk-tool markers) arrives unchanged whatever the piece sizes.
TEST(ConsolePiece, PlainOutputIsKeptWhole)
{
    std::string text = Recorded("uicontrols/defrag_xp_analyze.txt");
    CConsoleOutputState state;
    CString window;
    // The 255-byte cuts fall anywhere, including inside "\r\n" pairs, yet the joined window must
    // equal the recording byte for byte.
    for (const std::string& p : PiecesBy255(text)) window = HandleConsolePiece(window, p.c_str(), state);
    EXPECT_EQ(text, window.str());
}

}  // namespace
