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
    bool Start(std::function<void()> job, std::function<void()> stop = {});
    bool IsRunning() const;
    // Asks a running job to stop and waits until it has ended, dispatching this thread's messages
    // meanwhile (a message box the job shows can be answered). No job starts afterwards.
    void Finish();

private:
    static unsigned __stdcall Run(void* self);

    HANDLE m_thread = nullptr;
    std::function<void()> m_job;
    std::function<void()> m_stop;
    bool m_finished = false;
    bool m_finishing = false;
};
