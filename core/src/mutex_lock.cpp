#include "mutex_lock.h"

namespace {

HANDLE Duplicate(HANDLE h)
{
    if (!h) return nullptr;
    HANDLE copy = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), h, GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS))
        return nullptr;
    return copy;
}

}  // namespace

CMutexLock::CMutexLock(const CString& name) : m_hMutex(CreateMutexA(nullptr, FALSE, name)) {}

CMutexLock::CMutexLock(const CMutexLock& other) : m_hMutex(Duplicate(other.m_hMutex)) {}

CMutexLock& CMutexLock::operator=(const CMutexLock& other)
{
    if (this != &other) m_hMutex.Attach(Duplicate(other.m_hMutex));
    return *this;
}

CMutexLock::~CMutexLock() = default;

bool CMutexLock::Lock(DWORD timeoutMs)
{
    if (!m_hMutex.IsValid()) return false;
    DWORD r = WaitForSingleObject(m_hMutex, timeoutMs);
    if (r == WAIT_OBJECT_0) return true;
    // The wait granted ownership of an abandoned mutex; the caller is told false, so it must not
    // be left holding it.
    if (r == WAIT_ABANDONED) ReleaseMutex(m_hMutex);
    return false;
}

bool CMutexLock::Unlock()
{
    if (!m_hMutex.IsValid()) return false;
    return ReleaseMutex(m_hMutex) != FALSE;
}
