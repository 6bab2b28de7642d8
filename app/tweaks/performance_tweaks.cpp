// The performance tweaks whose rules go beyond a family of the catalogue.
#include "tweak_keys.h"
#include "tweak_store.h"

#include <cstdlib>

// Only the two rules below are read here. Every other rule goes to the base store, so these two
// reads fill only value.number.
int PerformanceTweakSet::ReadRule(TweakRule rule, CTweakValue& value)
{
    switch (rule) {
    case kRuleMaxCmds: return ReadMaxCmds(value.number);
    case kRuleMenuShowDelay: return ReadMenuShowDelay(value.number);
    default: return TweakStore::ReadRule(rule, value);
    }
}

// Apply follows the same split as ReadRule, so the two switches must list the same rules.
int PerformanceTweakSet::ApplyRule(TweakRule rule, const CTweakValue& value)
{
    switch (rule) {
    case kRuleMaxCmds: return ApplyMaxCmds(value.number);
    case kRuleMenuShowDelay: return ApplyMenuShowDelay(value.number);
    default: return TweakStore::ApplyRule(rule, value);
    }
}

int PerformanceTweakSet::ApplyMaxCmds(long value)
{
    // The one number goes to both MaxCmds and MaxThread. If the first write fails, MaxThread is
    // not touched and 0 is returned.
    if (!SetRegistryValue(VLT_KEY_LANMAN_WS, "MaxCmds", static_cast<int>(value), HKEY_LOCAL_MACHINE)) return 0;
    return SetRegistryValue(VLT_KEY_LANMAN_WS, "MaxThread", static_cast<int>(value), HKEY_LOCAL_MACHINE);
}

int PerformanceTweakSet::ReadMaxCmds(long& value)
{
    // Both reads land in the same value, so on success the result is MaxThread's number.
    if (!GetRegistryValue(VLT_KEY_LANMAN_WS, "MaxCmds", value, HKEY_LOCAL_MACHINE)) return 0;
    return GetRegistryValue(VLT_KEY_LANMAN_WS, "MaxThread", value, HKEY_LOCAL_MACHINE);
}

int PerformanceTweakSet::ApplyMenuShowDelay(long value)
{
    // Zero and negative delays are refused before any write.
    if (value < 1) return 0;
    CString text;
    // The delay is stored as text, so 400 is written as "400".
    text.Format("%ld", value);
    return SetRegistryValue(VLT_KEY_DESKTOP, "MenuShowDelay", text, HKEY_CURRENT_USER);
}

int PerformanceTweakSet::ReadMenuShowDelay(long& value)
{
    CString text;
    if (!GetRegistryValue(VLT_KEY_DESKTOP, "MenuShowDelay", text, HKEY_CURRENT_USER)) {
        // A value of -1 marks a delay that could not be read.
        value = -1;
        return 0;
    }
    // A non-numeric text gives 0, and the read still returns 1.
    value = std::atol(text);
    return 1;
}
