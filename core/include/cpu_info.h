// Processor identification: maker, signature, name, features, caches, serial number and clock
// frequency from the CPUID instruction and the time-stamp counter. Everything is gathered once, in
// the constructor; the getters only return stored values. 32-bit x86 only.
//
// The instruction and the counters are read through an ICpuSource: the running processor's
// (MachineCpu) or a recorded table of CPUID leaves (CRecordedCpu), so a processor can be identified
// from a dump of its leaves as well.
#pragma once

#include "core_api.h"
#include "fw/carray.h"
#include "fw/cstring.h"

class VLT_CORE_API ICpuSource {
public:
    virtual ~ICpuSource();
    // Executes CPUID for the leaf (sub-leaf 0); regs receives EAX, EBX, ECX, EDX. False when the
    // processor has no CPUID instruction.
    virtual bool Cpuid(DWORD leaf, DWORD regs[4]) = 0;
    // The time-stamp counter; false when it cannot be read.
    virtual bool ReadTimeStamp(ULONGLONG* value) = 0;
    // The performance counter and its frequency; false when there is none.
    virtual bool QueryFrequency(LONGLONG* ticksPerSecond) = 0;
    virtual bool QueryCounter(LONGLONG* ticks) = 0;
};

// The processor the program runs on.
VLT_CORE_API ICpuSource& MachineCpu();

// A processor known from recorded CPUID leaves. Leaves that were not recorded read as zeros; with
// no leaves at all the processor has no CPUID instruction. Its counters are simulated: the
// performance counter runs at 10 MHz and advances one tick per reading, and the time-stamp counter
// follows it at the clock given to SetClockMHz. Without a clock the time-stamp counter cannot be
// read.
class VLT_CORE_API CRecordedCpu : public ICpuSource {
public:
    CRecordedCpu();
    ~CRecordedCpu() override;

    // Records (or replaces) one leaf.
    void SetLeaf(DWORD leaf, DWORD eax, DWORD ebx, DWORD ecx, DWORD edx);
    // Reads leaves from dump text, one per line in the form
    // "CPUID 00000001: 00000683-00000002-00000000-0387FBFF" (leaf, then EAX-EBX-ECX-EDX in
    // hexadecimal); other lines are ignored, and of several lines for one leaf the first counts.
    // Returns the number of leaves recorded from the text.
    int LoadDump(const char* text);
    // The same from a file; -1 when the file cannot be read.
    int LoadDumpFile(const char* path);
    // One dump line; false when the line is not a leaf record.
    static bool ParseDumpLine(const char* line, DWORD* leaf, DWORD regs[4]);
    int GetLeafCount() const { return m_leaves.GetSize(); }

    void SetClockMHz(int mhz) { m_mhz = mhz; }

    bool Cpuid(DWORD leaf, DWORD regs[4]) override;
    bool ReadTimeStamp(ULONGLONG* value) override;
    bool QueryFrequency(LONGLONG* ticksPerSecond) override;
    bool QueryCounter(LONGLONG* ticks) override;

private:
    struct Leaf {
        DWORD leaf;
        DWORD regs[4];
    };
    CArray<Leaf> m_leaves;
    int m_mhz = 0;
    LONGLONG m_ticks = 0;
};

// Clock frequency measured from the time-stamp counter over one 50 ms wait.
class VLT_CORE_API CPUSpeed {
public:
    typedef void (*DELAY_FUNC)(ICpuSource& source, unsigned int ms);

    explicit CPUSpeed(ICpuSource& source);
    ~CPUSpeed();

    // Cycles counted while func(source, param) runs; -1 when the counter cannot be read.
    static __int64 GetCyclesDifference(ICpuSource& source, DELAY_FUNC func, unsigned int param);
    // Waits ms milliseconds on the performance counter (returns at once without one).
    static void Delay(ICpuSource& source, unsigned int ms);
    // The same calls as Delay without the wait.
    static void DelayOverhead(ICpuSource& source, unsigned int ms);

    // Cycles per millisecond from one measurement of the given length, less its overhead.
    static __int64 CyclesPerMillisecond(__int64 total, __int64 overhead, int repetitions, unsigned int ms);
    // MHz from cycles per millisecond, rounding half up (1,999,600 gives 2000; 1,999,400 gives 1999).
    static int MHzFromCyclesPerMillisecond(__int64 cycles);

    int CPUSpeedInMHz;
};

// Feature bits of DoesCPUSupportFeature.
#define MMX_FEATURE 0x00000001
#define MMX_PLUS_FEATURE 0x00000002
#define SSE_FEATURE 0x00000004
#define SSE2_FEATURE 0x00000008
#define AMD_3DNOW_FEATURE 0x00000010
#define AMD_3DNOW_PLUS_FEATURE 0x00000020
#define IA64_FEATURE 0x00000040
#define MP_CAPABLE 0x00000080
#define SERIALNUMBER_FEATURE 0x00000200
#define APIC_FEATURE 0x00000400
#define SSE_FP_FEATURE 0x00000800
#define SSE_MMX_FEATURE 0x00001000
#define CMOV_FEATURE 0x00002000
#define MTRR_FEATURE 0x00004000
#define L1CACHE_FEATURE 0x00008000
#define L2CACHE_FEATURE 0x00010000
#define L3CACHE_FEATURE 0x00020000
#define ACPI_FEATURE 0x00040000
#define THERMALMONITOR_FEATURE 0x00080000
#define TEMPSENSEDIODE_FEATURE 0x00100000
#define FREQUENCYID_FEATURE 0x00200000
#define VOLTAGEID_FREQUENCY 0x00400000

class VLT_CORE_API CPUInfo {
public:
    enum Manufacturer {
        AMD = 0,
        Intel = 1,
        NSC = 2,
        UMC = 3,
        Cyrix = 4,
        NexGen = 5,
        IDT = 6,
        Rise = 7,
        Transmeta = 8,
        UnknownManufacturer = 9
    };

    // Identifies the running processor.
    CPUInfo();
    // Identifies the processor behind the source (used only while constructing).
    explicit CPUInfo(ICpuSource& source);
    // Copies own their own clock measurement.
    CPUInfo(const CPUInfo& other);
    CPUInfo& operator=(const CPUInfo& other);
    ~CPUInfo();

    const char* GetVendorString() const { return m_szVendor; }
    const char* GetVendorID() const;
    int GetTypeID() const { return m_nType; }
    int GetFamilyID() const { return m_nFamily; }
    int GetModelID() const { return m_nModel; }
    int GetSteppingCode() const { return m_nStepping; }
    int GetExtendedFamilyID() const { return m_nExtendedFamily; }
    int GetExtendedModelID() const { return m_nExtendedModel; }
    const char* GetExtendedProcessorName() const { return m_szName; }
    const char* GetProcessorSerialNumber() const { return m_szSerial; }
    int GetLogicalProcessorsPerPhysical() const { return m_nLogicalProcessors; }
    int GetProcessorAPICID() const { return m_nAPICID; }
    int GetProcessorClockFrequency() const;
    // Selector L1CACHE_FEATURE, L2CACHE_FEATURE or L3CACHE_FEATURE; -1 for any other or unknown.
    int GetProcessorCacheXSize(DWORD level) const;
    bool DoesCPUSupportFeature(DWORD features) const;
    bool DoesCPUSupportCPUID() const { return m_bCPUID; }
    int GetManufacturer() const { return m_nManufacturer; }

    // The classical name of a processor without a brand string. Names beginning with "Unknown" mark
    // a processor the table does not know. nullptr: the name is left as it was (Intel family 15
    // with an extended family above 1).
    static const char* ClassicalCPUName(int manufacturer, int family, int model, int extendedFamily,
                                        bool multiprocessorCapable);
    // The processor's own name from the three brand-string leaves (0x80000002 to 0x80000004, EAX EBX
    // ECX EDX each), without the blanks the makers put before and after it; false when nothing but
    // blanks and zeros is left.
    static bool TrimmedBrandString(const DWORD leaves[12], char name[49]);
    // MHz of the classical method from the seconds that 10,000,000 bit scans took; 0 for families
    // other than 3, 4 and 5, and for times too short to give a frequency an int can hold.
    static int ClassicalMHz(int family, double seconds);

    bool RetrieveCPUPowerManagement();

private:
    void Construct(ICpuSource& source);
    void CopyFrom(const CPUInfo& other);
    bool RetrieveCPUIdentity();
    bool RetrieveCPUFeatures();
    bool RetrieveCPUClockSpeed();
    bool RetrieveClassicalCPUClockSpeed();
    bool RetrieveCPUCacheDetails();
    bool RetrieveClassicalCPUCacheDetails();
    bool RetrieveExtendedCPUIdentity();
    bool RetrieveClassicalCPUIdentity();
    bool BrandName();
    bool RetrieveExtendedCPUFeatures();
    bool RetrieveProcessorSerialNumber();
    bool RetrieveCPUExtendedLevelSupport(DWORD level);
    bool Leaf(DWORD leaf, DWORD regs[4]);

    int m_nManufacturer;
    // Features.
    unsigned char m_bFPU, m_bTSC, m_bMMX, m_bSSE, m_bSSEFP, m_bSSE2, m_bIA64, m_bAPIC, m_bCMOV, m_bMTRR, m_bACPI,
        m_bSerial, m_bThermalMonitor;
    int m_nClassicalMHz;
    int m_nL1, m_nL2, m_nL3;
    // Extended features.
    unsigned char m_b3DNow, m_b3DNowPlus, m_bMP, m_bMMXPlus, m_bAMDMMX, m_bHyperThreading;
    int m_nLogicalProcessors;
    int m_nAPICID;
    // Power management.
    unsigned char m_bVoltageID, m_bFrequencyID, m_bTempDiode;
    CPUSpeed* m_pSpeed;
    int m_nType, m_nFamily, m_nModel, m_nStepping, m_nExtendedFamily, m_nExtendedModel;
    // The brand string is 48 characters; three classical Pentium III names are longer.
    char m_szName[64];
    char m_szVendor[13];
    char m_szSerial[30];

    bool m_bCPUID;
    DWORD m_nMaxLeaf;        // highest standard leaf
    ICpuSource* m_pSource;   // set only while constructing
};
