// The console redirector with real pipes and real child processes (small probe programs).
#include "redirector.h"
#include "fw/controls.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <tlhelp32.h>
#include <mutex>
#include <string>
#include <vector>

namespace {

// A command line with the quoted full path of a probe program in the test program's directory,
// followed by its arguments.
CString Probe(const char* exe, const char* args = "")
{
    CString line;
    line.Format("\"%s\\%s\" %s", vlttest::ProgramDir().GetString(), exe, args);
    return line;
}

// Collects the pieces and errors the reader hands over; signals when the reader closed the run.
class CCollector : public CRedirector {
public:
    // Manual-reset and initially unset: once set it stays set, so later WaitDone calls keep
    // returning true.
    CCollector() { m_done = ::CreateEventA(nullptr, TRUE, FALSE, nullptr); }
    // The run is closed before the event the reader may set is closed.
    ~CCollector() override
    {
        Close();
        ::CloseHandle(m_done);
    }
    void Close() override
    {
        if (OnReaderThread()) {
            // The reader closes the run itself: the child has ended (unless the owner stopped it).
            bool stopped = m_reader.Token().IsStopping();
            CRedirector::Close();
            // Only a reader-side close not caused by a stop sets the event, so WaitDone reports a
            // child that ended by itself.
            if (!stopped) ::SetEvent(m_done);
            return;
        }
        CRedirector::Close();
    }
    bool WaitDone(DWORD ms) { return ::WaitForSingleObject(m_done, ms) == WAIT_OBJECT_0; }
    // Joins the pieces in arrival order under the lock, since the reader thread keeps appending.
    std::string Output()
    {
        std::lock_guard<std::mutex> g(m_mutex);
        std::string all;
        for (const std::string& p : m_pieces) all += p;
        return all;
    }
    std::vector<std::string> Pieces()
    {
        std::lock_guard<std::mutex> g(m_mutex);
        return m_pieces;
    }
    std::string Errors()
    {
        std::lock_guard<std::mutex> g(m_mutex);
        return m_errors;
    }
    HANDLE ChildProcess() const { return m_hChildProcess; }

protected:
    // Each piece is kept separately so tests can check piece sizes as well as the whole output.
    void WriteStdOut(const char* p) override
    {
        std::lock_guard<std::mutex> g(m_mutex);
        m_pieces.emplace_back(p);
    }
    void WriteStdError(const char* p) override
    {
        std::lock_guard<std::mutex> g(m_mutex);
        m_errors += p;
    }

private:
    // Guards m_pieces and m_errors between the reader thread and the test thread.
    std::mutex m_mutex;
    std::vector<std::string> m_pieces;
    std::string m_errors;
    HANDLE m_done;
};

// The text vltchatty is expected to print for that many lines; each line is 56 bytes, so 300 lines
// make 16800.
std::string ChattyLines(int lines)
{
    std::string out;
    char line[96];
    for (int i = 0; i < lines; ++i) {
        std::snprintf(line, sizeof line, "line %04d: the quick brown fox jumps over the lazy dog\r\n", i);
        out += line;
    }
    return out;
}

TEST(Redirector, ChildThatWritesMuchAndEndsAtOnceIsReadWholeInPiecesOf255)
{
    CCollector r;
    ASSERT_TRUE(r.Open(Probe("vltchatty.exe", "300")));
    ASSERT_TRUE(r.WaitDone(30000));
    const std::string expected = ChattyLines(300);
    std::string got = r.Output();
    EXPECT_EQ(expected.size(), got.size());
    EXPECT_TRUE(expected == got) << "output differs or is out of order";
    std::vector<std::string> pieces = r.Pieces();
    // At least (16800 + 254) / 255 = 66 pieces when none exceeds 255 bytes.
    EXPECT_GE(pieces.size(), (expected.size() + 254) / 255);
    for (const std::string& p : pieces) EXPECT_LE(p.size(), 255u);
    EXPECT_EQ("", r.Errors());
}

TEST(Redirector, ShortWaitTimeStillDeliversEverything)
{
    CCollector r;
    // A one-unit wait time between reads must still lose no output.
    r.SetWaitTime(1);
    ASSERT_TRUE(r.Open(Probe("vltchatty.exe", "40")));
    ASSERT_TRUE(r.WaitDone(30000));
    EXPECT_TRUE(ChattyLines(40) == r.Output());
}

// With no child, Printf fails and neither output nor errors receive anything.
TEST(Redirector, PrintfWithoutChildWritesNothing)
{
    CCollector r;
    EXPECT_FALSE(r.Printf("dir %s\r\n", "C:\\"));
    EXPECT_EQ("", r.Output());
    EXPECT_EQ("", r.Errors());
}

TEST(Redirector, PrintfReachesTheChildsInput)
{
    CCollector r;
    ASSERT_TRUE(r.Open(Probe("vltecho.exe")));
    EXPECT_TRUE(r.Printf("hola %d\r\n", 42));
    // The echo comes back through the reader thread, so the test polls for up to 20 s.
    DWORD start = ::GetTickCount();
    while (r.Output().find("hola 42\r\n") == std::string::npos && ::GetTickCount() - start < 20000) ::Sleep(10);
    EXPECT_EQ("hola 42\r\n", r.Output());
    r.Close();
}

TEST(Redirector, CloseWhileChildRunsReturnsPromptlyAndLetsChildGo)
{
    CCollector r;
    ASSERT_TRUE(r.Open(Probe("vltecho.exe")));
    HANDLE child = nullptr;
    // The test's own handle, with wait access only, lets it wait for the child after Close.
    ASSERT_TRUE(::DuplicateHandle(::GetCurrentProcess(), r.ChildProcess(), ::GetCurrentProcess(), &child, SYNCHRONIZE,
                                  FALSE, 0));
    DWORD start = ::GetTickCount();
    r.Close();
    DWORD took = ::GetTickCount() - start;
    EXPECT_LT(took, 3000u) << "Close waited for a reader that should stop at once";
    EXPECT_EQ("", r.Errors()) << "the reader had to be killed";
    EXPECT_FALSE(r.Printf("late\r\n"));
    // The child is not ended by Close; with its input closed it ends by itself.
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(child, 20000));
    ::CloseHandle(child);
    r.Close();  // a second Close is harmless
}

// Destroying the redirector while a 2000-line run is going must finish within 10 s.
TEST(Redirector, DestroyingTheRedirectorMidRunDoesNotHang)
{
    DWORD start = ::GetTickCount();
    {
        CCollector r;
        ASSERT_TRUE(r.Open(Probe("vltchatty.exe", "2000")));
    }
    EXPECT_LT(::GetTickCount() - start, 10000u);
}

TEST(Redirector, OpenOfMissingProgramReportsTheErrorCode)
{
    CCollector r;
    CString line = Probe("no-such-program.exe");
    EXPECT_FALSE(r.Open(line));
    EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), ::GetLastError());
    // The error text carries the same code that GetLastError reports.
    EXPECT_EQ("Redirect console error: 2\r\n", r.Errors());
    EXPECT_FALSE(r.Printf("x"));
}

TEST(Redirector, SecondOpenEndsTheFirstRun)
{
    CCollector r;
    ASSERT_TRUE(r.Open(Probe("vltecho.exe")));
    ASSERT_TRUE(r.Open(Probe("vltchatty.exe", "3")));
    const std::string expected = ChattyLines(3);
    DWORD start = ::GetTickCount();
    while (r.Output().size() < expected.size() && ::GetTickCount() - start < 30000) r.WaitDone(20);
    // Printable makes line endings visible when the texts differ.
    EXPECT_EQ(vlttest::Printable(expected), vlttest::Printable(r.Output())) << r.Errors();
}

namespace {
// vltdisktool replays a recording; with VLT_DISKTOOL_LINGER=1 it starts a copy of itself and both
// keep running.
int CountDiskTools()
{
    // Counts running processes by case-insensitive executable name in a process snapshot.
    HANDLE snap = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32 e{};
    e.dwSize = sizeof e;
    int n = 0;
    for (BOOL ok = ::Process32First(snap, &e); ok; ok = ::Process32Next(snap, &e))
        if (!lstrcmpiA(e.szExeFile, "vltdisktool.exe")) ++n;
    ::CloseHandle(snap);
    return n;
}

// Sets the probe's three variables for the length of one test and removes all three on
// destruction.
struct DiskToolEnv {
    DiskToolEnv(const char* exitCode, const char* linger)
    {
        ::SetEnvironmentVariableA("VLT_DISKTOOL_OUTPUT", vlttest::TestDataPath("uicontrols\\chkdsk_xp_ntfs.txt"));
        ::SetEnvironmentVariableA("VLT_DISKTOOL_EXIT", exitCode);
        ::SetEnvironmentVariableA("VLT_DISKTOOL_LINGER", linger);
    }
    ~DiskToolEnv()
    {
        for (const char* v : {"VLT_DISKTOOL_OUTPUT", "VLT_DISKTOOL_EXIT", "VLT_DISKTOOL_LINGER"}) ::SetEnvironmentVariableA(v, nullptr);
    }
};

// The message number the redirector is asked to post when a run ends.
const UINT kEnded = WM_APP + 7;

// Waits for the end message to the window; false when none came.
bool WaitEndMessage(HWND wnd, MSG& msg, DWORD ms)
{
    DWORD start = ::GetTickCount();
    while (::GetTickCount() - start < ms) {
        // Only this window's end message is taken from the queue; other messages are left there.
        if (::PeekMessageA(&msg, wnd, kEnded, kEnded, PM_REMOVE)) return true;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_POSTMESSAGE);
    }
    return false;
}
}  // namespace

// The child exits with 7, which must arrive in wParam with the run number in lParam; by the time
// the message is seen, the whole recording has been delivered as output.
TEST(Redirector, TheEndOfTheChildIsPostedWithItsExitCodeAfterItsOutput)
{
    DiskToolEnv env("7", "0");
    // A message-only window, enough to receive the posted end message.
    HWND wnd = ::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(wnd);
    CCollector r;
    r.SetEndNotify(wnd, kEnded);
    ASSERT_TRUE(r.Open(Probe("vltdisktool.exe")));
    MSG msg{};
    ASSERT_TRUE(WaitEndMessage(wnd, msg, 30000));
    EXPECT_EQ(7u, msg.wParam);
    EXPECT_EQ(r.GetRunNumber(), msg.lParam);
    const std::string recording = vlttest::ReadFileBytes(vlttest::TestDataPath("uicontrols\\chkdsk_xp_ntfs.txt"));
    EXPECT_EQ(recording.size(), r.Output().size()) << "all output comes before the end";
    ::DestroyWindow(wnd);
}

// With lingering on, the tool leaves two processes; after Terminate both must be gone within 30 s
// and no end message may be posted.
TEST(Redirector, TerminateEndsTheChildAndWhatItStartedAndPostsNoEnd)
{
    DiskToolEnv env("0", "1");
    HWND wnd = ::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(wnd);
    CCollector r;
    r.SetEndNotify(wnd, kEnded);
    ASSERT_TRUE(r.Open(Probe("vltdisktool.exe")));
    DWORD start = ::GetTickCount();
    while (CountDiskTools() < 2 && ::GetTickCount() - start < 30000) ::Sleep(20);
    ASSERT_EQ(2, CountDiskTools());
    r.Terminate();
    start = ::GetTickCount();
    while (CountDiskTools() > 0 && ::GetTickCount() - start < 30000) ::Sleep(20);
    EXPECT_EQ(0, CountDiskTools());
    MSG msg{};
    EXPECT_FALSE(::PeekMessageA(&msg, wnd, kEnded, kEnded, PM_REMOVE));
    ::DestroyWindow(wnd);
}

// ---------------------------------------------------------------------------------------------
// CDemoRedirector with a real edit control

class DemoRedirectorTest : public ::testing::Test {
protected:
    // A top-level parent wrapped in a CWnd so the edit control can be created as its child; the
    // text limit is raised so long output is not cut.
    void SetUp() override
    {
        m_parent = ::CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(m_parent);
        m_parentWnd.Attach(m_parent);
        RECT r{0, 0, 280, 150};
        ASSERT_TRUE(m_edit.Create(WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL, r, &m_parentWnd, 1157));
        ::SendMessageA(m_edit.m_hWnd, EM_SETLIMITTEXT, 0x7FFFFFFE, 0);
    }
    // Edit first, then the parent, which is detached from its wrapper before the window itself is
    // destroyed.
    void TearDown() override
    {
        m_edit.DestroyWindow();
        m_parentWnd.Detach();
        ::DestroyWindow(m_parent);
    }
    // Runs the thread's messages until pred holds or the time is up.
    template <class Pred>
    bool PumpUntil(Pred pred, DWORD ms)
    {
        DWORD start = ::GetTickCount();
        while (!pred()) {
            if (::GetTickCount() - start > ms) return false;
            MSG msg;
            while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        }
        return true;
    }

    HWND m_parent = nullptr;
    CWnd m_parentWnd;
    CEdit m_edit;
};

// Makes the protected writers public so tests can call them directly on the test thread.
class CTestDemo : public CDemoRedirector {
public:
    using CDemoRedirector::WriteStdError;
    using CDemoRedirector::WriteStdOut;
};

// Without a window both calls must do nothing and not stop the test.
TEST_F(DemoRedirectorTest, CleanWndScreenWithoutWindowDoesNothing)
{
    CTestDemo demo;
    demo.CleanWndScreen();
    demo.WriteStdOut("nothing to show it in");
    SUCCEED();
}

TEST_F(DemoRedirectorTest, WritesOnTheOwnersThreadGoStraightIntoTheWindow)
{
    CTestDemo demo;
    demo.m_pWnd = &m_edit;
    demo.WriteStdOut("CHKDSK is verifying files (stage 1 of 3)...\r\n");
    demo.WriteStdOut("  4 percent completed.\r");
    demo.WriteStdOut("  9 percent completed.\r");
    // Pieces are appended as they come, bare carriage returns included, and the second progress
    // line does not replace the first in the text.
    EXPECT_STREQ("CHKDSK is verifying files (stage 1 of 3)...\r\n  9 percent completed.\r", m_edit.GetWindowText());
    demo.WriteStdError("Read stdout pipe error\r\n");
    // Error text goes on a new line after an "Error message: " prefix.
    EXPECT_NE(-1, m_edit.GetWindowText().Find("\r\nError message: Read stdout pipe error\r\n"));
    demo.CleanWndScreen();
    EXPECT_STREQ("", m_edit.GetWindowText());
}

TEST_F(DemoRedirectorTest, RecordedCheckRunsThroughAChildIntoTheWindow)
{
    CTestDemo demo;
    demo.m_pWnd = &m_edit;
    CString tool;
    tool.Format("\"%s\"", vlttest::TestDataPath("uicontrols/chkdsk_xp_ntfs.txt").GetString());
    // vltconsoletool is handed the recording's path; the pump runs until its closing line appears.
    ASSERT_TRUE(demo.Open(Probe("vltconsoletool.exe", tool)));
    ASSERT_TRUE(PumpUntil([&] { return m_edit.GetWindowText().Find("allocation units available on disk.") >= 0; }, 30000))
        << vlttest::Printable(m_edit.GetWindowText().str());
    CString text = m_edit.GetWindowText();
    EXPECT_NE(-1, text.Find("KB total disk space."));
    EXPECT_NE(-1, text.Find("KB available on disk."));
}

TEST_F(DemoRedirectorTest, OutputOfAClosedRunIsNoLongerShown)
{
    CTestDemo demo;
    demo.m_pWnd = &m_edit;
    ASSERT_TRUE(demo.Open(Probe("vltchatty.exe", "500")));
    // Closing, then clearing, then pumping for 300 ms: nothing from the closed run may reappear.
    demo.Close();
    demo.CleanWndScreen();
    // Anything the reader queued before it stopped is dropped with the run.
    PumpUntil([] { return false; }, 300);
    EXPECT_STREQ("", m_edit.GetWindowText());
}

TEST_F(DemoRedirectorTest, FailedStartIsWrittenIntoTheWindow)
{
    CTestDemo demo;
    demo.m_pWnd = &m_edit;
    EXPECT_FALSE(demo.Open(Probe("no-such-program.exe")));
    // A failed start shows the same error text as CCollector receives, with the window's error
    // prefix.
    EXPECT_STREQ("\r\nError message: Redirect console error: 2\r\n", m_edit.GetWindowText());
}

}  // namespace
