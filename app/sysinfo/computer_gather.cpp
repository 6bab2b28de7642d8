// The gathering half of the computer and partition reports: the calls on the running machine.
#include "computer_report.h"
#include "cpu_info.h"
#include "fw/cstring.h"
#include "fw/handles.h"
#include "resource.h"

#include <windows.h>
#include <winioctl.h>

#include <cstdio>

namespace {

// Turns a resource string into a std::string, so the report code has no resource or CString types.
std::string Loaded(UINT id) { return LoadStringText(id).GetString(); }

// The loaded text is itself the printf format: it receives the drive number, then the error code.
// The memory reason passes 0 as its drive.
std::string Reason(UINT id, int drive, unsigned long error)
{
    char buf[512];
    std::snprintf(buf, sizeof buf, Loaded(id).c_str(), drive, error);
    return buf;
}

HANDLE OpenDrive(int n)
{
    char path[64];
    std::snprintf(path, sizeof path, "\\\\.\\PhysicalDrive%d", n);
    // Desired access 0 opens the physical drive only for queries such as geometry and layout, with
    // no read or write rights.
    return CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
}

// Drives are numbered from 0 with no gaps assumed: the first drive that cannot be opened, or whose
// geometry cannot be read, ends the list. Only a failure on drive 0 records a reason, so with
// drives 0 and 1 present, the failed open of drive 2 just stops the loop.
void GatherDisks(ComputerSnapshot& s)
{
    s.disks.clear();
    for (int n = 0;; ++n) {
        CHandle drive(OpenDrive(n));
        if (!drive.IsValid()) {
            if (n == 0) s.disksState.reason = Reason(IDS_COMPUTER_REASON_NO_DRIVE, n, GetLastError());
            break;
        }
        DISK_GEOMETRY g{};
        DWORD got = 0;
        BOOL ok = DeviceIoControl(drive, IOCTL_DISK_GET_DRIVE_GEOMETRY, nullptr, 0, &g, sizeof g, &got, nullptr);
        // The error is taken right after the call, before anything else can overwrite it.
        DWORD error = GetLastError();
        if (!ok) {
            if (n == 0) s.disksState.reason = Reason(IDS_COMPUTER_REASON_GEOMETRY, n, error);
            break;
        }
        DiskGeometryRecord d;
        d.cylinders = g.Cylinders.QuadPart;
        d.tracksPerCylinder = g.TracksPerCylinder;
        d.sectorsPerTrack = g.SectorsPerTrack;
        d.bytesPerSector = g.BytesPerSector;
        s.disks.push_back(d);
    }
    // The section counts as read when at least one drive gave its geometry.
    s.disksState.ok = !s.disks.empty();
}

void GatherVolumes(ComputerSnapshot& s)
{
    s.volumes.clear();
    // Only letters C to Z are tried, and only fixed drives. A drive whose size or volume
    // information cannot be read is skipped without a reason, so the volume list has no
    // unavailable state.
    for (char letter = 'C'; letter <= 'Z'; ++letter) {
        const char root[4] = {letter, ':', '\\', 0};
        if (GetDriveTypeA(root) != DRIVE_FIXED) continue;
        ULARGE_INTEGER avail{}, total{}, totalFree{};
        if (!GetDiskFreeSpaceExA(root, &avail, &total, &totalFree)) continue;
        char name[256] = {}, fs[256] = {};
        DWORD serial = 0, maxComponent = 0, flags = 0;
        if (!GetVolumeInformationA(root, name, sizeof name, &serial, &maxComponent, &flags, fs, sizeof fs)) continue;
        s.volumes.push_back(MakeVolumeRecord(root, total.QuadPart, totalFree.QuadPart, serial, maxComponent, fs));
    }
}

}  // namespace

ComputerReportTexts LoadComputerReportTexts()
{
    ComputerReportTexts t;
    t.unavailable = Loaded(IDS_COMPUTER_UNAVAILABLE);
    t.processor = Loaded(IDS_COMPUTER_SECTION_PROCESSOR);
    t.memory = Loaded(IDS_COMPUTER_SECTION_MEMORY);
    t.disks = Loaded(IDS_COMPUTER_SECTION_DISKS);
    t.partitions = Loaded(IDS_COMPUTER_SECTION_PARTITIONS);
    t.display = Loaded(IDS_COMPUTER_SECTION_DISPLAY);
    return t;
}

// Walks the drives like GatherDisks, appending each drive's partitions to records. Running out of
// drives after at least one is success. No drive at all, or a layout that cannot be read on any
// drive, is a failure with that drive's reason, and the records already appended are left in
// place.
bool GatherPartitions(std::vector<PartitionRecord>& records, std::string& reason)
{
    records.clear();
    for (int n = 0;; ++n) {
        CHandle drive(OpenDrive(n));
        if (!drive.IsValid()) {
            if (n > 0) return true;
            reason = Reason(IDS_COMPUTER_REASON_NO_DRIVE, n, GetLastError());
            return false;
        }
        LayoutQueryResult layout =
            QueryLayoutGrowing([&drive](unsigned char* buffer, unsigned long size, unsigned long* returned) {
                DWORD got = 0;
                BOOL ok = DeviceIoControl(drive, IOCTL_DISK_GET_DRIVE_LAYOUT_EX, nullptr, 0, buffer, size, &got, nullptr);
                *returned = got;
                // The lambda gives back 0 on success or the system error code, and reports the
                // bytes returned through returned.
                return ok ? 0ul : static_cast<unsigned long>(GetLastError());
            });
        if (layout.error != 0) {
            reason = Reason(IDS_COMPUTER_REASON_LAYOUT, n, layout.error);
            return false;
        }
        // The buffer's full size is passed; ParsePartitionLayout gets the drive number so each
        // record can name its disk.
        ParsePartitionLayout(n, layout.buffer.data(), layout.buffer.size(), records);
    }
}

// Used on its own for the partition report; unlike ProduceComputerReport it can fail, and then
// text is left untouched.
bool ProducePartitionReport(std::string& text, std::string& reason)
{
    std::vector<PartitionRecord> records;
    if (!GatherPartitions(records, reason)) return false;
    text = PartitionSectionsText(records);
    return true;
}

void GatherComputer(ComputerSnapshot& s)
{
    // Resets every record and state, so nothing from an earlier gather survives into this one.
    s = ComputerSnapshot();
    {
        CPUInfo cpu;
        // Without CPUID the processor section is left not ok and gets a reason, and the rest of
        // the gather continues.
        if (cpu.DoesCPUSupportCPUID()) {
            s.processorState.ok = true;
            s.processor.vendor = cpu.GetVendorID();
            s.processor.mhz = cpu.GetProcessorClockFrequency();
            s.processor.type = cpu.GetTypeID();
            s.processor.family = cpu.GetFamilyID();
            s.processor.model = cpu.GetModelID();
            s.processor.stepping = cpu.GetSteppingCode();
            s.processor.name = cpu.GetExtendedProcessorName();
        } else {
            s.processorState.reason = Loaded(IDS_COMPUTER_REASON_NO_CPUID);
        }
    }
    // GetSystemInfo cannot fail, so the system record has no state and is always printed.
    SYSTEM_INFO si{};
    GetSystemInfo(&si);
    s.system.processors = si.dwNumberOfProcessors;
    s.system.pageSize = si.dwPageSize;
    s.system.processorType = si.dwProcessorType;
    s.system.minAddress = reinterpret_cast<unsigned long>(si.lpMinimumApplicationAddress);
    s.system.maxAddress = reinterpret_cast<unsigned long>(si.lpMaximumApplicationAddress);
    s.system.activeMask = static_cast<unsigned long>(si.dwActiveProcessorMask);

    MEMORYSTATUSEX ms{};
    ms.dwLength = sizeof ms;
    if (GlobalMemoryStatusEx(&ms)) {
        s.memoryState.ok = true;
        s.memory.load = ms.dwMemoryLoad;
        s.memory.totalPhys = ms.ullTotalPhys;
        s.memory.availPhys = ms.ullAvailPhys;
        s.memory.totalPage = ms.ullTotalPageFile;
        s.memory.availPage = ms.ullAvailPageFile;
        s.memory.totalVirtual = ms.ullTotalVirtual;
        s.memory.availVirtual = ms.ullAvailVirtual;
    } else {
        s.memoryState.reason = Reason(IDS_COMPUTER_REASON_MEMORY, 0, GetLastError());
    }

    GatherDisks(s);
    GatherVolumes(s);
    // The partitions go into the snapshot and are also printed within the computer report.
    s.partitionsState.ok = GatherPartitions(s.partitions, s.partitionsState.reason);

    // Width and height come from the screen metrics even when the display settings below cannot be
    // read.
    s.display.width = GetSystemMetrics(SM_CXSCREEN);
    s.display.height = GetSystemMetrics(SM_CYSCREEN);
    DEVMODEA dm{};
    dm.dmSize = sizeof dm;
    if (EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &dm)) {
        s.displayState.ok = true;
        s.display.bitsPerPixel = static_cast<int>(dm.dmBitsPerPel);
        s.display.pixelWidth = static_cast<int>(dm.dmPelsWidth);
        s.display.pixelHeight = static_cast<int>(dm.dmPelsHeight);
        s.display.frequency = static_cast<int>(dm.dmDisplayFrequency);
    } else {
        s.displayState.reason = Loaded(IDS_COMPUTER_REASON_DISPLAY);
    }
}

// Always returns true with an empty reason: sections that failed are described inside the text
// instead.
bool ProduceComputerReport(std::string& text, std::string& reason)
{
    ComputerSnapshot s;
    GatherComputer(s);
    text = ComputerReportText(s, LoadComputerReportTexts());
    reason.clear();
    return true;
}
