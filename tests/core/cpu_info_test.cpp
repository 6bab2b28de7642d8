// Processor identification from recorded CPUID leaves of real processors, from synthetic leaves for
// the rules' corners, and of this machine's own processor.
#include "cpu_info.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

using namespace vlttest;

namespace {

// Every feature flag the test knows. IsIdentifiedAsRecorded asks about each one, so a flag
// reported but missing from a row fails just as a listed flag that is not reported does.
const DWORD kAllFeatures[] = {MMX_FEATURE,      MMX_PLUS_FEATURE,       SSE_FEATURE,       SSE2_FEATURE,
                              AMD_3DNOW_FEATURE, AMD_3DNOW_PLUS_FEATURE, IA64_FEATURE,      MP_CAPABLE,
                              SERIALNUMBER_FEATURE, APIC_FEATURE,        SSE_FP_FEATURE,    SSE_MMX_FEATURE,
                              CMOV_FEATURE,     MTRR_FEATURE,           L1CACHE_FEATURE,   L2CACHE_FEATURE,
                              L3CACHE_FEATURE,  ACPI_FEATURE,           THERMALMONITOR_FEATURE,
                              TEMPSENSEDIODE_FEATURE, FREQUENCYID_FEATURE, VOLTAGEID_FREQUENCY};

// One recorded processor and everything CPUInfo must report for it; -1 in a cache size means
// unknown, and file names the recording in the cpuid test data folder.
struct Processor {
    const char* file;
    const char* vendor;
    const char* maker;
    // These are the raw signature fields: the 4-bit family and model, with the extended fields
    // kept apart. For example, Skylake-SP's model 0x55 appears as model 5 with extended model 5.
    int family, model, stepping, extFamily, extModel;
    const char* name;   // bytes as the program keeps them (Windows-1252)
    const char* serial;
    int l1, l2, l3;
    // Compared with GetLogicalProcessorsPerPhysical and GetProcessorAPICID.
    int logical, apic;
    DWORD features;     // exactly the features present
};

// Lets gtest print a parameter as its dump file name instead of the struct's bytes.
void PrintTo(const Processor& p, std::ostream* os) { *os << p.file; }

// Names are exact bytes, padding included. The trailing blanks of the Zen rows stay because AMD
// brand strings are not trimmed; Intel rows carry their brand strings without leading blanks.
const Processor kProcessors[] = {
    {"intel_pentium3_coppermine.txt", "GenuineIntel", "Intel Corporation", 6, 8, 3, 0, 0,
     "Pentium\xAE III (0.18 \xB5m) With 256 KB On-Die L2 Cache ", "0000-0000-0000-d7a9-4c3f-1e22", 32, 256, -1, 1, 0,
     MMX_FEATURE | SSE_FEATURE | SSE_FP_FEATURE | SERIALNUMBER_FEATURE | APIC_FEATURE | CMOV_FEATURE | MTRR_FEATURE |
         L1CACHE_FEATURE | L2CACHE_FEATURE},
    // A family 6 model the table does not list names itself (its brand string, without the blanks
    // before it); its leaf 2 starts with a descriptor above 0x9B.
    {"intel_pentium_m_dothan.txt", "GenuineIntel", "Intel Corporation", 6, 13, 8, 0, 0,
     "Intel(R) Pentium(R) M processor 1.60GHz", "", -1, -1, -1, 1, 0,
     MMX_FEATURE | SSE_FEATURE | SSE_FP_FEATURE | SSE2_FEATURE | APIC_FEATURE | CMOV_FEATURE | MTRR_FEATURE |
         ACPI_FEATURE | THERMALMONITOR_FEATURE},
    // Model 0x55: the low four bits alone would name a 1998 Pentium II. The extended cache leaves
    // stay unread for family 6, and leaf 2 only points at leaf 4.
    {"intel_xeon_skylake_sp.txt", "GenuineIntel", "Intel Corporation", 6, 5, 4, 0, 5,
     "Intel(R) Xeon(R) Gold 6148 CPU @ 2.40GHz", "", -1, -1, -1, 16, 2,
     MMX_FEATURE | SSE_FEATURE | SSE_FP_FEATURE | SSE2_FEATURE | APIC_FEATURE | CMOV_FEATURE | MTRR_FEATURE |
         ACPI_FEATURE | THERMALMONITOR_FEATURE},
    // Processors of 2010 on. Intel's family 6 goes on to this day past the classical table: each
    // names itself. Sandy Bridge puts eight blanks before its name; a descriptor the table does not
    // know (0x5A, 0x63) or the pointer to leaf 4 (0xFF) leaves the cache sizes unknown.
    {"intel_core_i7_2600.txt", "GenuineIntel", "Intel Corporation", 6, 10, 7, 0, 2,
     "Intel(R) Core(TM) i7-2600 CPU @ 3.40GHz", "", -1, -1, -1, 16, 1,
     MMX_FEATURE | SSE_FEATURE | SSE_FP_FEATURE | SSE2_FEATURE | APIC_FEATURE | CMOV_FEATURE | MTRR_FEATURE |
         ACPI_FEATURE | THERMALMONITOR_FEATURE},
    {"intel_xeon_e5_2680_v4.txt", "GenuineIntel", "Intel Corporation", 6, 15, 1, 0, 4,
     "Intel(R) Xeon(R) CPU E5-2680 v4 @ 2.40GHz", "", -1, -1, -1, 32, 0,
     MMX_FEATURE | SSE_FEATURE | SSE_FP_FEATURE | SSE2_FEATURE | APIC_FEATURE | CMOV_FEATURE | MTRR_FEATURE |
         ACPI_FEATURE | THERMALMONITOR_FEATURE},
    {"intel_core_i5_8250u.txt", "GenuineIntel", "Intel Corporation", 6, 14, 10, 0, 8,
     "Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz", "", -1, -1, -1, 16, 0,
     MMX_FEATURE | SSE_FEATURE | SSE_FP_FEATURE | SSE2_FEATURE | APIC_FEATURE | CMOV_FEATURE | MTRR_FEATURE |
         ACPI_FEATURE | THERMALMONITOR_FEATURE},
    // Model 0x97: its low bits (7) are a Pentium III's in the table.
    {"intel_core_i9_12900k.txt", "GenuineIntel", "Intel Corporation", 6, 7, 2, 0, 9,
     "12th Gen Intel(R) Core(TM) i9-12900K", "", -1, -1, -1, 128, 0,
     MMX_FEATURE | SSE_FEATURE | SSE_FP_FEATURE | SSE2_FEATURE | APIC_FEATURE | CMOV_FEATURE | MTRR_FEATURE |
         ACPI_FEATURE | THERMALMONITOR_FEATURE},
    // AMD's family 15 reads its brand string and caches from the extended leaves, the name as the
    // processor delivers it: Zen pads it with blanks after the name.
    {"amd_phenom_ii_x6_1090t.txt", "AuthenticAMD", "Advanced Micro Devices", 15, 10, 0, 1, 0,
     "AMD Phenom(tm) II X6 1090T Processor", "", 128, 512, -1, 0, 0,
     MMX_FEATURE | MMX_PLUS_FEATURE | SSE_FEATURE | SSE_FP_FEATURE | SSE2_FEATURE | AMD_3DNOW_FEATURE |
         AMD_3DNOW_PLUS_FEATURE | SSE_MMX_FEATURE | APIC_FEATURE | CMOV_FEATURE | MTRR_FEATURE | L1CACHE_FEATURE |
         L2CACHE_FEATURE},
    {"amd_ryzen_7_5800x.txt", "AuthenticAMD", "Advanced Micro Devices", 15, 1, 2, 10, 2,
     "AMD Ryzen 7 5800X 8-Core Processor             ", "", 64, 512, -1, 0, 0,
     MMX_FEATURE | MMX_PLUS_FEATURE | SSE_FEATURE | SSE_FP_FEATURE | SSE2_FEATURE | SSE_MMX_FEATURE |
         APIC_FEATURE | CMOV_FEATURE | MTRR_FEATURE | L1CACHE_FEATURE | L2CACHE_FEATURE},
    {"amd_epyc_7763.txt", "AuthenticAMD", "Advanced Micro Devices", 15, 1, 1, 10, 0,
     "AMD EPYC 7763 64-Core Processor                 ", "", 64, 512, -1, 0, 0,
     MMX_FEATURE | MMX_PLUS_FEATURE | SSE_FEATURE | SSE_FP_FEATURE | SSE2_FEATURE | SSE_MMX_FEATURE |
         APIC_FEATURE | CMOV_FEATURE | MTRR_FEATURE | L1CACHE_FEATURE | L2CACHE_FEATURE},
    // Leading blanks of an Intel brand string go; leaf 2 gives data 8 KB, trace 12 KB, L2 512 KB.
    {"intel_pentium4_northwood_ht.txt", "GenuineIntel", "Intel Corporation", 15, 2, 9, 0, 0,
     "Intel(R) Pentium(R) 4 CPU 3.06GHz", "", 8, 512, -1, 2, 1,
     MMX_FEATURE | SSE_FEATURE | SSE_FP_FEATURE | SSE2_FEATURE | APIC_FEATURE | CMOV_FEATURE | MTRR_FEATURE |
         ACPI_FEATURE | THERMALMONITOR_FEATURE | L1CACHE_FEATURE | L2CACHE_FEATURE},
    {"amd_k6_2.txt", "AuthenticAMD", "Advanced Micro Devices", 5, 8, 12, 0, 0, "AMD-K6(tm) 3D processor", "", 64, -1, -1,
     0, 0, MMX_FEATURE | AMD_3DNOW_FEATURE | L1CACHE_FEATURE},
    {"amd_athlon_xp_thoroughbred.txt", "AuthenticAMD", "Advanced Micro Devices", 6, 8, 1, 0, 0,
     "AMD Athlon(tm) XP 2200+", "", 128, 256, -1, 0, 0,
     MMX_FEATURE | MMX_PLUS_FEATURE | SSE_FEATURE | SSE_FP_FEATURE | AMD_3DNOW_FEATURE | AMD_3DNOW_PLUS_FEATURE |
         SSE_MMX_FEATURE | APIC_FEATURE | CMOV_FEATURE | MTRR_FEATURE | L1CACHE_FEATURE | L2CACHE_FEATURE},
    // No extended leaves for this Cyrix: the classical name; leaf 2 is beyond its highest leaf.
    {"cyrix_6x86mx.txt", "CyrixInstead", "Cyrix Corp., VIA Inc.", 6, 0, 1, 0, 0, "6x86MX", "", -1, -1, -1, 0, 0,
     MMX_FEATURE | CMOV_FEATURE},
    {"via_c3_samuel2.txt", "CentaurHauls", "IDT\\Centaur, Via Inc.", 6, 7, 8, 0, 0, "VIA Samuel 2", "", 128, 64, -1, 0,
     0, MMX_FEATURE | AMD_3DNOW_FEATURE | MTRR_FEATURE | L1CACHE_FEATURE | L2CACHE_FEATURE},
    {"transmeta_crusoe_tm5500.txt", "GenuineTMx86", "Transmeta", 5, 4, 3, 0, 0,
     "Transmeta(tm) Crusoe(tm) Processor TM5500", "", 128, 256, -1, 0, 0,
     MMX_FEATURE | CMOV_FEATURE | L1CACHE_FEATURE | L2CACHE_FEATURE},
};

class RecordedProcessor : public ::testing::TestWithParam<Processor> {};

// Dumps live in the cpuid subfolder of the test data; the path is built whether or not the file
// exists, which the missing-file tests rely on.
CString DumpPath(const char* file) { return TestDataPath((CString("cpuid\\") + file).GetString()); }

// A processor with leaf 0 naming the vendor, leaf 1 the signature, and nothing else.
void Basic(CRecordedCpu& cpu, const char* vendor, DWORD maxLeaf, DWORD signature, DWORD edx = 0)
{
    DWORD v[3];
    // Copies exactly twelve bytes, so vendor must hold at least twelve; every caller passes a
    // twelve-character vendor string.
    memcpy(v, vendor, 12);
    // CPUID leaf 0 returns the vendor in EBX, EDX, ECX order, so the middle four bytes go to EDX
    // and the last four to ECX; maxLeaf goes in EAX.
    cpu.SetLeaf(0, maxLeaf, v[0], v[2], v[1]);
    // Leaf 1 gets the signature in EAX and feature bits in EDX; EBX and ECX stay zero, and so does
    // EDX unless a test passes bits.
    cpu.SetLeaf(1, signature, 0, 0, edx);
}

void Brand(CRecordedCpu& cpu, const char* text)
{
    // Zero-filled, so shorter text ends in zeros. Text must be at most 48 characters, and at
    // exactly 48 no terminator is left.
    char b[48] = {};
    memcpy(b, text, strlen(text));
    for (DWORD i = 0; i < 3; ++i) {
        DWORD r[4];
        memcpy(r, b + 16 * i, 16);
        // Sixteen bytes per leaf, in EAX, EBX, ECX, EDX order; for example, bytes 16 to 31 go to
        // leaf 0x80000003.
        cpu.SetLeaf(0x80000002 + i, r[0], r[1], r[2], r[3]);
    }
}

}  // namespace

TEST_P(RecordedProcessor, IsIdentifiedAsRecorded)
{
    const Processor& p = GetParam();
    CRecordedCpu recorded;
    // The returned count is of distinct leaves, and each recording must hold at least two.
    ASSERT_GE(recorded.LoadDumpFile(DumpPath(p.file)), 2) << p.file;
    // A fixed clock, so every row expects 733 MHz whatever machine runs the test.
    recorded.SetClockMHz(733);
    // CPUInfo reads through the recorded source, so every getter answers from the dump rather than
    // the host processor.
    CPUInfo cpu(recorded);
    EXPECT_TRUE(cpu.DoesCPUSupportCPUID());
    EXPECT_STREQ(p.vendor, cpu.GetVendorString());
    EXPECT_STREQ(p.maker, cpu.GetVendorID());
    // The type bits are zero in every recording; the overdrive case is covered in
    // SignatureFieldsAreNotFolded.
    EXPECT_EQ(0, cpu.GetTypeID());
    EXPECT_EQ(p.family, cpu.GetFamilyID());
    EXPECT_EQ(p.model, cpu.GetModelID());
    EXPECT_EQ(p.stepping, cpu.GetSteppingCode());
    EXPECT_EQ(p.extFamily, cpu.GetExtendedFamilyID());
    EXPECT_EQ(p.extModel, cpu.GetExtendedModelID());
    EXPECT_EQ(Printable(p.name), Printable(cpu.GetExtendedProcessorName()));
    EXPECT_STREQ(p.serial, cpu.GetProcessorSerialNumber());
    // -1 for a level the recording does not size; L3 is -1 in every row.
    EXPECT_EQ(p.l1, cpu.GetProcessorCacheXSize(L1CACHE_FEATURE));
    EXPECT_EQ(p.l2, cpu.GetProcessorCacheXSize(L2CACHE_FEATURE));
    EXPECT_EQ(p.l3, cpu.GetProcessorCacheXSize(L3CACHE_FEATURE));
    EXPECT_EQ(p.logical, cpu.GetLogicalProcessorsPerPhysical());
    EXPECT_EQ(p.apic, cpu.GetProcessorAPICID());
    EXPECT_EQ(733, cpu.GetProcessorClockFrequency());
    // Each known flag is checked alone, so a row's features must equal what DoesCPUSupportFeature
    // answers, not merely be a subset of it.
    for (DWORD f : kAllFeatures) {
        EXPECT_EQ((p.features & f) != 0, cpu.DoesCPUSupportFeature(f)) << "feature 0x" << std::hex << f;
    }
}

// Runs IsIdentifiedAsRecorded once per kProcessors row; PrintTo shows the row's dump file when a
// case fails.
INSTANTIATE_TEST_SUITE_P(Table, RecordedProcessor, ::testing::ValuesIn(kProcessors));

TEST(CPUInfoRules, WithoutCpuidEverythingIsUnknown)
{
    // A source with no leaves plays a processor without CPUID. Every getter falls back to empty
    // text, -1 for sizes and clock, and family 0.
    CRecordedCpu none;
    CPUInfo cpu(none);
    EXPECT_FALSE(cpu.DoesCPUSupportCPUID());
    EXPECT_STREQ("Unknown Manufacturer", cpu.GetVendorID());
    EXPECT_STREQ("", cpu.GetVendorString());
    EXPECT_STREQ("", cpu.GetExtendedProcessorName());
    EXPECT_STREQ("", cpu.GetProcessorSerialNumber());
    EXPECT_EQ(-1, cpu.GetProcessorClockFrequency());
    EXPECT_EQ(-1, cpu.GetProcessorCacheXSize(L1CACHE_FEATURE));
    EXPECT_EQ(-1, cpu.GetProcessorCacheXSize(L2CACHE_FEATURE));
    EXPECT_EQ(-1, cpu.GetProcessorCacheXSize(L3CACHE_FEATURE));
    EXPECT_EQ(0, cpu.GetFamilyID());
    // Even an all-ones mask finds no feature.
    EXPECT_FALSE(cpu.DoesCPUSupportFeature(0xFFFFFFFF));
}

TEST(CPUInfoRules, MakersByVendorString)
{
    struct Row {
        const char* vendor;
        const char* maker;
    } rows[] = {
        {"GenuineIntel", "Intel Corporation"},        {"UMC UMC UMC ", "United Microelectronics Corp."},
        {"AuthenticAMD", "Advanced Micro Devices"},   {"AMD ISBETTER", "Advanced Micro Devices"},
        {"CyrixInstead", "Cyrix Corp., VIA Inc."},    {"NexGenDriven", "NexGen Inc., Advanced Micro Devices"},
        {"CentaurHauls", "IDT\\Centaur, Via Inc."},   {"RiseRiseRise", "Rise"},
        {"GenuineTMx86", "Transmeta"},                {"TransmetaCPU", "Transmeta"},
        {"Geode By NSC", "National Semiconductor"},   {"HygonGenuine", "Unknown Manufacturer"},
        {"genuineintel", "Unknown Manufacturer"},
    };
    for (const Row& r : rows) {
        CRecordedCpu rec;
        // Signature 0x400 is family 4 model 0; only the vendor text matters here.
        Basic(rec, r.vendor, 1, 0x00000400);
        CPUInfo cpu(rec);
        EXPECT_STREQ(r.vendor, cpu.GetVendorString());
        // The match is exact and case-sensitive: genuineintel and HygonGenuine both give Unknown
        // Manufacturer.
        EXPECT_STREQ(r.maker, cpu.GetVendorID()) << r.vendor;
    }
}

TEST(CPUInfoRules, SignatureFieldsAreNotFolded)
{
    CRecordedCpu rec;
    // Worked split: stepping 2 (bits 0-3), model 1 (bits 4-7), family 15 (bits 8-11), type 0 (bits
    // 12-13), extended model 2 (bits 16-19), extended family 0x0A (bits 20-27). Each getter
    // returns its field unchanged, with family never combined with extended family.
    Basic(rec, "AuthenticAMD", 1, 0x00A20F12);   // a Zen 3 signature
    // Leaf 0x80000000 reports itself as the highest extended leaf, so no brand leaves are read.
    rec.SetLeaf(0x80000000, 0x80000000, 0, 0, 0);
    CPUInfo cpu(rec);
    EXPECT_EQ(15, cpu.GetFamilyID());
    EXPECT_EQ(1, cpu.GetModelID());
    EXPECT_EQ(2, cpu.GetSteppingCode());
    EXPECT_EQ(0x0A, cpu.GetExtendedFamilyID());
    EXPECT_EQ(2, cpu.GetExtendedModelID());
    EXPECT_EQ(0, cpu.GetTypeID());
    CRecordedCpu overdrive;
    // 0x1532 has 1 in type bits 12-13, with family 5, model 3 and stepping 2.
    Basic(overdrive, "GenuineIntel", 1, 0x00001532);
    EXPECT_EQ(1, CPUInfo(overdrive).GetTypeID());
}

TEST(CPUInfoRules, IntelFamilySixNamesCountTheExtendedModel)
{
    struct Row {
        DWORD signature;
        const char* name;
    } rows[] = {
        {0x00000673, "Pentium\xAE III (0.25 \xB5m)"},
        {0x00000683, "Pentium\xAE III (0.18 \xB5m) With 256 KB On-Die L2 Cache "},
        {0x000006B1, "Pentium\xAE III (0.13 \xB5m) With 256 Or 512 KB On-Die L2 Cache "},
        {0x00000652, "Pentium\xAE II (0.25 \xB5m)"},
        {0x000006F6, "Unknown P6 family"},   // Core 2 (Conroe)
        {0x000106A5, "Unknown P6 family"},   // Core i7 (Nehalem): model 0x1A, not the 0xA of a Pentium III
        {0x000306C3, "Unknown P6 family"},   // Haswell: model 0x3C
        {0x00050657, "Unknown P6 family"},   // Cascade Lake: model 0x57, not the 0x7 of a Pentium III
        {0x000806F8, "Unknown P6 family"},   // Sapphire Rapids: model 0x8F
        {0x00090672, "Unknown P6 family"},   // Alder Lake: model 0x97
        {0x000106C2, "Unknown P6 family"},   // Atom: model 0x1C
    };
    // Names use the full model, with the extended model placed above the 4-bit one, while
    // GetModelID still returns the 4-bit field. For example, 0x000106A5 gives model 0x1A, which is
    // outside the table even though its low bits (0xA) match a Pentium III row.
    for (const Row& r : rows) {
        CRecordedCpu rec;
        Basic(rec, "GenuineIntel", 1, r.signature);
        CPUInfo cpu(rec);
        EXPECT_EQ(Printable(r.name), Printable(cpu.GetExtendedProcessorName())) << std::hex << r.signature;
        EXPECT_EQ(static_cast<int>(r.signature >> 4 & 0xF), cpu.GetModelID()) << std::hex << r.signature;
    }
    // Other makers keep the 4-bit model for their tables.
    CRecordedCpu amd;
    // 0x00010681 has extended model 1, yet AMD's name comes from model 8 alone: the Thoroughbred
    // one.
    Basic(amd, "AuthenticAMD", 1, 0x00010681);
    EXPECT_EQ(Printable("Athlon\x99 XP (Thoroughbred core)"), Printable(CPUInfo(amd).GetExtendedProcessorName()));
}

TEST(CPUInfoRules, ExtendedLeavesAreRefusedToOldProcessors)
{
    // A brand string with blanks after it is recorded for every row: kept with its blanks, it shows
    // that the extended leaves were used; anything else is the classical name or, for a model the
    // table does not know, the processor's name trimmed.
    struct Row {
        const char* vendor;
        int family, model;
        bool extended;
    } rows[] = {
        {"AuthenticAMD", 4, 15, false}, {"AuthenticAMD", 5, 5, false}, {"AuthenticAMD", 5, 6, true},
        {"AuthenticAMD", 6, 1, true},   {"CyrixInstead", 4, 9, false}, {"CyrixInstead", 5, 3, false},
        {"CyrixInstead", 5, 4, true},   {"CyrixInstead", 6, 4, false}, {"CyrixInstead", 6, 5, true},
        {"CentaurHauls", 5, 7, false},  {"CentaurHauls", 5, 8, true},  {"CentaurHauls", 6, 6, true},
        {"GenuineTMx86", 4, 0, false},  {"GenuineTMx86", 5, 4, true},  {"GenuineIntel", 6, 8, false},
        {"GenuineIntel", 14, 0, false}, {"GenuineIntel", 15, 0, true}, {"RiseRiseRise", 5, 0, true},
        {"NexGenDriven", 5, 0, true},
    };
    for (const Row& r : rows) {
        CRecordedCpu rec;
        // Family in bits 8-11 and model in bits 4-7, with stepping and extended fields zero; for
        // example, AMD 5/6 gives 0x560.
        Basic(rec, r.vendor, 1, static_cast<DWORD>(r.family << 8 | r.model << 4));
        // All three brand leaves are announced, so only maker, family and model decide whether
        // they are read.
        rec.SetLeaf(0x80000000, 0x80000004, 0, 0, 0);
        Brand(rec, "EXT   ");
        CPUInfo cpu(rec);
        // Only the extended path returns the blanks intact: the table name differs, and the
        // fallback for an unknown model trims them.
        EXPECT_EQ(r.extended, strcmp(cpu.GetExtendedProcessorName(), "EXT   ") == 0)
            << r.vendor << " " << r.family << "/" << r.model << ": " << cpu.GetExtendedProcessorName();
    }
}

TEST(CPUInfoRules, ExtendedLevelsMustBeNamedByLeaf80000000)
{
    struct Row {
        DWORD max;
        bool extended;
    } rows[] = {{0x80000004, true}, {0x80000003, false}, {0x80000008, true}, {0x00000004, false}, {0, false}};
    // The brand counts only when leaf 0x80000000 reports at least 0x80000004: 0x80000003 stops one
    // leaf short, and values below 0x80000000 announce no extended leaves.
    for (const Row& r : rows) {
        CRecordedCpu rec;
        Basic(rec, "AuthenticAMD", 1, 0x00000681);
        rec.SetLeaf(0x80000000, r.max, 0, 0, 0);
        Brand(rec, "AMD Athlon(tm) MP");
        CPUInfo cpu(rec);
        EXPECT_EQ(r.extended, strcmp(cpu.GetExtendedProcessorName(), "AMD Athlon(tm) MP") == 0) << std::hex << r.max;
        // Refused rows fall back to the classical name for AMD family 6 model 8.
        if (!r.extended) {
            EXPECT_STREQ("Athlon\x99 XP (Thoroughbred core)", cpu.GetExtendedProcessorName());
        }
    }
}

TEST(CPUInfoRules, BrandStringBlanksGoForIntelOnly)
{
    CRecordedCpu amd;
    Basic(amd, "AuthenticAMD", 1, 0x00000F48);
    amd.SetLeaf(0x80000000, 0x80000004, 0, 0, 0);
    Brand(amd, "   AMD Sempron(tm)   ");
    // AMD keeps both its leading and trailing blanks.
    EXPECT_STREQ("   AMD Sempron(tm)   ", CPUInfo(amd).GetExtendedProcessorName());

    CRecordedCpu intel;
    Basic(intel, "GenuineIntel", 2, 0x00000F24);
    intel.SetLeaf(0x80000000, 0x80000004, 0, 0, 0);
    Brand(intel, "        Intel(R) Xeon(TM) CPU 2.80GHz ");
    // Intel loses only the leading blanks; the trailing one stays.
    EXPECT_STREQ("Intel(R) Xeon(TM) CPU 2.80GHz ", CPUInfo(intel).GetExtendedProcessorName());

    // A brand string of 48 characters without a terminator stays 48 characters.
    CRecordedCpu full;
    Basic(full, "AuthenticAMD", 1, 0x00000F48);
    full.SetLeaf(0x80000000, 0x80000004, 0, 0, 0);
    Brand(full, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuv");
    EXPECT_STREQ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuv", CPUInfo(full).GetExtendedProcessorName());
}

TEST(CPUInfoRules, ModelsTheTableDoesNotKnowNameThemselves)
{
    // A brand string is recorded for every row: what the processor says, or the table's name.
    struct Row {
        const char* vendor;
        DWORD signature, maxExtended;
        const char* brand;
        const char* name;
    } rows[] = {
        // Known to the table: its name stays, whatever the processor says.
        {"GenuineIntel", 0x00000683, 0x80000004, "Intel(R) Pentium(R) III CPU", "Pentium\xAE III (0.18 \xB5m) With 256 KB On-Die L2 Cache "},
        {"GenuineIntel", 0x00000652, 0x80000004, "Intel(R) Pentium(R) II", "Pentium\xAE II (0.25 \xB5m)"},
        // Unknown to it: the processor's own name, trimmed.
        {"GenuineIntel", 0x000306C3, 0x80000008, "Intel(R) Core(TM) i7-4770 CPU @ 3.40GHz", "Intel(R) Core(TM) i7-4770 CPU @ 3.40GHz"},
        {"GenuineIntel", 0x000006F6, 0x80000004, "  Intel(R) Core(TM)2 CPU  6600   ", "Intel(R) Core(TM)2 CPU  6600"},
        // Without all three brand leaves, or with a name of nothing but blanks, the table's name.
        {"GenuineIntel", 0x000306C3, 0x80000003, "Intel(R) Core(TM) i7-4770", "Unknown P6 family"},
        {"GenuineIntel", 0x000306C3, 0x00000004, "Intel(R) Core(TM) i7-4770", "Unknown P6 family"},
        {"GenuineIntel", 0x000306C3, 0x80000004, "        ", "Unknown P6 family"},
        {"GenuineIntel", 0x000306C3, 0x80000004, "", "Unknown P6 family"},
        // The same for another maker's model that the table does not know.
        {"CyrixInstead", 0x00000620, 0x80000004, " Cyrix MII ", "Cyrix MII"},
        {"CyrixInstead", 0x00000620, 0x00000000, "Cyrix MII", "Unknown 6x86MX\\Cyrix III family"},
    };
    for (const Row& r : rows) {
        CRecordedCpu rec;
        // Leaf 2 is announced but never set, so it reads as zeros and adds nothing; the name comes
        // from the table or the brand alone.
        Basic(rec, r.vendor, 2, r.signature);
        // maxExtended decides whether the brand leaves count; 0x00000004 and 0 announce none.
        rec.SetLeaf(0x80000000, r.maxExtended, 0, 0, 0);
        Brand(rec, r.brand);
        CPUInfo cpu(rec);
        EXPECT_EQ(Printable(r.name), Printable(cpu.GetExtendedProcessorName())) << r.vendor << " " << std::hex
                                                                                 << r.signature << " " << r.brand;
    }
}

TEST(CPUInfoRules, BrandStringsAreTrimmedOfTheirPadding)
{
    struct Row {
        const char* text;   // up to 48 characters; the rest of the 48 are zeros
        bool named;
        const char* name;
    } rows[] = {
        {"        Intel(R) Core(TM) i7-2600 CPU @ 3.40GHz", true, "Intel(R) Core(TM) i7-2600 CPU @ 3.40GHz"},
        {"AMD Ryzen 7 5800X 8-Core Processor             ", true, "AMD Ryzen 7 5800X 8-Core Processor"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuv", true, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuv"},
        {"  two  inner  blanks stay  ", true, "two  inner  blanks stay"},
        {"x", true, "x"},
        {"                                                ", false, ""},
        {"", false, ""},
    };
    for (const Row& r : rows) {
        // 48 bytes, zero after the text, viewed as the twelve DWORDs of leaves 0x80000002 to
        // 0x80000004.
        char bytes[48] = {};
        memcpy(bytes, r.text, strlen(r.text));
        DWORD leaves[12];
        memcpy(leaves, bytes, sizeof leaves);
        char name[49];
        // Pre-filled with z so the test sees that a terminator is written, including the empty
        // name written when the result is false.
        memset(name, 'z', sizeof name);
        // True only when something besides blanks is left; leading and trailing blanks go, while
        // runs of blanks inside the name stay.
        EXPECT_EQ(r.named, CPUInfo::TrimmedBrandString(leaves, name)) << r.text;
        EXPECT_STREQ(r.name, name) << r.text;
    }
    // The name ends at the first zero, also when text follows it.
    char bytes[48] = "  Intel(R) Atom(TM)  ";
    // The first zero is at byte 21, right after the text, so these bytes at 30 must be ignored.
    memcpy(bytes + 30, "left over", 9);
    DWORD leaves[12];
    memcpy(leaves, bytes, sizeof leaves);
    char name[49];
    ASSERT_TRUE(CPUInfo::TrimmedBrandString(leaves, name));
    EXPECT_STREQ("Intel(R) Atom(TM)", name);
}

TEST(CPUInfoRules, IntelFamily15BeyondTheTableKeepsAnEmptyName)
{
    CRecordedCpu rec;
    // Family 15 with extended family 2, for which the classical table returns null, and no brand
    // leaves are announced, so the name stays empty.
    Basic(rec, "GenuineIntel", 1, 0x00200F00);
    CPUInfo cpu(rec);
    EXPECT_EQ(2, cpu.GetExtendedFamilyID());
    EXPECT_STREQ("", cpu.GetExtendedProcessorName());
}

TEST(CPUInfoRules, LeafTwoDescriptorsFromATable)
{
    struct Row {
        DWORD eax, ebx, ecx, edx;
        int l1, l2, l3;
    } rows[] = {
        {0x00000001, 0, 0, 0x00000006, 8, -1, -1},           // instruction only
        {0x00000001, 0, 0, 0x0000660A, 8, -1, -1},           // data: the larger of two 8 KB
        {0x00000001, 0, 0, 0x00000A08, 24, -1, -1},          // instruction + data
        {0x00000001, 0, 0, 0x00000070, 12, -1, -1},          // trace only
        {0x00000001, 0, 0, 0x00007210, 16, -1, -1},          // data wins over trace
        {0x00000001, 0x00004341, 0, 0, -1, 512, -1},         // sizes only grow
        {0x00000001, 0x00004143, 0, 0, -1, 512, -1},
        {0x00000001, 0, 0, 0x00000040, -1, -1, -1},          // "no L2" names no size
        {0x00000001, 0, 0, 0x0000401A, -1, 96, -1},
        {0x00000001, 0, 0, 0x0000008D, -1, -1, 3096},
        {0x00000001, 0, 0x00292322, 0x0000008A, -1, -1, 8192},
        {0x00000001, 0x005D4385, 0, 0x0000009B, -1, 2048, -1},  // translation buffers are accepted
        {0x00000001, 0, 0, 0x00002C43, -1, -1, -1},          // 0x2C is unknown: no sizes
        {0x00000001, 0, 0, 0x0000B043, -1, -1, -1},          // above 0x9B: no sizes
        {0x00000001, 0x80000043, 0, 0x00000006, 8, -1, -1},  // a register with bit 31 holds nothing
        {0x00000000, 0, 0, 0x00000006, -1, -1, -1},          // run count 0
        {0x00004302, 0, 0, 0x00000006, 8, 512, -1},          // two runs of the same leaf
    };
    for (const Row& r : rows) {
        CRecordedCpu rec;
        // Family 6 model 8 with highest leaf 2, so leaf 2 is read.
        Basic(rec, "GenuineIntel", 2, 0x00000686);
        // The low EAX byte is the run count, and the other bytes are one-byte descriptors. A
        // register with bit 31 set is skipped whole, and a count of 0 reads nothing.
        rec.SetLeaf(2, r.eax, r.ebx, r.ecx, r.edx);
        CPUInfo cpu(rec);
        // Each level keeps the largest size its descriptors give; the sizes-only-grow rows show
        // the same two descriptors in either order with the same result.
        EXPECT_EQ(r.l1, cpu.GetProcessorCacheXSize(L1CACHE_FEATURE)) << std::hex << r.ebx << " " << r.ecx << " " << r.edx;
        EXPECT_EQ(r.l2, cpu.GetProcessorCacheXSize(L2CACHE_FEATURE)) << std::hex << r.ebx << " " << r.ecx << " " << r.edx;
        EXPECT_EQ(r.l3, cpu.GetProcessorCacheXSize(L3CACHE_FEATURE)) << std::hex << r.ebx << " " << r.ecx << " " << r.edx;
    }
    // A processor whose highest leaf is 1 is not asked for leaf 2.
    CRecordedCpu old;
    // Highest leaf 1: leaf 2 is recorded but must not be asked for, so L2 stays -1.
    Basic(old, "GenuineIntel", 1, 0x00000633);
    old.SetLeaf(2, 0x00000001, 0, 0, 0x00000043);
    EXPECT_EQ(-1, CPUInfo(old).GetProcessorCacheXSize(L2CACHE_FEATURE));
}

TEST(CPUInfoRules, CacheSelectorsAndFeatureMasks)
{
    CRecordedCpu rec;
    ASSERT_GT(rec.LoadDumpFile(DumpPath("amd_athlon_xp_thoroughbred.txt")), 0);
    CPUInfo cpu(rec);
    // Only the three cache constants select a level; zero, other bits, combinations and all ones
    // give -1.
    for (DWORD selector : {0u, 1u, 0x4000u, 0x8001u, 0x18000u, 0x30000u, 0x40000u, 0xFFFFFFFFu}) {
        EXPECT_EQ(-1, cpu.GetProcessorCacheXSize(selector)) << std::hex << selector;
    }
    // An empty mask is never supported.
    EXPECT_FALSE(cpu.DoesCPUSupportFeature(0));
    EXPECT_FALSE(cpu.DoesCPUSupportFeature(0x100));
    // A mask is supported when any of its flags is: this Athlon XP has 3DNow! but no SSE2, and the
    // pair still answers true.
    EXPECT_TRUE(cpu.DoesCPUSupportFeature(SSE2_FEATURE | AMD_3DNOW_FEATURE));
    // None of SSE2, IA-64 or the serial number is present, so the answer is false.
    EXPECT_FALSE(cpu.DoesCPUSupportFeature(SSE2_FEATURE | IA64_FEATURE | SERIALNUMBER_FEATURE));
    // Power management is not read by construction.
    EXPECT_FALSE(cpu.DoesCPUSupportFeature(TEMPSENSEDIODE_FEATURE));
}

TEST(CPUInfoRules, ClassicalNamesFromATable)
{
    struct Row {
        int maker, family, model, extFamily;
        bool mp;
        const char* name;
    } rows[] = {
        {CPUInfo::AMD, 4, 3, 0, false, "80486DX2"},
        {CPUInfo::AMD, 4, 1, 0, false, "Unknown 80486 family"},
        {CPUInfo::AMD, 5, 0, 0, false, "SSA5 (PR75, PR90, PR100)"},
        {CPUInfo::AMD, 5, 7, 0, false, "K6 (0.25 \xB5m)"},
        {CPUInfo::AMD, 5, 13, 0, false, "K6-2+ or K6-III+ (0.18 \xB5m)"},
        {CPUInfo::AMD, 6, 1, 0, false, "Athlon\x99 (0.25 \xB5m)"},
        {CPUInfo::AMD, 6, 3, 0, false, "Duron\x99 (SF core)"},
        {CPUInfo::AMD, 6, 8, 0, true, "Athlon\x99 MP (Thoroughbred core)"},
        {CPUInfo::AMD, 6, 8, 0, false, "Athlon\x99 XP (Thoroughbred core)"},
        {CPUInfo::AMD, 6, 10, 0, false, "Unknown K7 family"},
        {CPUInfo::AMD, 15, 4, 0, false, "Unknown AMD family"},
        {CPUInfo::Intel, 3, 0, 0, false, "Newer i80386 family"},
        {CPUInfo::Intel, 4, 8, 0, false, "i80486DX4"},
        {CPUInfo::Intel, 5, 8, 0, false, "P55C (0.25\xB5m)"},
        {CPUInfo::Intel, 5, 5, 0, false, "Unknown Pentium\xAE family"},
        {CPUInfo::Intel, 6, 3, 0, false, "Pentium\xAE II (0.28 \xB5m)"},
        {CPUInfo::Intel, 6, 10, 0, false, "Pentium\xAE III (0.18 \xB5m) With 1 Or 2 MB On-Die L2 Cache "},
        {CPUInfo::Intel, 6, 11, 0, false, "Pentium\xAE III (0.13 \xB5m) With 256 Or 512 KB On-Die L2 Cache "},
        {CPUInfo::Intel, 6, 15, 0, false, "Unknown P6 family"},
        {CPUInfo::Intel, 7, 0, 0, false, "Intel Merced (IA-64)"},
        {CPUInfo::Intel, 15, 1, 0, false, "Pentium\xAE IV (0.18 \xB5m)"},
        {CPUInfo::Intel, 15, 2, 0, false, "Pentium\xAE IV (0.13 \xB5m)"},
        {CPUInfo::Intel, 15, 3, 0, false, "Unknown Pentium 4 family"},
        {CPUInfo::Intel, 15, 0, 1, false, "Intel McKinley (IA-64)"},
        {CPUInfo::Intel, 8, 0, 0, false, "Unknown Intel family"},
        {CPUInfo::NSC, 5, 4, 0, false, "Cx486SLC \\ DLC \\ Cx486S A-Step"},
        {CPUInfo::UMC, 4, 2, 0, false, "U5S"},
        {CPUInfo::UMC, 5, 1, 0, false, "Unknown UMC family"},
        {CPUInfo::Cyrix, 4, 4, 0, false, "MediaGX GX, GXm"},
        {CPUInfo::Cyrix, 5, 2, 0, false, "Cx6x86"},
        {CPUInfo::Cyrix, 6, 7, 0, false, "WinChip C5B\\C5C Core"},
        {CPUInfo::Cyrix, 6, 9, 0, false, "Unknown 6x86MX\\Cyrix III family"},
        {CPUInfo::Cyrix, 7, 0, 0, false, "Unknown Cyrix family"},
        {CPUInfo::NexGen, 5, 0, 0, false, "Nx586 or Nx586FPU"},
        {CPUInfo::NexGen, 5, 1, 0, false, "Unknown NexGen family"},
        {CPUInfo::IDT, 5, 9, 0, false, "C3"},
        {CPUInfo::IDT, 6, 6, 0, false, "VIA Cyrix III - Samuel"},
        {CPUInfo::IDT, 6, 7, 0, false, "Unknown IDT\\Centaur family"},
        {CPUInfo::Rise, 5, 2, 0, false, "mP6 (0.18 \xB5m)"},
        {CPUInfo::Rise, 6, 0, 0, false, "Unknown Rise family"},
        {CPUInfo::Transmeta, 5, 4, 0, false, "Crusoe TM3x00 and TM5x00"},
        {CPUInfo::Transmeta, 5, 5, 0, false, "Unknown Crusoe family"},
        {CPUInfo::Transmeta, 6, 4, 0, false, "Unknown Transmeta family"},
        {CPUInfo::UnknownManufacturer, 6, 0, 0, false, "Unknown family"},
    };
    for (const Row& r : rows) {
        // Direct table lookup by maker, family, model, extended family and the multiprocessor
        // flag; for example, AMD 6/8 gives the MP or the XP name by that flag alone.
        const char* name = CPUInfo::ClassicalCPUName(r.maker, r.family, r.model, r.extFamily, r.mp);
        ASSERT_NE(nullptr, name);
        EXPECT_EQ(Printable(r.name), Printable(name)) << r.maker << " " << r.family << "/" << r.model;
        // The whole name reaches the processor name, however long.
        CRecordedCpu rec;
        // Indexed by r.maker, so this order must follow the values of CPUInfo's maker constants;
        // the last text is no known vendor and reaches UnknownManufacturer.
        const char* vendors[] = {"AuthenticAMD", "GenuineIntel", "Geode By NSC", "UMC UMC UMC ", "CyrixInstead",
                                 "NexGenDriven", "CentaurHauls", "RiseRiseRise", "GenuineTMx86", "Unknown CPU "};
        // Rebuilds the row as a signature: extended family in bits 20-27, family in 8-11, model in
        // 4-7.
        Basic(rec, vendors[r.maker], 1, static_cast<DWORD>(r.extFamily << 20 | r.family << 8 | r.model << 4));
        // A bare signature yields the non-multiprocessor name, as the Athlon XP case above shows,
        // so mp rows are compared only through the direct call.
        if (!r.mp) {
            EXPECT_EQ(Printable(r.name), Printable(CPUInfo(rec).GetExtendedProcessorName()));
        }
    }
    // Intel family 15 with extended family 2 has no classical name and returns null, unlike the
    // named Unknown fallbacks.
    EXPECT_EQ(nullptr, CPUInfo::ClassicalCPUName(CPUInfo::Intel, 15, 0, 2, false));
}

TEST(CPUInfoRules, CopiesOwnTheirClock)
{
    CRecordedCpu a, b;
    ASSERT_GT(a.LoadDumpFile(DumpPath("amd_k6_2.txt")), 0);
    ASSERT_GT(b.LoadDumpFile(DumpPath("via_c3_samuel2.txt")), 0);
    a.SetClockMHz(450);
    b.SetClockMHz(800);
    // The original is on the heap and deleted before the checks, so copy and assigned must hold
    // their own clock and name.
    CPUInfo* original = new CPUInfo(a);
    CPUInfo copy(*original);
    CPUInfo assigned(b);
    // Assignment over an object built from another source must take the original's 450 MHz and
    // name, not keep b's 800.
    assigned = *original;
    delete original;
    EXPECT_EQ(450, copy.GetProcessorClockFrequency());
    EXPECT_EQ(450, assigned.GetProcessorClockFrequency());
    EXPECT_STREQ("AMD-K6(tm) 3D processor", assigned.GetExtendedProcessorName());
    // Self-assignment must leave the values intact.
    assigned = assigned;
    EXPECT_EQ(450, assigned.GetProcessorClockFrequency());
    CRecordedCpu none;
    CPUInfo empty(none);
    // Assigning from a CPUInfo without CPUID carries over its -1 clock as well.
    assigned = empty;
    EXPECT_EQ(-1, assigned.GetProcessorClockFrequency());
}

// ----------------------------------------------------------------------------------------------
// Clock

TEST(CPUSpeedRules, MegahertzRoundHalfUp)
{
    // Cycles per millisecond round half up to megahertz: 1999500 is exactly 1999.5 and becomes
    // 2000, 1999499 stays 1999, 999 gives 1 and 499 gives 0.
    struct Row {
        __int64 cycles;
        int mhz;
    } rows[] = {{1999600, 2000}, {1999400, 1999}, {1999500, 2000}, {1999499, 1999}, {733000, 733}, {0, 0}, {999, 1},
                {499, 0}};
    for (const Row& r : rows) EXPECT_EQ(r.mhz, CPUSpeed::MHzFromCyclesPerMillisecond(r.cycles)) << r.cycles;
    // 50 ms less the overhead, one repetition.
    EXPECT_EQ(1999600, CPUSpeed::CyclesPerMillisecond(99980000 + 1234, 1234, 1, 50));
    // 99980049 cycles over 50 ms is about 1999601 per millisecond, which still rounds to 2000 MHz.
    EXPECT_EQ(2000, CPUSpeed::MHzFromCyclesPerMillisecond(CPUSpeed::CyclesPerMillisecond(99980049, 0, 1, 50)));
    // Readings of -1, the value GetCyclesDifference returns when the counter cannot be read, give
    // 0.
    EXPECT_EQ(0, CPUSpeed::CyclesPerMillisecond(-1, -1, 1, 50));
}

TEST(CPUSpeedRules, MeasuresThroughTheSourceCounters)
{
    // Whole-megahertz clocks from 33 to 3600 come back exactly through the recorded time-stamp
    // counter.
    for (int mhz : {33, 450, 1999, 2000, 3600}) {
        CRecordedCpu rec;
        rec.SetLeaf(0, 1, 0, 0, 0);
        rec.SetClockMHz(mhz);
        EXPECT_EQ(mhz, CPUSpeed(rec).CPUSpeedInMHz);
    }
    // A source whose time-stamp counter cannot be read measures nothing.
    CRecordedCpu noClock;
    noClock.SetLeaf(0, 1, 0, 0, 0);
    // No SetClockMHz, so GetCyclesDifference reports -1 and the speed falls to 0.
    EXPECT_EQ(-1, CPUSpeed::GetCyclesDifference(noClock, CPUSpeed::Delay, 50));
    EXPECT_EQ(0, CPUSpeed(noClock).CPUSpeedInMHz);
}

TEST(CPUSpeedRules, DelayWaitsTheTargetTicksAndTheOverheadDoesNot)
{
    CRecordedCpu rec;
    rec.SetLeaf(0, 1, 0, 0, 0);
    rec.SetClockMHz(1000);   // 100 cycles per tick of the 10 MHz counter
    // Delay waits 50 ms, which is 500,000 ticks of the 10 MHz counter, plus the tick of its first
    // reading; DelayOverhead takes only the two readings, which measurements subtract.
    __int64 delay = CPUSpeed::GetCyclesDifference(rec, CPUSpeed::Delay, 50);
    __int64 overhead = CPUSpeed::GetCyclesDifference(rec, CPUSpeed::DelayOverhead, 50);
    EXPECT_EQ((500000 + 1) * 100, delay);   // the first reading plus 500,000 ticks
    EXPECT_EQ(2 * 100, overhead);           // two readings
}

TEST(CPUSpeedRules, ClassicalMegahertzByFamily)
{
    // Each input is a fixed per-family figure divided by the expected megahertz, so the result is
    // that divisor: 100 for family 5, 33 from 33.5 for family 4, and 16 for family 3 even at 0.1%
    // below.
    EXPECT_EQ(100, CPUInfo::ClassicalMHz(5, 430000000.0 / 1048576.0 / 100.0));
    EXPECT_EQ(33, CPUInfo::ClassicalMHz(4, 470000000.0 / 1048576.0 / 33.5));
    EXPECT_EQ(16, CPUInfo::ClassicalMHz(3, 1150000000.0 / 1048576.0 / 16.0 * 0.999));
    EXPECT_EQ(0, CPUInfo::ClassicalMHz(6, 0.01));
    EXPECT_EQ(0, CPUInfo::ClassicalMHz(5, 0.0));
    // One tick of a 10 MHz counter: far beyond any int, so no frequency at all.
    EXPECT_EQ(0, CPUInfo::ClassicalMHz(3, 1e-7));
    EXPECT_EQ(0, CPUInfo::ClassicalMHz(5, 1e-300));
}

TEST(CPUSpeedRules, ProcessorWithoutTimeStampCounterReportsNoFrequency)
{
    CRecordedCpu rec;
    // Signature 0x455 is family 4 model 5; EDX bit 0 alone sets the FPU flag and leaves the
    // time-stamp counter bit clear.
    Basic(rec, "GenuineIntel", 1, 0x00000455, 0x00000001);   // an i486 with an FPU and no TSC
    rec.SetClockMHz(100);
    CPUInfo cpu(rec);
    // The recorded 100 MHz clock is not reported, because the processor has no time-stamp counter.
    EXPECT_EQ(-1, cpu.GetProcessorClockFrequency());
    EXPECT_STREQ("i80486SX2", cpu.GetExtendedProcessorName());
}

// ----------------------------------------------------------------------------------------------
// Dumps

TEST(CPUDump, LinesFromATable)
{
    // A line is CPUID, a blank, the leaf in hex, a colon, then four 8-digit hex registers joined
    // by hyphens. Case is free and surrounding blanks, tabs and a carriage return are allowed;
    // anything else refuses the line.
    struct Row {
        const char* line;
        bool ok;
        DWORD leaf, eax, edx;
    } rows[] = {
        {"CPUID 00000001: 00000683-00000002-00000000-0387FBFF", true, 1, 0x683, 0x0387FBFF},
        {"  cpuid 8000000a: 00000001-00000040-00000000-0001b6ff   \r", true, 0x8000000A, 1, 0x0001B6FF},
        {"CPUID 0000000d: 00000007-00000340-00000340-00000000", true, 0xD, 7, 0},
        {"\tCPUID 00000002: 665B5001-00000000-00000000-007B7040", true, 2, 0x665B5001, 0x007B7040},
        {"CPUID 00000004:00 = 00000000 00000000 00000000 00000000", false, 0, 0, 0},
        {"CPUID 00000001: 00000683-00000002-00000000", false, 0, 0, 0},
        {"CPUID 00000001 00000683-00000002-00000000-0387FBFF", false, 0, 0, 0},
        {"XCPUID 00000001: 00000683-00000002-00000000-0387FBFF", false, 0, 0, 0},
        {"CPUID00000001: 00000683-00000002-00000000-0387FBFF", false, 0, 0, 0},
        {"CPUID 00000001: 00000683-00000002-00000000-0387FBFFZ", false, 0, 0, 0},
        {"# CPUID 00000001: 00000683-00000002-00000000-0387FBFF", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    for (const Row& r : rows) {
        DWORD leaf = 0, regs[4] = {};
        // On refusal only the result is checked, not the outputs.
        EXPECT_EQ(r.ok, CRecordedCpu::ParseDumpLine(r.line, &leaf, regs)) << r.line;
        if (r.ok) {
            EXPECT_EQ(r.leaf, leaf) << r.line;
            EXPECT_EQ(r.eax, regs[0]) << r.line;
            EXPECT_EQ(r.edx, regs[3]) << r.line;
        }
    }
}

TEST(CPUDump, FirstLineOfALeafCountsAndFilesMayBeMissing)
{
    CRecordedCpu rec;
    // The header line is skipped, and leaf 4 appears twice but counts once: 2 leaves, with the
    // first leaf 4 line kept.
    EXPECT_EQ(2, rec.LoadDump("header\r\nCPUID 00000000: 00000004-756E6547-6C65746E-49656E69\r\n"
                              "CPUID 00000004: 00000121-01C0003F-0000003F-00000000\r\n"
                              "CPUID 00000004: 00000122-01C0003F-0000003F-00000000\r\n"));
    DWORD regs[4];
    ASSERT_TRUE(rec.Cpuid(4, regs));
    EXPECT_EQ(0x121u, regs[0]);
    // A leaf absent from the dump still answers, with all registers zero.
    ASSERT_TRUE(rec.Cpuid(7, regs));   // not recorded: zeros
    EXPECT_EQ(0u, regs[0] | regs[1] | regs[2] | regs[3]);
    CRecordedCpu missing;
    // A dump file that cannot be opened gives -1 instead of a count.
    EXPECT_EQ(-1, missing.LoadDumpFile(DumpPath("no_such_dump.txt")));
}

#if defined(_WIN32)
// The console tool and the running processor: Windows programs and the real clock, so these run in
// the Wine build only (the native sanitizer build runs the recorded table above).

// ----------------------------------------------------------------------------------------------
// The tool

TEST(CPUIdTool, PrintsEveryGetterOfARecordedProcessor)
{
    // An Athlon named by its extended leaves, and a Core i7 named by its brand string past the
    // classical table.
    for (const char* dump : {"amd_athlon_xp_thoroughbred", "intel_core_i7_2600"}) {
        std::string out;
        // Both paths are quoted so that blanks in them do not split the command line.
        ASSERT_EQ(0, RunProcess("\"" + ProgramDir() + "\\vltcpuid.exe\" \"" + DumpPath((std::string(dump) + ".txt").c_str()) +
                                    "\"",
                                &out));
        // The expected output sits beside the dump as a .expected file and must match byte for
        // byte; an empty read fails before the comparison.
        std::string expected = ReadFileBytes(DumpPath((std::string(dump) + ".expected").c_str()));
        ASSERT_FALSE(expected.empty()) << dump;
        EXPECT_EQ(expected, out) << dump;
    }
}

TEST(CPUIdTool, RefusesUnreadableOrEmptyInputWithAMessage)
{
    std::string out;
    // Exit code 1 for a file that cannot be read or that holds no CPUID leaves, each with its own
    // message; 2 for more than one argument.
    EXPECT_EQ(1, RunProcess("\"" + ProgramDir() + "\\vltcpuid.exe\" \"" + DumpPath("no_such_dump.txt") + "\"", &out));
    EXPECT_NE(std::string::npos, out.find("cannot read")) << out;
    CString empty = FreshFolder("cpuid") + "\\empty.txt";
    WriteFileBytes(empty, "no leaves here\r\n");
    EXPECT_EQ(1, RunProcess("\"" + ProgramDir() + "\\vltcpuid.exe\" \"" + empty + "\"", &out));
    EXPECT_NE(std::string::npos, out.find("holds no CPUID leaves")) << out;
    EXPECT_EQ(2, RunProcess("\"" + ProgramDir() + "\\vltcpuid.exe\" a b", &out));
}

TEST(CPUIdTool, WithoutArgumentsReportsTheRunningProcessor)
{
    std::string out;
    // With no argument, vltcpuid identifies the processor it runs on, so its output must carry the
    // same vendor and name lines as a CPUInfo built here.
    ASSERT_EQ(0, RunProcess("\"" + ProgramDir() + "\\vltcpuid.exe\"", &out));
    CPUInfo cpu;
    EXPECT_NE(std::string::npos, out.find(std::string("vendor string: ") + cpu.GetVendorString() + "\r\n")) << out;
    EXPECT_NE(std::string::npos, out.find(std::string("processor name: ") + cpu.GetExtendedProcessorName() + "\r\n"))
        << out;
}

// ----------------------------------------------------------------------------------------------
// This machine: the real CPUID and time-stamp paths run. What the processor is belongs to the
// recorded table above; here only what holds on any x86 machine is checked.

TEST(ThisMachine, RealInstructionsGiveAConsistentIdentity)
{
    // Default construction reads the real processor through CPUID and the time-stamp counter
    // instead of a recording.
    CPUInfo cpu;
    ASSERT_TRUE(cpu.DoesCPUSupportCPUID());
    // A CPUID vendor string is always twelve characters, and a real processor always has some
    // name.
    EXPECT_EQ(12u, strlen(cpu.GetVendorString()));
    EXPECT_NE('\0', cpu.GetExtendedProcessorName()[0]);
    EXPECT_GE(cpu.GetFamilyID(), 3);
    // GetModelID returns the 4-bit field, so 15 is its ceiling even on processors with an extended
    // model.
    EXPECT_LE(cpu.GetModelID(), 15);
    // Every processor Wine runs on has the time-stamp counter, MMX and CMOV.
    EXPECT_TRUE(cpu.DoesCPUSupportFeature(MMX_FEATURE));
    EXPECT_TRUE(cpu.DoesCPUSupportFeature(CMOV_FEATURE));
    // The clock is measured for real under Wine, so only a wide range is checked, and the value is
    // printed for the log.
    int mhz = cpu.GetProcessorClockFrequency();
    std::printf("This machine: %s, \"%s\", %d MHz measured under Wine\n", cpu.GetVendorString(),
                cpu.GetExtendedProcessorName(), mhz);
    EXPECT_GT(mhz, 100);
    EXPECT_LT(mhz, 20000);
}

#endif  // _WIN32
