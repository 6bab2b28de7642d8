// The memory optimizer's engine: the free-memory run, the rules of the free-memory page (threshold,
// threshold box, GetAutoFreeThreshold) and of the memory monitor bar (bar width, indicator,
// placement, dragging), and the busy lock. No window here: the page and the bar only show.
//
// A run makes the program allocate and touch one large block and release it again, which pushes
// other processes' pages out of physical memory so that the available figure rises.
#pragma once

#include "fw/worker.h"

#include "fw/cstring.h"

// Memory figures as GlobalMemoryStatusEx gives them, in bytes.
struct CMemoryFigures {
    ULONGLONG totalPhys = 0;
    ULONGLONG availPhys = 0;
    ULONGLONG totalVirtual = 0;
    ULONGLONG availVirtual = 0;
};

// Where the figures come from and how the block is allocated. The system's version reads
// GlobalMemoryStatusEx and allocates from a private heap; tests derive from it to simulate a
// machine (its figures, a failing allocation) while the rest stays real.
class CMemorySystem {
public:
    virtual ~CMemorySystem() = default;
    // false when the figures cannot be read (the out record is then all zero).
    virtual bool ReadFigures(CMemoryFigures& figures);
    // Allocates bytes zeroed from a private heap (created with the page size as its initial size),
    // writes zeros over the whole block so that every page is touched, frees it and destroys the
    // heap. false when the heap or the block could not be had.
    virtual bool TouchBlock(SIZE_T bytes);
    virtual DWORD PriorityClass();
    virtual void SetPriorityClass(DWORD priorityClass);
};

// The memory system in use (the system's unless replaced), and its replacement (nullptr restores
// the system's); returns the previous one.
CMemorySystem& VltMemory();
CMemorySystem* VltSetMemory(CMemorySystem* system);

// A simulated machine for the UI tests of the real program, set up from the environment variable
// VELTRA_SIMULATED_MEMORY = "<total MB>,<available MB>[,<event name>]": the figures report that
// machine (the address-space figures stay real), and with an event name every allocation first
// waits (at most 60 s) until that named event is set, so a test can see a run in progress. Without
// the variable nothing changes. Called once at start-up.
void InstallSimulatedMemoryFromEnvironment();

// ---------------------------------------------------------------------------------------------
// The free-memory run

const ULONGLONG kMegabyte = 1048576;
// Address space left to the program itself (its heaps, thread stacks, libraries loaded later)
// when the block is bounded by the available address space.
const ULONGLONG kAddressSpaceReserve = 64 * kMegabyte;
// No block is tried below this size: smaller blocks would free nothing worth a report.
const ULONGLONG kSmallestBlock = 4 * kMegabyte;

// The size of the block: three quarters of the physical memory, but never more than the address
// space the 32-bit process still has free (less kAddressSpaceReserve), in whole megabytes. 0 when
// not even that reserve is free.
ULONGLONG FreeMemoryBlockSize(ULONGLONG totalPhys, ULONGLONG availVirtual);
// The sizes tried one after the other when an allocation fails (the free address space is rarely
// in one piece): the first size, then each time three quarters of the one before, in whole
// megabytes, down to kSmallestBlock.
int FreeMemoryBlockAttempts(ULONGLONG firstSize, ULONGLONG* sizes, int maxSizes);

struct CFreeMemoryResult : CWorkResult {
    bool allocated = false;      // a block was allocated and touched
    ULONGLONG blockBytes = 0;    // its size (0 when none)
    int totalMB = 0;             // after the run
    int availBeforeMB = 0;       // as recorded when the run was started
    int availAfterMB = 0;
};

// The whole run, on the calling thread: the process goes to idle priority (restored afterwards),
// the block is sized and touched (smaller sizes tried when it cannot be had), and the figures are
// read again. availBeforeMB is the available figure recorded when the run was started.
CFreeMemoryResult RunFreeMemory(CMemorySystem& system, int availBeforeMB);

// The report of a run: the reclaimed megabytes (after − before, negative when others took memory
// meanwhile) and their share of the total in percent (integer division; 0 for a total of 0).
struct CReclaimed {
    int megabytes = 0;
    int percent = 0;
};
CReclaimed ReclaimedMemory(int totalMB, int availBeforeMB, int availAfterMB);
// "Optimización De la Memoria ha finalizado.\n\nVeltra ha reclamado %dMB (%d%%) de la memoria física."
CString FreeMemoryReportText(const CReclaimed& reclaimed);
// The text of a run that could not allocate any block.
CString FreeMemoryFailedText();
// The message of a finished run: the report, or the failure text when nothing was allocated.
CString FreeMemoryMessage(const CFreeMemoryResult& result);

// Megabytes of a byte figure (integer division).
int MegabytesOf(ULONGLONG bytes);

// ---------------------------------------------------------------------------------------------
// A run on a window's worker

// Starts a run on worker (false, and nothing starts, while a run of that worker goes on): it runs
// RunFreeMemory on the memory system in use and posts WM_VLT_WORK_DONE to owner with tag in wParam
// and the result (a CFreeMemoryResult, TakeWorkResult) in lParam. It never touches a control.
bool StartFreeMemoryRun(CWorker& worker, HWND owner, int availBeforeMB, WPARAM tag);

// ---------------------------------------------------------------------------------------------
// Free-memory page

// The automatic-freeing threshold in MB: total × ratio, truncated.
int ThresholdMB(ULONGLONG totalPhys, float ratio);
// Used MB: (total − available) / 1 MB.
int UsedMB(ULONGLONG totalPhys, ULONGLONG availPhys);

// The ratio as the threshold box shows it: percent rounded half away from zero, "%2d".
CString ThresholdPercentText(float ratio);
// The threshold box while the user types: true with the replacement text ("%2d" of the ratio in
// percent, rounded) when the number (atoi) lies outside 0…100; false leaves the text.
bool ThresholdTextOnChange(const char* text, float ratio, CString& replacement);
// The threshold box when it loses the focus: a number in 0…100 becomes the ratio (number / 100)
// and the text stays (false); another number resets the ratio to 0.9 and the text to "90" (true).
bool ThresholdTextOnFocusLoss(const char* text, float& ratio, CString& replacement);
// The threshold kept when the window closes: the box's number when automatic freeing is ticked,
// otherwise -1.
int AutoFreeThresholdOf(bool ticked, const char* text);
// The ratio of a stored threshold text: number / 100 when it lies in 0…100, otherwise fallback.
float RatioOfStoredThreshold(const char* text, float fallback);
// Whether a tick starts an automatic run.
bool ShouldAutoFree(bool ticked, int usedMB, int thresholdMB);

// ---------------------------------------------------------------------------------------------
// Memory monitor bar

const int kMonitorOffsetX = 56;  // the pixels of the bar that stay on screen when it is closed

// The available-memory bar's width: available × maximum width ÷ total, never below 5 pixels
// (a width below 6 becomes 5).
int MonitorBarWidth(int availMB, int maxWidth, int totalMB);
// The indicator shown for the available share: 0 above 0.6, 1 above 0.3 up to 0.6, 2 at 0.3 and
// below.
int MonitorIndicator(int availMB, int totalMB);
// Where the bar starts: x = screen width − 56, y = 0.7 × screen height (truncated).
POINT MonitorStartPosition(int screenWidth, int screenHeight);
// The top of the bar while it is dragged: the pointer's screen y less the grip point, kept within
// the work area so that the whole bar stays reachable.
int MonitorDragTop(int pointerScreenY, int gripY, int barHeight, const RECT& workArea);
