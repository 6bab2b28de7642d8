// A named mutex shared between processes.
#pragma once

#include "core_api.h"
#include "fw/cstring.h"
#include "fw/handles.h"

class VLT_CORE_API CMutexLock {
public:
    // Creates (or opens) the named mutex, not owned; the handle is null when that fails.
    explicit CMutexLock(const CString& name);
    // A copy holds its own handle to the same mutex, so each object closes only its own.
    CMutexLock(const CMutexLock& other);
    CMutexLock& operator=(const CMutexLock& other);
    virtual ~CMutexLock();

    // Waits up to timeoutMs for the mutex; true only when it was acquired normally. A mutex whose
    // owner ended without releasing it (abandoned) gives false and is not kept: it is released
    // again at once, so the caller that got false owns nothing.
    bool Lock(DWORD timeoutMs);
    // Releases the mutex; true on success.
    bool Unlock();

    bool IsValid() const { return m_hMutex.IsValid(); }

private:
    CHandle m_hMutex;
};
