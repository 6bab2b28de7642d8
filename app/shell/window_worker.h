// The main window's worker: one job at a time on a thread of its own (the registry page's scan and
// fix, the background scan stages, AutoTune). A job reports only by posted messages. When the
// window closes, the running job is asked to stop and the window waits for it, so that nothing the
// job uses is destroyed under it.
#pragma once

#include "fw/fwdefs.h"

#include <functional>

class CWindowWorker {
public:
    CWindowWorker() = default;
    ~CWindowWorker();
    CWindowWorker(const CWindowWorker&) = delete;
    CWindowWorker& operator=(const CWindowWorker&) = delete;

    // Starts job on a new thread. False (nothing starts) while a job runs or once Finish was
    // called. stop, when given, is called on the caller's thread by Finish to make the job end soon.
    // When notify and doneMessage are given, doneMessage (wParam tag, lParam what the job returned)
    // is posted to notify once the job has returned; the worker counts as free from then on, so
    // the window may start the next job when the message arrives.
    bool Start(std::function<LPARAM()> job, std::function<void()> stop = {}, HWND notify = nullptr,
               UINT doneMessage = 0, WPARAM tag = 0);
    bool IsRunning() const;
    // Asks a running job to stop and waits until it has ended, dispatching this thread's messages
    // meanwhile (a message box the job shows can be answered). No job starts afterwards.
    void Finish();

private:
    static unsigned __stdcall Run(void* self);

    HANDLE m_thread = nullptr;
    std::function<LPARAM()> m_job;
    HWND m_notify = nullptr;
    UINT m_doneMessage = 0;
    WPARAM m_tag = 0;
    std::function<void()> m_stop;
    bool m_finished = false;
    bool m_finishing = false;
    volatile LONG m_jobDone = 0;
};
