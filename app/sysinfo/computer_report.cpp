/*
 * Turns a gathered ComputerSnapshot into the report's text, section by section, in a fixed order:
 * processor, system, memory, disks, volumes, partitions, display. A section whose state is not ok
 * is replaced by the loaded "unavailable" line, filled with its section name and reason. Volume
 * figures are formatted when their record is made, while the other sections are formatted here.
 * Lines end in CRLF and sections end in an empty line, ready for a multi-line edit box.
 */
#include "computer_report.h"

#include <cstdarg>
#include <cstdio>

namespace {

// The attribute lets the compiler check each call's arguments against its format. Output longer
// than 1023 characters is cut off.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...)
{
    char buf[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    return buf;
}

// Fills the texts' unavailable format by hand. The first %s gets the section name and each later
// one gets the reason; every other character, a lone % included, is copied as it stands. With the
// name "Memoria", a format "%s: %s" gives "Memoria: " followed by the reason.
std::string Unavailable(const ComputerReportTexts& texts, const std::string& name, const std::string& reason)
{
    std::string out;
    const std::string& f = texts.unavailable;
    // The format holds two %s: the section name, then the reason.
    int seen = 0;
    for (size_t i = 0; i < f.size(); ++i) {
        if (f[i] == '%' && i + 1 < f.size() && f[i + 1] == 's') {
            out += seen++ == 0 ? name : reason;
            ++i;
        } else {
            out += f[i];
        }
    }
    return out;
}

}  // namespace

// Prints the serial as eight upper-case hex digits split in the middle: 0x1A2B3C4D gives
// "1A2B-3C4D". The mask keeps only the low 32 bits where unsigned long is wider.
std::string VolumeSerialText(unsigned long serial)
{
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08lX", serial & 0xFFFFFFFFul);
    return std::string(hex, 4) + "-" + std::string(hex + 4, 4);
}

// Integer division rounds down: 5368709120 bytes gives "5120 MB", and anything under 1 MB gives "0
// MB".
std::string MegabytesText(unsigned long long bytes) { return Format("%llu MB", bytes / 1024 / 1024); }

VolumeRecord MakeVolumeRecord(const std::string& root, unsigned long long total, unsigned long long totalFree,
                              unsigned long serial, unsigned long maxComponent, const std::string& fileSystem)
{
    VolumeRecord v;
    v.root = root;
    v.total = MegabytesText(total);
    // Used space is clamped to 0 if the free figure ever exceeds the total, instead of wrapping
    // around.
    v.used = MegabytesText(total >= totalFree ? total - totalFree : 0);
    v.free = MegabytesText(totalFree);
    v.serial = VolumeSerialText(serial);
    v.maxComponent = Format("%lu", maxComponent);
    v.fileSystem = fileSystem;
    return v;
}

std::string ComputerReportText(const ComputerSnapshot& s, const ComputerReportTexts& texts)
{
    std::string out;
    if (s.processorState.ok) {
        const ProcessorRecord& p = s.processor;
        out += Format("Nombre proveedor CPU:\t%s\r\nFrecuencia reloj:\t\t%d MHz\r\nID de tipo:\t\t\t%d\r\nID de "
                      "familia:\t\t%d\r\nID de modelo:\t\t%d\r\nCódigo de stepping:\t\t%d\r\nNombre del "
                      "procesador:\t%s\r\n\r\n",
                      p.vendor.c_str(), p.mhz, p.type, p.family, p.model, p.stepping, p.name.c_str());
    } else {
        out += Unavailable(texts, texts.processor, s.processorState.reason);
    }
    const SystemRecord& y = s.system;
    out += Format("Número de procesadores:\t\t%lu\r\nTamaño de página:\t\t\t%lu\r\nTipo de procesador:\t\t%lu\r\nDir. "
                  "mínima aplicación:\t\t%lx\r\nDir. máxima aplicación:\t\t%lx\r\nMáscara de procesador "
                  "activo:\t%lu\r\n\r\n",
                  y.processors, y.pageSize, y.processorType, y.minAddress, y.maxAddress, y.activeMask);
    if (s.memoryState.ok) {
        const MemoryRecord& m = s.memory;
        const unsigned long long mb = 1048576;
        // Each percent sign is passed as a "%" argument through %s, so the format needs no %%
        // escapes. Load 37 prints 37% used and 63% free; the byte counts are divided by 1048576
        // and printed with the "M" argument before "B".
        out += Format("Memoria en uso:\t\t\t%lu%s\r\nMemoria libre:\t\t\t%lu%s\r\nMemoria física total:\t\t\t%llu "
                      "%sB\r\nMemoria física libre:\t\t\t%llu %sB\r\nArchivo de página total:\t\t%llu %sB\r\nArchivo "
                      "de página libre:\t\t%llu %sB\r\nMemoria virtual total:\t\t%llu %sB\r\nMemoria virtual "
                      "libre:\t\t%llu %sB\r\n\r\n",
                      m.load, "%", 100 - m.load, "%", m.totalPhys / mb, "M", m.availPhys / mb, "M", m.totalPage / mb,
                      "M", m.availPage / mb, "M", m.totalVirtual / mb, "M", m.availVirtual / mb, "M");
    } else {
        out += Unavailable(texts, texts.memory, s.memoryState.reason);
    }
    if (s.disksState.ok) {
        out += Format("Número de unidades de disco duro:\t%d\r\n\r\n", static_cast<int>(s.disks.size()));
        for (size_t i = 0; i < s.disks.size(); ++i) {
            const DiskGeometryRecord& d = s.disks[i];
            // The size is the product of the four geometry figures, in 64 bits. For example 1000 ×
            // 255 × 63 × 512 = 8225280000 bytes, printed as 7.66 GB after dividing by 1024 three
            // times.
            const long long bytes = d.cylinders * static_cast<long long>(d.tracksPerCylinder) *
                                    static_cast<long long>(d.sectorsPerTrack) * static_cast<long long>(d.bytesPerSector);
            out += Format("----- Disco duro n.º %d -----\r\nCilindros:\t\t\t%lld\r\nPistas por cilindro:\t\t%lu\r\n"
                          "Sectores por pista:\t\t%lu\r\nBytes por sector:\t\t%lu\r\nTamaño total:\t\t%.2f GB\r\n\r\n",
                          static_cast<int>(i + 1), d.cylinders, d.tracksPerCylinder, d.sectorsPerTrack,
                          d.bytesPerSector, static_cast<double>(bytes) / 1024.0 / 1024.0 / 1024.0);
        }
    } else {
        out += Unavailable(texts, texts.disks, s.disksState.reason);
    }
    // Volumes have no unavailable line: when none was read, nothing is printed between disks and
    // partitions.
    for (const VolumeRecord& v : s.volumes) {
        out += "----- Volumen de unidad (" + v.root + ") -----\r\nTamaño total del volumen:\t\t" + v.total +
               "\r\nTamaño usado del volumen:\t\t" + v.used + "\r\nTamaño libre del volumen:\t\t" + v.free +
               "\r\nNúmero de serie:\t\t\t" + v.serial + "\r\nLong. máx. arch. admitida:\t\t" + v.maxComponent +
               "\r\nSistema de archivo:\t\t\t" + v.fileSystem + "\r\n\r\n";
    }
    if (s.partitionsState.ok) {
        out += PartitionSectionsText(s.partitions);
    } else {
        out += Unavailable(texts, texts.partitions, s.partitionsState.reason);
    }
    if (s.displayState.ok) {
        const DisplayRecord& d = s.display;
        out += Format("Resolución de pantalla:\t\t%d x %d\r\nProf. color por píxel:\t\t%d\r\nAncho píxel monitor:\t\t%d\r\n"
                      "Alto píxel monitor:\t\t\t%d\r\nActualizar frecuencia:\t\t%d Hz\r\n\r\n",
                      d.width, d.height, d.bitsPerPixel, d.pixelWidth, d.pixelHeight, d.frequency);
    } else {
        out += Unavailable(texts, texts.display, s.displayState.reason);
    }
    return out;
}
