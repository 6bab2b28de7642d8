/*
 * Reads the registry one step at a time for the scans: one subkey or value name per call by index,
 * and a value's text at whatever length it has. The enumeration steps return kSkip for a name that
 * does not fit its buffer and kEnd on any other failure, so a caller's rising-index loop always
 * stops.
 */
#include "registry_enum.h"

#include "scan_rules.h"

#include <vector>

EnumResult EnumSubkey(HKEY key, DWORD index, DWORD bufferChars, CString& name)
{
    // The buffer has room for the longest subkey name plus its terminator; a larger bufferChars is
    // cut down to the buffer's size.
    char buf[kSubkeyChars + 1];
    DWORD n = bufferChars < sizeof buf ? bufferChars : static_cast<DWORD>(sizeof buf);
    LONG r = RegEnumKeyExA(key, index, buf, &n, nullptr, nullptr, nullptr, nullptr);
    if (r == ERROR_MORE_DATA) return EnumResult::kSkip;
    if (r != ERROR_SUCCESS) return EnumResult::kEnd;
    name = CString(buf, static_cast<int>(n));
    return EnumResult::kItem;
}

EnumResult EnumValueName(HKEY key, DWORD index, CString& name)
{
    char buf[kValueNameChars + 1];
    DWORD n = kValueNameChars;
    LONG r = RegEnumValueA(key, index, buf, &n, nullptr, nullptr, nullptr, nullptr);
    if (r == ERROR_MORE_DATA) return EnumResult::kSkip;
    if (r != ERROR_SUCCESS) return EnumResult::kEnd;
    name = CString(buf, static_cast<int>(n));
    return EnumResult::kItem;
}

bool ReadText(HKEY key, const char* name, CString& text)
{
    text.Empty();
    // Up to four rounds of asking the size and reading. A value that grows between the two calls
    // answers "more data" and is tried again; after four such rounds the read gives up.
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD type = 0, size = 0;
        if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
        if (!scanrules::IsTextType(type)) return false;
        // One zeroed byte beyond the reported size, so the data is terminated even when the stored
        // text is not.
        std::vector<unsigned char> data(size + 1, 0);
        DWORD got = size;
        LONG r = RegQueryValueExA(key, name, nullptr, &type, data.data(), &got);
        if (r == ERROR_MORE_DATA) continue;
        if (r != ERROR_SUCCESS || !scanrules::IsTextType(type)) return false;
        text = scanrules::TextOfData(data.data(), got);
        return true;
    }
    return false;
}
