// Processor identification from recorded CPUID leaves: a dump file's text, or leaves given as raw
// register values, decoded by the same code that reads the running processor.
#include "cpu_info.h"
#include "fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    CRecordedCpu cpu;
    const uint8_t mode = data[0];
    if (mode & 1) {
        // Raw leaves: 20 bytes each, the leaf and then EAX, EBX, ECX, EDX.
        for (size_t at = 1; at + 20 <= size; at += 20) {
            DWORD r[5];
            std::memcpy(r, data + at, sizeof r);
            cpu.SetLeaf(r[0], r[1], r[2], r[3], r[4]);
        }
    } else {
        const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
        const int count = cpu.LoadDump(text.c_str());
        FUZZ_CHECK(count >= 0 && count == cpu.GetLeafCount());
    }
    // A clock for the time-stamp counter now and then: the measurement then runs 50 ms of simulated
    // time, half a million counter readings, so most inputs go without.
    if ((mode & 6) == 6) cpu.SetClockMHz(1 + (mode >> 3));

    CPUInfo info(cpu);
    FUZZ_CHECK(std::strlen(info.GetVendorString()) <= 12);
    FUZZ_CHECK(std::strlen(info.GetExtendedProcessorName()) < 64);
    FUZZ_CHECK(std::strlen(info.GetProcessorSerialNumber()) < 64);
    FUZZ_CHECK(info.GetVendorID() != nullptr);
    (void)info.GetProcessorClockFrequency();
    for (DWORD bit = 1; bit; bit <<= 1) (void)info.DoesCPUSupportFeature(bit);
    (void)info.GetProcessorCacheXSize(0);
    const CPUInfo copy(info);
    FUZZ_CHECK(std::strcmp(copy.GetExtendedProcessorName(), info.GetExtendedProcessorName()) == 0);
    return 0;
}
