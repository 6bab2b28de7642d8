// The process report: tool-help snapshots of the running processes, and of the modules, threads and
// heaps of the small processes (five threads or fewer), turned into plain-text tables.
//
// Gathering fills plain records; the tables are written from the records by pure functions, so the
// texts are the same for recorded records as for the machine's own. Heaps are walked only where the
// system can walk them: every result of the heap-list calls is checked before a heap is entered,
// because a system without heap walking (Wine) ends the process inside Heap32First. When no heap
// could be walked the heap table says why instead of standing empty.
#pragma once

#include "fw/cstring.h"

#include <windows.h>
#include <tlhelp32.h>
#include <vector>

struct CProcessRecord {
    CString name;
    DWORD id = 0;
    DWORD parentId = 0;
    LONG priority = 0;
    DWORD threads = 0;
};

struct CModuleRecord {
    DWORD processId = 0;
    DWORD size = 0;
    CString name;
    CString path;
};

struct CThreadRecord {
    DWORD id = 0;
    DWORD ownerId = 0;
    LONG priority = 0;
};

struct CHeapRecord {
    DWORD processId = 0;
    DWORD address = 0;
    DWORD size = 0;
    DWORD flags = 0;
};

// The tool-help entry points the heap walk uses; the real ones come from kernel32.dll at run time.
struct CHeapWalkApi {
    HANDLE(WINAPI* snapshot)(DWORD flags, DWORD processId) = nullptr;
    BOOL(WINAPI* listFirst)(HANDLE snapshot, LPHEAPLIST32 list) = nullptr;
    BOOL(WINAPI* listNext)(HANDLE snapshot, LPHEAPLIST32 list) = nullptr;
    BOOL(WINAPI* heapFirst)(LPHEAPENTRY32 entry, DWORD processId, ULONG_PTR heapId) = nullptr;
    BOOL(WINAPI* heapNext)(LPHEAPENTRY32 entry) = nullptr;
    BOOL(WINAPI* close)(HANDLE handle) = nullptr;
};

class CProcessReport {
public:
    std::vector<CProcessRecord> processes;
    std::vector<CModuleRecord> modules;
    std::vector<CThreadRecord> threads;
    std::vector<CHeapRecord> heaps;
    // Why the heap table is empty when no heap list could be read ("" when at least one was).
    CString heapReason;

    // Each clears its array first. Processes: false (with the reason) when the snapshot or its
    // first entry fails. The others cover the processes collected before that have five threads
    // or fewer; a process whose snapshot fails contributes nothing.
    bool CollectProcesses(CString& reason);
    void CollectModules();
    void CollectThreads();
    void CollectHeaps();
    void CollectHeaps(const CHeapWalkApi& api);
};

// Whether a process's modules, threads and heaps are listed (five threads or fewer).
bool ProcessDetailed(const CProcessRecord& process);

// The tables: a header line, then one line per record, CR LF each.
CString ProcessTableText(const std::vector<CProcessRecord>& processes);
CString ModuleTableText(const std::vector<CModuleRecord>& modules);
CString ThreadTableText(const std::vector<CThreadRecord>& threads);
// With no records and a reason, the header is followed by the line "(reason)".
CString HeapTableText(const std::vector<CHeapRecord>& heaps, const CString& emptyReason);

// The four tables under their titles, as the console tool prints them.
CString ProcessReportTextFrom(const CProcessReport& report);

// Gathers everything and writes the report; false with the reason when the processes cannot be read.
bool ProcessReportText(CString& text, CString& reason);
