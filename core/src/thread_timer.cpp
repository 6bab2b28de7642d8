#include "thread_timer.h"

#include "fw/clock.h"
#include "fw/worker.h"

#include <algorithm>
#include <vector>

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
    // The threads that are inside a callback now: workers of earlier SetTimer calls may still be
    // finishing theirs while a newer worker calls back.
    std::vector<DWORD> callbackThreads;
    HANDLE callbackEnded = nullptr;   // set (auto-reset) each time a callback returns

    State()
    {
        InitializeCriticalSection(&lock);
        callbackEnded = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    }
    ~State()
    {
        if (callbackEnded) CloseHandle(callbackEnded);
        DeleteCriticalSection(&lock);
    }
    // Callbacks running on threads other than the calling one (read under the lock).
    size_t OtherCallbacks() const
    {
        DWORD self = GetCurrentThreadId();
        return callbackThreads.size() -
               static_cast<size_t>(std::count(callbackThreads.begin(), callbackThreads.end(), self));
    }
    void AddRef() { InterlockedIncrement(&refs); }
    void Release()
    {
        if (InterlockedDecrement(&refs) == 0) delete this;
    }
};

namespace {

// One worker of a SetTimer: it holds a reference to the state and ends when the timer stops, a later
// SetTimer replaces it, or the program closes (its stop token ends the period's wait at once).
void TimerWorker(CThreadTimer::State* s, unsigned generation, const CStopToken& stop)
{
    for (;;) {
        EnterCriticalSection(&s->lock);
        UINT period = s->period;
        LeaveCriticalSection(&s->lock);
        if (!stop.Wait(period)) break;

        EnterCriticalSection(&s->lock);
        if (!s->running || s->generation != generation) {
            LeaveCriticalSection(&s->lock);
            break;
        }
        THREADTIMERPROC callback = s->callback;
        void* userData = s->userData;
        UINT timerId = s->timerId;
        s->callbackThreads.push_back(GetCurrentThreadId());
        LeaveCriticalSection(&s->lock);

        if (callback) callback(userData, timerId);

        EnterCriticalSection(&s->lock);
        auto self = std::find(s->callbackThreads.begin(), s->callbackThreads.end(), GetCurrentThreadId());
        if (self != s->callbackThreads.end()) s->callbackThreads.erase(self);
        SetEvent(s->callbackEnded);
        bool goOn = s->running && s->generation == generation;
        LeaveCriticalSection(&s->lock);
        if (!goOn) break;
    }
    s->Release();
}

}  // namespace

CThreadTimer::CThreadTimer() : m_state(new State) {}

CThreadTimer::~CThreadTimer()
{
    KillTimer();
    // Waits for the callbacks running on other threads, never for one running on this thread (the
    // timer destroyed from its own callback, or from a callback of an earlier start that is still
    // finishing). The lock is not held while waiting. Messages sent to this thread's windows are
    // delivered while waiting, so a callback that sends to a window of the destroying thread
    // finishes instead of waiting for it for ever.
    State* s = m_state;
    for (;;) {
        EnterCriticalSection(&s->lock);
        size_t others = s->OtherCallbacks();
        LeaveCriticalSection(&s->lock);
        if (others == 0 || !s->callbackEnded) break;
        DWORD r = MsgWaitForMultipleObjectsEx(1, &s->callbackEnded, INFINITE, QS_SENDMESSAGE, MWMO_INPUTAVAILABLE);
        if (r == WAIT_OBJECT_0 + 1) {
            // Delivers the sent messages only; posted ones stay queued for the thread's own loop.
            MSG msg;
            PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        } else if (r == WAIT_FAILED) {
            break;
        }
    }
    s->Release();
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
    const unsigned generation = ++s->generation;
    s->AddRef();
    LeaveCriticalSection(&s->lock);

    CThread worker;
    if (!worker.Start([s, generation](CStopToken& stop) { TimerWorker(s, generation, stop); }, true)) {
        EnterCriticalSection(&s->lock);
        s->running = false;
        LeaveCriticalSection(&s->lock);
        s->Release();
        return 0;
    }
    SetThreadPriority(worker.Handle(), THREAD_PRIORITY_TIME_CRITICAL);
    worker.Resume();
    worker.Detach();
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
