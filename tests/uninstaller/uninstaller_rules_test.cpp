// The uninstaller's rules from literal tables: the install date, the product code, the merging of
// the two sources, the command lines and when a run of an uninstaller has ended.
#include "program_catalogue.h"
#include "program_uninstaller.h"

#include <gtest/gtest.h>
#include <string>

using namespace uninst;

TEST(UninstallerRules, InstallDate)
{
    // After trimming, exactly eight digits gain dashes; blanks alone give an empty date, and
    // anything else, e.g. nine digits or a letter, is shown as written.
    const struct {
        const char* raw;
        const char* shown;
    } cases[] = {
        {"20240131", "2024-01-31"},
        {"  20240131 ", "2024-01-31"},
        {"", ""},
        {"   ", ""},
        {"1/31/2024", "1/31/2024"},
        {"2024/01/31", "2024/01/31"},
        {"2024", "2024"},          // no stray dashes in a short date
        {"202401311", "202401311"},
        {"2024013A", "2024013A"},
        {"2024-01-31", "2024-01-31"},
    };
    for (const auto& c : cases) EXPECT_EQ(std::string(c.shown), ProgramDateText(c.raw).str()) << c.raw;
}

TEST(UninstallerRules, PackedProductKey)
{
    // Only a braced, dashed code packs, by dropping its braces and dashes; any other key gives an
    // empty result, including one that merely contains braces.
    const struct {
        const char* key;
        const char* packed;
    } cases[] = {
        {"{12345678-ABCD-EF01-2345-6789ABCDEF01}", "12345678ABCDEF0123456789ABCDEF01"},
        {"Notepad++", ""},
        {"", ""},
        {"x{1-2}", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(std::string(c.packed), PackedProductKey(c.key).str()) << c.key;
}

namespace {

// The fields in record order: name, publisher, date, key name, uninstall command, modify command,
// package.
CProgramRecord R(const char* name, const char* publisher, const char* date, const char* key, const char* un,
                 const char* mod, const char* pkg)
{
    return CProgramRecord{name, publisher, date, key, un, mod, pkg};
}

std::string Row(const CProgramRecord& r)
{
    // One "|"-joined line per record lets a single comparison show every field of a mismatch.
    return (r.name + "|" + r.publisher + "|" + r.installDate + "|" + r.keyName + "|" + r.uninstallCmd + "|" +
            r.modifyCmd + "|" + r.localPackage)
        .str();
}

}  // namespace

TEST(UninstallerRules, MergeCombinesEqualNamesDropsNamelessAndKeepsCase)
{
    // Eight records: three named Visor/App/Fecha twice each, one "app", one nameless.
    std::vector<CProgramRecord> records = {
        R("Visor", "", "", "ABCD", "", "", "C:\\Windows\\Installer\\1.msi"),
        R("", "Nadie", "2020-01-01", "Nameless", "x.exe", "", ""),
        R("App", "Orvanti", "2021-02-03", "App", "C:\\App\\unins.exe", "", ""),
        R("Visor", "Orvanti", "2022-03-04", "{0000-1111}", "MsiExec.exe /X{0000-1111}", "MsiExec.exe /I{0000-1111}",
          "C:\\other.msi"),
        R("app", "Otro", "", "app2", "", "", ""),
        R("App", "Ignorado", "1999-01-01", "AppDup", "", "C:\\App\\setup.exe /modify", ""),
        R("Fecha", "", "--", "F1", "", "", ""),
        R("Fecha", "", "2023-05-06", "F2", "", "", ""),
    };
    MergePrograms(records);
    // Rows keep the order of each name's first record; "app" stays apart from "App", so names
    // match by case; the nameless record is gone. For App the first record's publisher, date and
    // uninstall command stay and only its empty modify command is filled from AppDup; for Visor
    // the empty fields, key name and commands come from the second record while the first's
    // package stays.
    const char* expected[] = {
        "Visor|Orvanti|2022-03-04|{0000-1111}|MsiExec.exe /X{0000-1111}|MsiExec.exe /I{0000-1111}|C:\\Windows\\Installer\\1.msi",
        "App|Orvanti|2021-02-03|App|C:\\App\\unins.exe|C:\\App\\setup.exe /modify|",
        "app|Otro||app2|||",
    };
    ASSERT_EQ(4u, records.size());
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(std::string(expected[i]), Row(records[i])) << i;
    EXPECT_EQ("Fecha||2023-05-06|F1|||", Row(records[3])) << "a date of \"--\" counts as none";
}

TEST(UninstallerRules, CommandLinesKeepQuotesBlanksAndArguments)
{
    const struct {
        const char* command;
        CommandProblem problem;
        const char* line;
    } cases[] = {
        {"\"C:\\Program Files\\App\\unins000.exe\" /SILENT", kCommandOk, "\"C:\\Program Files\\App\\unins000.exe\" /SILENT"},
        {"C:\\Program Files\\App\\uninst.exe /S", kCommandOk, "\"C:\\Program Files\\App\\uninst.exe\" /S"},
        {"C:\\Program Files\\App\\uninst.exe", kCommandOk, "\"C:\\Program Files\\App\\uninst.exe\""},
        {"MsiExec.exe /X{12345678-ABCD-EF01-2345-6789ABCDEF01}", kCommandOk,
         "MsiExec.exe /X{12345678-ABCD-EF01-2345-6789ABCDEF01}"},
        {"C:\\App\\un.exe \"C:\\My Data\\log.txt\" /a=\"b c\"", kCommandOk, "C:\\App\\un.exe \"C:\\My Data\\log.txt\" /a=\"b c\""},
        {"C:\\Program Files\\My.exeditor\\un.exe /S", kCommandOk, "\"C:\\Program Files\\My.exeditor\\un.exe\" /S"},
        {"  ", kCommandEmpty, ""},
        {"", kCommandEmpty, ""},
    };
    for (const auto& c : cases) {
        CString line;
        EXPECT_EQ(c.problem, BuildProgramCommand(c.command, line)) << c.command;
        EXPECT_EQ(std::string(c.line), line.str()) << c.command;
    }
}

TEST(UninstallerRules, OverLongCommandIsRefusedNotCut)
{
    // 8 + 240 + 6 = 254 characters; adding " /S", " /SSS" and " /SSSS" gives 257, 259 and 260.
    const std::string path = "C:\\Apps\\" + std::string(240, 'a') + "\\u.exe";  // 254 characters
    CString line;
    EXPECT_EQ(kCommandOk, BuildProgramCommand((path + " /S").c_str(), line));  // 257
    EXPECT_EQ(257, line.GetLength());
    EXPECT_EQ(kCommandOk, BuildProgramCommand((path + " /SSS").c_str(), line));  // 259: the buffer's last
    EXPECT_EQ(259, line.GetLength());
    // 260 is refused with an empty line, not cut to fit, so a shortened command is never run.
    EXPECT_EQ(kCommandTooLong, BuildProgramCommand((path + " /SSSS").c_str(), line));  // 260
    EXPECT_TRUE(line.IsEmpty());
    // Quoting an unquoted path with blanks counts too.
    const std::string spaced = "C:\\Program Files\\" + std::string(230, 'b') + "\\u.exe /S";  // 256 unquoted
    ASSERT_EQ(256u, spaced.size());
    EXPECT_EQ(kCommandOk, BuildProgramCommand(spaced.c_str(), line));
    EXPECT_EQ(258, line.GetLength());
    EXPECT_EQ(kCommandTooLong, BuildProgramCommand((spaced + "SS").c_str(), line));
}

TEST(UninstallerRules, UninstallCommandFallsBackToTheCachedPackage)
{
    CString line;
    // The uninstall command wins even when a cached package is known.
    EXPECT_EQ(kCommandOk, BuildUninstallCommand(R("A", "", "", "", "C:\\A\\un.exe", "", "C:\\W\\1.msi"), line));
    EXPECT_EQ("C:\\A\\un.exe", line.str());
    // With no uninstall command the package is run with msiexec's /x switch, and its path is
    // quoted because it holds a blank.
    EXPECT_EQ(kCommandOk, BuildUninstallCommand(R("A", "", "", "", "", "", "C:\\Windows\\Installer\\a b.msi"), line));
    EXPECT_EQ("msiexec.exe /x \"C:\\Windows\\Installer\\a b.msi\"", line.str());
    EXPECT_EQ(kCommandEmpty, BuildUninstallCommand(R("A", "", "", "", "", "", ""), line));
    EXPECT_EQ(kCommandTooLong,
              BuildUninstallCommand(R("A", "", "", "", "", "", ("C:\\" + std::string(250, 'p') + ".msi").c_str()), line));
}

TEST(UninstallerRules, WhenTheWaitForAnUninstallerEnds)
{
    const struct {
        bool firstEnded;
        bool jobTracked;
        DWORD active;
        bool entryPresent;
        WaitStep step;
    } cases[] = {
        // The first process still running: always wait, whatever the rest says.
        {false, true, 3, true, kKeepWaiting},
        {false, true, 0, false, kKeepWaiting},
        {false, false, 0, true, kKeepWaiting},
        // It ended and handed over to a copy that is still at work.
        {true, true, 1, true, kKeepWaiting},
        {true, true, 2, true, kKeepWaiting},
        // Every process ended: done, whether the entry went (uninstalled) or stayed (cancelled).
        {true, true, 0, true, kWaitDone},
        {true, true, 0, false, kWaitDone},
        // The entry went while something it left behind (a browser) still runs.
        {true, true, 1, false, kWaitDone},
        // Without a job only the first process can be waited for.
        {true, false, 0, true, kWaitDone},
        {true, false, 0, false, kWaitDone},
    };
    for (const auto& c : cases) {
        // The rule takes only these four facts, so each row checks one combination without
        // starting a process.
        CWaitState s;
        s.firstEnded = c.firstEnded;
        s.jobTracked = c.jobTracked;
        s.activeInJob = c.active;
        s.entryPresent = c.entryPresent;
        EXPECT_EQ(c.step, NextWaitStep(s)) << "first ended " << c.firstEnded << ", job " << c.jobTracked << ", active "
                                           << c.active << ", entry " << c.entryPresent;
    }
}
