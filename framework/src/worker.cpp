/*
 * Runs work on background threads and keeps a process-wide registry of them. CWorker runs one job
 * at a time and posts the job's result to a window; CThread runs a body given its CStopToken. Each
 * start allocates shared run state, hands the thread its own reference through a heap-allocated
 * shared_ptr and registers the thread. The handle and token thus outlive whichever side lets go
 * first, and the thread removes itself from the registry as it ends. StopAllWorkers and
 * WaitForAllWorkers reach every registered thread, and the wait keeps dispatching the caller's
 * messages.
 */
#include "fw/worker.h"

#include "fw/clock.h"

#include <process.h>

#include <algorithm>
#include <atomic>
#include <vector>

// ---------------------------------------------------------------------------------------------
// Every thread of the kit, while it runs

namespace {

// What the kit knows of a running thread: its handle (kept open while anyone holds the entry) and
// its stop token.
struct CRunning {
    HANDLE thread = nullptr;
    CStopToken* stop = nullptr;
};

class CRegistry {
public:
    CRegistry() { InitializeCriticalSection(&m_cs); }
    // The owner reference keeps the run state, with its handle and token, alive as long as the
    // entry exists.
    void Add(std::shared_ptr<void> owner, HANDLE thread, CStopToken* stop)
    {
        EnterCriticalSection(&m_cs);
        m_entries.push_back(CEntry{std::move(owner), thread, stop});
        LeaveCriticalSection(&m_cs);
    }
    void Remove(HANDLE thread)
    {
        // The erased entry's run state may die here with its handle, once the lock is left.
        std::shared_ptr<void> last;  // released outside the lock
        EnterCriticalSection(&m_cs);
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->thread != thread) continue;
            last = std::move(it->owner);
            // Only the first entry for a handle is removed.
            m_entries.erase(it);
            break;
        }
        LeaveCriticalSection(&m_cs);
    }
    void StopAll()
    {
        EnterCriticalSection(&m_cs);
        // Each token stays valid under the lock because its entry still owns the run state.
        for (CEntry& e : m_entries) e.stop->Request();
        LeaveCriticalSection(&m_cs);
    }
    // The entries running now; each keeps its thread's handle open while the copy lives.
    std::vector<std::pair<std::shared_ptr<void>, HANDLE>> Snapshot()
    {
        std::vector<std::pair<std::shared_ptr<void>, HANDLE>> out;
        EnterCriticalSection(&m_cs);
        for (CEntry& e : m_entries) out.emplace_back(e.owner, e.thread);
        LeaveCriticalSection(&m_cs);
        return out;
    }
    int Count()
    {
        EnterCriticalSection(&m_cs);
        int n = static_cast<int>(m_entries.size());
        LeaveCriticalSection(&m_cs);
        return n;
    }

private:
    struct CEntry {
        std::shared_ptr<void> owner;
        HANDLE thread;
        CStopToken* stop;
    };
    CRITICAL_SECTION m_cs;
    std::vector<CEntry> m_entries;
};

CRegistry& Registry()
{
    static CRegistry* registry = new CRegistry;  // never destroyed: threads may end after the statics
    return *registry;
}

// Waits until every handle is signalled or the time is up, dispatching this thread's messages. A
// WM_QUIT met meanwhile is posted again once the wait is over.
bool PumpWait(const std::vector<HANDLE>& handles, DWORD ms)
{
    // Unsigned subtraction keeps elapsed right across a tick-count wrap.
    const DWORD start = GetTickCount();
    bool quit = false;
    int quitCode = 0;
    bool all = true;
    for (HANDLE h : handles) {
        for (;;) {
            DWORD elapsed = GetTickCount() - start;
            // All handles share one budget. For example, with 5000 ms and 1200 ms gone, the next
            // wait gets 3800; once the time is used up, the wait only polls.
            DWORD left = ms == INFINITE ? INFINITE : (elapsed >= ms ? 0 : ms - elapsed);
            DWORD r = MsgWaitForMultipleObjects(1, &h, FALSE, left, QS_ALLINPUT);
            if (r == WAIT_OBJECT_0) break;
            // A timeout or a failed wait stops waiting for the rest and reports false.
            if (r != WAIT_OBJECT_0 + 1) {
                all = false;
                break;
            }
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_QUIT) {
                    quit = true;
                    quitCode = static_cast<int>(msg.wParam);
                    // WM_QUIT is held back rather than dispatched, and the queue is still drained.
                    continue;
                }
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
        if (!all) break;
    }
    // The quit is posted again so the caller's own message loop still ends.
    if (quit) PostQuitMessage(quitCode);
    return all;
}

}  // namespace

void StopAllWorkers() { Registry().StopAll(); }

bool WaitForAllWorkers(DWORD ms)
{
    // The snapshot keeps each handle open through the wait; threads started afterwards are not
    // waited for.
    auto running = Registry().Snapshot();
    std::vector<HANDLE> handles;
    for (auto& r : running) handles.push_back(r.second);
    return PumpWait(handles, ms);
}

int RunningWorkerCount() { return Registry().Count(); }

// ---------------------------------------------------------------------------------------------
// CStopToken

CStopToken::CStopToken() : m_event(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}

CStopToken::~CStopToken()
{
    if (m_event) CloseHandle(m_event);
}

void CStopToken::Request()
{
    // The flag is set before the event, so a woken waiter sees the flag already set.
    m_stopping = true;
    if (m_event) SetEvent(m_event);
}

void CStopToken::Reset()
{
    if (m_event) ResetEvent(m_event);
    m_stopping = false;
}

bool CStopToken::Wait(DWORD ms) const { return VltWaitUnlessStopped(ms, m_event); }

CWorkResult::~CWorkResult() = default;

// ---------------------------------------------------------------------------------------------
// CWorker

struct CWorker::CRun {
    // Shared by the CWorker, its thread and the registry; the last holder closes the handle.
    HANDLE thread = nullptr;
    CStopToken stop;
    Job job;
    HWND notify = nullptr;
    UINT doneMessage = 0;
    WPARAM tag = 0;
    // Set on the worker thread once the job has returned, and read by IsRunning on the owner's
    // thread.
    std::atomic<bool> jobDone{false};
    ~CRun()
    {
        if (thread) CloseHandle(thread);
    }
};

CWorker::CWorker() = default;

CWorker::~CWorker() { Close(INFINITE); }

bool CWorker::IsRunning() const
{
    // A job that has returned counts as ended while its thread is on its way out: the message it
    // posted last may start the next job.
    return m_run && !m_run->jobDone && WaitForSingleObject(m_run->thread, 0) == WAIT_TIMEOUT;
}

void CWorker::Reap()
{
    // The run state is dropped only once the thread has ended.
    if (m_run && WaitForSingleObject(m_run->thread, 0) != WAIT_TIMEOUT) m_run.reset();
}

bool CWorker::Start(Job job, HWND notify, UINT doneMessage, WPARAM tag)
{
    // After Close, the worker refuses new jobs.
    if (m_closed || IsRunning()) return false;
    if (m_run) {
        // The last job has returned; its thread ends at once.
        WaitForSingleObject(m_run->thread, INFINITE);
        m_run.reset();
    }
    auto run = std::make_shared<CRun>();
    run->job = std::move(job);
    run->notify = notify;
    run->doneMessage = doneMessage;
    run->tag = tag;
    // The thread gets its own reference, so the run state lives even if this object drops its own
    // first. The reference is freed here when no thread was made.
    auto* handOver = new std::shared_ptr<CRun>(run);
    // The thread starts suspended so its handle is stored and registered before it can run Remove
    // with that handle.
    uintptr_t h = _beginthreadex(nullptr, 0, &CWorker::Main, handOver, CREATE_SUSPENDED, nullptr);
    if (!h) {
        delete handOver;
        return false;
    }
    run->thread = reinterpret_cast<HANDLE>(h);
    Registry().Add(run, run->thread, &run->stop);
    m_run = run;
    ResumeThread(run->thread);
    return true;
}

unsigned __stdcall CWorker::Main(void* arg)
{
    std::shared_ptr<CRun> run = std::move(*static_cast<std::shared_ptr<CRun>*>(arg));
    delete static_cast<std::shared_ptr<CRun>*>(arg);
    std::unique_ptr<CWorkResult> result = run->job(run->stop);
    // The job is destroyed on the worker thread, before jobDone lets Start begin another.
    run->job = nullptr;
    run->jobDone = true;
    CWorkResult* raw = result.release();
    // When the post succeeds, the result belongs to whoever handles the message; otherwise it is
    // deleted here.
    if (!(run->notify && run->doneMessage &&
          PostMessageA(run->notify, run->doneMessage, run->tag, reinterpret_cast<LPARAM>(raw))))
        delete raw;
    // Removal comes last, after the result has been handed on.
    Registry().Remove(run->thread);
    return 0;
}

void CWorker::RequestStop()
{
    if (m_run) m_run->stop.Request();
}

void CWorker::StopAndWait()
{
    if (!m_run) return;
    m_run->stop.Request();
    WaitForSingleObject(m_run->thread, INFINITE);
    m_run.reset();
}

bool CWorker::Close(DWORD ms)
{
    m_closed = true;
    if (!m_run) return true;
    m_run->stop.Request();
    std::shared_ptr<CRun> run = m_run;  // the wait may dispatch a message that reaches this worker
    // The wait dispatches messages, unlike StopAndWait, which blocks without them.
    const bool ended = PumpWait({run->thread}, ms);
    if (ended) Reap();
    return ended;
}

// ---------------------------------------------------------------------------------------------
// CThread

struct CThread::CRun {
    HANDLE thread = nullptr;
    DWORD id = 0;
    CStopToken stop;
    std::function<void(CStopToken&)> body;
    ~CRun()
    {
        if (thread) CloseHandle(thread);
    }
};

// A CThread always holds run state, so its members dereference m_run without checks.
CThread::CThread() : m_run(std::make_shared<CRun>()) {}

CThread::~CThread() { Join(INFINITE); }

bool CThread::IsRunning() const { return m_run->thread && WaitForSingleObject(m_run->thread, 0) == WAIT_TIMEOUT; }

bool CThread::Start(std::function<void(CStopToken& stop)> body, bool startSuspended)
{
    if (IsRunning()) return false;
    // A used run state is replaced, so the old handle closes when its last holder lets go.
    if (m_run->thread) m_run = std::make_shared<CRun>();
    // The token may have been set by RequestStop before any start.
    m_run->stop.Reset();
    m_run->body = std::move(body);
    auto* handOver = new std::shared_ptr<CRun>(m_run);
    unsigned id = 0;
    uintptr_t h = _beginthreadex(nullptr, 0, &CThread::Main, handOver, CREATE_SUSPENDED, &id);
    if (!h) {
        delete handOver;
        m_run->body = nullptr;
        return false;
    }
    m_run->thread = reinterpret_cast<HANDLE>(h);
    m_run->id = id;
    Registry().Add(m_run, m_run->thread, &m_run->stop);
    // A suspended thread counts as running; Resume starts it.
    if (!startSuspended) ResumeThread(m_run->thread);
    return true;
}

void CThread::Resume()
{
    if (m_run->thread) ResumeThread(m_run->thread);
}

unsigned __stdcall CThread::Main(void* arg)
{
    std::shared_ptr<CRun> run = std::move(*static_cast<std::shared_ptr<CRun>*>(arg));
    delete static_cast<std::shared_ptr<CRun>*>(arg);
    run->body(run->stop);
    run->body = nullptr;
    Registry().Remove(run->thread);
    return 0;
}

void CThread::RequestStop() { m_run->stop.Request(); }

bool CThread::Wait(DWORD ms)
{
    // With no thread this is true; otherwise only a signalled handle within the time counts.
    return !m_run->thread || WaitForSingleObject(m_run->thread, ms) == WAIT_OBJECT_0;
}

bool CThread::Join(DWORD ms)
{
    if (!m_run->thread) return true;
    m_run->stop.Request();
    return Wait(ms);
}

// The thread keeps running on its old state, held by itself and the registry. This object can no
// longer stop it or wait for it.
void CThread::Detach() { m_run = std::make_shared<CRun>(); }

HANDLE CThread::Handle() const { return m_run->thread; }
DWORD CThread::Id() const { return m_run->id; }
CStopToken& CThread::Token() { return m_run->stop; }
