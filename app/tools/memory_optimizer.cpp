/*
 * Reads memory figures and performs the free-memory run through a replaceable CMemorySystem.
 * VltMemory returns the global pointer, which InstallSimulatedMemoryFromEnvironment may redirect
 * to a simulated machine. RunFreeMemory lowers the process priority, sizes a block from the
 * figures, tries smaller sizes until TouchBlock succeeds, then restores the priority and rereads
 * the figures. StartFreeMemoryRun runs it on a worker and posts the result to a window. The
 * remaining functions are window-free rules for the threshold box and for the monitor bar's width,
 * indicator, start position and drag limits.
 */
#include "memory_optimizer.h"

#include "fw/messages.h"

#include "convert.h"
#include "fw/handles.h"

#include <cstdlib>
#include <cstring>
#include <process.h>

// ---------------------------------------------------------------------------------------------
// Memory system

bool CMemorySystem::ReadFigures(CMemoryFigures& figures)
{
    // Cleared first, so a failed read leaves the caller with zero figures.
    figures = CMemoryFigures();
    MEMORYSTATUSEX status{};
    // GlobalMemoryStatusEx fails unless dwLength is set to the structure's size.
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status)) return false;
    figures.totalPhys = status.ullTotalPhys;
    figures.availPhys = status.ullAvailPhys;
    figures.totalVirtual = status.ullTotalVirtual;
    figures.availVirtual = status.ullAvailVirtual;
    return true;
}

bool CMemorySystem::TouchBlock(SIZE_T bytes)
{
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    // A private heap with no maximum. HeapDestroy hands all of its pages back to the system at
    // once.
    HANDLE heap = HeapCreate(0, info.dwPageSize, 0);
    if (!heap) return false;
    void* block = HeapAlloc(heap, HEAP_ZERO_MEMORY, bytes);
    if (block) {
        // The zeroed block may come from pages the system has not handed out yet: writing every
        // byte makes it take them.
        std::memset(block, 0, bytes);
        HeapFree(heap, 0, block);
    }
    HeapDestroy(heap);
    return block != nullptr;
}

DWORD CMemorySystem::PriorityClass() { return ::GetPriorityClass(GetCurrentProcess()); }

void CMemorySystem::SetPriorityClass(DWORD priorityClass) { ::SetPriorityClass(GetCurrentProcess(), priorityClass); }

namespace {

CMemorySystem g_systemMemory;
// Starts at the system's memory and never becomes null, because VltSetMemory maps nullptr back to
// the system's object.
CMemorySystem* g_memory = &g_systemMemory;

// The simulated machine of the UI tests (see InstallSimulatedMemoryFromEnvironment).
class CEnvironmentMemory : public CMemorySystem {
public:
    CEnvironmentMemory(int totalMB, int availMB, const CString& gate)
        : m_totalMB(totalMB), m_availMB(availMB), m_gate(gate) {}
    bool ReadFigures(CMemoryFigures& figures) override
    {
        // The real read runs first, so the address-space figures and the return value stay real;
        // only the two physical figures are replaced, even when the read fails.
        bool ok = CMemorySystem::ReadFigures(figures);
        figures.totalPhys = static_cast<ULONGLONG>(m_totalMB) * kMegabyte;
        figures.availPhys = static_cast<ULONGLONG>(m_availMB) * kMegabyte;
        return ok;
    }
    bool TouchBlock(SIZE_T bytes) override
    {
        if (!m_gate.IsEmpty()) {
            // A named manual-reset event, created unsignalled or opened when a test already made
            // it. The wait ends when the event is set or after 60 s, and the allocation goes ahead
            // either way.
            CHandle gate(CreateEventA(nullptr, TRUE, FALSE, m_gate));
            if (gate.IsValid()) WaitForSingleObject(gate, 60000);
        }
        return CMemorySystem::TouchBlock(bytes);
    }

private:
    int m_totalMB;
    int m_availMB;
    CString m_gate;
};

}  // namespace

CMemorySystem& VltMemory() { return *g_memory; }

CMemorySystem* VltSetMemory(CMemorySystem* system)
{
    CMemorySystem* previous = g_memory;
    g_memory = system ? system : &g_systemMemory;
    // The system's own object is never returned, so a caller only gets back an object it
    // installed. For example, installing A and then B returns A.
    return previous == &g_systemMemory ? nullptr : previous;
}

void InstallSimulatedMemoryFromEnvironment()
{
    char value[512] = {};
    // Returns 0 when the variable is missing or empty, and the size it needs, which is at least
    // the buffer's size, when the value does not fit. Both cases leave the memory unchanged.
    DWORD n = GetEnvironmentVariableA("VELTRA_SIMULATED_MEMORY", value, sizeof value);
    if (n == 0 || n >= sizeof value) return;
    char* rest = nullptr;
    // "2048,512" gives a total of 2048 and 512 available with no event, and anything after a
    // second comma becomes the event name. A value with no comma, such as "2048", or one like
    // "512,1024" whose available exceeds its total, is ignored.
    long total = std::strtol(value, &rest, 10);
    if (!rest || *rest != ',') return;
    long avail = std::strtol(rest + 1, &rest, 10);
    CString gate;
    if (rest && *rest == ',') gate = rest + 1;
    if (total <= 0 || avail < 0 || avail > total) return;
    // Built on the first valid call and kept until the program ends. A later call keeps the values
    // of the first one.
    static CEnvironmentMemory simulated(static_cast<int>(total), static_cast<int>(avail), gate);
    VltSetMemory(&simulated);
}

// ---------------------------------------------------------------------------------------------
// The free-memory run

int MegabytesOf(ULONGLONG bytes) { return static_cast<int>(bytes / kMegabyte); }

ULONGLONG FreeMemoryBlockSize(ULONGLONG totalPhys, ULONGLONG availVirtual)
{
    // Three quarters computed without overflowing. For example, 2 GB of physical memory gives 1536
    // MB wanted; with 1 GB of free address space the room is 960 MB, so the size is 960 MB.
    ULONGLONG wanted = totalPhys / 4 * 3 + (totalPhys % 4) * 3 / 4;
    if (availVirtual <= kAddressSpaceReserve) return 0;
    ULONGLONG room = availVirtual - kAddressSpaceReserve;
    ULONGLONG size = wanted < room ? wanted : room;
    // A SIZE_T of the 32-bit process holds at most 4 GB − 1.
    const ULONGLONG largest = static_cast<ULONGLONG>(static_cast<SIZE_T>(-1));
    if (size > largest) size = largest;
    // Rounded down to whole megabytes, so 1000.5 MB becomes 1000 MB.
    return size / kMegabyte * kMegabyte;
}

int FreeMemoryBlockAttempts(ULONGLONG firstSize, ULONGLONG* sizes, int maxSizes)
{
    int count = 0;
    ULONGLONG size = firstSize / kMegabyte * kMegabyte;
    // For example, 960 MB gives 960, 720, 540, 405, 303 and so on down to 4 MB, with at most
    // maxSizes entries. A first size below 4 MB, including 0, gives no attempts.
    while (count < maxSizes && size >= kSmallestBlock) {
        sizes[count++] = size;
        size = size / 4 * 3 / kMegabyte * kMegabyte;
    }
    return count;
}

CFreeMemoryResult RunFreeMemory(CMemorySystem& system, int availBeforeMB)
{
    CFreeMemoryResult result;
    result.availBeforeMB = availBeforeMB;
    // Other programs keep the processor while the block is touched; the program's own priority
    // comes back afterwards (its windows must not stay at idle priority).
    DWORD priority = system.PriorityClass();
    system.SetPriorityClass(IDLE_PRIORITY_CLASS);

    CMemoryFigures figures;
    // When the read fails, the figures are zero, the block size is 0 and no attempt is made, so
    // the run reports that nothing was allocated.
    system.ReadFigures(figures);
    ULONGLONG sizes[32];
    int count = FreeMemoryBlockAttempts(FreeMemoryBlockSize(figures.totalPhys, figures.availVirtual), sizes, 32);
    // Stops at the first size that could be allocated and touched.
    for (int i = 0; i < count && !result.allocated; ++i) {
        if (system.TouchBlock(static_cast<SIZE_T>(sizes[i]))) {
            result.allocated = true;
            result.blockBytes = sizes[i];
        }
    }

    // A 0 from PriorityClass means the priority could not be read, so there is none to restore.
    if (priority) system.SetPriorityClass(priority);
    // Read after the block is released, so the available figure shows what the run freed.
    system.ReadFigures(figures);
    result.totalMB = MegabytesOf(figures.totalPhys);
    result.availAfterMB = MegabytesOf(figures.availPhys);
    return result;
}

CReclaimed ReclaimedMemory(int totalMB, int availBeforeMB, int availAfterMB)
{
    CReclaimed r;
    r.megabytes = availAfterMB - availBeforeMB;
    // For example, a total of 2048 MB, 500 MB before and 1100 MB after gives 600 MB and 29 %. A
    // loss of 30 MB gives −1 %, because the division truncates toward zero.
    r.percent = totalMB > 0 ? r.megabytes * 100 / totalMB : 0;
    return r;
}

CString FreeMemoryReportText(const CReclaimed& reclaimed)
{
    CString text;
    text.Format("Optimización De la Memoria ha finalizado.\n\nVeltra ha reclamado %dMB (%d%%) de la memoria física.",
                reclaimed.megabytes, reclaimed.percent);
    return text;
}

CString FreeMemoryFailedText()
{
    return "Optimización De la Memoria no ha podido completarse.\n\nVeltra no ha podido reservar memoria "
           "para liberar la memoria física. Cierre algunos programas e inténtelo de nuevo.";
}

CString FreeMemoryMessage(const CFreeMemoryResult& result)
{
    if (!result.allocated) return FreeMemoryFailedText();
    return FreeMemoryReportText(ReclaimedMemory(result.totalMB, result.availBeforeMB, result.availAfterMB));
}

// ---------------------------------------------------------------------------------------------
// A run on a window's worker

bool StartFreeMemoryRun(CWorker& worker, HWND owner, int availBeforeMB, WPARAM tag)
{
    // Captures only the starting figure. The memory system is looked up on the worker thread when
    // the job runs, and the stop token is not consulted.
    auto job = [availBeforeMB](CStopToken&) -> std::unique_ptr<CWorkResult> {
        return std::unique_ptr<CWorkResult>(new CFreeMemoryResult(RunFreeMemory(VltMemory(), availBeforeMB)));
    };
    return worker.Start(job, owner, WM_VLT_WORK_DONE, tag);
}

// ---------------------------------------------------------------------------------------------
// Free-memory page

int ThresholdMB(ULONGLONG totalPhys, float ratio)
{
    // For example, 2 GB at 0.9 gives 1843 MB.
    return static_cast<int>(static_cast<double>(totalPhys) * ratio / static_cast<double>(kMegabyte));
}

int UsedMB(ULONGLONG totalPhys, ULONGLONG availPhys)
{
    // Gives 0 when available is not below total, so the unsigned subtraction cannot wrap around.
    return totalPhys > availPhys ? MegabytesOf(totalPhys - availPhys) : 0;
}

CString ThresholdPercentText(float ratio)
{
    CString text;
    // For example, 0.9 gives "90" and 0.05 gives " 5".
    text.Format("%2d", CConvert::Round(ratio * 100));
    return text;
}

namespace {
bool InPercentRange(int n) { return n >= 0 && n <= 100; }
}  // namespace

bool ThresholdTextOnChange(const char* text, float ratio, CString& replacement)
{
    // Null is read as an empty string, and atoi of empty or non-numeric text is 0, which lies in
    // range, so such text is left alone. "150" or "-5" is replaced.
    if (InPercentRange(std::atoi(text ? text : ""))) return false;
    replacement = ThresholdPercentText(ratio);
    return true;
}

bool ThresholdTextOnFocusLoss(const char* text, float& ratio, CString& replacement)
{
    int n = std::atoi(text ? text : "");
    if (InPercentRange(n)) {
        ratio = static_cast<float>(n) / 100;
        return false;
    }
    ratio = 0.9f;
    replacement = ThresholdPercentText(ratio);
    return true;
}

// No range check is done here; -1 means automatic freeing is off.
int AutoFreeThresholdOf(bool ticked, const char* text) { return ticked ? std::atoi(text ? text : "") : -1; }

float RatioOfStoredThreshold(const char* text, float fallback)
{
    // Only null or empty text falls back. Text such as "abc" reads as 0 and gives a ratio of 0.
    if (!text || !*text) return fallback;
    int n = std::atoi(text);
    return InPercentRange(n) ? static_cast<float>(n) / 100 : fallback;
}

// Strictly greater: usage equal to the threshold does not start a run.
bool ShouldAutoFree(bool ticked, int usedMB, int thresholdMB) { return ticked && usedMB > thresholdMB; }

// ---------------------------------------------------------------------------------------------
// Memory monitor bar

int MonitorBarWidth(int availMB, int maxWidth, int totalMB)
{
    if (totalMB <= 0) return 5;
    // The product is taken in 64 bits so that availMB × maxWidth cannot overflow. For example, 512
    // of 2048 MB at 120 pixels gives 30.
    long long width = static_cast<long long>(availMB) * maxWidth / totalMB;
    return width < 6 ? 5 : static_cast<int>(width);
}

int MonitorIndicator(int availMB, int totalMB)
{
    // Without a total, the lowest-memory indicator is shown.
    if (totalMB <= 0) return 2;
    float ratio = static_cast<float>(availMB) / static_cast<float>(totalMB);
    // Exactly 0.6 is not above it, so it gives 1; for example, 1229 of 2048 MB gives 0.6001, which
    // gives 0.
    if (ratio > 0.6f) return 0;
    if (ratio > 0.3f) return 1;
    return 2;
}

POINT MonitorStartPosition(int screenWidth, int screenHeight)
{
    // Seven tenths in whole numbers: 0.7 as a double is a little less, which would put the bar one
    // pixel higher on screens such as 800 pixels.
    return POINT{screenWidth - kMonitorOffsetX, screenHeight * 7 / 10};
}

int MonitorDragTop(int pointerScreenY, int gripY, int barHeight, const RECT& workArea)
{
    // For example, a pointer at y 700, a grip at 10, a bar 60 high and a work area ending at 740
    // give 690, which is capped to 680. When the bar is taller than the work area, the top check
    // wins.
    int top = pointerScreenY - gripY;
    int lowest = workArea.bottom - barHeight;
    if (top > lowest) top = lowest;
    if (top < workArea.top) top = workArea.top;
    return top;
}
