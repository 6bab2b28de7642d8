// The performance tweaks whose rules go beyond a family of the catalogue.
#include "tweak_store.h"

#include <cstdlib>

namespace {
const char* const kLanmanKey = "SYSTEM\\CurrentControlSet\\Services\\lanmanworkstation\\Parameters";
const char* const kDesktopKey = "Control Panel\\Desktop";
}

int PerformanceTweakSet::ApplyMaxCmds(long value)
{
    if (!SetRegistryValue(kLanmanKey, "MaxCmds", static_cast<int>(value), HKEY_LOCAL_MACHINE)) return 0;
    return SetRegistryValue(kLanmanKey, "MaxThread", static_cast<int>(value), HKEY_LOCAL_MACHINE);
}

int PerformanceTweakSet::ReadMaxCmds(long& value)
{
    if (!GetRegistryValue(kLanmanKey, "MaxCmds", value, HKEY_LOCAL_MACHINE)) return 0;
    return GetRegistryValue(kLanmanKey, "MaxThread", value, HKEY_LOCAL_MACHINE);
}

int PerformanceTweakSet::ApplyMenuShowDelay(long value)
{
    if (value < 1) return 0;
    CString text;
    text.Format("%ld", value);
    return SetRegistryValue(kDesktopKey, "MenuShowDelay", text, HKEY_CURRENT_USER);
}

int PerformanceTweakSet::ReadMenuShowDelay(long& value)
{
    CString text;
    if (!GetRegistryValue(kDesktopKey, "MenuShowDelay", text, HKEY_CURRENT_USER)) {
        value = -1;
        return 0;
    }
    value = std::atol(text);
    return 1;
}
