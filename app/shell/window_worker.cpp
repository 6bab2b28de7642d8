#include "window_worker.h"

#include <process.h>

CWindowWorker::~CWindowWorker() { Finish(); }

bool CWindowWorker::IsRunning() const
{
    return m_thread && WaitForSingleObject(m_thread, 0) == WAIT_TIMEOUT;
}

bool CWindowWorker::Start(std::function<void()> job, std::function<void()> stop)
{
    if (m_finished || IsRunning()) return false;
    if (m_thread) {
        CloseHandle(m_thread);
        m_thread = nullptr;
    }
    m_job = std::move(job);
    m_stop = std::move(stop);
    uintptr_t thread = _beginthreadex(nullptr, 0, &CWindowWorker::Run, this, 0, nullptr);
    if (!thread) return false;
    m_thread = reinterpret_cast<HANDLE>(thread);
    return true;
}

unsigned __stdcall CWindowWorker::Run(void* self)
{
    static_cast<CWindowWorker*>(self)->m_job();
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
