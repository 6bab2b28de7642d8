/*
 * Turns the raw bytes of a drive-layout answer into sorted partition records, then into report
 * text. QueryLayoutGrowing calls a supplied query with ever larger zeroed buffers. It stops when
 * the query succeeds or gives an error that a bigger buffer cannot cure. ParsePartitionLayout
 * walks the whole entry slots of that buffer, reads little-endian fields at fixed offsets and
 * describes each entry by its partition style. PartitionSectionsText writes one section per record
 * in list order. Nothing is kept between calls; only the records vector passed in accumulates.
 */
#include "partition_report.h"

#include <cstdio>
#include <cstring>

namespace {

// Little-endian read with p[0] as the lowest byte, so bytes 01 00 00 00 give 1. Four readable
// bytes are required.
unsigned long ReadU32(const unsigned char* p)
{
    return static_cast<unsigned long>(p[0]) | (static_cast<unsigned long>(p[1]) << 8) |
           (static_cast<unsigned long>(p[2]) << 16) | (static_cast<unsigned long>(p[3]) << 24);
}

// Starts from the highest byte p[7] and shifts left each step, so p[0] ends lowest. The unsigned
// accumulation avoids shifting a signed value, and the final cast gives the field its signed
// meaning.
long long ReadI64(const unsigned char* p)
{
    unsigned long long v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
    return static_cast<long long>(v);
}

// UTF-16 name of up to 36 units to Windows-1252: units of the Latin-1 range that the code page
// holds at the same place pass, others become '?'.
std::string NameText(const unsigned char* p)
{
    std::string s;
    for (int i = 0; i < 36; ++i) {
        unsigned unit = p[2 * i] | (p[2 * i + 1] << 8);
        if (unit == 0) break;
        // Units 0x80 to 0x9F and every unit from 0x100 up become '?'. For example, 0x00E9 passes
        // as one byte and 0x0141 becomes '?'. Reading stops at a zero unit or after 36 units (72
        // bytes).
        s += (unit < 0x80 || (unit >= 0xA0 && unit < 0x100)) ? static_cast<char>(unit) : '?';
    }
    return s;
}

std::string Int64Text(long long v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld", v);
    return buf;
}

}  // namespace

const char* PartitionTypeText(unsigned char type)
{
    switch (type) {
    case 0x00: return "An unused entry partition.";
    case 0x01: return "A FAT12 file system partition.";
    case 0x02: return "A Xenix type 1 partition.";
    case 0x03: return "A Xenix type 2 partition.";
    case 0x04: return "A FAT16 file system partition.";
    case 0x05: return "An extended partition.";
    case 0x06: return "An MS-DOS V4 huge partition.";
    case 0x07: return "An IFS partition.";
    case 0x0A: return "An OS/2 boot manager partition.";
    case 0x0B: return "A FAT32 file system partition.";
    case 0x0C: return "A FAT32 file system partition that uses extended int13 services. For Windows Me/98/95.";
    case 0x0E: return "A partition that uses extended int13 services. For Windows Me/98/95.";
    case 0x0F: return "An extended partition that uses extended int13 services. For Windows Me/98/95.";
    case 0x41: return "A PowerPC Reference Platform (PreP) partition.";
    case 0x42: return "A logical disk manager (LDM) partition.";
    case 0x63: return "A UNIX partition.";
    case 0x80: return "An NTFT partition.";
    case 0xC0:
        return "A valid NTFT petition. The high bit of a partition type code indicates that a partition is part of "
               "an NTFT mirror or striped array.";
    default: return "Unknown Type.";
    }
}

const char* PartitionBoolText(unsigned char value) { return value ? "TRUE" : "FALSE"; }

std::string PartitionGuidText(const unsigned char* g)
{
    char buf[40];
    // Follows GUID memory order: a little-endian 32-bit field, two little-endian 16-bit fields,
    // then eight bytes as stored. The result is 36 characters, which fits the 40-byte buffer.
    std::snprintf(buf, sizeof buf, "%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", ReadU32(g),
                  static_cast<unsigned>(g[4] | (g[5] << 8)), static_cast<unsigned>(g[6] | (g[7] << 8)), g[8], g[9],
                  g[10], g[11], g[12], g[13], g[14], g[15]);
    return buf;
}

int ParsePartitionLayout(int drive, const unsigned char* data, size_t size, std::vector<PartitionRecord>& records)
{
    // Null data, or fewer bytes than the header, adds nothing and returns 0.
    if (!data || size < kLayoutHeaderSize) return 0;
    // Only whole entries count. For size 48 + 2·144 + 10 = 346 this gives 2 slots, and the
    // trailing 10 bytes are ignored.
    const size_t slots = (size - kLayoutHeaderSize) / kLayoutEntrySize;
    int added = 0;
    for (size_t i = 0; i < slots; ++i) {
        const unsigned char* e = data + kLayoutHeaderSize + i * kLayoutEntrySize;
        PartitionRecord r;
        r.drive = drive;
        // The start, length and number are read before any skip test, so the skip test and the
        // sort key use the same values.
        r.offset = ReadI64(e + 8);
        r.length = ReadI64(e + 16);
        r.number = static_cast<int>(ReadU32(e + 24));
        // A zero length marks an unused slot, which is skipped before any text is built.
        if (r.length == 0) continue;
        // The first four bytes choose the style: 0 reads as MBR, 1 as GPT, 2 as RAW and anything
        // else as unknown.
        const unsigned long style = ReadU32(e);
        char line[160];
        if (style == 0) {
            const unsigned char type = e[32];
            // Extended containers are left out, so only the partitions inside them are listed.
            if (type == 0x05) continue;
            r.style = "MBR (Standard AT-style master boot records)";
            r.description = std::string("Partition Type:\t") + PartitionTypeText(type) + "\r\n";
            r.description += std::string("\t\t\tBoot Indicator:\t") + PartitionBoolText(e[33]) + "\r\n";
            r.description += std::string("\t\t\tRecognized Flag :\t") + PartitionBoolText(e[34]) + "\r\n";
            std::snprintf(line, sizeof line, "\t\t\tHidden Sectors:\t%lu\r\n", ReadU32(e + 36));
            r.description += line;
        } else if (style == 1) {
            r.style = "GPT";
            r.description = "Partition Type:\t" + PartitionGuidText(e + 32) + "\r\n";
            r.description += "\t\t\tPartition ID:\t\t" + PartitionGuidText(e + 48) + "\r\n";
            // The name is at most 36 UTF-16 units starting at offset 72.
            r.description += "\t\t\tPartition Name:\t" + NameText(e + 72) + "\r\n";
        } else if (style == 2) {
            r.style = "RAW";
            r.description = "Partition not formatted in either of the recognized formats-MBR or GPT";
        } else {
            r.style = "UNKNOWN";
            r.description = "Not recognized by Win32, can be UNIX / LINUX partition type";
        }
        // After the last record with a lower key; equal keys keep the new record in front.
        size_t at = records.size();
        // Walks back past every record whose key is greater than or equal to the new one. With
        // keys (0,1),(0,3) and a new (0,3), the walk stops after (0,1), and the new record goes to
        // index 1, in front of the old (0,3). When records arrive in ascending order the loop
        // stops at once.
        while (at > 0) {
            const PartitionRecord& p = records[at - 1];
            if (p.drive < r.drive || (p.drive == r.drive && p.number < r.number)) break;
            --at;
        }
        records.insert(records.begin() + static_cast<std::ptrdiff_t>(at), r);
        ++added;
    }
    return added;
}

LayoutQueryResult QueryLayoutGrowing(const LayoutQuery& query)
{
    LayoutQueryResult result;
    for (int t = 0; t < kLayoutMaxAttempts; ++t) {
        // Room for t+1 entries: 192 bytes on the first try, 336 on the second, 48 + 144·101 on the
        // last.
        const unsigned long size = kLayoutHeaderSize + kLayoutEntrySize * static_cast<unsigned long>(t + 1);
        // Refilled with zeros on each try, so no bytes from an earlier, shorter answer remain.
        result.buffer.assign(size, 0);
        unsigned long returned = 0;
        result.attempts = t + 1;
        result.error = query(result.buffer.data(), size, &returned);
        if (result.error == 0) return result;
        // Only these answers mean the buffer was too small. Any other error ends the loop and
        // keeps that error and the attempt count.
        const bool grow = (result.error == kErrorInsufficientBuffer && returned == 0) || result.error == kErrorMoreData;
        if (!grow) break;
    }
    // Reached on an error that growing cannot cure, or after the last attempt. The buffer is
    // emptied so a failed answer is never parsed, while error keeps the last code.
    result.buffer.clear();
    return result;
}

std::string PartitionSectionText(const PartitionRecord& r)
{
    char head[96];
    std::snprintf(head, sizeof head, "----- Unidad n.º %d - Partición n.º %d -----\r\n", r.drive, r.number);
    // Size is shown in whole mebibytes, truncated. For example, 1,610,612,736 bytes give 1536, and
    // anything under 1,048,576 bytes shows 0.
    return std::string(head) + "Desplazamiento inicial:\t" + Int64Text(r.offset) + "\r\nTamaño de partición:\t" +
           Int64Text(r.length / 1024 / 1024) + " MB\r\nEstilo de formato:\t\t" + r.style + "\r\nDescripción:\t\t" +
           r.description + "\r\n";
}

std::string PartitionSectionsText(const std::vector<PartitionRecord>& records)
{
    std::string text;
    // Sections follow list order, which ParsePartitionLayout keeps sorted by drive, then by
    // partition number.
    for (const PartitionRecord& r : records) text += PartitionSectionText(r);
    return text;
}
