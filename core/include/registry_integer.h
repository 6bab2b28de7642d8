// The decision behind the registry's integer reads: which stored data is an integer, and which.
// No Windows header: the decision is plain code, run natively under sanitizers and a fuzzer.
#pragma once

#include <cstddef>
#include <cstdint>

// Registry value types by their fixed numbers (REG_NONE ... REG_MULTI_SZ).
enum : unsigned long {
    kRegNone = 0,
    kRegSz = 1,
    kRegExpandSz = 2,
    kRegBinary = 3,
    kRegDword = 4,
    kRegDwordBigEndian = 5,
    kRegLink = 6,
    kRegMultiSz = 7,
};

// Decodes the data of a registry value as a 32-bit integer. Returns true and sets value, or returns
// false and leaves value alone. The rules:
//  - REG_SZ and REG_EXPAND_SZ: the text up to its first zero byte (or the end of the data) must be a
//    decimal number: optional blanks (space, tab), an optional '+' or '-', the digits 0-9, optional
//    blanks. It must fit a signed 32-bit integer (-2147483648 to 2147483647). Anything else - an
//    empty text, letters, "0x10", "1 2", a number out of range - is not an integer. Systems store
//    counts such as "cachedlogonscount" = "10" as text, so text reads as its number, never as its
//    bytes.
//  - REG_MULTI_SZ and REG_LINK: text that is never an integer.
//  - REG_DWORD_BIG_ENDIAN: exactly 4 bytes, most significant first.
//  - Every other type (REG_DWORD, REG_BINARY, REG_NONE, ...): 1 to 4 bytes, least significant first,
//    zero-extended (a 2-byte 0x0102 reads 258, never with stale high bytes). No data, or more than
//    4 bytes, is not an integer.
bool DecodeRegistryInteger(const unsigned char* data, size_t size, unsigned long type, int32_t& value);
