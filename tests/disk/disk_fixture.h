// Stand-in disk tools for the disk page's tests: vltdisktool copied into the system folder as
// chkdsk.exe and defrag.exe (the prefix is a throwaway sandbox), told through the environment,
// which the page's command interpreter passes on, what to replay.
#pragma once

#include "fw/cstring.h"
#include <string>

namespace disktest {

class FakeDiskTools {
public:
    // Installs both tools (or none: the system has no disk tools, as Wine).
    explicit FakeDiskTools(bool install = true);
    ~FakeDiskTools();
    FakeDiskTools(const FakeDiskTools&) = delete;
    FakeDiskTools& operator=(const FakeDiskTools&) = delete;

    // The recording (a file of tests/data/disk) the next tool run replays.
    void Replay(const char* recording, int pieceSize = 0, bool linger = false);
    // The command line the last tool run was given.
    std::string LastCommandLine() const;

private:
    CString m_args;
};

// How many processes of this file name (e.g. "chkdsk.exe") run now, by the tool-help snapshot.
int CountProcesses(const char* exeName);
// Runs the thread's messages until pred() holds or the time is up; returns pred().
template <class Pred>
bool PumpUntil(Pred pred, unsigned timeoutMs = 20000);
void PumpOnce();

template <class Pred>
bool PumpUntil(Pred pred, unsigned timeoutMs)
{
    unsigned long start = ::GetTickCount();
    while (::GetTickCount() - start < timeoutMs) {
        if (pred()) return true;
        PumpOnce();
    }
    return pred();
}

}  // namespace disktest
