// vltmutexholder NAME READY_EVENT RELEASE_EVENT release|abandon: takes the named mutex, signals
// READY_EVENT, waits for RELEASE_EVENT (30 s at most) and ends, releasing the mutex first or
// leaving it abandoned.
#include <windows.h>

#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 5) return 2;
    HANDLE mutex = CreateMutexA(nullptr, FALSE, argv[1]);
    HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[2]);
    HANDLE release = OpenEventA(SYNCHRONIZE, FALSE, argv[3]);
    if (!mutex || !ready || !release) return 3;
    if (WaitForSingleObject(mutex, 30000) != WAIT_OBJECT_0) return 4;
    SetEvent(ready);
    WaitForSingleObject(release, 30000);
    if (std::strcmp(argv[4], "release") == 0) ReleaseMutex(mutex);
    return 0;
}
