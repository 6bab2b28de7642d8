/*
 * Gathers tool-help data about running processes into CProcessReport's four arrays and writes them
 * as tab-separated tables. CollectProcesses must run first: the module, thread and heap collectors
 * loop over the processes it stored, keeping only those ProcessDetailed accepts. CToolhelp
 * resolves the entry points from kernel32.dll at run time. The heap walk goes through a
 * CHeapWalkApi table, so other entry points can stand in for the real ones. The text functions
 * read only the records.
 */
#include "process_report.h"

#include "fw/handles.h"
#include "fw/sysdll.h"
#include "fw/system_error.h"

namespace {

// Each entry point is resolved at construction and any of them may be null, so every collector
// checks the ones it calls before use.
struct CToolhelp {
    HMODULE kernel = LoadSystemLibrary("kernel32.dll");
    decltype(&CreateToolhelp32Snapshot) snapshot = GetSystemProc<decltype(&CreateToolhelp32Snapshot)>(kernel, "CreateToolhelp32Snapshot");
    decltype(&Process32First) processFirst = GetSystemProc<decltype(&Process32First)>(kernel, "Process32First");
    decltype(&Process32Next) processNext = GetSystemProc<decltype(&Process32Next)>(kernel, "Process32Next");
    decltype(&Module32First) moduleFirst = GetSystemProc<decltype(&Module32First)>(kernel, "Module32First");
    decltype(&Module32Next) moduleNext = GetSystemProc<decltype(&Module32Next)>(kernel, "Module32Next");
    decltype(&Thread32First) threadFirst = GetSystemProc<decltype(&Thread32First)>(kernel, "Thread32First");
    decltype(&Thread32Next) threadNext = GetSystemProc<decltype(&Thread32Next)>(kernel, "Thread32Next");
    CToolhelp() = default;
    // Copying is forbidden because the destructor frees the library handle, and two owners would
    // free it twice.
    CToolhelp(const CToolhelp&) = delete;
    CToolhelp& operator=(const CToolhelp&) = delete;
    ~CToolhelp()
    {
        if (kernel) FreeLibrary(kernel);
    }
    // The returned table holds pointers into the loaded library, so it must be used while this
    // object lives, as CollectHeaps() does.
    CHeapWalkApi Heaps() const
    {
        CHeapWalkApi api;
        api.snapshot = snapshot;
        api.listFirst = GetSystemProc<decltype(api.listFirst)>(kernel, "Heap32ListFirst");
        api.listNext = GetSystemProc<decltype(api.listNext)>(kernel, "Heap32ListNext");
        api.heapFirst = GetSystemProc<decltype(api.heapFirst)>(kernel, "Heap32First");
        api.heapNext = GetSystemProc<decltype(api.heapNext)>(kernel, "Heap32Next");
        api.close = &CloseHandle;
        return api;
    }
};

}  // namespace

bool ProcessDetailed(const CProcessRecord& process)
{
    // A process with 5 threads is detailed; one with 6 is not.
    return process.threads <= 5;
}

bool CProcessReport::CollectProcesses(CString& reason)
{
    // Cleared before any check, so a failure leaves an empty list rather than an older one.
    processes.clear();
    CToolhelp th;
    if (!th.snapshot || !th.processFirst || !th.processNext) {
        reason = "La lista de procesos no está disponible: " + SystemErrorText(ERROR_PROC_NOT_FOUND);
        return false;
    }
    CHandle snap(th.snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snap.IsValid()) {
        reason = "No se pudo leer la lista de procesos: " + SystemErrorText(GetLastError());
        return false;
    }
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    if (!th.processFirst(snap, &entry)) {
        reason = "No se pudo leer la lista de procesos: " + SystemErrorText(GetLastError());
        return false;
    }
    do {
        CProcessRecord r;
        r.name = entry.szExeFile;
        r.id = entry.th32ProcessID;
        r.parentId = entry.th32ParentProcessID;
        r.priority = entry.pcPriClassBase;
        r.threads = entry.cntThreads;
        processes.push_back(r);
        // The size field is set again before every next call, as it was before the first call.
        entry.dwSize = sizeof entry;
    } while (th.processNext(snap, &entry));
    return true;
}

void CProcessReport::CollectModules()
{
    modules.clear();
    CToolhelp th;
    // Without the entry points the module list stays empty, and no reason is given.
    if (!th.snapshot || !th.moduleFirst || !th.moduleNext) return;
    for (const CProcessRecord& p : processes) {
        if (!ProcessDetailed(p)) continue;
        CHandle snap(th.snapshot(TH32CS_SNAPMODULE, p.id));
        if (!snap.IsValid()) continue;
        MODULEENTRY32 entry{};
        entry.dwSize = sizeof entry;
        for (BOOL ok = th.moduleFirst(snap, &entry); ok; ok = th.moduleNext(snap, &entry)) {
            CModuleRecord r;
            r.processId = p.id;
            r.size = entry.modBaseSize;
            r.name = entry.szModule;
            r.path = entry.szExePath;
            modules.push_back(r);
            entry.dwSize = sizeof entry;
        }
    }
}

void CProcessReport::CollectThreads()
{
    threads.clear();
    CToolhelp th;
    if (!th.snapshot || !th.threadFirst || !th.threadNext) return;
    for (const CProcessRecord& p : processes) {
        if (!ProcessDetailed(p)) continue;
        // A thread snapshot lists the threads of every process. Entries are kept only when the
        // owner matches; otherwise each thread would be added once per detailed process.
        CHandle snap(th.snapshot(TH32CS_SNAPTHREAD, p.id));
        if (!snap.IsValid()) continue;
        THREADENTRY32 entry{};
        entry.dwSize = sizeof entry;
        for (BOOL ok = th.threadFirst(snap, &entry); ok; ok = th.threadNext(snap, &entry)) {
            if (entry.th32OwnerProcessID == p.id) {
                CThreadRecord r;
                r.id = entry.th32ThreadID;
                r.ownerId = entry.th32OwnerProcessID;
                r.priority = entry.tpBasePri;
                threads.push_back(r);
            }
            entry.dwSize = sizeof entry;
        }
    }
}

void CProcessReport::CollectHeaps()
{
    CToolhelp th;
    CollectHeaps(th.Heaps());
}

void CProcessReport::CollectHeaps(const CHeapWalkApi& api)
{
    heaps.clear();
    heapReason.Empty();
    // All six entry points are required. If one is missing, the reason names ERROR_PROC_NOT_FOUND
    // and no snapshot is taken.
    if (!api.snapshot || !api.listFirst || !api.listNext || !api.heapFirst || !api.heapNext || !api.close) {
        heapReason = "El sistema no permite recorrer los montones: " + SystemErrorText(ERROR_PROC_NOT_FOUND);
        return;
    }
    // anyList records whether any heap list was read. lastError keeps the last failure code seen
    // across all processes, for the reason text.
    bool anyList = false;
    DWORD lastError = ERROR_SUCCESS;
    for (const CProcessRecord& p : processes) {
        if (!ProcessDetailed(p)) continue;
        // Cleared first, so a failure code read afterwards belongs to this call and not to an
        // earlier one.
        SetLastError(ERROR_SUCCESS);
        HANDLE snap = api.snapshot(TH32CS_SNAPHEAPLIST, p.id);
        if (snap == INVALID_HANDLE_VALUE || snap == nullptr) {
            lastError = GetLastError();
            continue;
        }
        HEAPLIST32 list{};
        list.dwSize = sizeof list;
        SetLastError(ERROR_SUCCESS);
        if (!api.listFirst(snap, &list)) {
            // No heap list: Heap32First must not be reached (where heaps cannot be walked it ends
            // the process).
            lastError = GetLastError();
            // The snapshot is a raw handle from api, so each path closes it through api.close.
            api.close(snap);
            continue;
        }
        anyList = true;
        do {
            HEAPENTRY32 entry{};
            entry.dwSize = sizeof entry;
            // Walks the blocks of the current heap until heapFirst or heapNext returns FALSE.
            for (BOOL ok = api.heapFirst(&entry, p.id, list.th32HeapID); ok; ok = api.heapNext(&entry)) {
                CHeapRecord r;
                r.processId = p.id;
                r.address = static_cast<DWORD>(entry.dwAddress);
                r.size = static_cast<DWORD>(entry.dwBlockSize);
                r.flags = entry.dwFlags;
                heaps.push_back(r);
                entry.dwSize = sizeof entry;
            }
            list.dwSize = sizeof list;
        } while (api.listNext(snap, &list));
        api.close(snap);
    }
    // When no list was read, the heap table is empty and the reason is set. If no failure code was
    // recorded, for instance because no process is detailed, ERROR_NO_MORE_FILES is used so the
    // reason still names an error.
    if (!anyList) {
        if (lastError == ERROR_SUCCESS) lastError = ERROR_NO_MORE_FILES;
        heapReason = "El sistema no permite recorrer los montones: " + SystemErrorText(lastError);
    }
}

namespace {

// The format attribute lets the compiler check each format string against its arguments.
CString Line(const char* format, ...) __attribute__((format(gnu_printf, 1, 2)));
CString Line(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    CString s;
    s.FormatV(format, args);
    va_end(args);
    return s;
}

int Signed(DWORD v)
{
    // Lets %d print a DWORD. Values from 0x80000000 up print negative; 0x80000000 gives
    // -2147483648.
    return static_cast<int>(v);
}

}  // namespace

CString ProcessTableText(const std::vector<CProcessRecord>& processes)
{
    // Each column is left-aligned, padded to its width and followed by a tab. Header and rows
    // share widths, so the columns line up in the fixed-pitch box.
    CString text = Line("%-30s\t%-15s\t%-15s\t%-15s\t%-15s\r\n", "Nombre del procesador", "ID del procesador", "ID padre",
                        "Prioridad", "Hilos hijos");
    for (const CProcessRecord& p : processes)
        text += Line("%-30s\t%-15d\t%-15d\t%-15d\t%-15d\r\n", p.name.GetString(), Signed(p.id), Signed(p.parentId),
                     static_cast<int>(p.priority), Signed(p.threads));
    return text;
}

CString ModuleTableText(const std::vector<CModuleRecord>& modules)
{
    CString text = Line("%-15s\t%-15s\t%-30s\t%-30s\r\n", "Process ID", "Module Size", "Module Name", "Module Path");
    for (const CModuleRecord& m : modules)
        text += Line("%-15d\t%-15d\t%-30s\t%-30s\r\n", Signed(m.processId), Signed(m.size), m.name.GetString(),
                     m.path.GetString());
    return text;
}

CString ThreadTableText(const std::vector<CThreadRecord>& threads)
{
    CString text = Line("%-15s\t%-15s\t%-10s\r\n", "Thread ID", "Owner Proc ID", "Priority");
    for (const CThreadRecord& t : threads)
        text += Line("%-15d\t%-15d\t%-10d\r\n", Signed(t.id), Signed(t.ownerId), static_cast<int>(t.priority));
    return text;
}

CString HeapTableText(const std::vector<CHeapRecord>& heaps, const CString& emptyReason)
{
    CString text = Line("%-15s\t%-15s\t%-15s\t%-10s\r\n", "Process ID", "Address", "Block Size", "Flag");
    for (const CHeapRecord& h : heaps)
        text += Line("%-15d\t%-15d\t%-15d\t%-10d\r\n", Signed(h.processId), Signed(h.address), Signed(h.size),
                     Signed(h.flags));
    // The reason line appears only when the table is empty; with one or more rows it is left out
    // even if set.
    if (heaps.empty() && !emptyReason.IsEmpty()) text += "(" + emptyReason + ")\r\n";
    return text;
}

CString ProcessReportTextFrom(const CProcessReport& report)
{
    // The titles and tables follow in a fixed order, with each later title preceded by a blank
    // line.
    CString text = "Procesos\r\n";
    text += ProcessTableText(report.processes);
    text += "\r\nMódulos\r\n";
    text += ModuleTableText(report.modules);
    text += "\r\nHilos\r\n";
    text += ThreadTableText(report.threads);
    text += "\r\nMontones\r\n";
    text += HeapTableText(report.heaps, report.heapReason);
    return text;
}

bool ProcessReportText(CString& text, CString& reason)
{
    // A fresh report on each call, so nothing carries over. If the processes cannot be read, the
    // reason is set and text is left untouched.
    CProcessReport report;
    if (!report.CollectProcesses(reason)) return false;
    report.CollectModules();
    report.CollectThreads();
    report.CollectHeaps();
    text = ProcessReportTextFrom(report);
    return true;
}
