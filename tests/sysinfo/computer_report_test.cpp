// The computer and partition reports from recorded inputs: layout bytes as the drive returns them
// (MBR with a logical drive, GPT, RAW), the growing layout query, volume serial numbers, the whole
// report text with a section that could not be gathered; and vltinfo run under Wine, where the
// partition layout cannot be read.
#include "computer_report.h"
#include "partition_report.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace vlttest;

namespace {

// Writes v little-endian at byte offset at, so 48 written at 4 fills bytes 4 to 7 with 0x30, 0, 0,
// 0; the vector must already hold at + 4 bytes.
void Put32(std::vector<unsigned char>& b, size_t at, unsigned long v)
{
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}
void Put64(std::vector<unsigned char>& b, size_t at, long long v)
{
    // The value is cast to unsigned before shifting, so a negative value writes its two's
    // complement bytes.
    for (int i = 0; i < 8; ++i) b[at + i] = static_cast<unsigned char>(static_cast<unsigned long long>(v) >> (8 * i));
}

// A layout of n entry slots, all empty.
std::vector<unsigned char> Layout(int slots, unsigned long style)
{
    // A 48-byte header followed by 144 bytes per slot, with the style at offset 0 and the slot
    // count at 4; 8 slots give 48 + 1152 = 1200 bytes.
    std::vector<unsigned char> b(48 + 144 * slots, 0);
    Put32(b, 0, style);
    Put32(b, 4, slots);
    return b;
}

// Slot 4, for example, starts at 48 + 4 * 144 = 624.
size_t Slot(int i) { return 48 + 144 * static_cast<size_t>(i); }

void Entry(std::vector<unsigned char>& b, int i, unsigned long style, int number, long long offset, long long length)
{
    // Within a slot: the style at 0, the offset at 8, the length at 16 and the partition number at
    // 24; the style-specific part starts at 32.
    Put32(b, Slot(i), style);
    Put64(b, Slot(i) + 8, offset);
    Put64(b, Slot(i) + 16, length);
    Put32(b, Slot(i) + 24, number);
}

void Mbr(std::vector<unsigned char>& b, int i, unsigned char type, bool boot, unsigned long hidden)
{
    // Type at 32, boot flag at 33, byte 34 set to 1 in every entry made here, and hidden sectors
    // at 36.
    b[Slot(i) + 32] = type;
    b[Slot(i) + 33] = boot;
    b[Slot(i) + 34] = 1;
    Put32(b, Slot(i) + 36, hidden);
}

const char kMbrStyle[] = "MBR (Standard AT-style master boot records)";

std::vector<PartitionRecord> Parse(int drive, const std::vector<unsigned char>& b)
{
    std::vector<PartitionRecord> r;
    // Starts from an empty list, so the records are only this drive's; the count that
    // ParsePartitionLayout returns is dropped.
    ParsePartitionLayout(drive, b.data(), b.size(), r);
    return r;
}

}  // namespace

TEST(PartitionLayout, MbrListsPrimaryAndLogicalButNotTheContainerOrEmptySlots)
{
    // Of the eight slots only 0 and 4 appear: the two type 0x05 entries with number 0 and the four
    // all-zero slots are left out.
    std::vector<unsigned char> b = Layout(8, 0);
    Entry(b, 0, 0, 1, 32256, 10737418240LL);  // primary NTFS, 10 GB
    Mbr(b, 0, 0x07, true, 63);
    Entry(b, 1, 0, 0, 10737450496LL, 5368709120LL);  // the extended container
    Mbr(b, 1, 0x05, false, 20971583);
    Entry(b, 4, 0, 2, 10737482752LL, 2147483648LL);  // logical FAT32 inside it
    Mbr(b, 4, 0x0B, false, 63);
    Entry(b, 5, 0, 0, 12884966400LL, 1048576LL);     // the link to the next logical drive
    Mbr(b, 5, 0x05, false, 4194367);

    // Sizes are in whole MB: 10737418240 / 1048576 = 10240 and 2147483648 / 1048576 = 2048.
    const std::string expected =
        "----- Unidad n.º 0 - Partición n.º 1 -----\r\n"
        "Desplazamiento inicial:\t32256\r\n"
        "Tamaño de partición:\t10240 MB\r\n"
        "Estilo de formato:\t\tMBR (Standard AT-style master boot records)\r\n"
        "Descripción:\t\tPartition Type:\tAn IFS partition.\r\n"
        "\t\t\tBoot Indicator:\tTRUE\r\n"
        "\t\t\tRecognized Flag :\tTRUE\r\n"
        "\t\t\tHidden Sectors:\t63\r\n"
        "\r\n"
        "----- Unidad n.º 0 - Partición n.º 2 -----\r\n"
        "Desplazamiento inicial:\t10737482752\r\n"
        "Tamaño de partición:\t2048 MB\r\n"
        "Estilo de formato:\t\tMBR (Standard AT-style master boot records)\r\n"
        "Descripción:\t\tPartition Type:\tA FAT32 file system partition.\r\n"
        "\t\t\tBoot Indicator:\tFALSE\r\n"
        "\t\t\tRecognized Flag :\tTRUE\r\n"
        "\t\t\tHidden Sectors:\t63\r\n"
        "\r\n";
    EXPECT_EQ(expected, PartitionSectionsText(Parse(0, b)));
}

TEST(PartitionLayout, ContainerWithExtendedInt13TypeIsListed)
{
    std::vector<unsigned char> b = Layout(4, 0);
    Entry(b, 0, 0, 1, 1048576, 1048576LL * 300);
    // Type 0x0F is listed, unlike the 0x05 entries of the test above; the record takes drive 3
    // from the call, not from the bytes.
    Mbr(b, 0, 0x0F, false, 2048);
    std::vector<PartitionRecord> r = Parse(3, b);
    ASSERT_EQ(1u, r.size());
    EXPECT_EQ(3, r[0].drive);
    EXPECT_EQ("Partition Type:\tAn extended partition that uses extended int13 services. For Windows Me/98/95.\r\n"
              "\t\t\tBoot Indicator:\tFALSE\r\n\t\t\tRecognized Flag :\tTRUE\r\n\t\t\tHidden Sectors:\t2048\r\n",
              r[0].description);
}

TEST(PartitionLayout, GptShowsTypeIdAndName)
{
    // Style 1 in both the header and the entry; the GPT part holds the type id at 32, the
    // partition id at 48 and a UTF-16LE name from 72.
    std::vector<unsigned char> b = Layout(1, 1);
    Entry(b, 0, 1, 2, 135266304, 53687091200LL);
    const unsigned char type[16] = {0xA2, 0xA0, 0xD0, 0xEB, 0xE5, 0xB9, 0x33, 0x44,
                                    0x87, 0xC0, 0x68, 0xB6, 0xB7, 0x26, 0x99, 0xC7};
    const unsigned char id[16] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,
                                  0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f, 0x10};
    std::memcpy(&b[Slot(0) + 32], type, 16);
    std::memcpy(&b[Slot(0) + 48], id, 16);
    // The expected name keeps ó but prints the second character as ?, since it has no single byte
    // in the report's text.
    const wchar_t name[] = L"Partici\u00f3n \u4e2d";
    // Each UTF-16 unit is stored low byte first; the rest of the name field stays zero, which ends
    // the name.
    for (size_t i = 0; name[i]; ++i) {
        b[Slot(0) + 72 + 2 * i] = static_cast<unsigned char>(name[i]);
        b[Slot(0) + 73 + 2 * i] = static_cast<unsigned char>(name[i] >> 8);
    }
    const std::string expected =
        "----- Unidad n.º 1 - Partición n.º 2 -----\r\n"
        "Desplazamiento inicial:\t135266304\r\n"
        "Tamaño de partición:\t51200 MB\r\n"
        "Estilo de formato:\t\tGPT\r\n"
        "Descripción:\t\tPartition Type:\tEBD0A0A2-B9E5-4433-87C0-68B6B72699C7\r\n"
        "\t\t\tPartition ID:\t\t04030201-0605-0807-090A-0B0C0D0E0F10\r\n"
        "\t\t\tPartition Name:\tPartición ?\r\n"
        "\r\n";
    EXPECT_EQ(expected, PartitionSectionsText(Parse(1, b)));
}

TEST(PartitionLayout, RawAndUnknownStyles)
{
    // Style 2 gives RAW and style 7 gives UNKNOWN. Neither section ends with the blank line that
    // MBR and GPT sections have, and a partition number of 0 is still listed; 3145728 bytes show
    // as 3 MB.
    std::vector<unsigned char> b = Layout(2, 2);
    Entry(b, 0, 2, 0, 0, 1073741824LL);
    Entry(b, 1, 7, 1, 0, 3145728LL);
    const std::string expected =
        "----- Unidad n.º 0 - Partición n.º 0 -----\r\n"
        "Desplazamiento inicial:\t0\r\n"
        "Tamaño de partición:\t1024 MB\r\n"
        "Estilo de formato:\t\tRAW\r\n"
        "Descripción:\t\tPartition not formatted in either of the recognized formats-MBR or GPT\r\n"
        "----- Unidad n.º 0 - Partición n.º 1 -----\r\n"
        "Desplazamiento inicial:\t0\r\n"
        "Tamaño de partición:\t3 MB\r\n"
        "Estilo de formato:\t\tUNKNOWN\r\n"
        "Descripción:\t\tNot recognized by Win32, can be UNIX / LINUX partition type\r\n";
    EXPECT_EQ(expected, PartitionSectionsText(Parse(0, b)));
}

TEST(PartitionLayout, RecordsAreSortedByDriveThenNumberNewInFrontOfEqual)
{
    std::vector<PartitionRecord> r;
    std::vector<unsigned char> d1 = Layout(3, 0);
    Entry(d1, 0, 0, 3, 300, 1048576);
    Mbr(d1, 0, 0x07, false, 1);
    Entry(d1, 1, 0, 1, 100, 1048576);
    Mbr(d1, 1, 0x07, false, 2);
    Entry(d1, 2, 0, 2, 200, 1048576);
    Mbr(d1, 2, 0x07, false, 3);
    std::vector<unsigned char> d0 = Layout(2, 0);
    Entry(d0, 0, 0, 5, 500, 1048576);
    Mbr(d0, 0, 0x07, false, 4);
    // The return value counts only the records of this call, while r keeps growing: drive 0's
    // records end up in front of drive 1's, and of the two with drive 0 and number 5, the later
    // one (offset 501) comes first.
    Entry(d0, 1, 0, 5, 501, 1048576);  // same key: goes in front of the first
    Mbr(d0, 1, 0x07, false, 5);
    EXPECT_EQ(3, ParsePartitionLayout(1, d1.data(), d1.size(), r));
    EXPECT_EQ(2, ParsePartitionLayout(0, d0.data(), d0.size(), r));
    const struct { int drive, number; long long offset; } expected[] = {
        {0, 5, 501}, {0, 5, 500}, {1, 1, 100}, {1, 2, 200}, {1, 3, 300}};
    ASSERT_EQ(5u, r.size());
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(expected[i].drive, r[i].drive) << i;
        EXPECT_EQ(expected[i].number, r[i].number) << i;
        EXPECT_EQ(expected[i].offset, r[i].offset) << i;
    }
}

TEST(PartitionLayout, TruncatedBytesReadOnlyWholeSlots)
{
    std::vector<unsigned char> b = Layout(2, 0);
    Entry(b, 0, 0, 1, 0, 1048576);
    Entry(b, 1, 0, 2, 0, 1048576);
    std::vector<PartitionRecord> r;
    // One byte short leaves slot 1 incomplete, so only slot 0 is read; 47 bytes do not hold the
    // 48-byte header, so nothing is read.
    EXPECT_EQ(1, ParsePartitionLayout(0, b.data(), b.size() - 1, r));
    EXPECT_EQ(0, ParsePartitionLayout(0, b.data(), 47, r));
}

// A drive whose layout holds `entries` entries: answers like the system does to a buffer too small.
struct RecordedDrive {
    // How many entries the recorded drive's layout holds.
    unsigned long entriesNeeded;
    // The error returned for a buffer too small for the layout.
    unsigned long tooSmallError;
    // The byte count reported along with that error.
    unsigned long returnedWhenSmall;
    // The buffer size of each query, in call order.
    std::vector<unsigned long> sizes;
    unsigned long operator()(unsigned char* buffer, unsigned long size, unsigned long* returned)
    {
        sizes.push_back(size);
        for (unsigned long i = 0; i < size; ++i) {
            // Returns 87 for any non-zero byte, so the query fails if the buffer it was handed is
            // not all zero.
            if (buffer[i] != 0) return 87;  // must arrive zero-filled
        }
        // The layout needs 48 + 144 bytes per entry: 2 entries need 336, so the first query's 192
        // bytes are too small.
        if (size < 48 + 144 * entriesNeeded) {
            *returned = returnedWhenSmall;
            return tooSmallError;
        }
        std::vector<unsigned char> b = Layout(static_cast<int>(entriesNeeded), 0);
        for (unsigned long i = 0; i < entriesNeeded; ++i) {
            Entry(b, static_cast<int>(i), 0, static_cast<int>(i + 1), 1048576LL * (i + 1), 1048576);
            Mbr(b, static_cast<int>(i), 0x07, false, 0);
        }
        std::memcpy(buffer, b.data(), b.size());
        *returned = static_cast<unsigned long>(b.size());
        return 0;
    }
};

TEST(PartitionLayoutQuery, GrowsTheBufferUntilTheLayoutFits)
{
    const struct {
        unsigned long entries, error, returnedWhenSmall;
        unsigned long wantError;
        int wantAttempts;
    } cases[] = {
        {1, 122, 0, 0, 1},        // fits at once
        {2, 122, 0, 0, 2},        // ERROR_INSUFFICIENT_BUFFER first, then a second query
        {4, 234, 48, 0, 4},       // ERROR_MORE_DATA grows even with bytes returned
        {3, 122, 48, 122, 1},     // insufficient but something returned: no retry
        {2, 50, 0, 50, 1},        // not supported: no retry
        {200, 122, 0, 122, 101},  // never fits: gives up after 101 queries
    };
    for (const auto& c : cases) {
        RecordedDrive drive{c.entries, c.error, c.returnedWhenSmall, {}};
        LayoutQueryResult r = QueryLayoutGrowing(std::ref(drive));
        EXPECT_EQ(c.wantError, r.error) << c.entries;
        EXPECT_EQ(c.wantAttempts, r.attempts) << c.entries;
        ASSERT_EQ(static_cast<size_t>(c.wantAttempts), drive.sizes.size());
        // Query t offers room for t + 1 slots: 192, 336, 480 bytes and so on, growing by one slot
        // each time.
        for (size_t t = 0; t < drive.sizes.size(); ++t) EXPECT_EQ(48 + 144 * (t + 1), drive.sizes[t]);
        if (c.wantError == 0) {
            std::vector<PartitionRecord> recs;
            EXPECT_EQ(static_cast<int>(c.entries), ParsePartitionLayout(0, r.buffer.data(), r.buffer.size(), recs));
        } else {
            // On failure, no buffer is handed back.
            EXPECT_TRUE(r.buffer.empty());
        }
    }
}

TEST(VolumeSerial, PaddedToEightDigitsBeforeSplitting)
{
    const struct { unsigned long serial; const char* text; } cases[] = {
        {0x1A2B3, "0001-A2B3"}, {0x12345678, "1234-5678"}, {0, "0000-0000"}, {0xFFFFFFFF, "FFFF-FFFF"}, {0xABC, "0000-0ABC"}};
    for (const auto& c : cases) EXPECT_EQ(c.text, VolumeSerialText(c.serial));
}

namespace {

ComputerSnapshot Recorded()
{
    // Every part is gathered except the partitions, whose state carries the reason that the report
    // prints in parentheses.
    ComputerSnapshot s;
    s.processorState.ok = true;
    s.processor = {"GenuineIntel", 2400, 0, 15, 2, 9, "Intel(R) Pentium(R) 4 CPU 2.40GHz"};
    s.system.processors = 1;
    s.system.pageSize = 4096;
    s.system.processorType = 586;
    s.system.minAddress = 0x10000;
    s.system.maxAddress = 0x7ffeffff;
    s.system.activeMask = 1;
    s.memoryState.ok = true;
    s.memory.load = 37;
    // Sizes in MB are truncated: 536281088 / 1048576 = 511.4 gives 511, and 1313402880 gives 1252;
    // free memory shows 100 - 37 = 63%.
    s.memory.totalPhys = 536281088ULL;   // 511.4 MB
    s.memory.availPhys = 337641472ULL;
    s.memory.totalPage = 1313402880ULL;
    s.memory.availPage = 1048576000ULL;
    s.memory.totalVirtual = 2147352576ULL;
    s.memory.availVirtual = 2105540608ULL;
    s.disksState.ok = true;
    DiskGeometryRecord d;
    // 30401 * 255 * 63 * 512 = 250056737280 bytes, which is 232.88 GB in the report.
    d.cylinders = 30401;
    d.tracksPerCylinder = 255;
    d.sectorsPerTrack = 63;
    d.bytesPerSector = 512;
    s.disks.push_back(d);
    // The used size comes from the byte difference: 50000000000 bytes give 47683 MB, one less than
    // 76316 - 28632.
    s.volumes.push_back(MakeVolumeRecord("C:\\", 80023715840ULL, 30023715840ULL, 0x1A2B3, 255, "NTFS"));
    s.partitionsState.ok = false;
    s.partitionsState.reason = "no se puede leer la tabla de particiones de la unidad física 0 (error 50)";
    s.displayState.ok = true;
    s.display = {1024, 768, 32, 1024, 768, 60};
    return s;
}

const char kRecordedReport[] =
    "Nombre proveedor CPU:\tGenuineIntel\r\n"
    "Frecuencia reloj:\t\t2400 MHz\r\n"
    "ID de tipo:\t\t\t0\r\n"
    "ID de familia:\t\t15\r\n"
    "ID de modelo:\t\t2\r\n"
    "Código de stepping:\t\t9\r\n"
    "Nombre del procesador:\tIntel(R) Pentium(R) 4 CPU 2.40GHz\r\n"
    "\r\n"
    "Número de procesadores:\t\t1\r\n"
    "Tamaño de página:\t\t\t4096\r\n"
    "Tipo de procesador:\t\t586\r\n"
    "Dir. mínima aplicación:\t\t10000\r\n"
    "Dir. máxima aplicación:\t\t7ffeffff\r\n"
    "Máscara de procesador activo:\t1\r\n"
    "\r\n"
    "Memoria en uso:\t\t\t37%\r\n"
    "Memoria libre:\t\t\t63%\r\n"
    "Memoria física total:\t\t\t511 MB\r\n"
    "Memoria física libre:\t\t\t322 MB\r\n"
    "Archivo de página total:\t\t1252 MB\r\n"
    "Archivo de página libre:\t\t1000 MB\r\n"
    "Memoria virtual total:\t\t2047 MB\r\n"
    "Memoria virtual libre:\t\t2008 MB\r\n"
    "\r\n"
    "Número de unidades de disco duro:\t1\r\n"
    "\r\n"
    "----- Disco duro n.º 1 -----\r\n"
    "Cilindros:\t\t\t30401\r\n"
    "Pistas por cilindro:\t\t255\r\n"
    "Sectores por pista:\t\t63\r\n"
    "Bytes por sector:\t\t512\r\n"
    "Tamaño total:\t\t232.88 GB\r\n"
    "\r\n"
    "----- Volumen de unidad (C:\\) -----\r\n"
    "Tamaño total del volumen:\t\t76316 MB\r\n"
    "Tamaño usado del volumen:\t\t47683 MB\r\n"
    "Tamaño libre del volumen:\t\t28632 MB\r\n"
    "Número de serie:\t\t\t0001-A2B3\r\n"
    "Long. máx. arch. admitida:\t\t255\r\n"
    "Sistema de archivo:\t\t\tNTFS\r\n"
    "\r\n"
    "Particiones:\tno disponible (no se puede leer la tabla de particiones de la unidad física 0 (error 50))\r\n"
    "\r\n"
    "Resolución de pantalla:\t\t1024 x 768\r\n"
    "Prof. color por píxel:\t\t32\r\n"
    "Ancho píxel monitor:\t\t1024\r\n"
    "Alto píxel monitor:\t\t\t768\r\n"
    "Actualizar frecuencia:\t\t60 Hz\r\n"
    "\r\n";

}  // namespace

TEST(ComputerReport, ShowsEverySectionAndMarksTheOneThatCouldNotBeRead)
{
    EXPECT_EQ(kRecordedReport, ComputerReportText(Recorded(), LoadComputerReportTexts()));
}

TEST(ComputerReport, EachFailedStepIsMarkedWithItsReason)
{
    // A failed step replaces its whole section with one reason line. The system part has no state
    // of its own and still prints, an empty volume list prints nothing, and partitions that are ok
    // with no records print nothing either.
    ComputerSnapshot s = Recorded();
    s.processorState = {false, "sin CPUID"};
    s.memoryState = {false, "sin memoria"};
    s.disksState = {false, "sin discos"};
    s.displayState = {false, "sin pantalla"};
    s.volumes.clear();
    s.partitionsState.ok = true;
    const std::string text = ComputerReportText(s, LoadComputerReportTexts());
    const std::string expected =
        "Procesador:\tno disponible (sin CPUID)\r\n\r\n"
        "Número de procesadores:\t\t1\r\n"
        "Tamaño de página:\t\t\t4096\r\n"
        "Tipo de procesador:\t\t586\r\n"
        "Dir. mínima aplicación:\t\t10000\r\n"
        "Dir. máxima aplicación:\t\t7ffeffff\r\n"
        "Máscara de procesador activo:\t1\r\n"
        "\r\n"
        "Memoria:\tno disponible (sin memoria)\r\n\r\n"
        "Unidades de disco duro:\tno disponible (sin discos)\r\n\r\n"
        "Pantalla:\tno disponible (sin pantalla)\r\n\r\n";
    EXPECT_EQ(expected, text);
}

// vltinfo under Wine: the physical drive opens with its fixed geometry, the layout query fails with
// error 50.
// The display query makes Wine start its desktop process from the first program that asks; started
// from vltinfo it would inherit the output pipe and keep it open. The test asks first.
TEST(VltInfo, ComputerIsProducedWithPartitionsMarkedUnavailable)
{
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    // The mode it returns is not used; only the call matters.
    EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode);
    std::string out;
    EXPECT_EQ(0, RunProcess(ProgramDir() + "\\vltinfo.exe computer", &out));
    for (const char* part : {"Nombre proveedor CPU:\t", "Memoria en uso:\t", "Número de unidades de disco duro:\t1\r\n",
                             "----- Volumen de unidad (C:\\) -----\r\n", "Resolución de pantalla:\t",
                             "Particiones:\tno disponible (no se puede leer la tabla de particiones de la unidad física 0 "
                             "(error 50))\r\n"}) {
        EXPECT_NE(std::string::npos, out.find(part)) << part << "\n" << Printable(out);
    }
    // A CR written twice would show that a line ending was translated a second time.
    EXPECT_EQ(std::string::npos, out.find("\r\r")) << "CR LF written once";
    // One report that cannot be produced: exit 1, its reason, the other still printed.
    for (const char* args : {" partitions computer", ""}) {
        out.clear();
        EXPECT_EQ(1, RunProcess(ProgramDir() + "\\vltinfo.exe" + args, &out)) << args;
        EXPECT_NE(std::string::npos, out.find("vltinfo partitions: no se puede leer la tabla")) << args;
        EXPECT_NE(std::string::npos, out.find("Nombre proveedor CPU:\t")) << args;
    }
}

TEST(VltInfo, PartitionsFailWithReasonOthersStillPrinted)
{
    std::string out;
    EXPECT_EQ(1, RunProcess(ProgramDir() + "\\vltinfo.exe partitions", &out));
    // An exact match: with only partitions asked for, the reason line is the whole output.
    EXPECT_EQ("vltinfo partitions: no se puede leer la tabla de particiones de la unidad física 0 (error 50)\r\n", out);
    out.clear();
    // The report that could not be produced does not keep the others from being printed.
    EXPECT_EQ(1, RunProcess(ProgramDir() + "\\vltinfo.exe system partitions", &out));
    EXPECT_NE(std::string::npos, out.find("Nombre SO:\t\t")) << out;
    EXPECT_NE(std::string::npos,
              out.find("vltinfo partitions: no se puede leer la tabla de particiones de la unidad física 0 (error 50)\r\n"))
        << out;
}

// The process and device reports through vltinfo: the tool lists itself with its modules and
// threads, says why the heap table is empty (Wine cannot walk heaps), and lists Wine's device
// classes from the setup API's list.
TEST(VltInfo, ProcessesAndDevicesAreProduced)
{
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    // As in the computer test, the display query is made here first.
    EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode);
    std::string out;
    EXPECT_EQ(0, RunProcess(ProgramDir() + "\\vltinfo.exe processes", &out));
    EXPECT_NE(std::string::npos, out.find("vltinfo.exe")) << Printable(out);
    EXPECT_NE(std::string::npos, out.find("Montones")) << Printable(out);
    out.clear();
    EXPECT_EQ(0, RunProcess(ProgramDir() + "\\vltinfo.exe devices", &out));
    EXPECT_NE(std::string::npos, out.find("Wine Adapter")) << Printable(out);
}

TEST(VltInfo, WrongArgumentExitsTwo)
{
    std::string out;
    // An unknown report name exits with 2 and prints the usage text.
    EXPECT_EQ(2, RunProcess(ProgramDir() + "\\vltinfo.exe computadora", &out));
    EXPECT_NE(std::string::npos, out.find("Uso: vltinfo")) << out;
}
