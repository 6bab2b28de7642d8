#include "redirector.h"

#include "fw/messages.h"

#include <cstring>

CRedirector::CRedirector() { ::InitializeCriticalSection(&m_lock); }

CRedirector::~CRedirector()
{
    Close();
    ::DeleteCriticalSection(&m_lock);
}

void CRedirector::DestroyHandle(HANDLE& rhObject)
{
    if (rhObject) {
        ::CloseHandle(rhObject);
        rhObject = nullptr;
    }
}

void CRedirector::WriteStdOut(const char*) {}
void CRedirector::WriteStdError(const char*) {}

BOOL CRedirector::Open(const char* pszCmdLine)
{
    Close();
    ::InterlockedIncrement(&m_nRun);
    ::InterlockedExchange(&m_bStopping, 0);

    HANDLE hStdoutReadTmp = nullptr, hStdoutWrite = nullptr, hStderrWrite = nullptr;
    HANDLE hStdinRead = nullptr, hStdinWriteTmp = nullptr;
    HANDLE hStdoutRead = nullptr, hStdinWrite = nullptr;
    SECURITY_ATTRIBUTES sa{};
    sa.nLength = sizeof sa;
    sa.lpSecurityDescriptor = nullptr;
    sa.bInheritHandle = TRUE;
    const HANDLE self = ::GetCurrentProcess();

    BOOL ok = pszCmdLine && *pszCmdLine && ::CreatePipe(&hStdoutReadTmp, &hStdoutWrite, &sa, 0) &&
              ::DuplicateHandle(self, hStdoutWrite, self, &hStderrWrite, 0, TRUE, DUPLICATE_SAME_ACCESS) &&
              ::CreatePipe(&hStdinRead, &hStdinWriteTmp, &sa, 0) &&
              ::DuplicateHandle(self, hStdoutReadTmp, self, &hStdoutRead, 0, FALSE, DUPLICATE_SAME_ACCESS) &&
              ::DuplicateHandle(self, hStdinWriteTmp, self, &hStdinWrite, 0, FALSE, DUPLICATE_SAME_ACCESS);
    DWORD err = ok ? 0 : (pszCmdLine && *pszCmdLine ? ::GetLastError() : ERROR_INVALID_PARAMETER);
    // The inheritable parent ends must not reach the child, or the pipe never breaks when it ends.
    DestroyHandle(hStdoutReadTmp);
    DestroyHandle(hStdinWriteTmp);
    if (ok) {
        ::EnterCriticalSection(&m_lock);
        m_hStdoutRead = hStdoutRead;
        m_hStdinWrite = hStdinWrite;
        ::LeaveCriticalSection(&m_lock);
        hStdoutRead = hStdinWrite = nullptr;
        ok = LaunchChild(pszCmdLine, hStdoutWrite, hStdinRead, hStderrWrite);
        if (!ok) err = ::GetLastError();
    }
    // The child holds its own copies now; ours would keep the pipe open after it ends.
    DestroyHandle(hStdoutWrite);
    DestroyHandle(hStdinRead);
    DestroyHandle(hStderrWrite);
    if (ok) {
        // Started suspended: a reader that finishes at once must find its own id in place.
        ok = m_reader.Start([this](CStopToken& stop) { ReadOutput(stop); }, true);
        if (ok) m_reader.Resume();
        else err = ::GetLastError();
    }
    if (ok) return TRUE;

    DestroyHandle(hStdoutRead);
    DestroyHandle(hStdinWrite);
    CString msg;
    msg.Format("Redirect console error: %x\r\n", static_cast<unsigned>(err));
    WriteStdError(msg);
    Close();
    ::SetLastError(err);
    return FALSE;
}

BOOL CRedirector::LaunchChild(const char* pszCmdLine, HANDLE hStdOut, HANDLE hStdIn, HANDLE hStdErr)
{
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_HIDE;
    si.hStdInput = hStdIn;
    si.hStdOutput = hStdOut;
    si.hStdError = hStdErr;
    PROCESS_INFORMATION pi{};
    // CreateProcessA may write into the command line.
    CString line(pszCmdLine);
    // Started suspended, so it joins the job before it can start processes of its own: ending the
    // job ends the tool that a command interpreter started, not just the interpreter. Without a job
    // (the system refuses nested jobs before Windows 8) the child runs alone.
    if (!::CreateProcessA(nullptr, line.GetBuffer(line.GetLength() + 1), nullptr, nullptr, TRUE,
                          CREATE_NEW_CONSOLE | CREATE_SUSPENDED, nullptr, nullptr, &si, &pi))
        return FALSE;
    HANDLE job = ::CreateJobObjectA(nullptr, nullptr);
    if (job && !::AssignProcessToJobObject(job, pi.hProcess)) {
        ::CloseHandle(job);
        job = nullptr;
    }
    ::EnterCriticalSection(&m_lock);
    m_hChildProcess = pi.hProcess;
    m_hJob = job;
    ::LeaveCriticalSection(&m_lock);
    ::ResumeThread(pi.hThread);
    ::CloseHandle(pi.hThread);
    return TRUE;
}

int CRedirector::RedirectStdout()
{
    char buf[256];
    for (;;) {
        // Only the reader reads the pipe and only the reader closes its end while it runs.
        HANDLE pipe = m_hStdoutRead;
        if (!pipe) return 0;
        DWORD avail = 0;
        if (!::PeekNamedPipe(pipe, nullptr, 0, nullptr, &avail, nullptr)) break;
        if (avail == 0) return 1;
        DWORD got = 0;
        if (!::ReadFile(pipe, buf, avail > 255 ? 255 : avail, &got, nullptr) || got == 0) break;
        buf[got] = '\0';
        WriteStdOut(buf);
    }
    DWORD err = ::GetLastError();
    if (err == ERROR_BROKEN_PIPE || err == ERROR_NO_DATA) return 0;
    WriteStdError("Read stdout pipe error\r\n");
    return -1;
}

void CRedirector::ReadOutput(const CStopToken& stop)
{
    HANDLE waits[2] = {m_hChildProcess, stop.Event()};
    int r;
    for (;;) {
        r = RedirectStdout();
        if (r <= 0) break;
        DWORD w = ::WaitForMultipleObjects(2, waits, FALSE, m_dwWaitTime);
        if (w == WAIT_OBJECT_0) {
            // The child has ended: what it wrote last is still in the pipe.
            r = RedirectStdout();
            if (r > 0) r = 0;
            break;
        }
        if (w == WAIT_OBJECT_0 + 1) {
            r = 1;
            break;
        }
        if (w != WAIT_TIMEOUT) {
            r = -1;
            break;
        }
    }
    if (r != 1) NotifyEnd(waits);
    Close();
}

void CRedirector::NotifyEnd(HANDLE waits[2])
{
    // The output has ended or failed: once the child has ended by itself, its owner hears of it.
    if (!m_hNotifyWnd || !waits[0]) return;
    if (::WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0) return;
    DWORD code = 0;
    if (!::GetExitCodeProcess(waits[0], &code)) return;
    if (!m_bStopping) ::PostMessageA(m_hNotifyWnd, m_nNotifyMsg, code, m_nRun);
}

void CRedirector::Terminate()
{
    ::InterlockedExchange(&m_bStopping, 1);
    ::EnterCriticalSection(&m_lock);
    if (m_hJob) ::TerminateJobObject(m_hJob, 1);
    else if (m_hChildProcess) ::TerminateProcess(m_hChildProcess, 1);
    ::LeaveCriticalSection(&m_lock);
    Close();
}

void CRedirector::Close()
{
    if (OnReaderThread()) {
        // On the reader itself: its thread belongs to the owner, who may be waiting on it; the
        // owner's next Close lets it go.
        ::EnterCriticalSection(&m_lock);
        DestroyHandle(m_hChildProcess);
        DestroyHandle(m_hStdinWrite);
        DestroyHandle(m_hStdoutRead);
        DestroyHandle(m_hJob);
        ::LeaveCriticalSection(&m_lock);
        return;
    }
    ::InterlockedExchange(&m_bStopping, 1);
    // The reader never waits for the owner's thread, so it answers within its wait time.
    if (!m_reader.Join(5000)) {
        WriteStdError("The redir thread is dead\r\n");
        ::TerminateThread(m_reader.Handle(), static_cast<DWORD>(-2));
    }
    ::EnterCriticalSection(&m_lock);
    DestroyHandle(m_hChildProcess);
    DestroyHandle(m_hStdinWrite);
    DestroyHandle(m_hStdoutRead);
    DestroyHandle(m_hJob);
    ::LeaveCriticalSection(&m_lock);
}

BOOL CRedirector::Printf(const char* pszFormat, ...)
{
    // A copy of the input handle, so a full pipe blocks only this write and not the reader's Close.
    HANDLE in = nullptr;
    ::EnterCriticalSection(&m_lock);
    if (m_hStdinWrite)
        ::DuplicateHandle(::GetCurrentProcess(), m_hStdinWrite, ::GetCurrentProcess(), &in, 0, FALSE,
                          DUPLICATE_SAME_ACCESS);
    ::LeaveCriticalSection(&m_lock);
    if (!in) return FALSE;
    CString text;
    va_list args;
    va_start(args, pszFormat);
    text.FormatV(pszFormat, args);
    va_end(args);
    DWORD written = 0;
    BOOL ok = ::WriteFile(in, text.GetString(), static_cast<DWORD>(text.GetLength()), &written, nullptr);
    ::CloseHandle(in);
    return ok;
}

// ---------------------------------------------------------------------------------------------
// CDemoRedirector

namespace {
const char kSinkClass[] = "VltRedirectorSink";

HINSTANCE ThisModule()
{
    HMODULE m = nullptr;
    ::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCSTR>(&ThisModule), &m);
    return m;
}
}  // namespace

CDemoRedirector::CDemoRedirector()
{
    ::InitializeCriticalSection(&m_queueLock);
    m_dwOwnerThread = ::GetCurrentThreadId();
    WNDCLASSA wc{};
    wc.lpfnWndProc = &CDemoRedirector::SinkProc;
    wc.hInstance = ThisModule();
    wc.lpszClassName = kSinkClass;
    ::RegisterClassA(&wc);  // fails harmlessly when already registered
    m_hSink = ::CreateWindowExA(0, kSinkClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    if (m_hSink) ::SetWindowLongPtrA(m_hSink, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

CDemoRedirector::~CDemoRedirector()
{
    Close();
    if (m_hSink) {
        ::SetWindowLongPtrA(m_hSink, GWLP_USERDATA, 0);
        ::DestroyWindow(m_hSink);
    }
    ::DeleteCriticalSection(&m_queueLock);
}

void CDemoRedirector::Close()
{
    bool onReader = OnReaderThread();
    CRedirector::Close();
    if (onReader) return;
    // The owner has stopped the run: output not shown yet is no longer wanted.
    ::EnterCriticalSection(&m_queueLock);
    m_queue.RemoveAll();
    ::LeaveCriticalSection(&m_queueLock);
}

void CDemoRedirector::CleanWndScreen()
{
    if (m_pWnd && m_pWnd->m_hWnd) ::SetWindowTextA(m_pWnd->m_hWnd, "");
}

void CDemoRedirector::WriteStdError(const char* pszError)
{
    WriteStdOut("\r\nError message: ");
    WriteStdOut(pszError);
}

void CDemoRedirector::WriteStdOut(const char* pszOutput)
{
    if (::GetCurrentThreadId() == m_dwOwnerThread || !m_hSink) {
        DeliverQueued();
        ShowPiece(pszOutput);
        return;
    }
    ::EnterCriticalSection(&m_queueLock);
    m_queue.Add(CString(pszOutput));
    ::LeaveCriticalSection(&m_queueLock);
    if (::InterlockedExchange(&m_bPosted, 1) == 0) ::PostMessageA(m_hSink, WM_VLT_CONSOLE_OUTPUT, 0, 0);
}

void CDemoRedirector::DeliverQueued()
{
    for (;;) {
        CStringArray pieces;
        ::EnterCriticalSection(&m_queueLock);
        ::InterlockedExchange(&m_bPosted, 0);
        pieces.Copy(m_queue);
        m_queue.RemoveAll();
        ::LeaveCriticalSection(&m_queueLock);
        if (pieces.IsEmpty()) return;
        for (const CString& p : pieces) ShowPiece(p);
    }
}

LRESULT CALLBACK CDemoRedirector::SinkProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_VLT_CONSOLE_OUTPUT) {
        auto* self = reinterpret_cast<CDemoRedirector*>(::GetWindowLongPtrA(h, GWLP_USERDATA));
        if (self) self->DeliverQueued();
        return 0;
    }
    return ::DefWindowProcA(h, msg, w, l);
}

void CDemoRedirector::ShowPiece(const char* piece)
{
    CConsoleOutputState state;
    state.strCounter = m_strCounter;
    state.strLastProgress = m_strLastProgress;
    state.strExtra = m_strExtra;
    state.nCounter = m_nCounter;
    if (!m_pWnd || !m_pWnd->m_hWnd) {
        // Without a window only the counter text moves on.
        if (m_nCounter < 100) m_strCounter.Format("%d", m_nCounter);
        OnPieceShown(piece);
        return;
    }
    HWND edit = m_pWnd->m_hWnd;
    CString text;
    int L = ::GetWindowTextLengthA(edit);
    if (L > 0) {
        ::GetWindowTextA(edit, text.GetBuffer(L + 1), L + 1);
        text.ReleaseBuffer();
    }
    CConsoleEditArray edits;
    PlanConsolePiece(text, piece, state, edits);
    m_strCounter = state.strCounter;
    m_strLastProgress = state.strLastProgress;
    m_strExtra = state.strExtra;
    m_nCounter = state.nCounter;
    for (const CConsoleEdit& e : edits) {
        if (e.bClear) {
            ::SetWindowTextA(edit, "");
            continue;
        }
        ::SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(e.nStart), e.nEnd);
        ::SendMessageA(edit, EM_SCROLLCARET, 0, 0);
        ::SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(e.strText.GetString()));
    }
    OnPieceShown(piece);
}
