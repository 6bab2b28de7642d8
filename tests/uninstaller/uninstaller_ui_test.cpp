// The uninstaller page of the real program under Xvfb, on Uninstall entries the test registers
// (the key is empty under Wine otherwise). The list lives in the program's process, so its texts
// are read through memory allocated there.
#include "resource.h"
#include "test_support.h"
#include "ui_driver.h"

#include <commctrl.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace vlttest;

namespace {

// Registry path under HKLM where each ScratchKey member below puts its own subkey; the page builds
// its list from the subkeys found here.
const char* const kUninstall = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
// Gives PollUntil a 30-second default; callers pass its result to EXPECT or ASSERT, so a timeout
// becomes a test failure and not a hang.
template <class Pred>
bool WaitFor(Pred pred, DWORD timeoutMs = 30000) { return PollUntil(pred, timeoutMs); }

// A block of memory in another process.
class CRemote {
public:
    // Opens the process with only the rights needed to allocate, read and write its memory, then
    // commits size bytes there; both members start null, so the destructor releases only what was
    // obtained.
    CRemote(DWORD pid, SIZE_T size) : m_size(size)
    {
        m_process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
        if (m_process) m_at = VirtualAllocEx(m_process, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
    }
    // The block is freed before the process handle is closed, because VirtualFreeEx needs that
    // handle.
    ~CRemote()
    {
        if (m_at) VirtualFreeEx(m_process, m_at, 0, MEM_RELEASE);
        if (m_process) CloseHandle(m_process);
    }
    // An address in the other process: it is only passed on in messages or to Read and Write,
    // never dereferenced here.
    char* at(SIZE_T offset = 0) const { return static_cast<char*>(m_at) + offset; }
    void Write(SIZE_T offset, const void* data, SIZE_T size) { WriteProcessMemory(m_process, at(offset), data, size, nullptr); }
    void Read(SIZE_T offset, void* data, SIZE_T size) { ReadProcessMemory(m_process, at(offset), data, size, nullptr); }

private:
    HANDLE m_process = nullptr;
    void* m_at = nullptr;
    SIZE_T m_size;
};

// The list view writes through pointers that must be valid in its own process, so the LVITEMA and
// its 512-character buffer share one remote block: the struct at offset 0 and the text right after
// it. LVM_GETITEMTEXTA fills the buffer, which is then copied back; for example row 2, column 1
// gives "Orvanti".
std::string CellText(DWORD pid, HWND list, int row, int column)
{
    CRemote remote(pid, sizeof(LVITEMA) + 512);
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = remote.at(sizeof(LVITEMA));
    item.cchTextMax = 512;
    remote.Write(0, &item, sizeof item);
    SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(remote.at()));
    char text[512] = {};
    // Only 511 bytes are read, so the last local byte stays zero and the string ends even when the
    // cell fills the buffer.
    remote.Read(sizeof(LVITEMA), text, sizeof text - 1);
    return text;
}

// Reads column 0 of every row in display order, so after a header click it shows the new sort
// order.
std::vector<std::string> Names(DWORD pid, HWND list)
{
    std::vector<std::string> names;
    const int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) names.push_back(CellText(pid, list, i, 0));
    return names;
}

// LVM_SETITEMSTATE reads its LVITEMA in the list's process, so the struct is written there first;
// mask and state both carry selected and focused.
void SelectRow(DWORD pid, HWND list, int row)
{
    CRemote remote(pid, sizeof(LVITEMA));
    LVITEMA item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    remote.Write(0, &item, sizeof item);
    SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(remote.at()));
}

// A mouse click on a column's header (notifications with pointers do not cross processes).
void ClickHeader(HWND list, int column)
{
    // The header is a child of the list, in the same process, so its handle can be messaged
    // directly.
    HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    // Points 20 pixels into each column, taking the first column as 259 pixels wide and the second
    // as 150; column must be 0 to 2, and y = 6 lies inside the header.
    const int xs[] = {20, 259 + 20, 259 + 150 + 20};
    const LPARAM at = MAKELPARAM(xs[column], 6);
    // Move, down and up make the header raise its click notification inside the program's own
    // process, where its pointers are valid.
    SendMessageA(header, WM_MOUSEMOVE, 0, at);
    SendMessageA(header, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(header, WM_LBUTTONUP, 0, at);
}

// Registers four Uninstall entries: Zeta with a name, publisher and date; alfa with a name and
// publisher; Medio Fake with an UninstallString that runs the copied fake uninstaller with /S; and
// one with only a Publisher, which the page must not list.
class UninstallerPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder name contains spaces, so the unquoted UninstallString written below tests how
        // the page quotes the executable path.
        m_folder = FreshFolder("Programas de prueba");
        ASSERT_TRUE(CopyFileA(ProgramDir() + "\\vltfakeuninst.exe", m_folder + "\\vltfakeuninst.exe", FALSE));
        WriteString(HKEY_LOCAL_MACHINE, m_zeta.path(), "DisplayName", "Zeta Visor");
        WriteString(HKEY_LOCAL_MACHINE, m_zeta.path(), "Publisher", "Orvanti");
        WriteString(HKEY_LOCAL_MACHINE, m_zeta.path(), "InstallDate", "20240131");
        WriteString(HKEY_LOCAL_MACHINE, m_alfa.path(), "DisplayName", "alfa notas");
        WriteString(HKEY_LOCAL_MACHINE, m_alfa.path(), "Publisher", "Beta Soft");
        WriteString(HKEY_LOCAL_MACHINE, m_fake.path(), "DisplayName", "Medio Fake");
        WriteString(HKEY_LOCAL_MACHINE, m_fake.path(), "UninstallString", m_folder + "\\vltfakeuninst.exe /S");
        WriteString(HKEY_LOCAL_MACHINE, m_nameless.path(), "Publisher", "Sin nombre");
    }
    void TearDown() override { RemoveTree(m_folder); }

    // Starts the program, waits up to 60 s for its visible main window, then walks to the page:
    // command 0x9006, the title window's tools item, then the uninstall item. It waits for each
    // page to appear and returns null, with a failure naming the step, when one does not.
    HWND OpenPage(HWND& main)
    {
        if (!m_program.Start()) return nullptr;
        WaitFor([&] { return (main = FindWindowA("VLT6_APP", nullptr)) && IsWindowVisible(main); }, 60000);
        if (!main) {
            DWORD code = 0;
            // A zero timeout only asks whether the program has already ended and with which code;
            // this is reported to explain why no window appeared.
            const bool ended = m_program.WaitExit(0, &code);
            ADD_FAILURE() << "no main window; ended " << ended << " code " << std::hex << code;
        }
        if (!main) return nullptr;
        SendMessageA(main, WM_COMMAND, 0x9006, 0);  // Optimization
        HWND title = reinterpret_cast<HWND>(SendMessageA(main, kQuery, 4, 2));
        SendMessageA(title, WM_COMMAND, MAKEWPARAM(IDC_OPTIMIZE_ITEM_TOOLS, STN_CLICKED), 0);
        HWND tools = nullptr;
        WaitFor([&] {
            // Looks only at direct children of the main window; if several match, the last visible
            // one is kept.
            for (HWND c = GetWindow(main, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
                if (IsWindowVisible(c) && GetDlgItem(c, IDC_TOOLS_ITEM_UNINSTALL)) tools = c;
            return tools != nullptr;
        });
        if (!tools) {
            ADD_FAILURE() << "no tools page; title " << title;
            return nullptr;
        }
        SendMessageA(tools, WM_COMMAND, MAKEWPARAM(IDC_TOOLS_ITEM_UNINSTALL, STN_CLICKED), 0);
        HWND page = nullptr;
        WaitFor([&] {
            for (HWND c = GetWindow(main, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
                if (IsWindowVisible(c) && GetDlgItem(c, IDC_UNINST_LIST)) page = c;
            return page != nullptr;
        });
        if (!page) ADD_FAILURE() << "no uninstaller page; tools " << tools << " running " << !m_program.WaitExit(0);
        return page;
    }

    // Waits for the program's message box, returns its text and answers it with the given button.
    std::string Answer(UINT button)
    {
        std::string text;
        // Looks for the message box in the program's process only, so other windows cannot answer
        // the call.
        EXPECT_TRUE(AnswerMessageBox(m_program.m_pi.dwProcessId, button, text)) << "no message box";
        return text;
    }

    // Each member owns one subkey under kUninstall and is built before SetUp writes its values.
    ScratchKey m_zeta{HKEY_LOCAL_MACHINE, (std::string(kUninstall) + "\\VltTestZeta").c_str()};
    ScratchKey m_alfa{HKEY_LOCAL_MACHINE, (std::string(kUninstall) + "\\VltTestAlfa").c_str()};
    ScratchKey m_fake{HKEY_LOCAL_MACHINE, (std::string(kUninstall) + "\\VltTestFake").c_str()};
    ScratchKey m_nameless{HKEY_LOCAL_MACHINE, (std::string(kUninstall) + "\\VltTestNameless").c_str()};
    CString m_folder;
    ChildProgram m_program;
};

}  // namespace

TEST_F(UninstallerPage, ListShowsTheProgramsSortsAndKeepsARowWhoseUninstallerLeftItsEntry)
{
    HWND main = nullptr;
    HWND page = OpenPage(main);
    ASSERT_NE(nullptr, page);
    const DWORD pid = m_program.m_pi.dwProcessId;
    HWND list = GetDlgItem(page, IDC_UNINST_LIST);

    // Sorted by name without regard to case; the nameless entry is not listed.
    const std::vector<std::string> sorted = {"alfa notas", "Medio Fake", "Zeta Visor"};
    // "alfa notas" comes first although it is lowercase, so the order ignores case; the entry
    // without a DisplayName is absent, leaving three rows.
    EXPECT_EQ(sorted, Names(pid, list));
    EXPECT_EQ("Orvanti", CellText(pid, list, 2, 1));
    // The stored InstallDate "20240131" is shown as "2024-01-31".
    EXPECT_EQ("2024-01-31", CellText(pid, list, 2, 2));
    EXPECT_EQ("Beta Soft", CellText(pid, list, 0, 1));
    Sleep(500);  // let the page paint before the picture
    SaveWindow(main, ArtifactsFolder() + "\\uninstaller.bmp");

    // The same header again reverses the order; another header keeps the direction.
    ClickHeader(list, 0);
    EXPECT_EQ((std::vector<std::string>{"Zeta Visor", "Medio Fake", "alfa notas"}), Names(pid, list));
    // Sorting by publisher keeps the descending direction, so "Orvanti" comes before "Beta Soft".
    ClickHeader(list, 1);
    EXPECT_EQ("Orvanti", CellText(pid, list, 0, 1)) << "descending by publisher";
    ClickHeader(list, 0);
    EXPECT_EQ("Zeta Visor", CellText(pid, list, 0, 0)) << "still descending";

    // The stand-in uninstaller ends without removing its entry: once it has ended, the list is read
    // again and the program is still there.
    ClickHeader(list, 0);  // ascending again
    ASSERT_EQ("Medio Fake", CellText(pid, list, 1, 0));
    SelectRow(pid, list, 1);
    HWND button = GetDlgItem(page, IDC_UNINST_BTN_UNINSTALL);
    SendMessageA(button, BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return FileExists(m_folder + "\\args.txt"); })) << "the uninstaller ran";
    // The button is disabled while the page waits for the uninstaller; it is enabled again once
    // that process has ended.
    EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(button) != 0; })) << "the page waited for it to end";
    // args.txt holds the command line the fake received: the executable path is now quoted,
    // although the registry value was not.
    EXPECT_EQ("\"" + m_folder.str() + "\\vltfakeuninst.exe\" /S", ReadFileBytes(m_folder + "\\args.txt"));
    // The list is read again after the uninstaller ends; the entry is still in the registry, so
    // the same three rows remain.
    EXPECT_EQ(sorted, Names(pid, list)) << "the cancelled uninstall keeps its row";
}

TEST_F(UninstallerPage, CleanUninstallAsksFirstThenReportsWhatWentAndKeepsABackup)
{
    HWND main = nullptr;
    HWND page = OpenPage(main);
    ASSERT_NE(nullptr, page);
    const DWORD pid = m_program.m_pi.dwProcessId;
    HWND list = GetDlgItem(page, IDC_UNINST_LIST);
    HWND clean = GetDlgItem(page, IDC_UNINST_BTN_CLEAN);
    const CString backups = ProgramDir() + "\\BackUp";
    // Removing earlier backups ensures the search below can only find the file written by this
    // run.
    RemoveTree(backups);

    // Without a selected row the page asks for one.
    PostMessageA(clean, BM_CLICK, 0, 0);
    EXPECT_EQ("Seleccione por favor el programa que usted desea modificar o uninstall", Answer(IDOK));

    // Answering No changes nothing.
    ASSERT_EQ("Zeta Visor", CellText(pid, list, 2, 0));
    SelectRow(pid, list, 2);
    PostMessageA(clean, BM_CLICK, 0, 0);
    const std::string question = Answer(IDNO);
    EXPECT_NE(std::string::npos, question.find("Zeta Visor will be removed.")) << question;
    EXPECT_NE(std::string::npos, question.find("Are you sure to clean uninstall Zeta Visor?")) << question;
    // Answering No leaves the key and all three rows in place.
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, m_zeta.path()));
    EXPECT_EQ(3u, Names(pid, list).size());

    // Yes: the key goes, the page says so and where the backup is.
    SelectRow(pid, list, 2);
    PostMessageA(clean, BM_CLICK, 0, 0);
    // The click first asks for confirmation and then shows a summary, so two boxes are answered in
    // turn.
    Answer(IDYES);
    const std::string summary = Answer(IDOK);
    EXPECT_NE(std::string::npos, summary.find("Zeta Visor se ha eliminado por completo.")) << summary;
    EXPECT_NE(std::string::npos, summary.find(m_zeta.path().str())) << summary;
    EXPECT_NE(std::string::npos, summary.find((backups + "\\Uninstall_").str())) << summary;
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, m_zeta.path()));
    EXPECT_EQ((std::vector<std::string>{"alfa notas", "Medio Fake"}), Names(pid, list));

    WIN32_FIND_DATAA found{};
    // Only the first file matching the pattern is read; the earlier RemoveTree leaves just this
    // run's backup.
    HANDLE h = FindFirstFileA(backups + "\\Uninstall_*.reg", &found);
    ASSERT_NE(INVALID_HANDLE_VALUE, h) << "the backup of the deleted key";
    FindClose(h);
    const std::string backup = ReadFileBytes(backups + "\\" + found.cFileName);
    EXPECT_NE(std::string::npos, backup.find("\"DisplayName\"=\"Zeta Visor\"\r\n")) << Printable(backup);
}

namespace {

// Manual-reset, starting unset and named, so another process can open the same event; once set it
// stays set for every waiter.
HANDLE TagEvent(const char* tag, const char* what)
{
    return CreateEventA(nullptr, TRUE, FALSE, (std::string("Local\\vltuninst.") + tag + "." + what).c_str());
}

// The copy of a handed-over uninstall (null when it was not started).
HANDLE HandoffCopy(const CString& folder, const char* tag)
{
    // An empty or missing pid file means the copy never started; otherwise SYNCHRONIZE is enough
    // to wait for the copy to end.
    const std::string pid = ReadFileBytes(folder + "\\" + tag + ".pid");
    return pid.empty() ? nullptr : OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(std::stoul(pid)));
}

}  // namespace

// Adds a fifth entry, "Traspaso App", whose UninstallString runs the fake with /handoff, the tag
// and the key's HKLM path; its events are created in SetUp, before the program starts.
class UninstallerPageHandoff : public UninstallerPage {
protected:
    void SetUp() override
    {
        UninstallerPage::SetUp();
        m_go = TagEvent(kTag, "go");
        m_removed = TagEvent(kTag, "removed");
        m_quit = TagEvent(kTag, "quit");
        WriteString(HKEY_LOCAL_MACHINE, m_handoff.path(), "DisplayName", "Traspaso App");
        // Gives, for example, "<folder>\vltfakeuninst.exe" (quoted) /handoff uipage
        // "HKLM\...\VltTestHandoff"; the tests expect exactly this text in the page's status line.
        m_line = "\"" + m_folder + "\\vltfakeuninst.exe\" /handoff " + kTag + " \"HKLM\\" + m_handoff.path() + "\"";
        WriteString(HKEY_LOCAL_MACHINE, m_handoff.path(), "UninstallString", m_line);
    }
    // Setting go and quit lets a waiting copy finish; its process is awaited before the folder it
    // runs from is removed, since Windows cannot delete a running executable.
    void TearDown() override
    {
        SetEvent(m_go);
        SetEvent(m_quit);
        if (HANDLE copy = HandoffCopy(m_folder, kTag)) {
            WaitForSingleObject(copy, 30000);
            CloseHandle(copy);
        }
        CloseHandle(m_go);
        CloseHandle(m_removed);
        CloseHandle(m_quit);
        UninstallerPage::TearDown();
    }

    // Selects "Traspaso App" and presses the uninstall button.
    void StartUninstall(HWND page)
    {
        HWND list = GetDlgItem(page, IDC_UNINST_LIST);
        const std::vector<std::string> names = Names(m_program.m_pi.dwProcessId, list);
        const auto at = std::find(names.begin(), names.end(), "Traspaso App");
        ASSERT_NE(names.end(), at);
        SelectRow(m_program.m_pi.dwProcessId, list, static_cast<int>(at - names.begin()));
        SendMessageA(GetDlgItem(page, IDC_UNINST_BTN_UNINSTALL), BM_CLICK, 0, 0);
    }

    static constexpr const char* kTag = "uipage";
    ScratchKey m_handoff{HKEY_LOCAL_MACHINE, (std::string(kUninstall) + "\\VltTestHandoff").c_str()};
    CString m_line;
    HANDLE m_go = nullptr, m_removed = nullptr, m_quit = nullptr;
};

TEST_F(UninstallerPageHandoff, PageWaitsForTheCopyAndDropsTheRowOnceTheEntryIsGone)
{
    HWND main = nullptr;
    HWND page = OpenPage(main);
    ASSERT_NE(nullptr, page);
    StartUninstall(page);
    HWND button = GetDlgItem(page, IDC_UNINST_BTN_UNINSTALL);
    // BM_CLICK is sent, so when it returns the page has already disabled its button and shows what
    // it is waiting for.
    EXPECT_FALSE(IsWindowEnabled(button));
    EXPECT_EQ("Esperando a que termine: " + m_line.str(), Text(GetDlgItem(page, IDC_UNINST_STATUS)));
    // The first process has handed over to its copy and ended; the copy now removes the entry and
    // stays, as a program opened at the end of an uninstall would.
    ASSERT_TRUE(WaitFor([&] { return FileExists(m_folder + "\\" + kTag + ".pid"); })) << "the uninstaller ran";
    // Lets the copy remove the entry; m_removed signals when it has done so.
    SetEvent(m_go);
    ASSERT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(m_removed, 30000));
    // The button comes back once the entry is gone, although the copy keeps running because quit
    // is not set.
    EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(button) != 0; })) << "the page still waits for the program left running";
    // Of the four listed entries, only "Traspaso App" has left.
    EXPECT_EQ((std::vector<std::string>{"alfa notas", "Medio Fake", "Zeta Visor"}), Names(m_program.m_pi.dwProcessId,
                                                                                           GetDlgItem(page, IDC_UNINST_LIST)))
        << "the row of the uninstalled program is gone";
    EXPECT_EQ("", Text(GetDlgItem(page, IDC_UNINST_STATUS)));
    EXPECT_FALSE(FileExists(m_folder + "\\" + kTag + ".done")) << "the copy is still running";
}

TEST_F(UninstallerPageHandoff, ClosingTheWindowDuringTheWaitEndsTheProgramAndLeavesTheUninstaller)
{
    HWND main = nullptr;
    HWND page = OpenPage(main);
    ASSERT_NE(nullptr, page);
    StartUninstall(page);
    ASSERT_TRUE(WaitFor([&] { return FileExists(m_folder + "\\" + kTag + ".pid"); })) << "the uninstaller ran";
    HANDLE copy = HandoffCopy(m_folder, kTag);
    ASSERT_NE(nullptr, copy);
    // Posted, so the test is not blocked while the program shuts down.
    PostMessageA(main, WM_COMMAND, 0x9001, 0);  // the close button
    DWORD code = 99;
    ASSERT_TRUE(m_program.WaitExit(30000, &code)) << "the program did not end";
    EXPECT_EQ(0u, code);
    // A zero-length wait that times out shows the copy is still running after the program ended.
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(copy, 0)) << "the uninstaller was ended with the program";
    // Let go, it still does its work.
    SetEvent(m_go);
    EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(m_removed, 30000));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, m_handoff.path()));
    CloseHandle(copy);
}
