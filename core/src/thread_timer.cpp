#include "thread_timer.h"

#include "fw/clock.h"

// What the timer and its workers share. The timer and each worker hold a reference; the last one
// out frees it, so a worker that wakes after the timer is gone still finds its state.
struct CThreadTimer::State {
    LONG refs = 1;
    CRITICAL_SECTION lock;
    bool running = false;
    unsigned generation = 0;   // a worker of an earlier SetTimer stops when this moves on
    void* userData = nullptr;
    UINT timerId = 0;
    UINT period = 0;
    THREADTIMERPROC callback = nullptr;
    int callbacksRunning = 0;
    DWORD callbackThread = 0;
    HANDLE idle = nullptr;     // set while no callback runs

    State()
    {
        InitializeCriticalSection(&lock);
        idle = CreateEventA(nullptr, TRUE, TRUE, nullptr);
    }
    ~State()
    {
        if (idle) CloseHandle(idle);
        DeleteCriticalSection(&lock);
    }
    void AddRef() { InterlockedIncrement(&refs); }
    void Release()
    {
        if (InterlockedDecrement(&refs) == 0) delete this;
    }
};

namespace {

struct WorkerStart {
    CThreadTimer::State* state;
    unsigned generation;
};

DWORD WINAPI TimerWorker(void* param)
{
    WorkerStart* start = static_cast<WorkerStart*>(param);
    CThreadTimer::State* s = start->state;
    const unsigned generation = start->generation;
    delete start;
    for (;;) {
        EnterCriticalSection(&s->lock);
        UINT period = s->period;
        LeaveCriticalSection(&s->lock);
        VltSleep(period);

        EnterCriticalSection(&s->lock);
        if (!s->running || s->generation != generation) {
            LeaveCriticalSection(&s->lock);
            break;
        }
        THREADTIMERPROC callback = s->callback;
        void* userData = s->userData;
        UINT timerId = s->timerId;
        if (s->callbacksRunning++ == 0) ResetEvent(s->idle);
        s->callbackThread = GetCurrentThreadId();
        LeaveCriticalSection(&s->lock);

        if (callback) callback(userData, timerId);

        EnterCriticalSection(&s->lock);
        if (--s->callbacksRunning == 0) {
            s->callbackThread = 0;
            SetEvent(s->idle);
        }
        bool goOn = s->running && s->generation == generation;
        LeaveCriticalSection(&s->lock);
        if (!goOn) break;
    }
    s->Release();
    return 0;
}

}  // namespace

CThreadTimer::CThreadTimer() : m_state(new State) {}

CThreadTimer::~CThreadTimer()
{
    KillTimer();
    EnterCriticalSection(&m_state->lock);
    bool fromCallback = m_state->callbackThread == GetCurrentThreadId();
    LeaveCriticalSection(&m_state->lock);
    if (!fromCallback && m_state->idle) WaitForSingleObject(m_state->idle, INFINITE);
    m_state->Release();
}

UINT CThreadTimer::SetTimer(void* userData, UINT timerId, UINT periodMs, THREADTIMERPROC callback)
{
    State* s = m_state;
    EnterCriticalSection(&s->lock);
    s->userData = userData;
    s->timerId = timerId;
    s->period = periodMs;
    s->callback = callback;
    if (s->running) {
        LeaveCriticalSection(&s->lock);
        return 0;
    }
    s->running = true;
    WorkerStart* start = new WorkerStart{s, ++s->generation};
    s->AddRef();
    LeaveCriticalSection(&s->lock);

    DWORD threadId;
    HANDLE thread = CreateThread(nullptr, 0, TimerWorker, start, CREATE_SUSPENDED, &threadId);
    if (!thread) {
        EnterCriticalSection(&s->lock);
        s->running = false;
        LeaveCriticalSection(&s->lock);
        delete start;
        s->Release();
        return 0;
    }
    SetThreadPriority(thread, THREAD_PRIORITY_TIME_CRITICAL);
    ResumeThread(thread);
    CloseHandle(thread);
    return timerId;
}

int CThreadTimer::KillTimer()
{
    EnterCriticalSection(&m_state->lock);
    m_state->running = false;
    LeaveCriticalSection(&m_state->lock);
    return 1;
}

bool CThreadTimer::IsRunning() const
{
    EnterCriticalSection(&m_state->lock);
    bool running = m_state->running;
    LeaveCriticalSection(&m_state->lock);
    return running;
}
