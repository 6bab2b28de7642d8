// The disk page in a real window, running its real command lines: the system folder holds
// stand-in chkdsk.exe and defrag.exe that replay recorded outputs (Wine has no disk tools).
#include "disk_fixture.h"
#include "item_pages.h"
#include "test_support.h"

#include "fw/app.h"
#include "fw/controls.h"
#include <commctrl.h>
#include <gtest/gtest.h>

using namespace vlttest;
using namespace disktest;

namespace {

// Message boxes are recorded instead of shown.
std::string g_messages;
// Installed as the message-box hook in SetUp, so each message box the page raises is appended to
// g_messages and answered with IDOK without blocking the test. Texts run together, so an unchanged
// g_messages after a later click shows that no further box appeared.
int RecordMessage(const char* text, UINT)
{
    g_messages += text;
    return IDOK;
}

// The page with its drive picker answering with a set drive (or cancelled).
class TestPage : public CTopicItemDlg_Optimize_HDD {
public:
    // The base gets nullptr as parent; the real parent is supplied later by Create in SetUp.
    TestPage() : CTopicItemDlg_Optimize_HDD(nullptr) {}
    // Letter handed back by the picker. The tests then expect the command line to end with " C:"
    // and the summary to name unidad'C'.
    CString answer = "C";
    // When TRUE, ChooseDrive reports a cancel and leaves the drive untouched.
    BOOL pickerCancelled = FALSE;
    // Counts every picker request, cancelled or not, so a test can tell the picker was asked even
    // when nothing ran.
    int pickerShown = 0;

protected:
    // Replaces the modal picker. It returns FALSE on cancel; otherwise it copies answer, which may
    // be empty, so the page's own check of an empty drive is what gets tested.
    BOOL ChooseDrive(CString& drive) override
    {
        ++pickerShown;
        if (pickerCancelled) return FALSE;
        drive = answer;
        return TRUE;
    }
};

// Reads into a zeroed 8 KB buffer; longer text is cut short by GetWindowTextA, which keeps the
// result NUL-terminated.
std::string Text(HWND h)
{
    char buf[8192] = {};
    GetWindowTextA(h, buf, sizeof buf);
    return buf;
}

bool EndsWith(const std::string& s, const std::string& tail)
{
    // The size test comes first so the compare offset cannot underflow; an empty tail always
    // matches.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Heading the page puts before chkdsk's own lines. sizeof minus one is its length without the
// terminating NUL.
const char kCheckHead[] = "Ha finalizado la comprobación de disco para la unidad'C'\n\n";

// Each test gets a visible popup host, the page created and shown inside it, and the hook
// installed. m_tools is declared first, so it is built before the page and destroyed after it.
class DiskPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A top-level STATIC popup, attached to a CWnd so that Create can take it as the page's
        // parent.
        HWND h = CreateWindowExA(0, "STATIC", "host", WS_POPUP | WS_VISIBLE, 0, 0, 720, 560, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(nullptr, h);
        m_host.Attach(h);
        ASSERT_TRUE(m_page.Create(IDD_OPTIMIZE_HDD, &m_host));
        m_page.ShowWindow(SW_SHOW);
        // g_messages is global and would otherwise carry text over from an earlier test.
        g_messages.clear();
        m_oldHook = AfxSetMessageBoxHook(&RecordMessage);
    }
    void TearDown() override
    {
        // Restores the previous hook, destroys the page before its host, then detaches the host
        // handle from the CWnd and destroys it directly.
        AfxSetMessageBoxHook(m_oldHook);
        m_page.DestroyWindow();
        DestroyWindow(m_host.Detach());
    }
    HWND Item(int id) { return m_page.GetDlgItem(id); }
    // The lParam is the control's own handle, as a real click's notification carries. SendMessage
    // is synchronous, so the handler has finished when Click returns.
    void Click(int id) { m_page.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Item(id))); }
    std::string Status() { return Text(Item(IDC_DISK_STATUS)); }
    int Progress() { return static_cast<int>(SendMessageA(Item(IDC_DISK_PROGRESS), PBM_GETPOS, 0, 0)); }
    // Waits until the page shows the summary that ends with tail and the tool has gone.
    bool WaitSummary(const std::string& tail, const char* exe)
    {
        // Both conditions are needed: the text can already end with tail while the tool process
        // has not yet exited.
        return PumpUntil([&] { return EndsWith(Status(), tail) && CountProcesses(exe) == 0; });
    }
    bool Idle()
    {
        // Idle means the three action buttons are enabled and Cancel is disabled. A run must
        // return to this state whether it ends, fails or is refused.
        return IsWindowEnabled(Item(IDC_DISK_CHECK)) && IsWindowEnabled(Item(IDC_DISK_ANALYSE)) &&
               IsWindowEnabled(Item(IDC_DISK_DEFRAG)) && !IsWindowEnabled(Item(IDC_DISK_CANCEL));
    }

    FakeDiskTools m_tools;
    CWnd m_host;
    TestPage m_page;
    AfxMessageBoxHook m_oldHook = nullptr;
};

}  // namespace

TEST_F(DiskPage, OpensWithTheDescriptionsAndItsButtons)
{
    EXPECT_EQ("Comprobar disco: Esta opción buscará errores en el volumen.", Text(Item(IDC_DISK_DESC_CHECK)));
    EXPECT_EQ("Seleccione el volumen en el que quiere buscar archivos y carpetas fragmentadas y pulse Analizar. ",
              Text(Item(IDC_DISK_DESC_ANALYSE)));
    EXPECT_TRUE(IsWindowVisible(Item(IDC_DISK_DESC_CHECK)));
    EXPECT_FALSE(IsWindowVisible(Item(IDC_DISK_DESC_DEFRAG)));
    EXPECT_FALSE(IsWindowVisible(Item(IDC_DISK_STATUS)));
    EXPECT_FALSE(IsWindowVisible(Item(IDC_DISK_PROGRESS)));
    EXPECT_TRUE(Idle());
    RECT r{};
    GetWindowRect(Item(IDC_DISK_OUTPUT), &r);
    // The output box has zero width, yet its text stays readable; the cancel test checks that
    // text.
    EXPECT_EQ(0, r.right - r.left) << "the output box is not seen";
}

TEST_F(DiskPage, CheckRunsChkdskOnTheChosenDriveAndShowsTheSummary)
{
    m_tools.Replay("chkdsk_c_xp.txt");
    Click(IDC_DISK_CHECK);
    // Checked straight after the synchronous click: the run has begun, so Check is already
    // disabled and Cancel enabled before any output arrives.
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_DISK_CHECK)));
    EXPECT_TRUE(IsWindowEnabled(Item(IDC_DISK_CANCEL)));
    ASSERT_TRUE(WaitSummary("   1436687 allocation units available on disk.", "chkdsk.exe")) << Status();
    // The 60 characters after the heading are exactly the two tool lines: 29 for the first, 2 for
    // its "\r\n" and 29 for the second. The heading ends in "\n\n" while the tool lines keep
    // "\r\n".
    EXPECT_EQ(std::string(kCheckHead) + "10474348 KB total disk space.\r\n   4620236 KB in 20744 files.",
              Status().substr(0, sizeof kCheckHead - 1 + 60));
    EXPECT_EQ(770, Progress());
    EXPECT_TRUE(Idle());
    EXPECT_FALSE(IsWindowVisible(Item(IDC_DISK_DESC_CHECK)));
    EXPECT_TRUE(EndsWith(m_tools.LastCommandLine(), " C:")) << m_tools.LastCommandLine();
    EXPECT_NE(std::string::npos, m_tools.LastCommandLine().find("chkdsk")) << m_tools.LastCommandLine();
}

TEST_F(DiskPage, AnalysisShowsAdviceAndReportEvenInOneByteWrites)
{
    // Both passes run on one page, with Replay's second argument 0 and then 1. The second pass
    // therefore also checks a page that has already finished a run.
    for (int piece : {0, 1}) {
        m_tools.Replay("defrag_c_analyse_xp.txt", piece);
        Click(IDC_DISK_ANALYSE);
        ASSERT_TRUE(WaitSummary("    Free space fragmentation                   = 0 %", "defrag.exe")) << Status();
        // Analysis gets no Spanish heading; the advice line comes first, then the tool's report.
        const std::string head = "You do not need to defragment this volume.\nAnalysis Report\r\n";
        EXPECT_EQ(head, Status().substr(0, head.size())) << piece;
        EXPECT_TRUE(EndsWith(m_tools.LastCommandLine(), " C: -a -v")) << m_tools.LastCommandLine();
        EXPECT_EQ(770, Progress());
        EXPECT_TRUE(Idle());
    }
}

TEST_F(DiskPage, DefragmentationEndIsReported)
{
    m_tools.Replay("defrag_c_full_xp.txt");
    Click(IDC_DISK_DEFRAG);
    ASSERT_TRUE(WaitSummary("(0% file fragmentation)", "defrag.exe")) << Status();
    const std::string head = "Ha finalizado la desfragmentación de la unidad'C'\n\nWindows Disk Defragmenter\r\n";
    EXPECT_EQ(head, Status().substr(0, head.size()));
    EXPECT_TRUE(EndsWith(m_tools.LastCommandLine(), " C: -f")) << m_tools.LastCommandLine();
    EXPECT_TRUE(Idle());
}

TEST_F(DiskPage, SpanishCheckEndsWithTheSummaryWhenTheToolEnds)
{
    m_tools.Replay("chkdsk_c_es.txt", 7);
    Click(IDC_DISK_CHECK);
    ASSERT_TRUE(WaitSummary("1436687 unidades de asignación disponibles en disco.", "chkdsk.exe")) << Status();
    const std::string head = std::string(kCheckHead) + "El tipo del sistema de archivos es NTFS.\r\n";
    EXPECT_EQ(head, Status().substr(0, head.size()));
    EXPECT_TRUE(Idle());
}

TEST_F(DiskPage, CancelEndsTheToolAndWhatItStarted)
{
    m_tools.Replay("chkdsk_c_xp.txt", 0, true);
    Click(IDC_DISK_CHECK);
    // The tool writes its output, starts a second process and both keep running.
    ASSERT_TRUE(PumpUntil([&] { return CountProcesses("chkdsk.exe") == 2; })) << CountProcesses("chkdsk.exe");
    // Cancel must end both chkdsk processes and leave no cmd.exe running. The page then looks as
    // it did when opened: status and progress hidden, description shown, output cleared and action
    // back to kDiskNone.
    Click(IDC_DISK_CANCEL);
    EXPECT_TRUE(PumpUntil([&] { return CountProcesses("chkdsk.exe") == 0; })) << CountProcesses("chkdsk.exe");
    EXPECT_EQ(0, CountProcesses("cmd.exe"));
    EXPECT_TRUE(Idle());
    EXPECT_FALSE(IsWindowVisible(Item(IDC_DISK_STATUS)));
    EXPECT_FALSE(IsWindowVisible(Item(IDC_DISK_PROGRESS)));
    EXPECT_TRUE(IsWindowVisible(Item(IDC_DISK_DESC_CHECK)));
    EXPECT_EQ("", Text(Item(IDC_DISK_OUTPUT)));
    EXPECT_EQ(kDiskNone, m_page.OutputState().action);
}

TEST_F(DiskPage, NoDriveChosenSaysInvalidDiskDriveAndRunsNothing)
{
    m_tools.Replay("chkdsk_c_xp.txt");
    // The picker returns TRUE with an empty drive; the page must refuse it with "Invalid Disk
    // Drive".
    m_page.answer = "";
    Click(IDC_DISK_CHECK);
    EXPECT_EQ("Invalid Disk Drive", g_messages);
    // A cancelled picker leaves g_messages unchanged and pickerShown at 2. An empty
    // LastCommandLine shows that neither click started a tool.
    m_page.pickerCancelled = TRUE;
    Click(IDC_DISK_DEFRAG);
    EXPECT_EQ(2, m_page.pickerShown);
    EXPECT_EQ("Invalid Disk Drive", g_messages);
    EXPECT_EQ(kDiskNone, m_page.OutputState().action);
    EXPECT_TRUE(Idle());
    EXPECT_EQ("", m_tools.LastCommandLine());
}

// No fixture is used here, so the only FakeDiskTools is the one built with false. The status must
// name the missing tool, and the buttons must stay usable.
TEST(DiskPageTools, AMissingToolIsSaidAtOnce)
{
    FakeDiskTools none(false);
    HWND h = CreateWindowExA(0, "STATIC", "host", WS_POPUP | WS_VISIBLE, 0, 0, 720, 560, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    CWnd host;
    host.Attach(h);
    TestPage page;
    ASSERT_TRUE(page.Create(IDD_OPTIMIZE_HDD, &host));
    page.ShowWindow(SW_SHOW);
    const char* const expected[2] = {
        "No se ha encontrado la herramienta chkdsk de Windows en este equipo, por lo que no se puede realizar esta acción.",
        "No se ha encontrado la herramienta defrag de Windows en este equipo, por lo que no se puede realizar esta acción."};
    const int commands[2] = {IDC_DISK_CHECK, IDC_DISK_ANALYSE};
    for (int i = 0; i < 2; ++i) {
        // The lParam here is 0, unlike Click; the page has to act on the control id alone.
        page.SendMessage(WM_COMMAND, MAKEWPARAM(commands[i], BN_CLICKED), 0);
        EXPECT_TRUE(PumpUntil([&] { return Text(page.GetDlgItem(IDC_DISK_STATUS)) == expected[i]; }))
            << Text(page.GetDlgItem(IDC_DISK_STATUS));
        EXPECT_TRUE(IsWindowEnabled(page.GetDlgItem(IDC_DISK_CHECK)));
        EXPECT_FALSE(IsWindowEnabled(page.GetDlgItem(IDC_DISK_CANCEL)));
    }
    page.DestroyWindow();
    DestroyWindow(host.Detach());
}

// Created modeless with Create, so its list can be inspected. Calling OnOK directly stores the
// selected entry's letter in m_strDrive.
TEST(DiskPicker, ListsTheLocalDrivesWithTheSystemDriveChosen)
{
    HWND h = CreateWindowExA(0, "STATIC", "host", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    CWnd host;
    host.Attach(h);
    CCommonDlg_SelectHDD dlg(&host);
    ASSERT_TRUE(dlg.Create(IDD_SELECT_HDD, &host));
    EXPECT_EQ("Seleccione unidad", Text(dlg));
    EXPECT_EQ("Seleccione la unidad que desee:", Text(dlg.GetDlgItem(IDC_SELECT_HDD_PROMPT)));
    HWND list = dlg.GetDlgItem(IDC_SELECT_HDD_LIST);
    ASSERT_GE(ListView_GetItemCount(list), 1);
    char text[64] = {};
    ListView_GetItemText(list, 0, 0, text, sizeof text);
    EXPECT_STREQ("C: (Sistema)", text);
    // Index 0, the entry that reads "C: (Sistema)", is the one selected.
    EXPECT_EQ(0, ListView_GetNextItem(list, -1, LVNI_SELECTED));
    dlg.OnOK();
    EXPECT_EQ(CString("C"), dlg.m_strDrive);
    DestroyWindow(host.Detach());
}
