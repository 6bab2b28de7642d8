// The performance-data block the system returns for the network-interface object: a walk of
// records whose every length and offset comes from the block itself.
#include "fuzz_check.h"
#include "perf_data.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte chooses which object and counter are looked for: the network interface's byte
    // counters, or the indices written in the next eight bytes. The rest is the block, copied so that
    // the sanitizer sees its exact end.
    if (size < 1) return 0;
    DWORD objectIndex = PERF_OBJECT_NETWORK_INTERFACE;
    DWORD counterIndex = data[0] & 1 ? PERF_COUNTER_BYTES_RECEIVED : PERF_COUNTER_BYTES_TOTAL;
    size_t at = 1;
    if ((data[0] & 2) && size >= 9) {
        std::memcpy(&objectIndex, data + 1, 4);
        std::memcpy(&counterIndex, data + 5, 4);
        at = 9;
    }
    std::vector<BYTE> block(data + at, data + size);
    CArray<CPerfInstanceValue, const CPerfInstanceValue&> found;
    LONGLONG time = 0, freq = 0;
    const BOOL ok = PerfReadInstances(block.empty() ? nullptr : block.data(), static_cast<DWORD>(block.size()), objectIndex,
                                      counterIndex, found, &time, &freq);
    if (!ok) FUZZ_CHECK(found.IsEmpty() || block.size() >= 8);
    for (const CPerfInstanceValue& v : found) {
        FUZZ_CHECK(static_cast<size_t>(v.strName.GetLength()) <= block.size());
        FUZZ_CHECK(v.strName.Find('\0') < 0 && static_cast<int>(std::strlen(v.strName)) == v.strName.GetLength());
        (void)PerfRate(0, 0, v.nValue, time, freq);
    }
    // The same block given a shorter length never reads past it.
    if (!block.empty()) {
        std::vector<BYTE> cut(block.begin(), block.end() - 1);
        (void)PerfReadInstances(cut.empty() ? nullptr : cut.data(), static_cast<DWORD>(cut.size()), objectIndex,
                                counterIndex, found);
    }
    return 0;
}
