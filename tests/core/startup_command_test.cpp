// Start-up commands read the way the system starts them: the reader against a table of made-up
// files, then a few commands against this prefix's real disk and environment.
#include "startup_command.h"
#include "startup_lookup.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

using namespace vlttest;
using startup::FileState;
using startup::Verdict;

namespace {

std::string Lower(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A disk of a few files; bare names are found in the system folder or in "C:\Tools" (PATH).
class CFakeLookup : public startup::ICommandLookup {
public:
    std::set<std::string> files = {
        "c:\\windows\\system32\\rundll32.exe", "c:\\windows\\system32\\nvcpl.dll",
        "c:\\windows\\system32\\dumprep.exe",  "c:\\windows\\system32\\shell32.dll",
        "c:\\program files\\app\\app.exe",     "c:\\program files\\app\\helper.dll",
        "c:\\tools\\sync.exe",                 "c:\\x y\\z.exe",
    };
    std::set<std::string> denied = {"c:\\locked\\secret.exe", "c:\\locked\\lib.dll"};
    std::vector<std::string> asked;

    bool Expand(const std::string& text, std::string& out) override
    {
        // As the system does: known variables are replaced, unknown ones stay as written.
        out = text;
        Replace(out, "%SystemRoot%", "C:\\WINDOWS");
        Replace(out, "%ProgramFiles%", "C:\\Program Files");
        return true;
    }
    FileState FileAt(const std::string& path) override
    {
        asked.push_back(path);
        EXPECT_LE(path.size(), 259u);
        const std::string p = Lower(path);
        if (denied.count(p)) return FileState::kDenied;
        return files.count(p) ? FileState::kFound : FileState::kMissing;
    }
    FileState FindBareName(const std::string& name) override
    {
        asked.push_back(name);
        EXPECT_LE(name.size(), 259u);
        for (const char* folder : {"c:\\windows\\system32\\", "c:\\tools\\"})
            if (files.count(folder + Lower(name))) return FileState::kFound;
        return FileState::kMissing;
    }

private:
    static void Replace(std::string& s, const std::string& from, const std::string& to)
    {
        for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
            s.replace(at, from.size(), to);
    }
};

struct Row {
    const char* command;
    Verdict verdict;
    const char* file;  // the file that decided, as looked up ("" when none)
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.command; }

const Row kRows[] = {
    // Quoted program paths: the quotes delimit the file, what follows are arguments.
    {"\"C:\\Program Files\\App\\app.exe\" /min", Verdict::kFound, "C:\\Program Files\\App\\app.exe"},
    {"\"C:\\Program Files\\App\\gone.exe\" /min", Verdict::kMissing, ""},
    {"\"C:\\Program Files\\App\\app.exe", Verdict::kFound, "C:\\Program Files\\App\\app.exe"},
    {"  \"C:\\Program Files\\App\\app\" -k", Verdict::kFound, "C:\\Program Files\\App\\app.exe"},
    // Unquoted, with blanks in the path and arguments, some with dots of their own.
    {"C:\\Program Files\\App\\app.exe /cfg=C:\\x\\app.ini", Verdict::kFound, "C:\\Program Files\\App\\app.exe"},
    {"C:\\Program Files\\App\\app.exe -config C:\\x\\app.v2.ini -log", Verdict::kFound,
     "C:\\Program Files\\App\\app.exe"},
    {"C:\\x y\\z.exe --a b.c", Verdict::kFound, "C:\\x y\\z.exe"},
    {"C:\\WINDOWS\\system32\\dumprep.exe\t-k", Verdict::kFound, "C:\\WINDOWS\\system32\\dumprep.exe"},
    // rundll32: the DLL before the comma is the file that must exist.
    {"RUNDLL32.EXE C:\\WINDOWS\\system32\\NvCpl.dll,NvStartup", Verdict::kFound, "C:\\WINDOWS\\system32\\NvCpl.dll"},
    {"rundll32 C:\\WINDOWS\\system32\\gone.dll,Entry", Verdict::kMissing, ""},
    {"\"C:\\WINDOWS\\system32\\rundll32.exe\" \"C:\\Program Files\\App\\helper.dll\",Start /q", Verdict::kFound,
     "C:\\Program Files\\App\\helper.dll"},
    {"\"C:\\WINDOWS\\system32\\RunDll32.exe\" \"C:\\Program Files\\App\\gone.dll\",Start", Verdict::kMissing, ""},
    {"C:\\WINDOWS\\system32\\rundll32.exe shell32,Control_RunDLL desk.cpl", Verdict::kFound, "shell32.dll"},
    {"rundll32.exe C:\\Program Files\\App\\helper.dll,Start", Verdict::kFound, "C:\\Program Files\\App\\helper.dll"},
    {"rundll32.exe nvcpl.dll NvStartup", Verdict::kFound, "nvcpl.dll"},
    {"rundll32.exe", Verdict::kMissing, ""},
    {"rundll32.exe ,Entry", Verdict::kMissing, ""},
    // Environment variables.
    {"%SystemRoot%\\system32\\dumprep 0 -k", Verdict::kFound, "C:\\WINDOWS\\system32\\dumprep.exe"},
    {"%ProgramFiles%\\App\\app.exe", Verdict::kFound, "C:\\Program Files\\App\\app.exe"},
    {"\"%ProgramFiles%\\App\\app.exe\" -x", Verdict::kFound, "C:\\Program Files\\App\\app.exe"},
    {"%UNSET%\\app.exe", Verdict::kMissing, ""},
    // No extension: ".exe" is added as the system adds it.
    {"C:\\Tools\\sync", Verdict::kFound, "C:\\Tools\\sync.exe"},
    {"C:\\Tools\\sync -d 5", Verdict::kFound, "C:\\Tools\\sync.exe"},
    // Bare names, found through the system folder and PATH.
    {"dumprep -k", Verdict::kFound, "dumprep.exe"},
    {"DUMPREP.EXE", Verdict::kFound, "DUMPREP.EXE"},
    {"sync /quiet", Verdict::kFound, "sync.exe"},
    // Truly missing programs.
    {"C:\\Missing\\gone.exe -x", Verdict::kMissing, ""},
    {"gone.exe", Verdict::kMissing, ""},
    {"C:\\Program Files\\App", Verdict::kMissing, ""},
    {"", Verdict::kMissing, ""},
    {"   \t ", Verdict::kMissing, ""},
    {"\"\" /x", Verdict::kMissing, ""},
    // Files whose permissions keep them hidden are not judged.
    {"C:\\Locked\\secret.exe /x", Verdict::kNotJudged, ""},
    {"rundll32 C:\\Locked\\lib.dll,Entry", Verdict::kNotJudged, ""},
};

class StartupCommandTable : public ::testing::TestWithParam<Row> {};

TEST_P(StartupCommandTable, ReadsTheCommandAsTheSystemStartsIt)
{
    const Row& row = GetParam();
    CFakeLookup disk;
    const startup::Resolution r = startup::ResolveStartupCommand(row.command, disk);
    EXPECT_EQ(static_cast<int>(row.verdict), static_cast<int>(r.verdict));
    EXPECT_EQ(row.file, r.file);
}

INSTANTIATE_TEST_SUITE_P(Commands, StartupCommandTable, ::testing::ValuesIn(kRows));

TEST(StartupCommand, TriesTheBlankSeparatedReadingsShortestFirstAndStopsAtTheFirstFile)
{
    CFakeLookup disk;
    startup::ResolveStartupCommand("C:\\Program Files\\App\\app.exe /cfg=C:\\x\\app.ini", disk);
    const std::vector<std::string> expected = {"C:\\Program", "C:\\Program.exe", "C:\\Program Files\\App\\app.exe"};
    EXPECT_EQ(expected, disk.asked);
}

TEST(StartupCommand, AShorterReadingThatExistsIsTheProgramTheSystemStarts)
{
    CFakeLookup disk;
    disk.files.insert("c:\\program.exe");
    const startup::Resolution r = startup::ResolveStartupCommand("C:\\Program Files\\App\\gone.exe -x", disk);
    EXPECT_EQ(static_cast<int>(Verdict::kFound), static_cast<int>(r.verdict));
    EXPECT_EQ("C:\\Program.exe", r.program);
}

TEST(StartupCommand, OverLongTextIsReadOnlyAsFarAsAPathReaches)
{
    CFakeLookup disk;
    // A working program followed by a long argument.
    std::string command = "\"C:\\Program Files\\App\\app.exe\" " + std::string(5000, 'a');
    EXPECT_EQ(static_cast<int>(Verdict::kFound),
              static_cast<int>(startup::ResolveStartupCommand(command, disk).verdict));
    // A path longer than 259 characters names no file, and is never asked about.
    disk.asked.clear();
    command = "C:\\" + std::string(300, 'b') + ".exe -x";
    EXPECT_EQ(static_cast<int>(Verdict::kMissing),
              static_cast<int>(startup::ResolveStartupCommand(command, disk).verdict));
    EXPECT_TRUE(disk.asked.empty());
    // Thousands of blanks: each reading is at most a path long, so only those are tried.
    disk.asked.clear();
    command.assign(20000, ' ');
    for (size_t i = 0; i < command.size(); i += 2) command[i] = 'x';
    startup::ResolveStartupCommand(command, disk);
    EXPECT_LE(disk.asked.size(), 260u);
    // The text ends at its first zero byte.
    const char withZero[] = "C:\\Missing\\gone.exe\0C:\\Tools\\sync.exe";
    EXPECT_EQ(static_cast<int>(Verdict::kMissing),
              static_cast<int>(startup::ResolveStartupCommand(withZero, sizeof withZero - 1, disk).verdict));
}

TEST(StartupCommand, NamesRundll32InAnyCaseWithOrWithoutItsFolderAndExtension)
{
    for (const char* name : {"rundll32", "RUNDLL32.EXE", "C:\\WINDOWS\\system32\\RunDll32.exe", "c:/x/rundll32"})
        EXPECT_TRUE(startup::IsRundll32(name)) << name;
    for (const char* name : {"rundll", "rundll32.dll", "myrundll32.exe", "rundll32.exe.bak", ""})
        EXPECT_FALSE(startup::IsRundll32(name)) << name;
}

// The same reader against the prefix's real files, environment and system folder.
class StartupLookupOnDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = FreshFolder("startup");
        CreateDirectoryA(m_dir + "\\App Dir", nullptr);
        CreateDirectoryA(m_dir + "\\Tools", nullptr);
        WriteFileBytes(m_dir + "\\App Dir\\app.exe", "MZ");
        WriteFileBytes(m_dir + "\\NvCpl.dll", "MZ");
        WriteFileBytes(m_dir + "\\Tools\\vltpathtool.exe", "MZ");
        char system[MAX_PATH];
        GetSystemDirectoryA(system, MAX_PATH);
        m_systemProgram = CString(system) + "\\vltstartuptest.exe";
        WriteFileBytes(m_systemProgram, "MZ");
        SetEnvironmentVariableA("VLT_STARTUP", m_dir);
        char path[8192] = {};
        GetEnvironmentVariableA("PATH", path, sizeof path);
        m_path = path;
        SetEnvironmentVariableA("PATH", m_path + ";" + m_dir + "\\Tools");
    }
    void TearDown() override
    {
        SetEnvironmentVariableA("PATH", m_path);
        SetEnvironmentVariableA("VLT_STARTUP", nullptr);
        DeleteFileA(m_systemProgram);
        RemoveTree(m_dir);
    }
    CString m_dir, m_systemProgram, m_path;
};

TEST_F(StartupLookupOnDisk, JudgesCommandsOnTheRealDisk)
{
    struct {
        CString command;
        Verdict verdict;
    } rows[] = {
        {"\"" + m_dir + "\\App Dir\\app.exe\" /min", Verdict::kFound},
        {m_dir + "\\App Dir\\app.exe /cfg=C:\\x\\app.ini", Verdict::kFound},
        {"RUNDLL32.EXE " + m_dir + "\\NvCpl.dll,NvStartup", Verdict::kFound},
        {"rundll32 " + m_dir + "\\gone.dll,Entry", Verdict::kMissing},
        {"%VLT_STARTUP%\\App Dir\\app -k", Verdict::kFound},
        {"vltstartuptest 0 -k", Verdict::kFound},
        {"%SystemRoot%\\system32\\vltstartuptest.exe -k", Verdict::kFound},
        {"vltpathtool /q", Verdict::kFound},
        {m_dir + "\\gone.exe -x", Verdict::kMissing},
        {m_dir + "\\App Dir", Verdict::kMissing},
        {"vltnosuchprogram -k", Verdict::kMissing},
    };
    for (const auto& row : rows)
        EXPECT_EQ(static_cast<int>(row.verdict), static_cast<int>(StartupCommandVerdict(row.command))) << row.command;
}

TEST_F(StartupLookupOnDisk, ExpandsVariablesLongerThanTheOldBuffer)
{
    const CString longValue = m_dir + "\\App Dir\\" + CString('q', 600);
    SetEnvironmentVariableA("VLT_LONG", longValue);
    CStartupLookup lookup;
    std::string out;
    ASSERT_TRUE(lookup.Expand("%VLT_LONG%\\x", out));
    EXPECT_EQ(longValue.str() + "\\x", out);
    // The over-long path it makes names no file, and reading it ends.
    EXPECT_EQ(static_cast<int>(Verdict::kMissing), static_cast<int>(StartupCommandVerdict("%VLT_LONG% -x")));
    SetEnvironmentVariableA("VLT_LONG", nullptr);
}

}  // namespace
