// The one way the program runs work off the window's thread, and the one owner of every thread it
// starts.
//
// CWorker runs one job at a time on a thread it owns. The job receives the worker's stop token and
// returns its result as an owned object (a class derived from CWorkResult); the worker posts that
// object to the window it was given, as lParam of the message it was given, and the window takes it
// over with TakeWorkResult. A result that cannot be posted (the window is gone) is deleted by the
// worker. Jobs never touch controls and never show message boxes: what they have to say is in their
// result.
//
// Stopping: RequestStop sets the token. A job looks at it at its safe points (between two deletions
// that its backup covers, between registry keys, between files) and every wait it makes through the
// token (Wait, or the clock's WaitUnlessStopped) ends at once. The kit knows every worker and thread
// that runs: when the main window closes, StopAllWorkers asks them all to stop and
// WaitForAllWorkers waits for them, dispatching the window thread's messages meanwhile.
//
// CThread is the owner of a thread that is not a job with a result (the burn-in's kernels, the
// thread timer, the console reader, the chart's sampler): it starts the thread with a stop token
// and joins it when it is destroyed.
#pragma once

#include "fw/fwdefs.h"

#include <atomic>
#include <functional>
#include <memory>

// A stop request that threads share: a manual-reset event.
class VLT_FW_API CStopToken {
public:
    CStopToken();
    ~CStopToken();
    CStopToken(const CStopToken&) = delete;
    CStopToken& operator=(const CStopToken&) = delete;

    void Request();
    void Reset();
    // Cheap enough to ask between any two steps of a walk.
    bool IsStopping() const { return m_stopping.load(std::memory_order_relaxed); }
    // Waits ms through the program's clock; false, at once, when a stop is asked for before the time
    // is up (or was asked for already).
    bool Wait(DWORD ms) const;
    HANDLE Event() const { return m_event; }
    // The flag itself, for code that takes a plain flag to look at.
    const std::atomic<bool>& Flag() const { return m_stopping; }

private:
    HANDLE m_event;
    std::atomic<bool> m_stopping{false};
};

// The base of every job's result.
class VLT_FW_API CWorkResult {
public:
    virtual ~CWorkResult();
};

// Takes over the result a worker posted (lParam of its done message); null stays null.
template <class T>
std::unique_ptr<T> TakeWorkResult(LPARAM l)
{
    return std::unique_ptr<T>(static_cast<T*>(reinterpret_cast<CWorkResult*>(l)));
}

class VLT_FW_API CWorker {
public:
    using Job = std::function<std::unique_ptr<CWorkResult>(CStopToken& stop)>;

    CWorker();
    // Asks a running job to stop and waits for it.
    ~CWorker();
    CWorker(const CWorker&) = delete;
    CWorker& operator=(const CWorker&) = delete;

    // Starts job on a new thread; once it has returned, doneMessage (wParam tag, lParam the result,
    // owned by the receiver) is posted to notify. False, and nothing starts, while a job runs, once
    // Close was called, or when the thread cannot be made. notify may be null (the result is then
    // deleted). The worker counts as free once the job has returned, so the window may start the next
    // job when the message arrives.
    bool Start(Job job, HWND notify, UINT doneMessage, WPARAM tag = 0);
    bool IsRunning() const;
    void RequestStop();
    // Asks the job to stop and waits for its thread (jobs only post, so the wait dispatches nothing);
    // a later job may start.
    void StopAndWait();
    // Asks the job to stop and waits at most ms for its thread, dispatching this thread's messages
    // meanwhile. True when no job runs any more. No job starts afterwards.
    bool Close(DWORD ms);

private:
    struct CRun;
    static unsigned __stdcall Main(void* run);
    void Reap();

    std::shared_ptr<CRun> m_run;
    bool m_closed = false;
};

class VLT_FW_API CThread {
public:
    CThread();
    // Asks the thread to stop and joins it.
    ~CThread();
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    // Starts body on a new thread (suspended first when startSuspended, for a caller that sets its
    // priority or affinity; Resume lets it go). False when a thread of this owner runs or it cannot
    // be made.
    bool Start(std::function<void(CStopToken& stop)> body, bool startSuspended = false);
    void Resume();
    bool IsRunning() const;
    void RequestStop();
    // Waits at most ms for the thread to end by itself (INFINITE: until it ends). True when it ended.
    bool Wait(DWORD ms = INFINITE);
    // Asks the thread to stop and waits at most ms for it. True when it ended.
    bool Join(DWORD ms = INFINITE);
    HANDLE Handle() const;
    DWORD Id() const;
    CStopToken& Token();
    // Lets the thread run on without this owner (a timer's worker that may outlive its timer): the
    // kit still knows it, so closing stops it and waits for it. The owner is empty afterwards.
    void Detach();

private:
    struct CRun;
    static unsigned __stdcall Main(void* run);

    std::shared_ptr<CRun> m_run;
};

// Asks every worker and thread of the process to stop.
VLT_FW_API void StopAllWorkers();
// Waits at most ms until every worker and thread of the process has ended, dispatching the calling
// thread's messages meanwhile (a WM_QUIT met is posted again afterwards). True when none runs.
VLT_FW_API bool WaitForAllWorkers(DWORD ms);
// How many workers and threads of the process run now.
VLT_FW_API int RunningWorkerCount();
