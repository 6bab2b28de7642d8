// Fuzzes the decision behind the registry's integer reads. The first byte picks the value type
// (0-11), the rest is the value's data. Beyond not crashing, every result must agree with rules that
// hold whatever the data: fixed-size types decode to their bytes, text never exceeds 32 bits.
#include "registry_integer.h"

#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size)
{
    if (size == 0) return 0;
    const unsigned long type = input[0] % 12;
    const uint8_t* data = input + 1;
    const size_t n = size - 1;

    int32_t value = 0x5A5A5A5A;
    const bool ok = DecodeRegistryInteger(data, n, type, value);
    if (!ok && value != 0x5A5A5A5A) std::abort();  // a failed read leaves the value alone

    switch (type) {
    case kRegSz:
    case kRegExpandSz: {
        // Text: accepted only when strtoll of the same digits gives the same number.
        if (!ok) break;
        size_t end = 0;
        while (end < n && data[end]) ++end;
        std::string text(reinterpret_cast<const char*>(data), end);
        long long expected = std::strtoll(text.c_str(), nullptr, 10);
        if (expected != value) std::abort();
        break;
    }
    case kRegMultiSz:
    case kRegLink:
        if (ok) std::abort();
        break;
    case kRegDwordBigEndian:
        if (ok != (n == 4)) std::abort();
        break;
    default: {
        if (ok != (n >= 1 && n <= 4)) std::abort();
        if (ok) {
            uint32_t expected = 0;
            std::memcpy(&expected, data, n);  // little-endian host, high bytes zero
            if (static_cast<uint32_t>(value) != expected) std::abort();
        }
        break;
    }
    }
    return 0;
}
