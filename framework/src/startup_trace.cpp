/*
 * Keeps a start-up trace in memory and appends it to a file. Each Mark, Begin or End adds a
 * tab-separated line: the time in milliseconds, the kind, the name, the milliseconds spent so far
 * inside image spans, and the working set and private bytes in KiB. The first query settles
 * whether tracing is on from VELTRA_STARTUP_TRACE, whose value is the output path. Only the thread
 * that settled it records or flushes. Start and Stop set the state directly, the time and memory
 * sources can be swapped, and CImageSpan times nested regions, counting only the outermost.
 */
#include "fw/startup_trace.h"

#include "fw/sysdll.h"

#include <psapi.h>
#include <cstdio>
#include <string>

namespace VltTrace {

namespace {

// kUnknown lasts until the first Keeping call reads the environment.
enum { kUnknown, kOff, kOn };

struct CTraceState {
    int state = kUnknown;
    DWORD thread = 0;
    std::string path;
    std::string lines;
    // Total time spent inside outermost CImageSpan scopes, carried on every line.
    double imageMs = 0;
    // How many CImageSpan objects are open at once.
    int imageDepth = 0;
    double (*now)() = nullptr;
    void (*memory)(SIZE_T*, SIZE_T*) = nullptr;
};

CTraceState& State()
{
    static CTraceState s;
    return s;
}

double QpcMs()
{
    static LARGE_INTEGER frequency{};
    // The frequency is fetched on the first call and kept.
    if (!frequency.QuadPart) QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    // For example, a counter of 30,000,000 at 10,000,000 ticks per second gives 3000.0 ms.
    return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// The process's working set and private bytes, through psapi, which only a traced run loads.
void ProcessMemory(SIZE_T* workingSet, SIZE_T* privateBytes)
{
    typedef BOOL(WINAPI * GetProcessMemoryInfoFn)(HANDLE, PROCESS_MEMORY_COUNTERS*, DWORD);
    static GetProcessMemoryInfoFn fn =
        GetSystemProc<GetProcessMemoryInfoFn>(LoadSystemLibrary("psapi.dll"), "GetProcessMemoryInfo");
    PROCESS_MEMORY_COUNTERS_EX pmc{};
    pmc.cb = sizeof pmc;
    if (!fn || !fn(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&pmc), sizeof pmc)) return;
    *workingSet = pmc.WorkingSetSize;
    // Wine leaves PrivateUsage at 0; its PagefileUsage counts the same committed private memory.
    *privateBytes = pmc.PrivateUsage ? pmc.PrivateUsage : pmc.PagefileUsage;
}

double Now()
{
    CTraceState& s = State();
    return s.now ? s.now() : QpcMs();
}

// Marks count on the thread that started keeping them only: start-up runs there.
bool Keeping()
{
    CTraceState& s = State();
    if (s.state == kUnknown) {
        char path[MAX_PATH] = {};
        DWORD n = GetEnvironmentVariableA("VELTRA_STARTUP_TRACE", path, sizeof path);
        // An unset variable gives 0, and a value too long for the buffer gives its needed size;
        // both settle on off, and the variable is not read again.
        if (n > 0 && n < sizeof path) {
            s.path = path;
            s.thread = GetCurrentThreadId();
            s.state = kOn;
            if (!s.memory) s.memory = ProcessMemory;
        } else {
            s.state = kOff;
        }
    }
    return s.state == kOn && s.thread == GetCurrentThreadId();
}

void Add(const char* kind, const char* name)
{
    if (!Keeping()) return;
    CTraceState& s = State();
    SIZE_T workingSet = 0, privateBytes = 0;
    // Never null here, because both paths that turn tracing on fill it, and SetMemorySource
    // replaces null with ProcessMemory.
    s.memory(&workingSet, &privateBytes);
    char line[320];
    std::snprintf(line, sizeof line, "%.3f\t%s\t%s\t%.3f\t%lu\t%lu\r\n", Now(), kind, name ? name : "", s.imageMs,
                  static_cast<unsigned long>(workingSet / 1024), static_cast<unsigned long>(privateBytes / 1024));
    s.lines += line;
}

}  // namespace

bool Enabled() { return Keeping(); }
void Mark(const char* name) { Add("mark", name); }
void Begin(const char* name) { Add("begin", name); }
void End(const char* name) { Add("end", name); }

void Flush()
{
    CTraceState& s = State();
    // The buffered lines are dropped even when the file cannot be opened.
    if (!Keeping() || s.lines.empty()) return;
    if (FILE* f = std::fopen(s.path.c_str(), "ab")) {
        std::fwrite(s.lines.data(), 1, s.lines.size(), f);
        std::fclose(f);
    }
    s.lines.clear();
}

void Start(const char* path)
{
    CTraceState& s = State();
    s.path = path ? path : "";
    s.thread = GetCurrentThreadId();
    s.lines.clear();
    s.imageMs = 0;
    s.imageDepth = 0;
    s.state = kOn;
    if (!s.memory) s.memory = ProcessMemory;
}

void Stop()
{
    CTraceState& s = State();
    s.lines.clear();
    s.imageMs = 0;
    s.imageDepth = 0;
    s.state = kOff;
}

void SetTimeSource(double (*now)()) { State().now = now; }

void SetMemorySource(void (*memory)(SIZE_T* workingSet, SIZE_T* privateBytes))
{
    State().memory = memory ? memory : ProcessMemory;
}

CImageSpan::CImageSpan()
{
    if (!Keeping()) return;
    CTraceState& s = State();
    m_counted = true;
    // Only the span that finds the depth at 0 is outer. An outer span from 0 to 50 ms with an
    // inner one from 10 to 20 ms adds 50 ms, not 60.
    m_outer = s.imageDepth++ == 0;
    if (m_outer) m_start = Now();
}

CImageSpan::~CImageSpan()
{
    // A span made while tracing was off, or ending after Stop reset the depth, leaves the totals
    // alone.
    if (!m_counted || !Keeping()) return;
    CTraceState& s = State();
    if (s.imageDepth > 0) --s.imageDepth;
    if (m_outer) s.imageMs += Now() - m_start;
}

}  // namespace VltTrace
