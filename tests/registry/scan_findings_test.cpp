// The fix's plan made from finding records, and how a step is reported, fed with synthetic records.
#include "scan_findings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace scanfindings;

namespace {

// These short aliases keep each finding row on one line.
const HKEY LM = HKEY_LOCAL_MACHINE;
const HKEY CU = HKEY_CURRENT_USER;

// Holds one finding record together with the category list it is appended to.
struct FindingRow {
    int category;
    const char* text;
    HKEY root;
    const char* key;
    const char* value;
    const char* file;
    ScanFix fix;
};

// A step as one line: kind, what the fix reports, and for files where the copy goes.
std::string Line(const CFixStep& s)
{
    // Any kind other than value or key is printed as "file".
    const char* kind = s.kind == CFixStep::kValue ? "value" : s.kind == CFixStep::kKey ? "key" : "file";
    std::string line = std::string(kind) + " " + s.Describe().str();
    // File steps also show where the copy goes. For example, "C:\Desk\Sub\b.lnk" with the desktop
    // prefix "C:\Desk\" gives "Desktop|Sub\b.lnk".
    if (s.kind == CFixStep::kFile) line += " -> " + s.subFolder.str() + "|" + s.relative.str();
    return line;
}

// PlanFix uses the desktop and start menu prefixes to split a file path into a sub folder and a
// relative part.
std::vector<std::string> Plan(const std::vector<FindingRow>& rows, const char* desktop = "C:\\Desk\\",
                              const char* startMenu = "C:\\Menu\\")
{
    // There is one list per category, indexed by category number. Rows are appended in the order
    // given, so each list keeps its input order.
    CScanFindingArray findings[SCANCAT_COUNT];
    for (const FindingRow& r : rows) {
        CScanFinding f;
        f.text = r.text;
        f.root = r.root;
        f.key = r.key;
        f.value = r.value;
        f.file = r.file;
        f.fix = r.fix;
        findings[r.category].Add(f);
    }
    std::vector<std::string> lines;
    // Steps are turned into lines in the order PlanFix returns them.
    for (const CFixStep& s : PlanFix(findings, desktop, startMenu)) lines.push_back(Line(s));
    return lines;
}

}  // namespace

TEST(ScanFindings, TheFixDeletesEachFindingWhereItStandsInCategoryOrder)
{
    // Rows with kNone (the help file and ".x") get no step. An empty value name prints as @.
    // "D:\Elsewhere\c.lnk" is not under the desktop prefix, so only its file name "c.lnk" is kept
    // under Desktop.
    const std::vector<FindingRow> rows = {
        // Given out of category order: the plan follows the categories, then each list's order.
        {SCANCAT_START_MENU, "m", nullptr, "", "", "C:\\Menu\\Programs\\a.lnk", ScanFix::kDeleteFile},
        {SCANCAT_FONTS, "Gone", LM, "SOFTWARE\\Fonts", "Gone", "", ScanFix::kDeleteValue},
        {SCANCAT_FONTS, "", LM, "SOFTWARE\\Fonts", "", "", ScanFix::kDeleteValue},
        {SCANCAT_HELP, "a.hlp", LM, "SOFTWARE\\Help", "a.hlp", "", ScanFix::kNone},
        {SCANCAT_ADD_REMOVE, "App", LM, "SOFTWARE\\Uninstall\\App", "", "", ScanFix::kDeleteKey},
        {SCANCAT_START_UP, "Bad", CU, "SOFTWARE\\Run", "Bad", "", ScanFix::kDeleteValue},
        {SCANCAT_FILE_EXT, ".x\tC:\\v.xyz", CU, "FileExts\\.x", "", "", ScanFix::kNone},
        {SCANCAT_FILE_EXT, ".y\t", CU, "FileExts\\.y\\OpenWithProgids", "", "", ScanFix::kDeleteValue},
        {SCANCAT_DESKTOP, "d", nullptr, "", "", "C:\\Desk\\Sub\\b.lnk", ScanFix::kDeleteFile},
        {SCANCAT_DESKTOP, "o", nullptr, "", "", "D:\\Elsewhere\\c.lnk", ScanFix::kDeleteFile},
    };
    const std::vector<std::string> expected = {
        "value [HKEY_LOCAL_MACHINE\\SOFTWARE\\Fonts] \"Gone\"",
        "value [HKEY_LOCAL_MACHINE\\SOFTWARE\\Fonts] @",
        "key [HKEY_LOCAL_MACHINE\\SOFTWARE\\Uninstall\\App]",
        "value [HKEY_CURRENT_USER\\SOFTWARE\\Run] \"Bad\"",
        "value [HKEY_CURRENT_USER\\FileExts\\.y\\OpenWithProgids] @",
        "file C:\\Desk\\Sub\\b.lnk -> Desktop|Sub\\b.lnk",
        "file D:\\Elsewhere\\c.lnk -> Desktop|c.lnk",
        "file C:\\Menu\\Programs\\a.lnk -> Start Menu|Programs\\a.lnk",
    };
    EXPECT_EQ(expected, Plan(rows));
}

TEST(ScanFindings, APlaceNamedTwiceInAnyCaseIsOneStep)
{
    // Places are compared without regard to case. The "BAD" row under "software\run" is dropped,
    // and the first spelling is kept. The lowercase start menu path also matches the desktop file,
    // even though it is in another category, so only the desktop step remains.
    const std::vector<FindingRow> rows = {
        {SCANCAT_START_UP, "Bad", CU, "SOFTWARE\\Run", "Bad", "", ScanFix::kDeleteValue},
        {SCANCAT_START_UP, "BAD", CU, "software\\run", "BAD", "", ScanFix::kDeleteValue},
        // The same name under another root or key, or the key itself, is another place.
        {SCANCAT_START_UP, "Bad", LM, "SOFTWARE\\Run", "Bad", "", ScanFix::kDeleteValue},
        {SCANCAT_START_UP, "Bad", CU, "SOFTWARE\\RunOnce", "Bad", "", ScanFix::kDeleteValue},
        {SCANCAT_FILE_EXT, ".z", CU, "SOFTWARE\\Run", "", "", ScanFix::kDeleteKey},
        {SCANCAT_DESKTOP, "a", nullptr, "", "", "C:\\Desk\\a.lnk", ScanFix::kDeleteFile},
        {SCANCAT_START_MENU, "a", nullptr, "", "", "c:\\desk\\A.LNK", ScanFix::kDeleteFile},
    };
    const std::vector<std::string> expected = {
        "value [HKEY_CURRENT_USER\\SOFTWARE\\Run] \"Bad\"",
        "value [HKEY_LOCAL_MACHINE\\SOFTWARE\\Run] \"Bad\"",
        "value [HKEY_CURRENT_USER\\SOFTWARE\\RunOnce] \"Bad\"",
        "key [HKEY_CURRENT_USER\\SOFTWARE\\Run]",
        "file C:\\Desk\\a.lnk -> Desktop|a.lnk",
    };
    EXPECT_EQ(expected, Plan(rows));
}

TEST(ScanFindings, NothingToDeleteMakesAnEmptyPlan)
{
    EXPECT_TRUE(Plan({}).empty());
    // A finding with kNone yields no step, so a list holding only that finding plans nothing.
    EXPECT_TRUE(Plan({{SCANCAT_HELP, "x", LM, "K", "x", "", ScanFix::kNone}}).empty());
}

TEST(ScanFindings, AValueNameIsReportedQuotedAsRegeditWritesIt)
{
    CFixStep s;
    s.root = HKEY_LOCAL_MACHINE;
    s.key = "SOFTWARE\\SharedDlls";
    s.value = "C:\\Missing\\a \"b\".dll";
    // Describe puts the root and key in brackets and wraps the value name in quotes. Inside the
    // name, each backslash is doubled and each double quote gets a backslash before it, so a "b"
    // becomes a \"b\".
    EXPECT_EQ("[HKEY_LOCAL_MACHINE\\SOFTWARE\\SharedDlls] \"C:\\\\Missing\\\\a \\\"b\\\".dll\"", s.Describe());
}

TEST(ScanFindings, CategoryNamesAndPairCategories)
{
    const char* names[SCANCAT_COUNT] = {"System Font",      "System Help",    "Shared Dlls",      "Add Remove Program",
                                        "Start Up Program", "File Extension", "Desktop Shortcut", "Start Menu Program"};
    // Only the font category (0) and the start up category (4) are pair categories.
    const bool pairs[SCANCAT_COUNT] = {true, false, false, false, true, false, false, false};
    for (int c = 0; c < SCANCAT_COUNT; ++c) {
        EXPECT_STREQ(names[c], CategoryName(c)) << c;
        EXPECT_EQ(pairs[c], IsPairCategory(c)) << c;
    }
    // Indexes outside 0 to SCANCAT_COUNT-1 give an empty name.
    EXPECT_STREQ("", CategoryName(SCANCAT_COUNT));
    EXPECT_STREQ("", CategoryName(-1));
}
