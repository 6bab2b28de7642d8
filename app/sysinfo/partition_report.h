// Partitions of the physical drives: the layout bytes that IOCTL_DISK_GET_DRIVE_LAYOUT_EX returns
// turned into records, the growing-buffer query that reads them, and the report sections.
// Everything but GatherPartitions is plain code: it is fed recorded layouts in the tests and
// fuzzed natively.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct PartitionRecord {
    int drive = 0;              // n of \\.\PhysicalDrive<n>, from 0
    int number = 0;             // partition number as the layout gives it
    long long offset = 0;       // starting offset in bytes
    long long length = 0;       // length in bytes
    std::string style;
    std::string description;    // possibly several lines
};

// Layout sizes of DRIVE_LAYOUT_INFORMATION_EX and PARTITION_INFORMATION_EX.
const unsigned long kLayoutHeaderSize = 48;
const unsigned long kLayoutEntrySize = 144;
const unsigned long kErrorInsufficientBuffer = 122;
const unsigned long kErrorMoreData = 234;
const int kLayoutMaxAttempts = 101;

// Text of an MBR partition type byte; "Unknown Type." for the types not known.
const char* PartitionTypeText(unsigned char type);
// "TRUE" for non-zero, "FALSE" for zero.
const char* PartitionBoolText(unsigned char value);
// A GUID of 16 bytes in layout order as XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX (upper case, no braces).
std::string PartitionGuidText(const unsigned char* guid);

// Adds the partitions of one drive's layout bytes to records, kept sorted by drive, then
// partition number (a new record goes in front of equal keys). Every entry slot the bytes hold
// whole is examined; empty slots and MBR extended containers (type 0x05) are left out. Returns the
// number of records added.
int ParsePartitionLayout(int drive, const unsigned char* data, size_t size, std::vector<PartitionRecord>& records);

// One layout query: fills buffer (size bytes, zero-filled), sets *returned to the bytes written;
// answers 0 on success or the system error code.
typedef std::function<unsigned long(unsigned char* buffer, unsigned long size, unsigned long* returned)> LayoutQuery;

struct LayoutQueryResult {
    unsigned long error = 0;   // 0: buffer holds the layout
    int attempts = 0;
    std::vector<unsigned char> buffer;
};

// Queries with room for 1, 2, 3 … entries while the answer is ERROR_INSUFFICIENT_BUFFER with
// nothing returned or ERROR_MORE_DATA, at most kLayoutMaxAttempts times.
LayoutQueryResult QueryLayoutGrowing(const LayoutQuery& query);

// The report section of one partition.
std::string PartitionSectionText(const PartitionRecord& r);
// All sections in list order.
std::string PartitionSectionsText(const std::vector<PartitionRecord>& records);

// Reads the layouts of \\.\PhysicalDrive0, 1, … until one does not open. False with reason when
// drive 0 does not open or a layout query fails (records gathered so far stay).
bool GatherPartitions(std::vector<PartitionRecord>& records, std::string& reason);

// The partition report: the sections of every partition, or false with the reason.
bool ProducePartitionReport(std::string& text, std::string& reason);
