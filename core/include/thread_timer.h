// A periodic callback on a worker thread of its own, at time-critical priority. The first call
// comes one period after SetTimer. The period is waited through the system's clock (VltSleep), so a
// test clock makes the timer run without waiting.
#pragma once

#include "core_api.h"

typedef void (*THREADTIMERPROC)(void* userData, UINT timerId);

class VLT_CORE_API CThreadTimer {
public:
    CThreadTimer();
    // Stops the timer. Callbacks running on other threads are waited for (a callback running on the
    // destroying thread itself is not); after that no worker calls back again or touches this object.
    // Messages sent to the destroying thread's windows are delivered while it waits, so a callback may
    // SendMessage to that thread; a callback must not wait for the destroying thread in other ways.
    ~CThreadTimer();
    CThreadTimer(const CThreadTimer&) = delete;
    CThreadTimer& operator=(const CThreadTimer&) = delete;

    // Stores the arguments and starts the worker; returns timerId, or 0 when the timer already
    // runs (the running worker then uses the new arguments from its next call on).
    UINT SetTimer(void* userData, UINT timerId, UINT periodMs, THREADTIMERPROC callback);
    // Clears the running flag and returns 1 at once. No callback starts after it returns; one
    // that is running finishes.
    int KillTimer();

    // Whether the running flag is set.
    bool IsRunning() const;

    struct State;

private:
    State* m_state;   // shared with the worker, which holds its own reference
};
