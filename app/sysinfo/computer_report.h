// The computer report: processor, system, memory, hard disks, fixed volumes, partitions and
// display gathered into plain records, and the report text written from them. A step that cannot
// be gathered keeps its reason; the text marks that section "no disponible" and still shows every
// other section.
#pragma once

#include "partition_report.h"

#include <string>
#include <vector>

struct ProcessorRecord {
    std::string vendor;
    int mhz = 0, type = 0, family = 0, model = 0, stepping = 0;
    std::string name;
};

struct SystemRecord {
    unsigned long processors = 0, pageSize = 0, processorType = 0;
    unsigned long minAddress = 0, maxAddress = 0, activeMask = 0;
};

struct MemoryRecord {
    unsigned long load = 0;
    unsigned long long totalPhys = 0, availPhys = 0, totalPage = 0, availPage = 0, totalVirtual = 0, availVirtual = 0;
};

struct DiskGeometryRecord {
    long long cylinders = 0;
    unsigned long tracksPerCylinder = 0, sectorsPerTrack = 0, bytesPerSector = 0;
};

struct VolumeRecord {
    std::string root, total, used, free, serial, maxComponent, fileSystem;
};

struct DisplayRecord {
    int width = 0, height = 0, bitsPerPixel = 0, pixelWidth = 0, pixelHeight = 0, frequency = 0;
};

// Whether a step could be gathered, and if not, why.
struct GatherState {
    bool ok = false;
    std::string reason;
};

struct ComputerSnapshot {
    GatherState processorState;
    ProcessorRecord processor;
    SystemRecord system;
    GatherState memoryState;
    MemoryRecord memory;
    GatherState disksState;
    std::vector<DiskGeometryRecord> disks;
    std::vector<VolumeRecord> volumes;
    GatherState partitionsState;
    std::vector<PartitionRecord> partitions;
    GatherState displayState;
    DisplayRecord display;
};

// The texts of sections that could not be gathered: unavailable is a format with the section's
// name and the reason (both %s); the names come from the string table.
struct ComputerReportTexts {
    std::string unavailable;
    std::string processor, memory, disks, partitions, display;
};

// "%X" of the serial padded with zeros to eight digits, split in two halves: 0x1A2B3 → 0001-A2B3.
std::string VolumeSerialText(unsigned long serial);
// Bytes as whole megabytes: "%I64d MB" of bytes / 1024 / 1024.
std::string MegabytesText(unsigned long long bytes);
// A volume's record from its sizes, serial number, longest name component and file system.
VolumeRecord MakeVolumeRecord(const std::string& root, unsigned long long total, unsigned long long totalFree,
                              unsigned long serial, unsigned long maxComponent, const std::string& fileSystem);

// The report text.
std::string ComputerReportText(const ComputerSnapshot& s, const ComputerReportTexts& texts);

// The texts from the program's string table.
ComputerReportTexts LoadComputerReportTexts();
// Gathers every step of the running machine (a failing step keeps its reason).
void GatherComputer(ComputerSnapshot& s);
// The computer report of the running machine; sections that fail are marked, so it is always
// produced (reason stays empty).
bool ProduceComputerReport(std::string& text, std::string& reason);
