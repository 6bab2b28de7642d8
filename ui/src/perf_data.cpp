/*
 * Reads one counter from a raw performance data block in winperf layout, collecting a name and
 * value for each instance of the object type with the given title index. Every structure is copied
 * out through ReadAt, bounds-checked against the enclosing block's end, so lengths in the data
 * cannot send reads outside the buffer. PerfRate then turns two such samples into a per-second
 * rate.
 */
#include "perf_data.h"

#include <winperf.h>

#include <cstring>
#include <string>

namespace {

template <class T>
bool ReadAt(const BYTE* data, ULONGLONG size, ULONGLONG offset, T& out)
{
    // Checking offset > size first keeps size - offset from wrapping around, and memcpy tolerates
    // unaligned offsets.
    if (offset > size || size - offset < sizeof(T)) return false;
    std::memcpy(&out, data + offset, sizeof(T));
    return true;
}

// Code page 0 marks UTF-16 names, which are converted to the ANSI code page; an odd trailing byte
// is ignored, and the name stops at the first zero unit.
CString InstanceName(const BYTE* p, DWORD bytes, DWORD codePage)
{
    CString name;
    if (codePage == 0) {
        int chars = static_cast<int>(bytes / 2);
        std::wstring w;
        for (int i = 0; i < chars; ++i) {
            // UTF-16 units, whatever the width of wchar_t where this is built.
            unsigned short c;
            std::memcpy(&c, p + 2 * i, 2);
            if (!c) break;
            w.push_back(static_cast<wchar_t>(c));
        }
        if (!w.empty()) {
            // The first call measures and the second converts; since an explicit length is passed,
            // n excludes any terminator.
            int n = ::WideCharToMultiByte(CP_ACP, 0, w.c_str(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
            if (n > 0) {
                ::WideCharToMultiByte(CP_ACP, 0, w.c_str(), static_cast<int>(w.size()), name.GetBuffer(n + 1), n, nullptr,
                                      nullptr);
                name.ReleaseBuffer(n);
            }
        }
    } else {
        // Other code pages are taken as single-byte text, ending at the first zero or after the
        // given byte count.
        DWORD n = 0;
        while (n < bytes && p[n]) ++n;
        name = CString(reinterpret_cast<const char*>(p), static_cast<int>(n));
    }
    return name;
}

}  // namespace

BOOL PerfReadInstances(const BYTE* data, DWORD size, DWORD objectIndex, DWORD counterIndex,
                       CArray<CPerfInstanceValue, const CPerfInstanceValue&>& out, LONGLONG* perfTime, LONGLONG* perfFreq)
{
    // The output is cleared first, so any failure leaves it empty.
    out.RemoveAll();
    PERF_DATA_BLOCK block;
    if (!data || !ReadAt(data, size, 0, block)) return FALSE;
    if (std::memcmp(block.Signature, u"PERF", 8) != 0) return FALSE;
    // The block claims its length; a claim past the buffer is cut to the buffer.
    const ULONGLONG limit = block.TotalByteLength && block.TotalByteLength < size ? block.TotalByteLength : size;
    if (perfTime) *perfTime = block.PerfTime.QuadPart;
    if (perfFreq) *perfFreq = block.PerfFreq.QuadPart;

    ULONGLONG obj = block.HeaderLength;
    for (DWORD o = 0; o < block.NumObjectTypes; ++o) {
        PERF_OBJECT_TYPE type;
        if (!ReadAt(data, limit, obj, type)) return FALSE;
        // Each object must hold at least its own header and fit within the limit; otherwise the
        // whole parse fails.
        if (type.TotalByteLength < sizeof type || obj + type.TotalByteLength > limit) return FALSE;
        const ULONGLONG objEnd = obj + type.TotalByteLength;
        if (type.ObjectNameTitleIndex != objectIndex) {
            obj = objEnd;
            continue;
        }

        // The counter's place in each counter block.
        BOOL haveCounter = FALSE;
        DWORD counterOffset = 0, counterSize = 0;
        ULONGLONG def = obj + type.HeaderLength;
        for (DWORD c = 0; c < type.NumCounters; ++c) {
            PERF_COUNTER_DEFINITION cd;
            if (!ReadAt(data, objEnd, def, cd) || cd.ByteLength < sizeof cd) break;
            // If the counter index appears twice, the first definition wins.
            if (cd.CounterNameTitleIndex == counterIndex && !haveCounter) {
                haveCounter = TRUE;
                counterOffset = cd.CounterOffset;
                counterSize = cd.CounterSize;
            }
            def += cd.ByteLength;
        }

        auto valueOf = [&](ULONGLONG counterBlock, ULONGLONG blockLength, CPerfInstanceValue& v) {
            // Only 4- and 8-byte counters are read, and they must fit inside the counter block;
            // for example, offset 8 with size 8 fits a 16-byte block, but offset 12 does not.
            if (!haveCounter || (counterSize != 4 && counterSize != 8)) return;
            if (static_cast<ULONGLONG>(counterOffset) + counterSize > blockLength) return;
            if (counterSize == 4) {
                DWORD d;
                if (ReadAt(data, objEnd, counterBlock + counterOffset, d)) {
                    v.nValue = d;
                    v.bHasValue = TRUE;
                }
            } else {
                ULONGLONG q;
                if (ReadAt(data, objEnd, counterBlock + counterOffset, q)) {
                    v.nValue = q;
                    v.bHasValue = TRUE;
                }
            }
        };

        ULONGLONG inst = obj + type.DefinitionLength;
        // An object without instances has one counter block right after its definitions; one
        // unnamed entry is added even when no value could be read.
        if (type.NumInstances == PERF_NO_INSTANCES) {
            PERF_COUNTER_BLOCK cb;
            CPerfInstanceValue v;
            if (ReadAt(data, objEnd, inst, cb) && cb.ByteLength >= sizeof cb && inst + cb.ByteLength <= objEnd)
                valueOf(inst, cb.ByteLength, v);
            out.Add(v);
            return TRUE;
        }
        for (LONG i = 0; i < type.NumInstances; ++i) {
            PERF_INSTANCE_DEFINITION id;
            // A malformed instance ends the loop but keeps the entries already collected, and the
            // call still returns TRUE.
            if (!ReadAt(data, objEnd, inst, id) || id.ByteLength < sizeof id || inst + id.ByteLength > objEnd) break;
            CPerfInstanceValue v;
            if (id.NameOffset >= sizeof id && static_cast<ULONGLONG>(id.NameOffset) + id.NameLength <= id.ByteLength)
                v.strName = InstanceName(data + inst + id.NameOffset, id.NameLength, type.CodePage);
            // The counter block directly follows its instance definition, and the next instance
            // follows that block.
            const ULONGLONG cbAt = inst + id.ByteLength;
            PERF_COUNTER_BLOCK cb;
            if (!ReadAt(data, objEnd, cbAt, cb) || cb.ByteLength < sizeof cb || cbAt + cb.ByteLength > objEnd) break;
            valueOf(cbAt, cb.ByteLength, v);
            out.Add(v);
            inst = cbAt + cb.ByteLength;
        }
        return TRUE;
    }
    // FALSE here means no object type matched objectIndex.
    return FALSE;
}

double PerfRate(ULONGLONG prevValue, LONGLONG prevTime, ULONGLONG value, LONGLONG time, LONGLONG freq)
{
    // A clock that does not advance or a counter that goes backwards yields 0; for example, a
    // value rising from 1000 to 1600 over 5,000,000 ticks at frequency 10,000,000 gives 1200 per
    // second.
    if (freq <= 0 || time <= prevTime || value < prevValue) return 0.0;
    return static_cast<double>(value - prevValue) * static_cast<double>(freq) / static_cast<double>(time - prevTime);
}
