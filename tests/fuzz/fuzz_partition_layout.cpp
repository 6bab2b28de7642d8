// Fuzzes the partition layout parser with the bytes a drive could return: the first byte picks the
// drive number, the rest is the layout. Every record must have a length, the list must stay sorted
// by drive and partition number, and every record must be written as its report section.
//   clang++ -std=c++17 -fsanitize=fuzzer,address,undefined -I app/sysinfo \
//     tests/fuzz/fuzz_partition_layout.cpp app/sysinfo/partition_report.cpp -o fuzz_partition_layout
//   ./fuzz_partition_layout tests/fuzz/corpus/partition_layout
#include "partition_report.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
void Require(bool ok)
{
    if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    std::vector<PartitionRecord> records;
    const int drive = data[0] % 4;
    // Twice, as a second drive would add its partitions to the same list.
    const int added = ParsePartitionLayout(drive, data + 1, size - 1, records);
    ParsePartitionLayout(3 - drive, data + 1, size - 1, records);
    Require(added >= 0 && static_cast<size_t>(added) * 2 == records.size());
    Require(size - 1 < kLayoutHeaderSize || records.size() <= 2 * ((size - 1 - kLayoutHeaderSize) / kLayoutEntrySize));
    for (size_t i = 0; i < records.size(); ++i) {
        Require(records[i].length != 0 && !records[i].style.empty());
        if (i > 0) {
            const PartitionRecord& a = records[i - 1];
            const PartitionRecord& b = records[i];
            Require(a.drive < b.drive || (a.drive == b.drive && a.number <= b.number));
        }
        Require(PartitionSectionText(records[i]).find(records[i].style) != std::string::npos);
    }
    // The growing query over the same bytes as a drive that needs (first byte % 8) + 1 entries.
    const unsigned long need = data[0] % 8 + 1;
    LayoutQueryResult r = QueryLayoutGrowing([&](unsigned char* buffer, unsigned long room, unsigned long* returned) {
        if (room < kLayoutHeaderSize + kLayoutEntrySize * need) return kErrorInsufficientBuffer;
        for (size_t i = 0; i + 1 < size && i < room; ++i) buffer[i] = data[i + 1];
        *returned = room;
        return 0ul;
    });
    Require(r.error == 0 && r.attempts == static_cast<int>(need));
    return 0;
}
