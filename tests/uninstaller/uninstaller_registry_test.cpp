// The uninstaller against Wine's real registry, files and processes. The catalogue's places point
// at keys the test owns (HKCU\Software\VltUninstTest), laid out like the system's.
#include "program_uninstaller.h"
#include "reg_backup.h"
#include "reg_undo.h"
#include "registry_tree.h"
#include "test_support.h"

#include "fw/clock.h"

#include <gtest/gtest.h>
#include <functional>
#include <string>

using namespace vlttest;

namespace {

// The test writes the UserData and Classes keys under kPacked and the Uninstall entry under
// kProduct, so the two must stay the pair PackedProductKey maps between (the rules test pins it);
// otherwise the record would not pick up the cached package or merge into one row.
const char* const kProduct = "{12345678-ABCD-EF01-2345-6789ABCDEF01}";
const char* const kPacked = "12345678ABCDEF0123456789ABCDEF01";
const char* const kName = "Visor de Planos";

class Uninstaller : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both roots point at the current user, so every place the catalogue reads is a subkey of
        // m_root, laid out like the system's but owned by the test.
        m_places.machine = HKEY_CURRENT_USER;
        m_places.classes = HKEY_CURRENT_USER;
        m_places.userData = m_root.Sub("M\\UserData");
        m_places.uninstall = m_root.Sub("M\\Uninstall");
        m_places.products = m_root.Sub("C\\Installer\\Products");
        // The folder's name holds a blank, so the package path, the backup path and every command
        // built from them hold one too.
        m_folder = FreshFolder("uninst test");
        m_package = m_folder + "\\Installer\\1a2b3c.msi";
        CreateDirectoryA(m_folder + "\\Installer", nullptr);
        // The count of 21 is the literal's full length (12 + 3 + 6), so the non-text bytes are
        // written exactly; the later byte comparisons of the backed-up and restored package check
        // a byte-exact copy.
        WriteFileBytes(m_package, std::string("MSI package \x01\x02\xFF bytes", 21));
        // The backup folder is not created here; one test puts a file at this path instead.
        m_backupFolder = m_folder + "\\BackUp";
    }
    void TearDown() override { RemoveTree(m_folder); }

    // The product's per-user data sits under the well-known LocalSystem SID; InstallProperties
    // holds the values the catalogue reads, and ProductKey is the whole tree a clean uninstall
    // deletes.
    CString InstallProperties() const { return m_places.userData + "\\S-1-5-18\\Products\\" + kPacked + "\\InstallProperties"; }
    CString ProductKey() const { return m_places.userData + "\\S-1-5-18\\Products\\" + kPacked; }
    CString UninstallKey(const char* sub) const { return m_places.uninstall + "\\" + sub; }
    CString ClassesKey() const { return m_places.products + "\\" + kPacked; }

    // A Windows Installer product in all three places, and two plain Uninstall entries.
    void Seed()
    {
        // The product gets strings, a DWORD, a binary value and subkeys so the backup and undo
        // round trip covers each kind; "Notas Lite" has a date not in eight-digit form, and
        // KB000001 has no DisplayName.
        const HKEY r = HKEY_CURRENT_USER;
        WriteString(r, InstallProperties(), "DisplayName", kName);
        WriteString(r, InstallProperties(), "InstallDate", "20240131");
        WriteString(r, InstallProperties(), "LocalPackage", m_package);
        WriteDword(r, InstallProperties(), "EstimatedSize", 1234);
        WriteString(r, ProductKey() + "\\Features", "Main", "x");
        WriteString(r, UninstallKey(kProduct), "DisplayName", kName);
        WriteString(r, UninstallKey(kProduct), "Publisher", "Orvanti Cartograf\xED" "a");
        WriteString(r, UninstallKey(kProduct), "UninstallString", "MsiExec.exe /X{12345678-ABCD-EF01-2345-6789ABCDEF01}");
        WriteString(r, UninstallKey(kProduct), "ModifyPath", "MsiExec.exe /I{12345678-ABCD-EF01-2345-6789ABCDEF01}");
        // The 0xFE byte and the zero byte check that binary data survives the export and the undo
        // unchanged.
        const BYTE bin[] = {1, 0, 0xFE};
        WriteRaw(r, UninstallKey(kProduct), "Blob", REG_BINARY, bin, sizeof bin);
        WriteString(r, ClassesKey(), "ProductName", kName);
        WriteString(r, ClassesKey() + "\\SourceList", "PackageName", "visor.msi");
        WriteString(r, UninstallKey("Notas Lite"), "DisplayName", "Notas Lite");
        WriteString(r, UninstallKey("Notas Lite"), "InstallDate", "2023/05/06");
        WriteString(r, UninstallKey("Notas Lite"), "UninstallString", "C:\\Program Files\\Notas Lite\\uninst.exe /S");
        WriteString(r, UninstallKey("KB000001"), "Publisher", "Sin nombre");
    }

    // The REGEDIT4 export of the keys a clean uninstall of the product touches.
    std::string Export() const
    {
        // The test compares this text with the backup file byte for byte, so these three trees,
        // and their order, must match what CleanUninstall writes.
        CRegBackup b;
        b.AddKeyTree(HKEY_CURRENT_USER, ClassesKey());
        b.AddKeyTree(HKEY_CURRENT_USER, ProductKey());
        b.AddKeyTree(HKEY_CURRENT_USER, UninstallKey(kProduct));
        return b.Text();
    }

    // On a miss it records a non-fatal failure and returns an empty record, so the test goes on
    // and its later checks fail on empty fields rather than stopping.
    CProgramRecord Find(const std::vector<CProgramRecord>& records, const char* name)
    {
        for (const CProgramRecord& r : records)
            if (r.name.Compare(name) == 0) return r;
        ADD_FAILURE() << "no record " << name;
        return CProgramRecord();
    }

    // m_root is declared before m_places, and SetUp builds every place from it.
    ScratchKey m_root{HKEY_CURRENT_USER, "Software\\VltUninstTest"};
    CUninstallPlaces m_places;
    CString m_folder, m_package, m_backupFolder;
};

// Refuses the deletion of keys with a given name (the top key of a deletion comes with its whole
// path), as a key the user may not delete would.
class CRefuseDelete : public CRegTreeCalls {
public:
    explicit CRefuseDelete(const wchar_t* name) : m_name(name) {}
    long Delete(HKEY key, HKEY parent, const std::wstring& name, bool link) override
    {
        // A name matches when it is the bare name or ends in a backslash plus the name; e.g.
        // "...\M\Uninstall\{1234...}" is refused while "...\Features" passes on.
        const std::wstring tail = L"\\" + m_name;
        // The size check keeps compare from starting before the string's first character; with the
        // braced code as name only the Uninstall entry is refused, since the other places use the
        // packed name.
        if (name == m_name || (name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0))
            return ERROR_ACCESS_DENIED;
        return CRegTreeCalls::Delete(key, parent, name, link);
    }

private:
    std::wstring m_name;
};

}  // namespace

TEST_F(Uninstaller, CatalogueMergesBothSourcesAndFindsTheCachedPackage)
{
    Seed();
    std::vector<CProgramRecord> records;
    LoadPrograms(m_places, records);
    // The product sits in three places yet makes one record, and KB000001, which has no
    // DisplayName, makes none.
    ASSERT_EQ(2u, records.size()) << "the product once, the nameless entry never";
    const CProgramRecord visor = Find(records, kName);
    EXPECT_EQ("Orvanti Cartograf\xED" "a", visor.publisher.str());
    // The eight-digit InstallDate from InstallProperties is shown with dashes.
    EXPECT_EQ("2024-01-31", visor.installDate.str());
    EXPECT_EQ(kProduct, visor.keyName.str());
    EXPECT_EQ("MsiExec.exe /X{12345678-ABCD-EF01-2345-6789ABCDEF01}", visor.uninstallCmd.str());
    EXPECT_EQ("MsiExec.exe /I{12345678-ABCD-EF01-2345-6789ABCDEF01}", visor.modifyCmd.str());
    // The cached package path comes from InstallProperties, not from the Uninstall entry.
    EXPECT_EQ(m_package.str(), visor.localPackage.str());
    const CProgramRecord notas = Find(records, "Notas Lite");
    EXPECT_EQ("2023/05/06", notas.installDate.str());
    EXPECT_EQ("Notas Lite", notas.keyName.str());
    EXPECT_TRUE(notas.localPackage.IsEmpty());
}

TEST_F(Uninstaller, CleanUninstallBacksUpDeletesAndTheBackupBringsEverythingBack)
{
    Seed();
    // Both the export and the package bytes are captured before anything changes, and they are
    // what the undo is checked against.
    const std::string before = Export();
    const std::string packageBytes = ReadFileBytes(m_package);
    std::vector<CProgramRecord> records;
    LoadPrograms(m_places, records);
    const CProgramRecord visor = Find(records, kName);

    CCleanUninstallReport report;
    // 1 means every part went; the refused-deletion test gets 0 for a partial result.
    EXPECT_EQ(1, CleanUninstall(m_places, visor, m_backupFolder, report));
    EXPECT_TRUE(report.Complete());
    EXPECT_TRUE(report.failed.empty());
    EXPECT_EQ(4u, report.removed.size()) << "three keys and the package";

    // The backup: the keys as they were, and the package beside it.
    ASSERT_FALSE(report.backupPath.IsEmpty());
    EXPECT_EQ(before, ReadFileBytes(report.backupPath)) << Printable(ReadFileBytes(report.backupPath));
    // The backup file's path without its last four characters names the folder that holds the
    // package copy under "Package".
    const CString copies = report.backupPath.Left(report.backupPath.GetLength() - 4);
    EXPECT_EQ(packageBytes, ReadFileBytes(copies + "\\Package\\1a2b3c.msi"));

    // Gone: the keys of all three places and the package; the other program stays.
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, ClassesKey()));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, ProductKey()));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, UninstallKey(kProduct)));
    EXPECT_FALSE(FileExists(m_package));
    // records is reused, so LoadPrograms must replace its contents rather than append for this
    // count to hold.
    LoadPrograms(m_places, records);
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ("Notas Lite", records[0].name.str());

    // The summary names what went, not a blanket success.
    const CString summary = CleanUninstallSummary(kName, report);
    EXPECT_NE(-1, summary.Find("se ha eliminado por completo")) << summary.str();
    EXPECT_NE(-1, summary.Find(m_package)) << summary.str();
    EXPECT_NE(-1, summary.Find(report.backupPath)) << summary.str();

    // The undo: the registry export and the package as before.
    CRegUndoReport undo;
    // The undo takes only the backup path and restores both the registry trees and the package
    // file beside them.
    EXPECT_EQ(1, UndoRegistryFix(report.backupPath, undo));
    EXPECT_EQ(before, Export());
    EXPECT_EQ(packageBytes, ReadFileBytes(m_package));
    LoadPrograms(m_places, records);
    EXPECT_EQ(2u, records.size());
}

TEST_F(Uninstaller, RefusedDeletionIsReportedAndTheRestStillGoes)
{
    Seed();
    std::vector<CProgramRecord> records;
    LoadPrograms(m_places, records);
    // Only the Uninstall entry has this name, so that deletion is refused and the two packed-name
    // trees and the package still go.
    CRefuseDelete refuse(L"{12345678-ABCD-EF01-2345-6789ABCDEF01}");
    CCleanUninstallReport report;
    EXPECT_EQ(0, CleanUninstall(m_places, Find(records, kName), m_backupFolder, report, &refuse));
    EXPECT_FALSE(report.Complete());
    ASSERT_EQ(1u, report.failed.size());
    // The failure is named by its full rooted path, not by the relative path the test used.
    EXPECT_EQ(RootedKeyPath(HKEY_CURRENT_USER, UninstallKey(kProduct)).str(), report.failed[0].what.str());
    EXPECT_EQ(ERROR_ACCESS_DENIED, report.failed[0].error);
    // Three removed: two key trees and the package.
    EXPECT_EQ(3u, report.removed.size());
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, UninstallKey(kProduct)));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, ClassesKey()));

    const CString summary = CleanUninstallSummary(kName, report);
    EXPECT_EQ(-1, summary.Find("se ha eliminado por completo")) << summary.str();
    EXPECT_NE(-1, summary.Find("no se ha podido eliminar por completo")) << summary.str();
    EXPECT_NE(-1, summary.Find("No se pudo eliminar:")) << summary.str();
    // 5 is ERROR_ACCESS_DENIED, the code CRefuseDelete returns.
    EXPECT_NE(-1, summary.Find("(error 5)")) << summary.str();
}

TEST_F(Uninstaller, NothingIsDeletedWhenTheBackupCannotBeWritten)
{
    Seed();
    std::vector<CProgramRecord> records;
    LoadPrograms(m_places, records);
    // A file where the backup folder should be.
    WriteFileBytes(m_backupFolder, "in the way");
    CCleanUninstallReport report;
    EXPECT_EQ(0, CleanUninstall(m_places, Find(records, kName), m_backupFolder, report));
    EXPECT_TRUE(report.backupFailed);
    EXPECT_TRUE(report.removed.empty());
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, ClassesKey()));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, UninstallKey(kProduct)));
    EXPECT_TRUE(FileExists(m_package));
    // The summary says nothing was removed, rather than naming failures.
    EXPECT_NE(-1, CleanUninstallSummary(kName, report).Find("no se ha eliminado nada"));
}

TEST_F(Uninstaller, UninstallerThatLeavesItsEntryKeepsTheRowAndGetsItsArgumentsIntact)
{
    // The stand-in uninstaller in a folder with blanks, registered without quotes.
    const CString folder = m_folder + "\\Mis Programas";
    CreateDirectoryA(folder, nullptr);
    const CString exe = folder + "\\vltfakeuninst.exe";
    ASSERT_TRUE(CopyFileA(ProgramDir() + "\\vltfakeuninst.exe", exe, FALSE));
    WriteString(HKEY_CURRENT_USER, UninstallKey("Fake"), "DisplayName", "Fake App");
    // The path is unquoted and holds a blank, while the arguments hold quoted blanks that must
    // reach the program as they are.
    WriteString(HKEY_CURRENT_USER, UninstallKey("Fake"), "UninstallString",
                exe + " /S \"C:\\Datos con espacio\\log.txt\" /mode=\"a b\"");
    std::vector<CProgramRecord> records;
    LoadPrograms(m_places, records);
    ASSERT_EQ(1u, records.size());

    CString line;
    ASSERT_EQ(uninst::kCommandOk, uninst::BuildUninstallCommand(records[0], line));
    // Only the program path gains quotes; the arguments are left untouched.
    const std::string expected = "\"" + exe.str() + "\" /S \"C:\\Datos con espacio\\log.txt\" /mode=\"a b\"";
    EXPECT_EQ(expected, line.str());

    // Run as the page's worker runs it: the result comes once the process has ended.
    CStopToken stop;
    // An empty CWatchedEntry means no registry entry is watched, so the run ends only when the
    // process does.
    std::unique_ptr<CProgramRun> run = RunProgramCommand(line, CWatchedEntry(), stop);
    // 7 is the exit code the helper program returns when started without a mode, after it writes
    // its command line and removes nothing.
    EXPECT_EQ(7u, run->exitCode) << "the uninstaller's exit code";
    EXPECT_EQ(0u, run->error);
    EXPECT_FALSE(run->wait.stopped);

    // args.txt holds the command line as the process got it, so a match means the line reached the
    // process unchanged.
    EXPECT_EQ(expected, ReadFileBytes(folder + "\\args.txt")) << "the command line as the uninstaller received it";
    LoadPrograms(m_places, records);
    ASSERT_EQ(1u, records.size()) << "the entry is still registered, so its row stays";
    EXPECT_EQ("Fake App", records[0].name.str());
}

TEST_F(Uninstaller, ProgramThatDoesNotStartIsReported)
{
    DWORD code = 0, error = 0;
    // 0 with the error from the start attempt; no exit code is set.
    EXPECT_EQ(0, RunCommandAndWait("\"" + m_folder + "\\no such uninstaller.exe\" /S", code, error));
    EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), error);
}

namespace {

// The clock of a handed-over uninstall: the first pause the run asks for (which it can only ask for
// once the first process has ended) does what the test says (lets the copy go and waits until it
// has reached a point); later pauses only give the processor away. No time passes in the test.
class CHandoffClock : public CFakeClock {
public:
    explicit CHandoffClock(std::function<void()> first) : m_first(std::move(first)) {}
    void Sleep(DWORD ms) override
    {
        // The base Sleep is called first, so m_sleeps already counts this pause and the check for
        // 1 picks the first pause.
        CFakeClock::Sleep(ms);
        if (m_sleeps == 1) m_first();
        else SwitchToThread();
    }

private:
    std::function<void()> m_first;
};

// Same name scheme as the helper program's events: manual reset, starting unset; a second
// CreateEventA with the name opens the existing event, so the test and the copy share it whichever
// side creates it first.
HANDLE TagEvent(const std::string& tag, const char* what)
{
    return CreateEventA(nullptr, TRUE, FALSE, ("Local\\vltuninst." + tag + "." + what).c_str());
}

}  // namespace

class UninstallerHandoff : public Uninstaller {
protected:
    void SetUp() override
    {
        Uninstaller::SetUp();
        m_exe = m_folder + "\\vltfakeuninst.exe";
        ASSERT_TRUE(CopyFileA(ProgramDir() + "\\vltfakeuninst.exe", m_exe, FALSE));
        m_entry = UninstallKey("Handoff App");
        WriteString(HKEY_CURRENT_USER, m_entry, "DisplayName", "Handoff App");
        // The process id and test name keep the events and the tag files of parallel runs and of
        // separate tests apart, e.g. "t4321_RunWaitsForTheCopyTheUninstallerStarted".
        m_tag = "t" + std::to_string(GetCurrentProcessId()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The events exist and are unset before the uninstaller starts, so the copy blocks on "go"
        // until the test sets it.
        m_go = TagEvent(m_tag, "go");
        m_removed = TagEvent(m_tag, "removed");
        m_quit = TagEvent(m_tag, "quit");
    }
    void TearDown() override
    {
        // Whatever happened, the copy is let go and waited for before its folder goes.
        SetEvent(m_go);
        // Setting "go" and "quit" first means the copy's waits end at once, so the wait below does
        // not run out its 30 seconds.
        SetEvent(m_quit);
        // Null when the pid file was never written; then there is nothing to wait for.
        HANDLE second = Second();
        if (second) {
            WaitForSingleObject(second, 30000);
            CloseHandle(second);
        }
        CloseHandle(m_go);
        CloseHandle(m_removed);
        CloseHandle(m_quit);
        Uninstaller::TearDown();
    }

    // The key is passed quoted; "-" makes the copy remove nothing.
    CString Line(const char* key) const { return "\"" + m_exe + "\" /handoff " + m_tag.c_str() + " \"" + key + "\""; }
    CWatchedEntry Entry() const
    {
        CWatchedEntry e;
        e.root = HKEY_CURRENT_USER;
        e.path = m_entry;
        return e;
    }
    // The copy's process (null when it was not started).
    HANDLE Second() const
    {
        // The pid file is written by the first process right after it starts the copy; a missing
        // file reads as empty.
        const std::string pid = ReadFileBytes(m_folder + "\\" + m_tag.c_str() + ".pid");
        if (pid.empty()) return nullptr;
        // SYNCHRONIZE is all the access a wait on the process needs.
        return OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(std::stoul(pid)));
    }
    // The copy writes ".done" as its last step, just before it exits.
    bool SecondDone() const { return FileExists(m_folder + "\\" + m_tag.c_str() + ".done"); }
    void WaitForSecondEnd() const
    {
        HANDLE second = Second();
        // A failed ASSERT here returns only from this helper; the test itself goes on.
        ASSERT_NE(nullptr, second);
        WaitForSingleObject(second, 30000);
        CloseHandle(second);
    }

    CString m_exe, m_entry;
    std::string m_tag;
    HANDLE m_go = nullptr, m_removed = nullptr, m_quit = nullptr;
};

TEST_F(UninstallerHandoff, RunWaitsForTheCopyTheUninstallerStarted)
{
    // The copy ends without removing the entry (the user cancelled it): the run ends when it ends.
    CHandoffClock clock([&] {
        // The first pause comes only after the first process has ended; letting the copy finish
        // here means the next poll finds no process left in the job.
        SetEvent(m_go);
        WaitForSecondEnd();
    });
    CClockScope scope(clock);
    DWORD code = 0, error = 0;
    CRunWait how;
    ASSERT_EQ(1, RunCommandAndWait(Line("-"), code, error, Entry(), nullptr, &how));
    // 5 is the handing-over process's code; the copy's own code of 0 is not reported.
    EXPECT_EQ(5u, code) << "the exit code of the process the command started";
    EXPECT_EQ(0u, error);
    EXPECT_TRUE(how.jobTracked);
    EXPECT_FALSE(how.entryGone);
    EXPECT_FALSE(how.stopped);
    // ".done" existing shows the run waited beyond the first process until the copy ended.
    EXPECT_TRUE(SecondDone()) << "the run returned before the copy had ended";
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, m_entry));
    ASSERT_GT(clock.m_sleeps, 0);
    // The fake clock sums every requested pause in m_slept, so dividing by the count shows each
    // pause was the poll interval.
    EXPECT_EQ(uninst::kWaitPollMs, clock.m_slept / static_cast<DWORD>(clock.m_sleeps)) << "every pause is the poll interval";
}

TEST_F(UninstallerHandoff, RunEndsWhenTheEntryIsGoneThoughAProgramItLeftStillRuns)
{
    // The copy removes the entry, then stays (as a browser opened at the end would).
    CHandoffClock clock([&] {
        SetEvent(m_go);
        // The copy sets "removed" only after deleting the key, so once this wait returns the next
        // poll finds the entry gone while the copy waits on "quit".
        WaitForSingleObject(m_removed, 30000);
    });
    CClockScope scope(clock);
    DWORD code = 0, error = 0;
    CRunWait how;
    ASSERT_EQ(1, RunCommandAndWait(Line(m_entry), code, error, Entry(), nullptr, &how));
    EXPECT_EQ(5u, code);
    EXPECT_TRUE(how.jobTracked);
    EXPECT_TRUE(how.entryGone);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, m_entry)) << "the run returned before the entry was removed";
    // The copy is still blocked on "quit"; TearDown releases it and waits for it.
    EXPECT_FALSE(SecondDone()) << "the copy is still running";
    std::vector<CProgramRecord> records;
    LoadPrograms(m_places, records);
    EXPECT_TRUE(records.empty()) << "the list read now no longer shows the program";
}

TEST_F(UninstallerHandoff, StopEndsTheWaitAndLeavesTheUninstallerRunning)
{
    // The page closes while the copy is still at work (held back until the run has returned).
    HANDLE stop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // The copy is still blocked on "go" when the run is stopped, so the stop, not the end of a
    // process, ends the wait.
    CHandoffClock clock([&] { SetEvent(stop); });
    CClockScope scope(clock);
    DWORD code = 0, error = 0;
    CRunWait how;
    ASSERT_EQ(1, RunCommandAndWait(Line(m_entry), code, error, Entry(), stop, &how));
    CloseHandle(stop);
    EXPECT_EQ(5u, code);
    EXPECT_TRUE(how.stopped);
    HANDLE second = Second();
    ASSERT_NE(nullptr, second);
    // A zero-timeout wait gives WAIT_TIMEOUT only while the copy still runs after the run
    // returned.
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(second, 0)) << "closing the job ended the copy";
    // Let go, it still does its work.
    SetEvent(m_go);
    // The copy still does its work after the stop: it deletes the entry, then waits on "quit".
    WaitForSingleObject(m_removed, 30000);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, m_entry));
    SetEvent(m_quit);
    WaitForSingleObject(second, 30000);
    CloseHandle(second);
    EXPECT_TRUE(SecondDone());
}
