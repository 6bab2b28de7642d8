// The process report: its tables written from recorded records, the heap walk on doubles of the
// tool-help calls (it must never enter a heap where the heap list could not be read), and the
// report of the machine's own processes under Wine.
#include "process_report.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Copies the CString's characters up to their first NUL into a std::string, so that gtest can
// compare it with literals and print it when an expectation fails.
std::string S(const CString& s)
{
    return std::string(s.GetString());
}

// The name column is padded to 30 characters and the others to 15: "explorer.exe" is 12 characters
// followed by 18 spaces, and "1234" is followed by 11. A header that is already wider, such as "ID
// del procesador" at 17 characters, is written whole with no padding and is not cut.
TEST(ProcessTables, ProcessTableFromRecords)
{
    std::vector<CProcessRecord> p(2);
    p[0].name = "explorer.exe";
    p[0].id = 1234;
    p[0].parentId = 8;
    p[0].priority = 8;
    p[0].threads = 12;
    // A name longer than 30 characters widens its column; the later columns shift.
    p[1].name = "a-very-long-process-name-here-x.exe";
    // 0x80000001 read as a signed 32-bit value is -2147483648 + 1, which is -2147483647.
    p[1].id = 0x80000001;  // prints as a signed decimal
    p[1].parentId = 1234;
    p[1].priority = 13;
    p[1].threads = 5;
    // The 35-character name gets no padding, so its tab comes straight after it and every later
    // column on that row starts further right.
    EXPECT_EQ("Nombre del procesador         \tID del procesador\tID padre       \tPrioridad      \tHilos hijos    \r\n"
              "explorer.exe                  \t1234           \t8              \t8              \t12             \r\n"
              "a-very-long-process-name-here-x.exe\t-2147483647    \t1234           \t13             \t5              \r\n",
              S(ProcessTableText(p)));
}

// Modules use 15-wide ID and size columns and 30-wide name and path columns. The 32-character path
// is longer than 30, so it gets no padding and the row still ends with "\r\n". The thread priority
// column is 10 wide and printed signed, so -2 is followed by 8 spaces.
TEST(ProcessTables, ModuleThreadAndHeapTables)
{
    std::vector<CModuleRecord> m(1);
    m[0].processId = 42;
    m[0].size = 65536;
    m[0].name = "kernel32.dll";
    m[0].path = "C:\\windows\\system32\\kernel32.dll";
    EXPECT_EQ("Process ID     \tModule Size    \tModule Name                   \tModule Path                   \r\n"
              "42             \t65536          \tkernel32.dll                  \tC:\\windows\\system32\\kernel32.dll\r\n",
              S(ModuleTableText(m)));

    std::vector<CThreadRecord> t(2);
    t[0].id = 100;
    t[0].ownerId = 42;
    t[0].priority = 8;
    t[1].id = 101;
    t[1].ownerId = 42;
    t[1].priority = -2;
    EXPECT_EQ("Thread ID      \tOwner Proc ID  \tPriority  \r\n"
              "100            \t42             \t8         \r\n"
              "101            \t42             \t-2        \r\n",
              S(ThreadTableText(t)));

    std::vector<CHeapRecord> h(1);
    h[0].processId = 42;
    // 0x90000000 is printed as a signed 32-bit number: 2415919104 - 4294967296 = -1879048192.
    h[0].address = 0x90000000;
    h[0].size = 24;
    h[0].flags = 1;
    EXPECT_EQ("Process ID     \tAddress        \tBlock Size     \tFlag      \r\n"
              "42             \t-1879048192    \t24             \t1         \r\n",
              S(HeapTableText(h, "ignored while there are heaps")));
    // When the list is empty, the header is still written, and the reason follows on its own line
    // in parentheses.
    EXPECT_EQ("Process ID     \tAddress        \tBlock Size     \tFlag      \r\n"
              "(El sistema no permite recorrer los montones: motivo)\r\n",
              S(HeapTableText({}, "El sistema no permite recorrer los montones: motivo")));
}

// The limit is five threads or fewer: 5 is detailed and 6 is not, and 0 counts as detailed.
TEST(ProcessTables, DetailOnlyForFiveThreadsOrFewer)
{
    struct Case {
        DWORD threads;
        bool detailed;
    } cases[] = {{0, true}, {1, true}, {5, true}, {6, false}, {40, false}};
    for (const Case& c : cases) {
        CProcessRecord p;
        p.threads = c.threads;
        EXPECT_EQ(c.detailed, ProcessDetailed(p)) << c.threads;
    }
}

// Each table keeps its header even when it has no rows. The sections after the first start with a
// blank line and their title. Fields the record never set (parent, priority) print as 0.
TEST(ProcessTables, ReportTextHasTheFourTablesUnderTheirTitles)
{
    CProcessReport r;
    r.processes.resize(1);
    r.processes[0].name = "a.exe";
    r.processes[0].id = 7;
    r.processes[0].threads = 1;
    r.heapReason = "sin montones";
    EXPECT_EQ("Procesos\r\n"
              "Nombre del procesador         \tID del procesador\tID padre       \tPrioridad      \tHilos hijos    \r\n"
              "a.exe                         \t7              \t0              \t0              \t1              \r\n"
              "\r\nMódulos\r\n"
              "Process ID     \tModule Size    \tModule Name                   \tModule Path                   \r\n"
              "\r\nHilos\r\n"
              "Thread ID      \tOwner Proc ID  \tPriority  \r\n"
              "\r\nMontones\r\n"
              "Process ID     \tAddress        \tBlock Size     \tFlag      \r\n"
              "(sin montones)\r\n",
              S(ProcessReportTextFrom(r)));
}

// Doubles of the heap-walk calls: the snapshot and the heap list answer as the table says; any
// entry into a heap where no list was read is counted as a fault.
struct HeapDouble {
    // When true, FakeSnapshot returns INVALID_HANDLE_VALUE.
    bool snapshotFails = false;
    // When true, FakeListFirst reports that no heap list can be read.
    bool listFirstFails = false;
    // Counts every entry into a heap. A walk that read no heap list must leave it at 0.
    int heapFirstCalls = 0;
    // Counts snapshot handles the walk closes, so that an opened snapshot is seen to be released
    // and no close is counted when none opened.
    int closes = 0;
    // Counts the blocks handed out for the current heap. FakeHeapFirst sets it to 1, and
    // FakeHeapNext stops once it reaches 2.
    int blocks = 0;
};
// The doubles are plain WINAPI functions with no room for a context pointer, so they share this
// global. Each case resets it with HeapDouble{}.
HeapDouble g_heap;
// Returned as the snapshot handle when the snapshot succeeds. None of the doubles reads the handle
// they are passed.
HANDLE const kSnap = reinterpret_cast<HANDLE>(0x1234);

HANDLE WINAPI FakeSnapshot(DWORD flags, DWORD)
{
    // Any flag set other than TH32CS_SNAPHEAPLIST is answered as a failure. ERROR_BAD_LENGTH gives
    // the report a system message to append to its reason.
    if (flags != TH32CS_SNAPHEAPLIST || g_heap.snapshotFails) {
        SetLastError(ERROR_BAD_LENGTH);
        return INVALID_HANDLE_VALUE;
    }
    return kSnap;
}
BOOL WINAPI FakeListFirst(HANDLE, LPHEAPLIST32 list)
{
    if (g_heap.listFirstFails) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    // Each listed process gets exactly one heap, with ID 0x500000, because FakeListNext always
    // answers FALSE.
    list->th32HeapID = 0x500000;
    return TRUE;
}
BOOL WINAPI FakeListNext(HANDLE, LPHEAPLIST32)
{
    return FALSE;
}
BOOL WINAPI FakeHeapFirst(LPHEAPENTRY32 e, DWORD, ULONG_PTR heap)
{
    ++g_heap.heapFirstCalls;
    // This check comes after the counter, so a walk that enters a heap after a failed list still
    // gets FALSE while the entry is recorded as a fault.
    if (g_heap.snapshotFails || g_heap.listFirstFails) return FALSE;
    g_heap.blocks = 1;
    // The first block is at the heap ID plus 0x10, for example 0x500000 + 0x10 = 0x500010, with
    // size 32 and fixed.
    e->dwAddress = heap + 0x10;
    e->dwBlockSize = 32;
    e->dwFlags = LF32_FIXED;
    return TRUE;
}
BOOL WINAPI FakeHeapNext(LPHEAPENTRY32 e)
{
    // Yields one more block, then FALSE, so each heap has two blocks: 0x500010 (32, fixed) and
    // 0x500030 (64, free).
    if (g_heap.blocks >= 2) return FALSE;
    ++g_heap.blocks;
    e->dwAddress += 0x20;
    e->dwBlockSize = 64;
    e->dwFlags = LF32_FREE;
    return TRUE;
}
BOOL WINAPI FakeClose(HANDLE)
{
    ++g_heap.closes;
    return TRUE;
}

// Bundles the six doubles into the table that CollectHeaps takes in place of the real tool-help
// calls.
CHeapWalkApi FakeApi()
{
    CHeapWalkApi api;
    api.snapshot = FakeSnapshot;
    api.listFirst = FakeListFirst;
    api.listNext = FakeListNext;
    api.heapFirst = FakeHeapFirst;
    api.heapNext = FakeHeapNext;
    api.close = FakeClose;
    return api;
}

// Process 10 has 2 threads and is detailed. Process 20 has 9 and is not, so only process 10's
// heaps may be walked.
CProcessReport TwoProcesses()
{
    CProcessReport r;
    r.processes.resize(2);
    r.processes[0].id = 10;
    r.processes[0].threads = 2;
    r.processes[1].id = 20;
    r.processes[1].threads = 9;  // not detailed
    return r;
}

TEST(HeapWalk, NeverEntersAHeapWhenTheHeapListCannotBeRead)
{
    struct Case {
        bool snapshotFails, listFirstFails;
        const char* reasonStart;
        int closes;
    } cases[] = {
        {true, false, "El sistema no permite recorrer los montones: ", 0},
        {false, true, "El sistema no permite recorrer los montones: ", 1},
    };
    for (const Case& c : cases) {
        // Resets all the counters and switches so that one case's counts cannot leak into the
        // next.
        g_heap = HeapDouble{};
        g_heap.snapshotFails = c.snapshotFails;
        g_heap.listFirstFails = c.listFirstFails;
        CProcessReport r = TwoProcesses();
        r.CollectHeaps(FakeApi());
        EXPECT_EQ(0, g_heap.heapFirstCalls);
        // A failed snapshot leaves no handle to close, so 0 is expected. A failed heap list comes
        // after a successful snapshot, so that handle must be closed once.
        EXPECT_EQ(c.closes, g_heap.closes);
        EXPECT_TRUE(r.heaps.empty());
        EXPECT_EQ(0u, S(r.heapReason).find(c.reasonStart)) << S(r.heapReason);
        // The fixed prefix is 45 characters long, so a length over 46 needs at least two
        // characters of system text after it.
        EXPECT_GT(r.heapReason.GetLength(), 46);  // the system's reason follows
    }
}

TEST(HeapWalk, WalksTheBlocksOfEveryHeapOfTheSmallProcesses)
{
    g_heap = HeapDouble{};
    CProcessReport r = TwoProcesses();
    r.CollectHeaps(FakeApi());
    // Only one heap is entered even though there are two processes: the 9-thread process is
    // skipped.
    EXPECT_EQ(1, g_heap.heapFirstCalls);
    EXPECT_EQ(1, g_heap.closes);
    EXPECT_TRUE(r.heapReason.IsEmpty());
    // Both blocks belong to process 10, in the order FakeHeapFirst and FakeHeapNext gave them.
    ASSERT_EQ(2u, r.heaps.size());
    EXPECT_EQ(10u, r.heaps[0].processId);
    EXPECT_EQ(0x500010u, r.heaps[0].address);
    EXPECT_EQ(32u, r.heaps[0].size);
    EXPECT_EQ(static_cast<DWORD>(LF32_FIXED), r.heaps[0].flags);
    // The second block is the first block's address plus 0x20: 0x500010 + 0x20 = 0x500030.
    EXPECT_EQ(0x500030u, r.heaps[1].address);
    EXPECT_EQ(64u, r.heaps[1].size);
}

// The machine's own processes: this test program is among them with its modules and threads; the
// heap list cannot be read here and the report says why.
TEST(ProcessReportOnSystem, ListsItselfWithModulesAndThreadsAndExplainsTheHeaps)
{
    CProcessReport r;
    CString reason;
    ASSERT_TRUE(r.CollectProcesses(reason)) << S(reason);
    const DWORD self = GetCurrentProcessId();
    const CProcessRecord* me = nullptr;
    for (const CProcessRecord& p : r.processes)
        if (p.id == self) me = &p;
    ASSERT_NE(nullptr, me);
    // The process name is recorded as the executable's file name.
    EXPECT_EQ("test_process_device_reports.exe", S(me->name));
    // Only a process with five threads or fewer is detailed, so this test program must stay under
    // that limit for its own rows to appear.
    ASSERT_TRUE(ProcessDetailed(*me)) << me->threads;

    r.CollectModules();
    bool exe = false, kernel = false;
    for (const CModuleRecord& m : r.modules) {
        if (m.processId != self) continue;
        // lstrcmpiA compares without case, so the module name's case does not have to match the
        // literal.
        exe = exe || lstrcmpiA(m.name, "test_process_device_reports.exe") == 0;
        kernel = kernel || lstrcmpiA(m.name, "kernel32.dll") == 0;
    }
    EXPECT_TRUE(exe);
    EXPECT_TRUE(kernel);

    r.CollectThreads();
    bool thread = false;
    for (const CThreadRecord& t : r.threads) {
        // No thread record may have a zero owner process ID.
        EXPECT_NE(0u, t.ownerId);
        thread = thread || (t.ownerId == self && t.id == GetCurrentThreadId());
    }
    EXPECT_TRUE(thread);

    // Without an argument, CollectHeaps makes the system's own calls instead of the doubles.
    r.CollectHeaps();
    EXPECT_TRUE(r.heaps.empty());
    EXPECT_EQ(0u, S(r.heapReason).find("El sistema no permite recorrer los montones: ")) << S(r.heapReason);

    CString text;
    ASSERT_TRUE(ProcessReportText(text, reason)) << S(reason);
    const std::string t = S(text);
    // The report must start with the process title and the process table header at position 0.
    EXPECT_EQ(0u, t.find("Procesos\r\nNombre del procesador"));
    EXPECT_NE(std::string::npos, t.find("\r\ntest_process_device_reports.exe"));
    EXPECT_NE(std::string::npos, t.find("\r\nMódulos\r\n"));
    EXPECT_NE(std::string::npos, t.find("\r\nHilos\r\n"));
    EXPECT_NE(std::string::npos, t.find("\r\nMontones\r\n"));
    EXPECT_NE(std::string::npos, t.find("\r\n(El sistema no permite recorrer los montones: "));
}

}  // namespace
