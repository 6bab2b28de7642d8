// The scan's decisions and text formats, fed with synthetic inputs.
#include "com_index.h"
#include "scan_rules.h"

#include <gtest/gtest.h>
#include <random>

using namespace scanrules;

TEST(ScanRules, CountTextAndRegLogLine)
{
    EXPECT_EQ("(0)", CountText(0));
    EXPECT_EQ("(12)", CountText(12));
    CStringArray f;
    f.Add("---X--");
    f.Add("");
    f.Add("{A}");
    // Fields are joined with tabs and the line ends with two newlines, so the empty middle field
    // leaves two adjacent tabs.
    EXPECT_EQ("---X--\t\t{A}\n\n", RegLogLine(f));
}

TEST(ScanRules, ResultSectionPieces)
{
    // The section header ends in CRLF pairs, while the pair and plain lines end in two LFs.
    EXPECT_EQ("------------------------------System Font------------------------------\r\n\r\n",
              ResultSectionHeader("System Font"));
    EXPECT_EQ("a\tb\n\n", ResultPairLine("a", "b"));
    EXPECT_EQ("x\n\n", ResultLine("x"));
    EXPECT_EQ("\r\n\r\n", ResultSectionTrailer());
}

struct FontRow {
    const char* name;
    const char* data;
    const char* path;
    bool recordedWhenMissing;
};

TEST(ScanRules, FontPathsAndWhenAMissingFontIsRecorded)
{
    // Relative data is joined under the Windows folder's Fonts subfolder. A path with a drive and
    // backslash is kept as it is, while "D:" alone is treated as relative, and empty data gives
    // the Fonts folder itself. Only the fourth row, which has an empty name and an absolute path,
    // is not recorded when missing.
    const FontRow rows[] = {
        {"Arial (TrueType)", "arial.ttf", "C:\\windows\\Fonts\\arial.ttf", true},
        {"", "arial.ttf", "C:\\windows\\Fonts\\arial.ttf", true},
        {"Gone", "D:\\x\\gone.ttf", "D:\\x\\gone.ttf", true},
        {"", "D:\\x\\gone.ttf", "D:\\x\\gone.ttf", false},
        {"Relative", "sub\\a.fon", "C:\\windows\\Fonts\\sub\\a.fon", true},
        {"Drive only", "D:", "C:\\windows\\Fonts\\D:", true},
        {"Empty", "", "C:\\windows\\Fonts\\", true},
    };
    for (const FontRow& r : rows) {
        EXPECT_EQ(CString(r.path), FontFilePath(r.data, "C:\\windows\\")) << r.name;
        EXPECT_EQ(r.recordedWhenMissing, RecordFont(r.name, r.data)) << r.name;
    }
    // A path ending in system32 gives its parent with a trailing backslash; any other path gives
    // "".
    EXPECT_EQ("C:\\windows\\", WindowsFolderFromSystem("C:\\windows\\system32"));
    EXPECT_EQ("", WindowsFolderFromSystem("C:\\x"));
}

TEST(ScanRules, HelpPathGetsOneBackslash)
{
    // A backslash is added only when the folder lacks one, and an empty folder still gets one.
    // HelpValueFromPath keeps what follows the last backslash, or "" if there is none.
    EXPECT_EQ("C:\\Help\\a.hlp", HelpFilePath("C:\\Help", "a.hlp"));
    EXPECT_EQ("C:\\Help\\a.hlp", HelpFilePath("C:\\Help\\", "a.hlp"));
    EXPECT_EQ("\\a.hlp", HelpFilePath("", "a.hlp"));
    EXPECT_EQ("a.hlp", HelpValueFromPath("C:\\Help\\a.hlp"));
    EXPECT_EQ("", HelpValueFromPath("nobackslash"));
}

TEST(ScanRules, CommandDetailNeedsAFailedNonEmptyCommandWithoutExeOrDll)
{
    // Detail is kept only for a failed, non-empty command that contains neither .exe nor .dll,
    // whatever their case.
    EXPECT_TRUE(CommandGoesInDetail("C:\\x\\viewer.xyz %1", false));
    EXPECT_FALSE(CommandGoesInDetail("C:\\x\\viewer.xyz %1", true));
    EXPECT_FALSE(CommandGoesInDetail("", false));
    EXPECT_FALSE(CommandGoesInDetail("C:\\x\\VIEWER.EXE %1", false));
    EXPECT_FALSE(CommandGoesInDetail("rundll32 C:\\x\\Shim.Dll,Open", false));
}

TEST(ScanRules, ShortcutNamesAreComparedWithTheirCase)
{
    // The suffix must be lowercase, and a bare ".lnk" counts as a link name.
    EXPECT_TRUE(IsShellLinkName("a.lnk"));
    EXPECT_TRUE(IsShellLinkName(".lnk"));
    EXPECT_FALSE(IsShellLinkName("a.LNK"));
    EXPECT_FALSE(IsShellLinkName("a.lnk.txt"));
    EXPECT_FALSE(IsShellLinkName("lnk"));
    EXPECT_TRUE(IsUrlLinkName("site.url"));
    EXPECT_FALSE(IsUrlLinkName("site.URL"));
}

TEST(ScanRules, WhenAShortcutIsBroken)
{
    // An unreadable file or resolve result 1 is never broken, and -1 always is. With result 2,
    // only a missing target that is not a folder counts as broken.
    struct Row {
        bool loaded;
        int resolve;
        bool dir, found, broken;
    } rows[] = {
        {false, -1, false, false, false},  // unreadable file: not judged
        {true, 1, false, false, false},    // a link to something that is not a file
        {true, -1, false, false, true},    // resolving failed
        {true, 2, false, true, false},     // target found
        {true, 2, true, false, false},     // target is a folder
        {true, 2, false, false, true},     // target missing
    };
    for (const Row& r : rows) {
        CLinkReading reading;
        reading.loaded = r.loaded;
        reading.resolve = r.resolve;
        EXPECT_EQ(r.broken, ShortcutIsBroken(reading, r.dir, r.found)) << r.loaded << r.resolve << r.dir << r.found;
    }
}

TEST(ScanRules, DataAsTextStopsAtTheFirstZeroAndNeedsNone)
{
    // Reading stops at the first zero or at the given length, so no terminator is needed, and
    // length 0 gives "".
    const unsigned char a[] = {'a', 'b', 0, 'c'};
    EXPECT_EQ("ab", TextOfData(a, 4));
    EXPECT_EQ("ab", TextOfData(a, 2));
    EXPECT_EQ("", TextOfData(a, 0));
    EXPECT_TRUE(IsTextType(REG_SZ));
    EXPECT_TRUE(IsTextType(REG_EXPAND_SZ));
    EXPECT_FALSE(IsTextType(REG_DWORD));
    EXPECT_FALSE(IsTextType(REG_BINARY));
}

TEST(ScanRules, BackupNameFromTheLocalTime)
{
    // Each field is zero-padded to two digits, so month 3 becomes "03" and hour 7 becomes "07".
    SYSTEMTIME t{};
    t.wYear = 2024;
    t.wMonth = 3;
    t.wDay = 9;
    t.wHour = 7;
    t.wMinute = 5;
    t.wSecond = 1;
    EXPECT_EQ("RegFix_20240309_070501", BackupBaseName(t));
}

// The index must never miss a record that the system's case-insensitive comparison would match.
TEST(NoCaseIndex, PlainTextsMatchExactlyWhenTheSystemComparisonSaysEqual)
{
    // Each pair has at least one plain side. Where both sides are plain, equal fold keys must
    // match lstrcmpiA equality exactly, and the hyphens, dots and underscores probe what that
    // comparison treats as equal.
    const char* pairs[][2] = {
        {"{0000-abcd}", "{0000-ABCD}"}, {"co-op", "coop"},  {"a.b", "ab"},   {"a_b", "ab"},
        {"A-B", "a--b"},                {"ab", "AB"},       {"x", "x "},     {"{}", "{}"},
        {"-", ""},                      {".", ""},          {"a-", "a"},     {"Z9", "z9"},
    };
    for (auto& p : pairs) {
        ASSERT_TRUE(CNoCaseIndex::IsPlain(p[0]) || CNoCaseIndex::IsPlain(p[1]));
        if (!CNoCaseIndex::IsPlain(p[0]) || !CNoCaseIndex::IsPlain(p[1])) continue;
        EXPECT_EQ(lstrcmpiA(p[0], p[1]) == 0, CNoCaseIndex::FoldKey(p[0]) == CNoCaseIndex::FoldKey(p[1]))
            << p[0] << " / " << p[1];
    }
    // The fixed seed 7 repeats the same 5000 pairs on every run: strings of 0 to 4 characters from
    // 13 symbols, with sizeof alphabet - 1 leaving out the terminator.
    std::mt19937 gen(7);
    const char alphabet[] = "aAbB09-._{}zZ";
    for (int i = 0; i < 5000; ++i) {
        std::string a, b;
        int la = gen() % 5, lb = gen() % 5;
        for (int k = 0; k < la; ++k) a += alphabet[gen() % (sizeof alphabet - 1)];
        for (int k = 0; k < lb; ++k) b += alphabet[gen() % (sizeof alphabet - 1)];
        ASSERT_EQ(lstrcmpiA(a.c_str(), b.c_str()) == 0, CNoCaseIndex::FoldKey(a) == CNoCaseIndex::FoldKey(b))
            << a << " / " << b;
    }
}

TEST(NoCaseIndex, CandidatesCoverEveryPossibleMatch)
{
    // Candidates refills out in ascending index order with the records whose fold key matches plus
    // every non-plain record. A non-plain query returns every record.
    CNoCaseIndex index;
    index.Add("{AA}", 0);
    index.Add("{aa}", 1);
    index.Add("{\xc4}", 2);  // not plain: always a candidate
    index.Add("{BB}", 3);
    std::vector<int> out;
    index.Candidates("{Aa}", out);
    EXPECT_EQ((std::vector<int>{0, 2}), out);
    index.Candidates("{CC}", out);
    EXPECT_EQ((std::vector<int>{2}), out);
    index.Candidates("{\xe4}", out);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), out);
    EXPECT_EQ(4, index.Size());
}
