// vltcpuid [FILE]: identifies a processor and prints what CPUInfo reports, one "name: value" per
// line. FILE holds recorded CPUID leaves, one per line in the form
// "CPUID 00000001: 00000683-00000002-00000000-0387FBFF"; without it the running processor is used.
#include "cpu_info.h"

#include <cstdio>

namespace {

// Pairs a bit passed to DoesCPUSupportFeature with the label printed for it.
struct FeatureName {
    DWORD bit;
    const char* name;
};
// Printed in this order, one "feature LABEL: 1 or 0" line for each row, so adding a row adds one
// output line.
const FeatureName kFeatures[] = {
    {MMX_FEATURE, "MMX"},
    {MMX_PLUS_FEATURE, "MMX+"},
    {SSE_FEATURE, "SSE"},
    {SSE2_FEATURE, "SSE2"},
    {AMD_3DNOW_FEATURE, "3DNow!"},
    {AMD_3DNOW_PLUS_FEATURE, "3DNow! extensions"},
    {IA64_FEATURE, "IA-64"},
    {MP_CAPABLE, "multiprocessor capable"},
    {SERIALNUMBER_FEATURE, "serial number"},
    {APIC_FEATURE, "on-chip APIC"},
    {SSE_FP_FEATURE, "SSE floating point"},
    {SSE_MMX_FEATURE, "AMD MMX extensions"},
    {CMOV_FEATURE, "CMOV"},
    {MTRR_FEATURE, "MTRR"},
    {L1CACHE_FEATURE, "level 1 cache"},
    {L2CACHE_FEATURE, "level 2 cache"},
    {L3CACHE_FEATURE, "level 3 cache"},
    {ACPI_FEATURE, "ACPI"},
    {THERMALMONITOR_FEATURE, "thermal monitor"},
    {TEMPSENSEDIODE_FEATURE, "temperature-sensing diode"},
    {FREQUENCYID_FEATURE, "frequency id"},
    {VOLTAGEID_FREQUENCY, "voltage id"},
};

// Prints the same lines in the same order for a live and a recorded processor, so two runs can be
// compared line by line. Cache sizes come from GetProcessorCacheXSize keyed by the cache feature
// bits and are labelled in KB.
void Print(const CPUInfo& cpu)
{
    std::printf("CPUID: %d\n", cpu.DoesCPUSupportCPUID() ? 1 : 0);
    std::printf("vendor string: %s\n", cpu.GetVendorString());
    std::printf("maker: %s\n", cpu.GetVendorID());
    std::printf("type: %d\n", cpu.GetTypeID());
    std::printf("family: %d\n", cpu.GetFamilyID());
    std::printf("model: %d\n", cpu.GetModelID());
    std::printf("stepping: %d\n", cpu.GetSteppingCode());
    std::printf("extended family: %d\n", cpu.GetExtendedFamilyID());
    std::printf("extended model: %d\n", cpu.GetExtendedModelID());
    std::printf("processor name: %s\n", cpu.GetExtendedProcessorName());
    std::printf("serial number: %s\n", cpu.GetProcessorSerialNumber());
    std::printf("clock MHz: %d\n", cpu.GetProcessorClockFrequency());
    std::printf("L1 cache KB: %d\n", cpu.GetProcessorCacheXSize(L1CACHE_FEATURE));
    std::printf("L2 cache KB: %d\n", cpu.GetProcessorCacheXSize(L2CACHE_FEATURE));
    std::printf("L3 cache KB: %d\n", cpu.GetProcessorCacheXSize(L3CACHE_FEATURE));
    std::printf("logical processors: %d\n", cpu.GetLogicalProcessorsPerPhysical());
    std::printf("APIC id: %d\n", cpu.GetProcessorAPICID());
    for (const FeatureName& f : kFeatures) {
        std::printf("feature %s: %d\n", f.name, cpu.DoesCPUSupportFeature(f.bit) ? 1 : 0);
    }
}

}  // namespace

// Exit codes: 2 for wrong usage, 1 for an unreadable file or one with no leaves, 0 once the report
// is printed.
int main(int argc, char** argv)
{
    if (argc > 2) {
        std::fprintf(stderr, "usage: vltcpuid [FILE]\n");
        return 2;
    }
    if (argc == 1) {
        CPUInfo cpu;
        Print(cpu);
        return 0;
    }
    CRecordedCpu recorded;
    // A negative count means the file could not be read; zero means that no line matched the leaf
    // form.
    int leaves = recorded.LoadDumpFile(argv[1]);
    if (leaves < 0) {
        std::fprintf(stderr, "vltcpuid: cannot read %s\n", argv[1]);
        return 1;
    }
    if (leaves == 0) {
        std::fprintf(stderr, "vltcpuid: %s holds no CPUID leaves (lines like \"CPUID 00000001: "
                             "00000683-00000002-00000000-0387FBFF\")\n",
                     argv[1]);
        return 1;
    }
    // The CPUInfo answers from the loaded leaves instead of from the running processor.
    CPUInfo cpu(recorded);
    Print(cpu);
    return 0;
}
