// One job at a time among the work that changes the machine or the program's files: the registry
// scan (it rewrites the result files), fix and undo, AutoTune, the junk cleaner, the settings backup
// and restore, uninstalling, the disk tools, the network repair, freeing memory and the burn-in. A
// page takes the guard before it starts its job and gives it back when the job's result has arrived;
// while one job holds it, starting another is refused, and the page says which job runs. The guard
// lives in the main window and is used on its thread only.
#pragma once

#include "fw/cstring.h"

class CBusyGuard {
public:
    // Takes the guard for the job named by the string jobName (IDS_JOB_*). False, and nothing
    // changes, when a job holds it (the same job included: it is already running) or the window is
    // closing.
    bool Take(UINT jobName);
    // The window is closing: no job starts any more (a page that would start one when another's
    // result arrives, the registry page's scan after a fix, starts nothing).
    void Close() { m_closed = true; }
    bool IsClosed() const { return m_closed; }
    // Gives the guard back; only the job that holds it can.
    void Release(UINT jobName);
    bool IsBusy() const { return m_holder != 0; }
    // The name (IDS_JOB_*) of the job that holds the guard; 0 when none.
    UINT Holder() const { return m_holder; }
    // What a refused start says: which job runs, and to wait for it.
    CString RefusalText() const;

private:
    UINT m_holder = 0;
    bool m_closed = false;
};
