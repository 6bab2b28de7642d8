/*
 * Holds the name of the one job that owns the guard. Take fails while any job owns it or once it
 * is closed, and Release clears it only for the owner.
 */
#include "busy_guard.h"

#include "fw/app.h"
#include "resource.h"

bool CBusyGuard::Take(UINT jobName)
{
    if (m_closed || m_holder != 0 || jobName == 0) return false;
    m_holder = jobName;
    return true;
}

void CBusyGuard::Release(UINT jobName)
{
    if (m_holder == jobName) m_holder = 0;
}

CString CBusyGuard::RefusalText() const
{
    CString text = LoadStringText(IDS_BUSY_REFUSED);
    text.Replace("%1", LoadStringText(m_holder));
    return text;
}
