/*
 * Converts a registry value's raw bytes into a 32-bit signed integer, decoding by type: decimal
 * text for the two string types, exactly four big-endian bytes for the big-endian type, and one to
 * four little-endian bytes for any other type not rejected. value is written only on success.
 */
#include "registry_integer.h"

namespace {

bool IsBlank(unsigned char c) { return c == ' ' || c == '\t'; }

bool DecodeDecimalText(const unsigned char* data, size_t size, int32_t& value)
{
    // Text ends at the first zero byte or at size, so data without a terminator is still read.
    size_t end = 0;
    while (end < size && data[end] != 0) ++end;
    size_t i = 0;
    while (i < end && IsBlank(data[i])) ++i;
    bool negative = false;
    if (i < end && (data[i] == '+' || data[i] == '-')) {
        negative = data[i] == '-';
        ++i;
    }
    // The magnitude is kept in 64 bits and checked at every digit, so no digit count overflows it.
    const uint64_t limit = negative ? 2147483648ull : 2147483647ull;
    uint64_t magnitude = 0;
    size_t digits = 0;
    while (i < end && data[i] >= '0' && data[i] <= '9') {
        magnitude = magnitude * 10 + static_cast<uint64_t>(data[i] - '0');
        if (magnitude > limit) return false;
        ++digits;
        ++i;
    }
    if (digits == 0) return false;
    while (i < end && IsBlank(data[i])) ++i;
    // Anything left after the trailing blanks, as in "12x", rejects the text.
    if (i != end) return false;
    value = negative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude)) : static_cast<int32_t>(magnitude);
    return true;
}

}  // namespace

bool DecodeRegistryInteger(const unsigned char* data, size_t size, unsigned long type, int32_t& value)
{
    if (!data && size != 0) return false;
    switch (type) {
    case kRegSz:
    case kRegExpandSz:
        return DecodeDecimalText(data, size, value);
    case kRegMultiSz:
    case kRegLink:
        return false;
    case kRegDwordBigEndian:
        if (size != 4) return false;
        value = static_cast<int32_t>((uint32_t(data[0]) << 24) | (uint32_t(data[1]) << 16) |
                                     (uint32_t(data[2]) << 8) | uint32_t(data[3]));
        return true;
    default: {
        if (size == 0 || size > 4) return false;
        uint32_t v = 0;
        // Bytes are zero-extended little-endian: {0x34, 0x12} gives 0x1234 = 4660, while four 0xFF
        // bytes give -1.
        for (size_t i = 0; i < size; ++i) v |= uint32_t(data[i]) << (8 * i);
        value = static_cast<int32_t>(v);
        return true;
    }
    }
}
