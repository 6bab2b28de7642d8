/*
 * Reads a processor's identity, features, cache sizes and clock speed through ICpuSource, which is
 * either the machine itself (CPUID, the time-stamp counter and the performance counter) or a
 * CRecordedCpu filled from text dump lines. CPUInfo's construction asks leaf 0 and, when it
 * answers, runs the retrieval steps in a fixed order: identity first, because every later step
 * branches on the manufacturer, family, model or highest leaf it stores. Each modern step that
 * reports failure falls back on its classical counterpart. The source is held only while
 * construction runs, so a finished CPUInfo is plain values plus a CPUSpeed it owns, which times a
 * 50 ms busy wait against the time-stamp counter.
 */
#include "cpu_info.h"

#include <cpuid.h>
#include <x86intrin.h>

#include <cstdio>
#include <cstring>
#include <string>

// ---------------------------------------------------------------------------------------------
// Sources

ICpuSource::~ICpuSource() {}

namespace {

// The running processor: each call goes to the instruction or system counter at the moment it is
// made.
class CMachineCpu : public ICpuSource {
public:
    // Returns false only when the processor has no CPUID; a processor whose leaf 0 reports 0 as
    // highest leaf still answers when the ID flag toggles.
    bool Cpuid(DWORD leaf, DWORD regs[4]) override
    {
        // __get_cpuid_max tests the ID flag of EFLAGS first: processors without CPUID cannot toggle it.
        if (__get_cpuid_max(0, nullptr) == 0 && !HasCpuid()) return false;
        unsigned int a, b, c, d;
        // Sub-leaf 0 is always passed in ECX, so a leaf that takes a sub-leaf answers its first
        // one.
        __cpuid_count(leaf, 0, a, b, c, d);
        regs[0] = a;
        regs[1] = b;
        regs[2] = c;
        regs[3] = d;
        return true;
    }
    bool ReadTimeStamp(ULONGLONG* value) override
    {
        *value = __rdtsc();
        return true;
    }
    // A failed query or a non-positive frequency is refused here, so Delay and the classical
    // timing never divide by or multiply with a bad frequency.
    bool QueryFrequency(LONGLONG* ticksPerSecond) override
    {
        LARGE_INTEGER f;
        if (!QueryPerformanceFrequency(&f) || f.QuadPart <= 0) return false;
        *ticksPerSecond = f.QuadPart;
        return true;
    }
    bool QueryCounter(LONGLONG* ticks) override
    {
        LARGE_INTEGER c;
        if (!QueryPerformanceCounter(&c)) return false;
        *ticks = c.QuadPart;
        return true;
    }

private:
    static bool HasCpuid()
    {
#if defined(__i386__)
        // Leaf 0 may legitimately report 0 as its highest leaf; the ID flag decides.
        unsigned long before, after;
        // The outer pushfl/popfl pair saves and finally restores the real flags; in between, bit
        // 21 (0x200000) of a copy is flipped, written to EFLAGS and read back into after, while
        // before keeps the original.
        __asm__ volatile(
            "pushfl\n\t"
            "pushfl\n\t"
            "popl %0\n\t"
            "movl %0, %1\n\t"
            "xorl $0x200000, %0\n\t"
            "pushl %0\n\t"
            "popfl\n\t"
            "pushfl\n\t"
            "popl %0\n\t"
            "popfl"
            : "=&r"(after), "=&r"(before));
        // The bit differs only when the processor let it be changed, which is what having CPUID
        // means here.
        return ((before ^ after) & 0x200000) != 0;
#else
        // Every 64-bit x86 processor has the instruction (the native test build runs there).
        return true;
#endif
    }
};

}  // namespace

// One instance for the whole program, made on first use and shared by every caller that passes no
// source.
ICpuSource& MachineCpu()
{
    static CMachineCpu machine;
    return machine;
}

CRecordedCpu::CRecordedCpu() {}
CRecordedCpu::~CRecordedCpu() {}

// Keeps one entry per leaf: a second call for the same leaf replaces the registers rather than
// adding a row.
void CRecordedCpu::SetLeaf(DWORD leaf, DWORD eax, DWORD ebx, DWORD ecx, DWORD edx)
{
    Leaf l{leaf, {eax, ebx, ecx, edx}};
    for (int i = 0; i < m_leaves.GetSize(); ++i) {
        if (m_leaves[i].leaf == leaf) {
            m_leaves[i] = l;
            return;
        }
    }
    m_leaves.Add(l);
}

// Accepts a line such as "CPUID 00000002: 00000001-00000002-00000003-00000004" (leaf 2, registers
// 1 to 4): optional leading blanks, CPUID in any case, a blank, then the leaf, a colon and four
// dash-separated hex registers.
bool CRecordedCpu::ParseDumpLine(const char* line, DWORD* leaf, DWORD regs[4])
{
    while (*line == ' ' || *line == '\t') ++line;
    if (_strnicmp(line, "CPUID", 5) != 0) return false;
    line += 5;
    if (*line != ' ' && *line != '\t') return false;
    unsigned long v[5];
    char tail = 0;
    // The leading space skips any further blanks, %8lx takes at most eight hex digits per field
    // and %c catches the first character after the last register; n is 5 when the line ends right
    // there.
    int n = std::sscanf(line, " %8lx: %8lx-%8lx-%8lx-%8lx%c", &v[0], &v[1], &v[2], &v[3], &v[4], &tail);
    if (n < 5) return false;
    // Only whitespace may follow the last register, so a ninth hex digit (left as tail by the
    // eight-digit limit) or other trailing text rejects the line.
    if (n == 6 && tail != ' ' && tail != '\t' && tail != '\r' && tail != '\n') return false;
    *leaf = v[0];
    for (int i = 0; i < 4; ++i) regs[i] = v[i + 1];
    return true;
}

// Splits the text at each newline (a carriage return before it passes the tail check) and returns
// how many distinct leaves it stored; null or empty text gives 0.
int CRecordedCpu::LoadDump(const char* text)
{
    int count = 0;
    CArray<DWORD, DWORD> seen;
    const char* p = text;
    while (p && *p) {
        const char* end = std::strchr(p, '\n');
        std::string line = end ? std::string(p, end) : std::string(p);
        DWORD leaf;
        DWORD regs[4];
        if (ParseDumpLine(line.c_str(), &leaf, regs)) {
            bool again = false;
            for (DWORD s : seen) again = again || s == leaf;
            // The first line for a leaf wins within one dump; a leaf set by an earlier SetLeaf or
            // dump is still replaced by this dump's first line for it.
            if (!again) {
                seen.Add(leaf);
                SetLeaf(leaf, regs[0], regs[1], regs[2], regs[3]);
                ++count;
            }
        }
        p = end ? end + 1 : nullptr;
    }
    return count;
}

// Returns -1 when the file cannot be opened, else what LoadDump returns for the whole file; a zero
// byte in the file ends the text LoadDump sees.
int CRecordedCpu::LoadDumpFile(const char* path)
{
    FILE* f = std::fopen(path, "rb");
    if (!f) return -1;
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
    return LoadDump(text.c_str());
}

bool CRecordedCpu::Cpuid(DWORD leaf, DWORD regs[4])
{
    // A recording with no leaves acts as a processor without CPUID, so CPUInfo then reads nothing
    // beyond its reset values.
    if (m_leaves.IsEmpty()) return false;
    for (const Leaf& l : m_leaves) {
        if (l.leaf == leaf) {
            std::memcpy(regs, l.regs, sizeof l.regs);
            return true;
        }
    }
    // A leaf that was not recorded answers zeros, and still succeeds.
    regs[0] = regs[1] = regs[2] = regs[3] = 0;
    return true;
}

bool CRecordedCpu::ReadTimeStamp(ULONGLONG* value)
{
    // A recording with no clock speed has no time stamp, so CPUSpeed's two differences both come
    // out -1 and its speed 0.
    if (m_mhz <= 0) return false;
    // 10 counter ticks make a microsecond.
    *value = static_cast<ULONGLONG>(m_ticks) * static_cast<ULONGLONG>(m_mhz) / 10;
    return true;
}

bool CRecordedCpu::QueryFrequency(LONGLONG* ticksPerSecond)
{
    *ticksPerSecond = 10000000;
    return true;
}

bool CRecordedCpu::QueryCounter(LONGLONG* ticks)
{
    *ticks = m_ticks++;
    return true;
}

// ---------------------------------------------------------------------------------------------
// CPUSpeed

CPUSpeed::CPUSpeed(ICpuSource& source)
{
    const unsigned int ms = 50;
    __int64 total = GetCyclesDifference(source, Delay, ms);
    __int64 overhead = GetCyclesDifference(source, DelayOverhead, ms);
    // Recorded at 500 MHz: Delay makes 500,001 counter calls (a target of 10,000,000 / 1000 * 50 =
    // 500,000 ticks), so total is 25,000,050; DelayOverhead stops after its second call, so
    // overhead is 100; (25,000,050 - 100) / 50 = 499,999 cycles per ms, which rounds to 500 MHz.
    CPUSpeedInMHz = MHzFromCyclesPerMillisecond(CyclesPerMillisecond(total, overhead, 1, ms));
}

CPUSpeed::~CPUSpeed() {}

// Returns -1 when either time stamp cannot be read.
__int64 CPUSpeed::GetCyclesDifference(ICpuSource& source, DELAY_FUNC func, unsigned int param)
{
    ULONGLONG before, after;
    if (!source.ReadTimeStamp(&before)) return -1;
    func(source, param);
    if (!source.ReadTimeStamp(&after)) return -1;
    // The unsigned subtraction is taken modulo 2^64, so a counter that wrapped between the reads
    // still gives the elapsed cycles.
    return static_cast<__int64>(after - before);
}

// Busy-waits until the performance counter has moved ms milliseconds; any failed query returns at
// once without waiting.
void CPUSpeed::Delay(ICpuSource& source, unsigned int ms)
{
    LONGLONG frequency;
    if (!source.QueryFrequency(&frequency) || frequency <= 0) return;
    // The frequency is divided first: 3,579,545 Hz gives 3579 ticks per ms, 178,950 for 50 ms.
    LONGLONG target = frequency / 1000 * ms;
    LONGLONG start, now;
    if (!source.QueryCounter(&start)) return;
    do {
        if (!source.QueryCounter(&now)) return;
    } while (now - start < target);
}

// Makes the same queries as Delay, so that timing it gives the cost of those calls to subtract
// from Delay's total.
void CPUSpeed::DelayOverhead(ICpuSource& source, unsigned int ms)
{
    LONGLONG frequency;
    if (!source.QueryFrequency(&frequency) || frequency <= 0) return;
    LONGLONG target = frequency / 1000 * ms;
    LONGLONG start, now;
    if (!source.QueryCounter(&start)) return;
    do {
        if (!source.QueryCounter(&now)) return;
    } while (now - start == target);
}

__int64 CPUSpeed::CyclesPerMillisecond(__int64 total, __int64 overhead, int repetitions, unsigned int ms)
{
    // No repetitions or a zero interval gives 0 rather than a division by zero.
    if (repetitions <= 0 || ms == 0) return 0;
    return (total - overhead) / repetitions / static_cast<__int64>(ms);
}

// Rounds half up: 1,980,500 cycles per ms gives 1981 MHz, 1,980,499 gives 1980; a negative count
// is truncated toward zero, since its fraction is never 0.5 or more.
int CPUSpeed::MHzFromCyclesPerMillisecond(__int64 cycles)
{
    __int64 mhz = cycles / 1000;
    if (static_cast<double>(cycles) / 1000.0 - static_cast<double>(mhz) >= 0.5) ++mhz;
    return static_cast<int>(mhz);
}

// ---------------------------------------------------------------------------------------------
// CPUInfo

namespace {

// GetVendorID indexes this by m_nManufacturer, so entry i is the text for code i and the count
// must stay 9.
const char* const kVendorNames[] = {"Advanced Micro Devices",
                                    "Intel Corporation",
                                    "National Semiconductor",
                                    "United Microelectronics Corp.",
                                    "Cyrix Corp., VIA Inc.",
                                    "NexGen Inc., Advanced Micro Devices",
                                    "IDT\\Centaur, Via Inc.",
                                    "Rise",
                                    "Transmeta"};

struct VendorCode {
    const char* vendor;
    int code;
};
// Maps the 12-character signature of leaf 0 to a manufacturer code; several signatures may share a
// code, and the comparison covers all 12 bytes, trailing blanks included.
const VendorCode kVendors[] = {
    {"GenuineIntel", CPUInfo::Intel},  {"UMC UMC UMC ", CPUInfo::UMC},          {"AuthenticAMD", CPUInfo::AMD},
    {"AMD ISBETTER", CPUInfo::AMD},    {"CyrixInstead", CPUInfo::Cyrix},        {"NexGenDriven", CPUInfo::NexGen},
    {"CentaurHauls", CPUInfo::IDT},    {"RiseRiseRise", CPUInfo::Rise},         {"GenuineTMx86", CPUInfo::Transmeta},
    {"TransmetaCPU", CPUInfo::Transmeta}, {"Geode By NSC", CPUInfo::NSC},
};

enum CacheKind { kInstruction, kData, kTrace, kL2, kL3, kNoSize };
struct Descriptor {
    unsigned char code;
    CacheKind kind;
    int kb;
};
// Leaf-2 descriptors this system knows; anything else stops the classical cache method.
const Descriptor kDescriptors[] = {
    {0x06, kInstruction, 8}, {0x08, kInstruction, 16}, {0x15, kInstruction, 16}, {0x77, kInstruction, 16},
    {0x0A, kData, 8},        {0x66, kData, 8},         {0x0C, kData, 16},        {0x10, kData, 16},
    {0x67, kData, 16},       {0x68, kData, 32},        {0x70, kTrace, 12},       {0x71, kTrace, 16},
    {0x72, kTrace, 32},      {0x1A, kL2, 96},          {0x39, kL2, 128},         {0x41, kL2, 128},
    {0x79, kL2, 128},        {0x81, kL2, 128},         {0x3C, kL2, 256},         {0x42, kL2, 256},
    {0x7A, kL2, 256},        {0x7E, kL2, 256},         {0x82, kL2, 256},         {0x43, kL2, 512},
    {0x7B, kL2, 512},        {0x83, kL2, 512},         {0x44, kL2, 1024},        {0x7C, kL2, 1024},
    {0x84, kL2, 1024},       {0x45, kL2, 2048},        {0x85, kL2, 2048},        {0x40, kNoSize, 0},
    {0x22, kL3, 512},        {0x23, kL3, 1024},        {0x25, kL3, 2048},        {0x88, kL3, 2048},
    {0x29, kL3, 4096},       {0x89, kL3, 4096},        {0x8A, kL3, 8192},        {0x8D, kL3, 3096},
    // Translation buffers: accepted, no cache size.
    {0x01, kNoSize, 0},      {0x02, kNoSize, 0},       {0x03, kNoSize, 0},       {0x04, kNoSize, 0},
    {0x50, kNoSize, 0},      {0x51, kNoSize, 0},       {0x52, kNoSize, 0},       {0x5B, kNoSize, 0},
    {0x5C, kNoSize, 0},      {0x5D, kNoSize, 0},       {0x90, kNoSize, 0},       {0x96, kNoSize, 0},
    {0x9B, kNoSize, 0},
};

// Keeps the largest size seen for a kind, so two descriptors of one kind give the bigger size, not
// their sum.
void Raise(int& size, int kb)
{
    if (kb > size) size = kb;
}

}  // namespace

// The default form reads the running processor; the other reads any source, such as a recording.
CPUInfo::CPUInfo() { Construct(MachineCpu()); }
CPUInfo::CPUInfo(ICpuSource& source) { Construct(source); }

CPUInfo::CPUInfo(const CPUInfo& other) : m_pSpeed(nullptr) { CopyFrom(other); }

CPUInfo& CPUInfo::operator=(const CPUInfo& other)
{
    if (this != &other) {
        // The old clock object goes first; the self-assignment check keeps it from being freed
        // before it is cloned.
        delete m_pSpeed;
        m_pSpeed = nullptr;
        CopyFrom(other);
    }
    return *this;
}

CPUInfo::~CPUInfo() { delete m_pSpeed; }

void CPUInfo::CopyFrom(const CPUInfo& other)
{
    // Every field but the clock object is a plain value.
    CPUSpeed* own = other.m_pSpeed ? new CPUSpeed(*other.m_pSpeed) : nullptr;
    std::memcpy(static_cast<void*>(this), static_cast<const void*>(&other), sizeof *this);
    m_pSpeed = own;
    // The source is cleared because it is meaningful only during construction.
    m_pSource = nullptr;
}

void CPUInfo::Construct(ICpuSource& source)
{
    m_nManufacturer = UnknownManufacturer;
    m_bFPU = m_bTSC = m_bMMX = m_bSSE = m_bSSEFP = m_bSSE2 = m_bIA64 = m_bAPIC = m_bCMOV = m_bMTRR = m_bACPI =
        m_bSerial = m_bThermalMonitor = 0;
    m_nClassicalMHz = 0;
    // -1 means "size unknown": DoesCPUSupportFeature and GetProcessorCacheXSize read it that way.
    m_nL1 = m_nL2 = m_nL3 = -1;
    m_b3DNow = m_b3DNowPlus = m_bMP = m_bMMXPlus = m_bAMDMMX = m_bHyperThreading = 0;
    m_nLogicalProcessors = 0;
    m_nAPICID = 0;
    m_bVoltageID = m_bFrequencyID = m_bTempDiode = 0;
    m_pSpeed = nullptr;
    m_nType = m_nFamily = m_nModel = m_nStepping = m_nExtendedFamily = m_nExtendedModel = 0;
    std::memset(m_szName, 0, sizeof m_szName);
    std::memset(m_szVendor, 0, sizeof m_szVendor);
    std::memset(m_szSerial, 0, sizeof m_szSerial);
    m_bCPUID = false;
    m_nMaxLeaf = 0;
    m_pSource = &source;

    DWORD r[4];
    // Leaf 0 decides whether anything more is read; without an answer every field keeps the reset
    // value above.
    m_bCPUID = source.Cpuid(0, r);
    if (m_bCPUID) {
        RetrieveCPUIdentity();
        RetrieveCPUFeatures();
        // Each pair tries the modern method and runs the classical one only when it reports
        // failure.
        if (!RetrieveCPUClockSpeed()) RetrieveClassicalCPUClockSpeed();
        if (!RetrieveCPUCacheDetails()) RetrieveClassicalCPUCacheDetails();
        if (!RetrieveExtendedCPUIdentity()) RetrieveClassicalCPUIdentity();
        RetrieveExtendedCPUFeatures();
        RetrieveProcessorSerialNumber();
    }
    // From here on Leaf answers zeros, except while RetrieveCPUPowerManagement lends a source.
    m_pSource = nullptr;
}

// Zeros and false when there is no source or the source refuses; callers that ignore the result
// read zeros.
bool CPUInfo::Leaf(DWORD leaf, DWORD regs[4])
{
    if (m_pSource && m_pSource->Cpuid(leaf, regs)) return true;
    regs[0] = regs[1] = regs[2] = regs[3] = 0;
    return false;
}

bool CPUInfo::RetrieveCPUIdentity()
{
    DWORD r[4];
    if (!Leaf(0, r)) return false;
    m_nMaxLeaf = r[0];
    // The signature's 12 characters come from EBX, EDX, then ECX, in that order.
    std::memcpy(m_szVendor, &r[1], 4);
    std::memcpy(m_szVendor + 4, &r[3], 4);
    std::memcpy(m_szVendor + 8, &r[2], 4);
    m_szVendor[12] = 0;
    m_nManufacturer = UnknownManufacturer;
    for (const VendorCode& v : kVendors) {
        if (std::memcmp(m_szVendor, v.vendor, 12) == 0) {
            m_nManufacturer = v.code;
            break;
        }
    }
    // The result is not checked: a source without leaf 1 leaves every field below 0.
    Leaf(1, r);
    // EAX bit fields: 0x00010F29 gives extended family 0, extended model 1, type 0, family 15,
    // model 2, stepping 9.
    m_nExtendedFamily = (r[0] >> 20) & 0xFF;
    m_nExtendedModel = (r[0] >> 16) & 0xF;
    m_nType = (r[0] >> 12) & 0xF;
    m_nFamily = (r[0] >> 8) & 0xF;
    m_nModel = (r[0] >> 4) & 0xF;
    m_nStepping = r[0] & 0xF;
    return true;
}

bool CPUInfo::RetrieveCPUFeatures()
{
    DWORD r[4];
    if (!Leaf(1, r)) return false;
    DWORD edx = r[3];
    // Each flag is one bit of leaf 1's EDX, stored as 0 or 1.
    auto bit = [edx](int n) -> unsigned char { return (edx >> n) & 1; };
    m_bFPU = bit(0);
    m_bTSC = bit(4);
    m_bAPIC = bit(9);
    m_bMTRR = bit(12);
    m_bCMOV = bit(15);
    m_bSerial = bit(18);
    m_bACPI = bit(22);
    m_bMMX = bit(23);
    m_bSSE = bit(25);
    m_bSSEFP = bit(25);
    m_bSSE2 = bit(26);
    m_bThermalMonitor = bit(29);
    m_bIA64 = bit(30);
    // Only for Intel: EBX bits 16-23 give the logical processor count when bit 28 is set (else 1),
    // and bits 24-31 the APIC ID when the APIC bit is also set; EBX 0x01020800 gives 2 and 1.
    // Other manufacturers keep a count of 0.
    if (m_nManufacturer == Intel) {
        m_bHyperThreading = bit(28);
        m_nLogicalProcessors = m_bHyperThreading ? static_cast<int>((r[1] >> 16) & 0xFF) : 1;
        if (m_bHyperThreading && m_bAPIC) m_nAPICID = static_cast<int>((r[1] >> 24) & 0xFF);
    }
    return true;
}

// Runs only with a time-stamp counter; the CPUSpeed made here does its timing at once, so on the
// machine this waits about 50 ms.
bool CPUInfo::RetrieveCPUClockSpeed()
{
    if (!m_bTSC || !m_pSource) return false;
    m_pSpeed = new CPUSpeed(*m_pSource);
    return true;
}

// Families other than 3, 4 and 5 give 0, as does a non-positive time; family 5 over 0.5 s gives
// 430,000,000 / 0.5 / 1,048,576 = 820.
int CPUInfo::ClassicalMHz(int family, double seconds)
{
    double k;
    switch (family) {
    case 3: k = 1150000000.0; break;
    case 4: k = 470000000.0; break;
    case 5: k = 430000000.0; break;
    default: return 0;
    }
    if (seconds <= 0) return 0;
    // A time too short for the work (a counter that barely moved) gives no frequency rather than
    // one no int can hold.
    const double mhz = k / seconds / 1048576.0;
    if (!(mhz < 2147483647.0)) return 0;
    return static_cast<int>(mhz);
}

bool CPUInfo::RetrieveClassicalCPUClockSpeed()
{
    LONGLONG frequency, start, end;
    if (!m_pSource || !m_pSource->QueryFrequency(&frequency) || frequency <= 0) return false;
    if (!m_pSource->QueryCounter(&start)) return false;
    DWORD value = 0x80000000;
#if defined(__i386__)
    // Ten million bit scans over a known value are the timed work; volatile keeps the compiler
    // from dropping them.
    for (int i = 0; i < 10000000; ++i) {
        DWORD index;
        __asm__ volatile("bsfl %1, %0" : "=r"(index) : "r"(value));
        (void)index;
    }
#else
    // The native test build decodes recorded processors only: it times nothing.
    (void)value;
#endif
    if (!m_pSource->QueryCounter(&end)) return false;
    // Timing nothing, a recorded counter moves one tick, 0.0000001 s; family 5 then gives about
    // 4.1 billion, which no int holds, so the speed is 0 and the step reports failure.
    m_nClassicalMHz = ClassicalMHz(m_nFamily, static_cast<double>(end - start) / static_cast<double>(frequency));
    return m_nClassicalMHz != 0;
}

// Refuses per manufacturer by family and model before asking the processor, so an Intel processor
// below family 15 never uses the extended leaves here.
bool CPUInfo::RetrieveCPUExtendedLevelSupport(DWORD level)
{
    const int f = m_nFamily, m = m_nModel;
    switch (m_nManufacturer) {
    case AMD:
        if (f < 5 || (f == 5 && m < 6)) return false;
        break;
    case Cyrix:
        if (f < 5 || (f == 5 && m < 4) || (f == 6 && m < 5)) return false;
        break;
    case IDT:
        if (f < 5 || (f == 5 && m < 8)) return false;
        break;
    case Transmeta:
        if (f < 5) return false;
        break;
    case Intel:
        if (f < 15) return false;
        break;
    default:
        break;
    }
    DWORD r[4];
    if (!Leaf(0x80000000, r)) return false;
    // A processor without extended leaves answers with something below 0x80000000.
    if (!(r[0] & 0x80000000)) return false;
    // Compares the low 31 bits: an answer of 0x80000004 accepts level 0x80000004 and refuses
    // 0x80000005.
    return (level & 0x7FFFFFFF) <= (r[0] & 0x7FFFFFFF);
}

// L1 and L2 come from the extended leaves in KB; L3 stays -1 on this path, and a known L1 alone is
// enough to skip the classical method.
bool CPUInfo::RetrieveCPUCacheDetails()
{
    DWORD r[4];
    m_nL1 = -1;
    m_nL2 = -1;
    m_nL3 = -1;
    if (RetrieveCPUExtendedLevelSupport(0x80000005)) {
        Leaf(0x80000005, r);
        // The top bytes of ECX and EDX are summed: 0x40020140 in both gives 64 + 64 = 128.
        m_nL1 = static_cast<int>((r[2] >> 24) + (r[3] >> 24));
    }
    if (RetrieveCPUExtendedLevelSupport(0x80000006)) {
        Leaf(0x80000006, r);
        // ECX bits 16-31 give the L2 size.
        m_nL2 = static_cast<int>(r[2] >> 16);
    }
    return m_nL1 != -1 || m_nL2 != -1;
}

bool CPUInfo::RetrieveClassicalCPUCacheDetails()
{
    // Leaf 2 exists only when leaf 0 names it; a processor answers a higher leaf with other data.
    if (m_nMaxLeaf < 2) return false;
    int instruction = -1, data = -1, trace = -1, l2 = -1, l3 = -1;
    DWORD r[4];
    Leaf(2, r);
    // The low byte of EAX says how many times leaf 2 must be asked to give all descriptors.
    int runs = static_cast<int>(r[0] & 0xFF);
    for (int run = 0; run < runs; ++run) {
        if (run > 0) Leaf(2, r);
        unsigned char descriptors[16];
        int n = 0;
        for (int reg = 0; reg < 4; ++reg) {
            // A register with its top bit set holds no descriptors.
            if (r[reg] & 0x80000000) continue;
            // Register 0's low byte is that count, not a descriptor, so each call yields at most
            // 15 descriptors.
            for (int b = reg == 0 ? 1 : 0; b < 4; ++b) descriptors[n++] = static_cast<unsigned char>(r[reg] >> (8 * b));
        }
        for (int i = 0; i < n; ++i) {
            unsigned char d = descriptors[i];
            if (d == 0) continue;
            // Codes above 0x9B are beyond the table; any code the table lacks ends the method with
            // the sizes left unknown.
            if (d > 0x9B) return false;
            const Descriptor* known = nullptr;
            for (const Descriptor& k : kDescriptors) {
                if (k.code == d) {
                    known = &k;
                    break;
                }
            }
            if (!known) return false;
            switch (known->kind) {
            case kInstruction: Raise(instruction, known->kb); break;
            case kData: Raise(data, known->kb); break;
            case kTrace: Raise(trace, known->kb); break;
            case kL2: Raise(l2, known->kb); break;
            case kL3: Raise(l3, known->kb); break;
            case kNoSize: break;
            }
        }
    }
    // Instruction and data sizes are added when both are known (0x06 and 0x0A give 8 + 8 = 16);
    // else either one, else the trace size, which is -1 when there is none.
    if (instruction != -1 && data != -1) m_nL1 = instruction + data;
    else if (instruction != -1) m_nL1 = instruction;
    else if (data != -1) m_nL1 = data;
    else m_nL1 = trace;
    m_nL2 = l2;
    m_nL3 = l3;
    return true;
}

bool CPUInfo::RetrieveExtendedCPUIdentity()
{
    // The brand string needs all three leaves; any one refused leaves the name to the classical
    // method.
    if (!RetrieveCPUExtendedLevelSupport(0x80000002) || !RetrieveCPUExtendedLevelSupport(0x80000003) ||
        !RetrieveCPUExtendedLevelSupport(0x80000004))
        return false;
    char name[49];
    for (DWORD i = 0; i < 3; ++i) {
        DWORD r[4];
        Leaf(0x80000002 + i, r);
        std::memcpy(name + 16 * i, r, 16);
    }
    name[48] = 0;
    int start = 0;
    if (m_nManufacturer == Intel) {
        while (start < 48 && (name[start] == ' ' || name[start] == '\0')) ++start;
    }
    std::memset(m_szName, 0, sizeof m_szName);
    // Copies from start to the end of the 49-byte buffer, terminating zero included.
    std::memcpy(m_szName, name + start, sizeof name - start);
    return true;
}

// The names are written with escapes for the Windows-1252 letters (\xAE, \xB5, \x99), so that they
// are the same bytes whichever compiler builds this file.
const char* CPUInfo::ClassicalCPUName(int manufacturer, int family, int model, int extendedFamily,
                                      bool multiprocessorCapable)
{
    switch (manufacturer) {
    case AMD:
        switch (family) {
        case 4:
            switch (model) {
            case 3: return "80486DX2";
            case 7: return "80486DX2 WriteBack";
            case 8: return "80486DX4";
            case 9: return "80486DX4 WriteBack";
            case 14: return "5x86";
            case 15: return "5x86WB";
            default: return "Unknown 80486 family";
            }
        case 5:
            switch (model) {
            case 0: return "SSA5 (PR75, PR90, PR100)";
            case 1: return "5k86 (PR120, PR133)";
            case 2: return "5k86 (PR166)";
            case 3: return "5k86 (PR200)";
            case 6: return "K6 (0.30 \xB5m)";
            case 7: return "K6 (0.25 \xB5m)";
            case 8: return "K6-2";
            case 9: return "K6-III";
            case 13: return "K6-2+ or K6-III+ (0.18 \xB5m)";
            default: return "Unknown 80586 family";
            }
        case 6:
            switch (model) {
            case 1: return "Athlon\x99 (0.25 \xB5m)";
            case 2: return "Athlon\x99 (0.18 \xB5m)";
            case 3: return "Duron\x99 (SF core)";
            case 4: return "Athlon\x99 (Thunderbird core)";
            case 6: return "Athlon\x99 (Palomino core)";
            case 7: return "Duron\x99 (Morgan core)";
            case 8: return multiprocessorCapable ? "Athlon\x99 MP (Thoroughbred core)" : "Athlon\x99 XP (Thoroughbred core)";
            default: return "Unknown K7 family";
            }
        default: return "Unknown AMD family";
        }
    case Intel:
        switch (family) {
        case 3: return "Newer i80386 family";
        case 4:
            switch (model) {
            case 0: return "i80486DX-25/33";
            case 1: return "i80486DX-50";
            case 2: return "i80486SX";
            case 3: return "i80486DX2";
            case 4: return "i80486SL";
            case 5: return "i80486SX2";
            case 7: return "i80486DX2 WriteBack";
            case 8: return "i80486DX4";
            case 9: return "i80486DX4 WriteBack";
            default: return "Unknown 80486 family";
            }
        case 5:
            switch (model) {
            case 0: return "P5 A-Step";
            case 1: return "P5";
            case 2: return "P54C";
            case 3: return "P24T OverDrive";
            case 4: return "P55C";
            case 7: return "P54C";
            case 8: return "P55C (0.25\xB5m)";
            default: return "Unknown Pentium\xAE family";
            }
        case 6:
            switch (model) {
            case 0: return "P6 A-Step";
            case 1: return "P6";
            case 3: return "Pentium\xAE II (0.28 \xB5m)";
            case 5: return "Pentium\xAE II (0.25 \xB5m)";
            case 6: return "Pentium\xAE II With On-Die L2 Cache";
            case 7: return "Pentium\xAE III (0.25 \xB5m)";
            case 8: return "Pentium\xAE III (0.18 \xB5m) With 256 KB On-Die L2 Cache ";
            case 10: return "Pentium\xAE III (0.18 \xB5m) With 1 Or 2 MB On-Die L2 Cache ";
            case 11: return "Pentium\xAE III (0.13 \xB5m) With 256 Or 512 KB On-Die L2 Cache ";
            default: return "Unknown P6 family";
            }
        case 7: return "Intel Merced (IA-64)";
        case 15:
            switch (extendedFamily) {
            case 0:
                switch (model) {
                case 0:
                case 1: return "Pentium\xAE IV (0.18 \xB5m)";
                case 2: return "Pentium\xAE IV (0.13 \xB5m)";
                default: return "Unknown Pentium 4 family";
                }
            case 1: return "Intel McKinley (IA-64)";
            // The only null result: Intel family 15 with an extended family other than 0 or 1.
            default: return nullptr;
            }
        default: return "Unknown Intel family";
        }
    case NSC: return "Cx486SLC \\ DLC \\ Cx486S A-Step";
    case UMC:
        if (family == 4 && model == 1) return "U5D";
        if (family == 4 && model == 2) return "U5S";
        return "Unknown UMC family";
    case Cyrix:
        switch (family) {
        case 4:
            switch (model) {
            case 4: return "MediaGX GX, GXm";
            case 9: return "5x86";
            default: return "Unknown Cx5x86 family";
            }
        case 5:
            switch (model) {
            case 2: return "Cx6x86";
            case 4: return "MediaGX GXm";
            default: return "Unknown Cx6x86 family";
            }
        case 6:
            switch (model) {
            case 0: return "6x86MX";
            case 5: return "Cyrix M2 Core";
            case 6: return "WinChip C5A Core";
            case 7: return "WinChip C5B\\C5C Core";
            case 8: return "WinChip C5C-T Core";
            default: return "Unknown 6x86MX\\Cyrix III family";
            }
        default: return "Unknown Cyrix family";
        }
    case NexGen:
        if (family == 5 && model == 0) return "Nx586 or Nx586FPU";
        return "Unknown NexGen family";
    case IDT:
        if (family == 5) {
            switch (model) {
            case 4: return "C6";
            case 8: return "C2";
            case 9: return "C3";
            default: return "Unknown IDT\\Centaur family";
            }
        }
        if (family == 6 && model == 6) return "VIA Cyrix III - Samuel";
        return "Unknown IDT\\Centaur family";
    case Rise:
        if (family == 5 && model == 0) return "mP6 (0.25 \xB5m)";
        if (family == 5 && model == 2) return "mP6 (0.18 \xB5m)";
        return "Unknown Rise family";
    case Transmeta:
        if (family == 5) return model == 4 ? "Crusoe TM3x00 and TM5x00" : "Unknown Crusoe family";
        return "Unknown Transmeta family";
    default: return "Unknown family";
    }
}

bool CPUInfo::RetrieveClassicalCPUIdentity()
{
    // Intel numbers its family-6 models past 15 through the extended model field; the table lists only
    // models below 16, so a later processor must not take the name of the model its low bits repeat.
    int model = m_nModel;
    // Model 10 with extended model 1 becomes 26, which the table lists as unknown, so BrandName
    // names it if it can.
    if (m_nManufacturer == Intel && m_nFamily == 6) model |= m_nExtendedModel << 4;
    const char* name = ClassicalCPUName(m_nManufacturer, m_nFamily, model, m_nExtendedFamily, m_bMP != 0);
    // A null name leaves m_szName as it was and counts as success.
    if (!name) return true;
    const bool known = std::strncmp(name, "Unknown", 7) != 0;
    // A model the table does not know is named by the processor itself where it can say its name:
    // every Intel processor since the Pentium 4 and the Pentium M (family 6 to this day) does.
    if (!known && BrandName()) return true;
    std::memset(m_szName, 0, sizeof m_szName);
    std::strncpy(m_szName, name, sizeof m_szName - 1);
    // An "Unknown..." text is stored when no brand string is available, and the step reports
    // failure.
    return known;
}

bool CPUInfo::BrandName()
{
    DWORD r[4];
    // Checks only that the leaves exist, without the manufacturer and family filter of
    // RetrieveCPUExtendedLevelSupport.
    if (!Leaf(0x80000000, r) || !(r[0] & 0x80000000) || r[0] < 0x80000004) return false;
    DWORD leaves[12];
    for (DWORD i = 0; i < 3; ++i) Leaf(0x80000002 + i, leaves + 4 * i);
    char name[49];
    if (!TrimmedBrandString(leaves, name)) return false;
    std::memset(m_szName, 0, sizeof m_szName);
    std::memcpy(m_szName, name, sizeof name);
    return true;
}

bool CPUInfo::TrimmedBrandString(const DWORD leaves[12], char name[49])
{
    char raw[49];
    std::memcpy(raw, leaves, 48);
    raw[48] = 0;
    // The makers pad the 48 characters with blanks before or after the name, and end it early with a
    // zero; a zero inside the blanks ends it too.
    const char* begin = raw;
    while (*begin == ' ') ++begin;
    // "   Name  " gives "Name"; a string of blanks only leaves name all zeros and returns false.
    size_t length = std::strlen(begin);
    while (length > 0 && begin[length - 1] == ' ') --length;
    std::memset(name, 0, 49);
    if (length == 0) return false;
    std::memcpy(name, begin, length);
    return true;
}

bool CPUInfo::RetrieveExtendedCPUFeatures()
{
    // Intel is skipped, so its 3DNow and MP flags stay 0.
    if (m_nManufacturer == Intel) return false;
    if (!RetrieveCPUExtendedLevelSupport(0x80000001)) return false;
    DWORD r[4];
    Leaf(0x80000001, r);
    DWORD edx = r[3];
    m_b3DNow = (edx >> 31) & 1;
    m_b3DNowPlus = (edx >> 30) & 1;
    m_bAMDMMX = (edx >> 22) & 1;
    m_bMP = (edx >> 19) & 1;
    // The extended MMX flag is read from a different bit per manufacturer; others keep 0.
    if (m_nManufacturer == AMD) m_bMMXPlus = (edx >> 22) & 1;
    else if (m_nManufacturer == Cyrix) m_bMMXPlus = (edx >> 24) & 1;
    return true;
}

bool CPUInfo::RetrieveProcessorSerialNumber()
{
    // Requires the serial flag from leaf 1.
    if (!m_bSerial) return false;
    DWORD r[4];
    Leaf(3, r);
    unsigned char b[12];
    for (int reg = 0; reg < 3; ++reg) {
        DWORD v = r[reg + 1];
        // Each of EBX, ECX and EDX gives four bytes, most significant first: 24 hex digits in six
        // groups of four.
        for (int i = 0; i < 4; ++i) b[reg * 4 + i] = static_cast<unsigned char>(v >> (24 - 8 * i));
    }
    // snprintf keeps the text within m_szSerial and always ends it.
    std::snprintf(m_szSerial, sizeof m_szSerial, "%.2x%.2x-%.2x%.2x-%.2x%.2x-%.2x%.2x-%.2x%.2x-%.2x%.2x", b[0], b[1],
                  b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11]);
    return true;
}

// Construction does not call this; after construction m_pSource is null, so it reads the machine's
// own processor, whatever source built the object, while filtering by the stored family and model.
bool CPUInfo::RetrieveCPUPowerManagement()
{
    m_bTempDiode = m_bFrequencyID = m_bVoltageID = 0;
    ICpuSource* previous = m_pSource;
    if (!m_pSource) m_pSource = &MachineCpu();
    bool ok = RetrieveCPUExtendedLevelSupport(0x80000007);
    if (ok) {
        DWORD r[4];
        Leaf(0x80000007, r);
        m_bTempDiode = r[3] & 1;
        m_bFrequencyID = (r[3] >> 1) & 1;
        m_bVoltageID = (r[3] >> 2) & 1;
    }
    // The lent source is dropped again so the object keeps no source.
    m_pSource = previous;
    return ok;
}

const char* CPUInfo::GetVendorID() const
{
    if (m_nManufacturer >= 0 && m_nManufacturer < 9) return kVendorNames[m_nManufacturer];
    return "Unknown Manufacturer";
}

// -1 when no clock object was made (no CPUID, or no time-stamp counter); the classical measurement
// is kept apart.
int CPUInfo::GetProcessorClockFrequency() const { return m_pSpeed ? m_pSpeed->CPUSpeedInMHz : -1; }

int CPUInfo::GetProcessorCacheXSize(DWORD level) const
{
    switch (level) {
    case L1CACHE_FEATURE: return m_nL1;
    case L2CACHE_FEATURE: return m_nL2;
    case L3CACHE_FEATURE: return m_nL3;
    default: return -1;
    }
}

// True when any requested bit is present, not all: MMX_FEATURE | SSE_FEATURE with only MMX gives
// true.
bool CPUInfo::DoesCPUSupportFeature(DWORD features) const
{
    DWORD present = 0;
    if (m_bMMX) present |= MMX_FEATURE;
    if (m_bMMXPlus) present |= MMX_PLUS_FEATURE;
    if (m_bSSE) present |= SSE_FEATURE;
    if (m_bSSE2) present |= SSE2_FEATURE;
    if (m_b3DNow) present |= AMD_3DNOW_FEATURE;
    if (m_b3DNowPlus) present |= AMD_3DNOW_PLUS_FEATURE;
    if (m_bIA64) present |= IA64_FEATURE;
    if (m_bMP) present |= MP_CAPABLE;
    if (m_bSerial) present |= SERIALNUMBER_FEATURE;
    if (m_bAPIC) present |= APIC_FEATURE;
    if (m_bSSEFP) present |= SSE_FP_FEATURE;
    if (m_bAMDMMX) present |= SSE_MMX_FEATURE;
    if (m_bCMOV) present |= CMOV_FEATURE;
    if (m_bMTRR) present |= MTRR_FEATURE;
    // Cache flags follow the sizes: a size still -1 reports the level absent.
    if (m_nL1 != -1) present |= L1CACHE_FEATURE;
    if (m_nL2 != -1) present |= L2CACHE_FEATURE;
    if (m_nL3 != -1) present |= L3CACHE_FEATURE;
    if (m_bACPI) present |= ACPI_FEATURE;
    if (m_bThermalMonitor) present |= THERMALMONITOR_FEATURE;
    // These three flags are set only after RetrieveCPUPowerManagement has run.
    if (m_bTempDiode) present |= TEMPSENSEDIODE_FEATURE;
    if (m_bFrequencyID) present |= FREQUENCYID_FEATURE;
    if (m_bVoltageID) present |= VOLTAGEID_FREQUENCY;
    return (features & present) != 0;
}
