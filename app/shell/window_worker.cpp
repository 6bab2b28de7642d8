#include "window_worker.h"

#include <process.h>

CWindowWorker::~CWindowWorker() { Finish(); }

bool CWindowWorker::IsRunning() const
{
    // A job that has returned counts as ended even while its thread is still on its way out: the
    // message it posted last may start the next job.
    return m_thread && !m_jobDone && WaitForSingleObject(m_thread, 0) == WAIT_TIMEOUT;
}

bool CWindowWorker::Start(std::function<LPARAM()> job, std::function<void()> stop, HWND notify, UINT doneMessage,
                          WPARAM tag)
{
    if (m_finished || IsRunning()) return false;
    if (m_thread) {
        WaitForSingleObject(m_thread, INFINITE);
        CloseHandle(m_thread);
        m_thread = nullptr;
    }
    m_jobDone = 0;
    m_job = std::move(job);
    m_stop = std::move(stop);
    m_notify = notify;
    m_doneMessage = doneMessage;
    m_tag = tag;
    uintptr_t thread = _beginthreadex(nullptr, 0, &CWindowWorker::Run, this, 0, nullptr);
    if (!thread) return false;
    m_thread = reinterpret_cast<HANDLE>(thread);
    return true;
}

unsigned __stdcall CWindowWorker::Run(void* self)
{
    CWindowWorker* worker = static_cast<CWindowWorker*>(self);
    LPARAM result = worker->m_job();
    InterlockedExchange(&worker->m_jobDone, 1);
    if (worker->m_notify && worker->m_doneMessage) PostMessageA(worker->m_notify, worker->m_doneMessage, worker->m_tag, result);
    return 0;
}

void CWindowWorker::Finish()
{
    m_finished = true;
    // A close that arrives while the first one waits leaves the waiting to the first.
    if (!m_thread || m_finishing) return;
    m_finishing = true;
    if (IsRunning() && m_stop) m_stop();
    bool quit = false;
    WPARAM quitCode = 0;
    while (MsgWaitForMultipleObjects(1, &m_thread, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                quit = true;
                quitCode = msg.wParam;
                continue;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    CloseHandle(m_thread);
    m_thread = nullptr;
    m_finishing = false;
    if (quit) PostQuitMessage(static_cast<int>(quitCode));
}
