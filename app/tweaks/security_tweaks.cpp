// Drive masks and the hotfix list of the security group.
#include "drive_policies.h"
#include "tweak_keys.h"
#include "tweak_store.h"

#include "fw/clock.h"
#include "fw/handles.h"

int SecurityTweakSet::DriveLettersToMask(const CString& letters, long& mask)
{
    // Letters are case-insensitive, and the scan stops at the first non-letter. For example, "ac:"
    // sets bits 0 and 2, giving a mask of 5. The function returns 0 when no bit is set.
    unsigned long bits = 0;
    for (int i = 0; i < letters.GetLength(); ++i) {
        char c = letters[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c < 'A' || c > 'Z') break;
        bits |= 1ul << (c - 'A');
    }
    mask = static_cast<long>(bits);
    return bits != 0 ? 1 : 0;
}

int SecurityTweakSet::MaskToDriveLetters(long mask, CString& letters)
{
    letters.Empty();
    // Only the low 26 bits are read, so a mask of 5 gives "AC" and a mask of 0 gives an empty text
    // with a result of 0.
    const unsigned long bits = static_cast<unsigned long>(mask);
    for (int n = 0; n < 26; ++n)
        if (bits & (1ul << n)) letters += static_cast<char>('A' + n);
    return letters.IsEmpty() ? 0 : 1;
}

int SecurityTweakSet::GetHiddenDrives(long& mask)
{
    return GetRegistryValue(VLT_KEY_POLICIES_EXPLORER, "NoDrives", mask, HKEY_CURRENT_USER);
}

int SecurityTweakSet::SetHiddenDrives(long mask)
{
    return SetRegistryValue(VLT_KEY_POLICIES_EXPLORER, "NoDrives", mask, HKEY_CURRENT_USER);
}

int SecurityTweakSet::GetBlockedDrives(long& mask)
{
    return GetRegistryValue(VLT_KEY_POLICIES_EXPLORER, "NoViewOnDrive", mask, HKEY_CURRENT_USER);
}

int SecurityTweakSet::SetBlockedDrives(long mask)
{
    return SetRegistryValue(VLT_KEY_POLICIES_EXPLORER, "NoViewOnDrive", mask, HKEY_CURRENT_USER);
}

int SecurityTweakSet::GetHotfixList(CString& text)
{
    CRegKey key;
    // The list returns 0 only when this key cannot be opened. Lines are appended to the text
    // rather than replacing it.
    if (key.Open(HKEY_LOCAL_MACHINE, VLT_KEY_HOTFIX, KEY_READ) != ERROR_SUCCESS) return 0;

    TIME_ZONE_INFORMATION zone{};
    DWORD zoneId = 0;
    // The zone is read once, and every entry is converted with it.
    VltClock().TimeZone(&zone, &zoneId);

    for (DWORD index = 0;; ++index) {
        char name[256] = {};
        DWORD size = kHotfixNameBuffer;
        FILETIME written{};
        LONG rc = RegEnumKeyExA(key, index, name, &size, nullptr, nullptr, nullptr, &written);
        if (rc == ERROR_MORE_DATA) {
            // Names beyond the usual buffer are listed too: a key name has at most 255 characters.
            size = sizeof name;
            rc = RegEnumKeyExA(key, index, name, &size, nullptr, nullptr, nullptr, &written);
        }
        if (rc == ERROR_NO_MORE_ITEMS) break;
        // A key that fails for any other reason is skipped while the index still moves on.
        if (rc != ERROR_SUCCESS) continue;

        SYSTEMTIME utc{}, local{};
        FileTimeToSystemTime(&written, &utc);
        // If the conversion fails, the line shows the UTC time.
        if (!SystemTimeToTzSpecificLocalTime(&zone, &utc, &local)) local = utc;
        text += FormatHotfixLine(name, local);
    }
    return 1;
}
