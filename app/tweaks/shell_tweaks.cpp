// The customization tweaks whose rules go beyond a family of the catalogue.
#include "tweak_keys.h"
#include "tweak_store.h"

// The endpoints written when the default-search row is switched on; ReadDefaultSearch reads the
// row as on only when the stored search bar and search page equal the first two of these.
const CSearchEndpoints kDefaultSearchProvider = {
    "http://www.google.com/ie",
    "http://www.google.com",
    "http://www.google.com/search?q=%s",
    "gogl",
};
// The endpoints written when the row is switched off; its provider is an empty text, so the
// provider value is written as an empty text, not deleted.
const CSearchEndpoints kVendorSearchDefaults = {
    "http://ie.search.msn.com/{SUB_RFC1766}/srchasst/srchasst.htm",
    "http://www.microsoft.com/isapi/redir.dll?prd=ie&ar=iesearch",
    "http://ie.search.msn.com/{SUB_RFC1766}/results.aspx?q=%s",
    "",
};
// What ReadWindowTitle hands back, with 0, when no title is stored or the stored one is empty.
const char* const kDefaultIeWindowTitle = "Windows Internet Explorer";

namespace {

// The two class keys whose IsShortcut value the shortcut-arrow row reads and writes together.
const char* const kShortcutKeys[] = {VLT_KEY_LNK_FILE, VLT_KEY_PIF_FILE};
const char* const kShortcutValue = "IsShortcut";
const char* const kLinkValue = "link";
const char* const kCachedLogonsValue = "cachedlogonscount";
const char* const kWindowTitleValue = "Window Title";
const char* const kTitleBarValue = "TitleBar";
// Each of these names is handled under both roots of kBothRoots, so the tracking row covers four
// values.
const char* const kTrackingNames[] = {"NoStartMenuMFUprogramsList", "NoInstrumentation"};
const HKEY kBothRoots[] = {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE};
// The four keys whose "Order" values ApplyStartMenuOrder deletes; the row reads on only when none
// of them holds one.
const char* const kMenuOrderKeys[] = {
    VLT_KEY_MENU_ORDER_START,
    VLT_KEY_MENU_ORDER_START2,
    VLT_KEY_MENU_ORDER_PROGRAMS,
    VLT_KEY_MENU_ORDER_PROGRAMS2,
};
// All four are written with the same number under HKEY_LOCAL_MACHINE, and the first one decides
// whether ReadDisableAutoRun can read the row at all.
const char* const kAutoRunNames[] = {
    "DisableLocalMachineRun",
    "DisableLocalMachineRunOnce",
    "DisableCurrentUserRun",
    "DisableCurrentUserRunOnce",
};

}  // namespace

// Hands each rule of this family to its reader with the number or the text slots of the value that
// rule uses; any other rule falls to TweakStore. Each reader returns 1 when it could read and 0
// otherwise.
int ShellTweakSet::ReadRule(TweakRule rule, CTweakValue& v)
{
    switch (rule) {
    case kRuleShortcutPrefix: return ReadShortcutPrefix(v.number);
    case kRuleShortcutArrow: return ReadShortcutArrow(v.number);
    case kRuleUserTracking: return ReadUserTracking(v.number);
    case kRuleNoUserNameInStartMenu: return ReadNoUserNameInStartMenu(v.number);
    case kRuleStartMenuOrder: return ReadStartMenuOrder(v.number);
    case kRuleClearRunMRU: return ReadClearRunMRU(v.number);
    case kRuleNoKeyboardIndicators: return ReadNoKeyboardIndicators(v.number);
    case kRuleDisableAutoRun: return ReadDisableAutoRun(v.number);
    case kRuleLegalNotice: return ReadLegalNotice(v.text[0], v.text[1]);
    case kRuleAutoLogon: return ReadAutoLogon(v.number, v.text[0], v.text[1], v.text[2]);
    case kRuleCachedLogonsCount: return ReadCachedLogonsCount(v.number);
    case kRuleDefaultSearch: return ReadDefaultSearch(v.number);
    case kRuleWindowTitle: return ReadWindowTitle(v.text[0]);
    case kRuleMaxConnections: return ReadMaxConnections(v.number);
    case kRuleMediaPlayerTitleBar: return ReadMediaPlayerTitleBar(v.text[0]);
    default: return TweakStore::ReadRule(rule, v);
    }
}

// The same dispatch for writes. A rule's writer takes the same slots of v that its reader fills,
// so a value read here and applied back reaches the same registry values.
int ShellTweakSet::ApplyRule(TweakRule rule, const CTweakValue& v)
{
    switch (rule) {
    case kRuleShortcutPrefix: return ApplyShortcutPrefix(v.number);
    case kRuleShortcutArrow: return ApplyShortcutArrow(v.number);
    case kRuleUserTracking: return ApplyUserTracking(v.number);
    case kRuleNoUserNameInStartMenu: return ApplyNoUserNameInStartMenu(v.number);
    case kRuleStartMenuOrder: return ApplyStartMenuOrder(v.number);
    case kRuleClearRunMRU: return ApplyClearRunMRU(v.number);
    case kRuleNoKeyboardIndicators: return ApplyNoKeyboardIndicators(v.number);
    case kRuleDisableAutoRun: return ApplyDisableAutoRun(v.number);
    case kRuleLegalNotice: return ApplyLegalNotice(v.text[0], v.text[1]);
    case kRuleAutoLogon: return ApplyAutoLogon(v.number, v.text[0], v.text[1], v.text[2]);
    case kRuleCachedLogonsCount: return ApplyCachedLogonsCount(v.number);
    case kRuleDefaultSearch: return ApplyDefaultSearch(v.number);
    case kRuleWindowTitle: return ApplyWindowTitle(v.text[0]);
    case kRuleMaxConnections: return ApplyMaxConnections(v.number);
    case kRuleMediaPlayerTitleBar: return ApplyMediaPlayerTitleBar(v.text[0]);
    default: return TweakStore::ApplyRule(rule, v);
    }
}

// On (value > 0) writes link = 0. Off writes 6, but only over an existing link value, so switching
// off never creates it. A negative value or a missing link value returns 0 and writes nothing.
int ShellTweakSet::ApplyShortcutPrefix(long value)
{
    if (value > 0) return SetRegistryValue(VLT_KEY_EXPLORER, kLinkValue, 0, HKEY_CURRENT_USER);
    if (value < 0 || !IsExistRegistryValue(VLT_KEY_EXPLORER, kLinkValue, HKEY_CURRENT_USER)) return 0;
    return SetRegistryValue(VLT_KEY_EXPLORER, kLinkValue, 6, HKEY_CURRENT_USER);
}

int ShellTweakSet::ReadShortcutPrefix(long& value)
{
    long stored = -1;
    if (!GetRegistryValue(VLT_KEY_EXPLORER, kLinkValue, stored, HKEY_CURRENT_USER)) {
        value = -1;
        return 0;
    }
    // A stored 0 reads as on (1); any other stored number, such as 6, reads as off.
    value = stored == 0 ? 1 : 0;
    return 1;
}

int ShellTweakSet::ApplyShortcutArrow(long value)
{
    if (value < 0) return 0;
    int ok = 1;
    for (const char* key : kShortcutKeys) {
        // On deletes IsShortcut from both keys; off writes it as an empty text. A failure on the
        // first key does not stop the second from being tried, but the result is then 0.
        int rc = value > 0 ? DeleteRegistryValue(key, kShortcutValue, HKEY_CLASSES_ROOT)
                           : SetRegistryValue(key, kShortcutValue, CString(""), HKEY_CLASSES_ROOT);
        if (!rc) ok = 0;
    }
    return ok;
}

int ShellTweakSet::ReadShortcutArrow(long& value)
{
    bool any = false;
    for (const char* key : kShortcutKeys)
        if (IsExistRegistryValue(key, kShortcutValue, HKEY_CLASSES_ROOT)) any = true;
    // Off when either key has the value, on only when neither has it. This always returns 1, so
    // the row never reads as unknown.
    value = any ? 0 : 1;
    return 1;
}

int ShellTweakSet::ApplyUserTracking(long value)
{
    if (value < 0) return 0;
    int ok = 1;
    for (const char* name : kTrackingNames) {
        for (HKEY root : kBothRoots) {
            // On writes the number itself under each name and root. Off deletes only the values
            // that exist, so a missing one counts as done.
            if (value > 0) {
                if (!SetRegistryValue(VLT_KEY_POLICIES_EXPLORER, name, static_cast<int>(value), root)) ok = 0;
            } else if (IsExistRegistryValue(VLT_KEY_POLICIES_EXPLORER, name, root)) {
                if (!DeleteRegistryValue(VLT_KEY_POLICIES_EXPLORER, name, root)) ok = 0;
            }
        }
    }
    return ok;
}

int ShellTweakSet::ReadUserTracking(long& value)
{
    bool all = true;
    for (const char* name : kTrackingNames)
        for (HKEY root : kBothRoots)
            if (!IsExistRegistryValue(VLT_KEY_POLICIES_EXPLORER, name, root)) all = false;
    // On only when all four values exist; existence alone counts, whatever number they hold.
    value = all ? 1 : 0;
    return 1;
}

int ShellTweakSet::ApplyNoUserNameInStartMenu(long value)
{
    const char* name = "NoUserNameInStartMenu";
    // Off (0) is written only when the HKEY_CURRENT_USER value is already readable, so switching
    // off does not create it; any value other than 0 and 1 is refused. Both roots are written even
    // if the first write fails, and the result is 1 only when both succeed.
    if (value == 0) {
        int current = -1;
        if (!GetRegistryValue(VLT_KEY_POLICIES_EXPLORER, name, current, HKEY_CURRENT_USER)) return 0;
    } else if (value != 1) {
        return 0;
    }
    int hkcu = SetRegistryValue(VLT_KEY_POLICIES_EXPLORER, name, static_cast<int>(value), HKEY_CURRENT_USER);
    int hklm = SetRegistryValue(VLT_KEY_POLICIES_EXPLORER, name, static_cast<int>(value), HKEY_LOCAL_MACHINE);
    return hkcu && hklm ? 1 : 0;
}

int ShellTweakSet::ReadNoUserNameInStartMenu(long& value)
{
    // Only the HKEY_CURRENT_USER value is read, although the apply writes both roots.
    return GetRegistryValue(VLT_KEY_POLICIES_EXPLORER, "NoUserNameInStartMenu", value, HKEY_CURRENT_USER);
}

int ShellTweakSet::ApplyStartMenuOrder(long value)
{
    // Only on does anything; zero or a negative value returns 0. Each existing Order value is
    // deleted, and a key without one counts as done.
    if (value <= 0) return 0;
    int ok = 1;
    for (const char* key : kMenuOrderKeys)
        if (IsExistRegistryValue(key, "Order", HKEY_CURRENT_USER) && !DeleteRegistryValue(key, "Order", HKEY_CURRENT_USER))
            ok = 0;
    return ok;
}

int ShellTweakSet::ReadStartMenuOrder(long& value)
{
    bool any = false;
    for (const char* key : kMenuOrderKeys)
        if (IsExistRegistryValue(key, "Order", HKEY_CURRENT_USER)) any = true;
    value = any ? 0 : 1;
    return 1;
}

int ShellTweakSet::ApplyClearRunMRU(long value)
{
    // Off asks for nothing and reports success. On deletes the whole RunMRU key and returns 0 when
    // the key is already gone.
    if (value == 0) return 1;
    if (value < 0 || !IsExistRegistryKey(VLT_KEY_RUN_MRU, HKEY_CURRENT_USER)) return 0;
    return DeleteRegistryKey(VLT_KEY_RUN_MRU, HKEY_CURRENT_USER);
}

int ShellTweakSet::ReadClearRunMRU(long& value)
{
    // On means the RunMRU key is absent.
    value = IsExistRegistryKey(VLT_KEY_RUN_MRU, HKEY_CURRENT_USER) ? 0 : 1;
    return 1;
}

int ShellTweakSet::ApplyNoKeyboardIndicators(long value)
{
    const char* name = "NoChangeKeyboardNavigationIndicators";
    // As in ApplyNoUserNameInStartMenu, but off needs the value readable under both roots before
    // anything is written.
    if (value == 0) {
        for (HKEY root : kBothRoots) {
            int current = -1;
            if (!GetRegistryValue(VLT_KEY_POLICIES_EXPLORER, name, current, root)) return 0;
        }
    } else if (value != 1) {
        return 0;
    }
    int hkcu = SetRegistryValue(VLT_KEY_POLICIES_EXPLORER, name, static_cast<int>(value), HKEY_CURRENT_USER);
    int hklm = SetRegistryValue(VLT_KEY_POLICIES_EXPLORER, name, static_cast<int>(value), HKEY_LOCAL_MACHINE);
    return hkcu && hklm ? 1 : 0;
}

int ShellTweakSet::ReadNoKeyboardIndicators(long& value)
{
    const char* name = "NoChangeKeyboardNavigationIndicators";
    // Both roots are read into the same value: the HKEY_LOCAL_MACHINE number overwrites the
    // HKEY_CURRENT_USER one, and 1 comes back only when both are readable.
    if (!GetRegistryValue(VLT_KEY_POLICIES_EXPLORER, name, value, HKEY_CURRENT_USER)) return 0;
    return GetRegistryValue(VLT_KEY_POLICIES_EXPLORER, name, value, HKEY_LOCAL_MACHINE);
}

int ShellTweakSet::ApplyDisableAutoRun(long value)
{
    // Stops at the first name that cannot be written and leaves the later names as they were; the
    // number is written as given.
    for (const char* name : kAutoRunNames)
        if (!SetRegistryValue(VLT_KEY_POLICIES_EXPLORER, name, static_cast<int>(value), HKEY_LOCAL_MACHINE)) return 0;
    return 1;
}

int ShellTweakSet::ReadDisableAutoRun(long& value)
{
    bool allOn = true;
    for (const char* name : kAutoRunNames) {
        long stored = -1;
        // A missing first name makes the whole row unknown (-1, returns 0); a missing later name
        // or any stored 0 only makes it read off. For example, 1 stored in the first three and the
        // fourth missing gives value 0 and returns 1.
        if (!GetRegistryValue(VLT_KEY_POLICIES_EXPLORER, name, stored, HKEY_LOCAL_MACHINE)) {
            if (name == kAutoRunNames[0]) {
                value = -1;
                return 0;
            }
            allOn = false;
        } else if (stored == 0) {
            allOn = false;
        }
    }
    value = allOn ? 1 : 0;
    return 1;
}

int ShellTweakSet::ApplyLegalNotice(const CString& caption, const CString& text)
{
    // The text is written only after the caption write succeeded.
    if (!SetRegistryValue(VLT_KEY_WINLOGON, "LegalNoticeCaption", caption, HKEY_LOCAL_MACHINE)) return 0;
    return SetRegistryValue(VLT_KEY_WINLOGON, "LegalNoticeText", text, HKEY_LOCAL_MACHINE);
}

int ShellTweakSet::ReadLegalNotice(CString& caption, CString& text)
{
    caption.Empty();
    text.Empty();
    // Both are read even when the caption fails; an unreadable one stays empty and the result is
    // 0.
    int a = GetRegistryValue(VLT_KEY_WINLOGON, "LegalNoticeCaption", caption, HKEY_LOCAL_MACHINE);
    int b = GetRegistryValue(VLT_KEY_WINLOGON, "LegalNoticeText", text, HKEY_LOCAL_MACHINE);
    return a && b ? 1 : 0;
}

int ShellTweakSet::ApplyAutoLogon(long value, const CString& user, const CString& password, const CString& domain)
{
    // Off writes an empty user, password and domain before AutoAdminLogon "0". The text writes
    // stop at the first one that fails.
    if (value < 0) return 0;
    const bool on = value > 0;
    const char* names[] = {"DefaultUserName", "DefaultPassword", "DefaultDomainName"};
    const CString texts[] = {on ? user : CString(), on ? password : CString(), on ? domain : CString()};
    int textsOk = 1;
    for (int i = 0; i < 3 && textsOk; ++i)
        textsOk = SetRegistryValue(VLT_KEY_WINLOGON, names[i], texts[i], HKEY_LOCAL_MACHINE);
    // Automatic logon is switched on only with the account it needs in place; switching it off
    // never waits for the texts.
    if (on && !textsOk) return 0;
    // AutoAdminLogon is stored as the text "1" or "0", not as a number. When switching off it is
    // written even after a failed text write, but the result is then 0.
    int flagOk = SetRegistryValue(VLT_KEY_WINLOGON, "AutoAdminLogon", CString(on ? "1" : "0"), HKEY_LOCAL_MACHINE);
    return textsOk && flagOk ? 1 : 0;
}

int ShellTweakSet::ReadAutoLogon(long& value, CString& user, CString& password, CString& domain)
{
    user.Empty();
    password.Empty();
    domain.Empty();
    // The three texts are read in any case, and one that cannot be read stays empty; only the flag
    // decides the result.
    GetRegistryValue(VLT_KEY_WINLOGON, "DefaultUserName", user, HKEY_LOCAL_MACHINE);
    GetRegistryValue(VLT_KEY_WINLOGON, "DefaultPassword", password, HKEY_LOCAL_MACHINE);
    GetRegistryValue(VLT_KEY_WINLOGON, "DefaultDomainName", domain, HKEY_LOCAL_MACHINE);
    CString flag;
    if (!GetRegistryValue(VLT_KEY_WINLOGON, "AutoAdminLogon", flag, HKEY_LOCAL_MACHINE)) {
        value = -1;
        return 0;
    }
    // Any stored text other than "1", such as "0", reads as off.
    value = flag == "1" ? 1 : 0;
    return 1;
}

int ShellTweakSet::ApplyCachedLogonsCount(long value)
{
    if (value < 0) return 0;
    // Zero is written only when a count is already stored, so a missing value is not created as 0;
    // a positive count is always written.
    if (value == 0) {
        long current = -1;
        if (!GetRegistryValue(VLT_KEY_WINLOGON, kCachedLogonsValue, current, HKEY_LOCAL_MACHINE)) return 0;
    }
    return SetRegistryValue(VLT_KEY_WINLOGON, kCachedLogonsValue, value, HKEY_LOCAL_MACHINE);
}

int ShellTweakSet::ReadCachedLogonsCount(long& value)
{
    return GetRegistryValue(VLT_KEY_WINLOGON, kCachedLogonsValue, value, HKEY_LOCAL_MACHINE);
}

int ShellTweakSet::ApplyDefaultSearch(long value)
{
    if (value < 0) return 0;
    // Five values take the chosen endpoints. ok is combined with &= so every write is tried even
    // after one fails, and the result is 0 if any of them failed.
    const CSearchEndpoints& e = value > 0 ? kDefaultSearchProvider : kVendorSearchDefaults;
    int ok = SetRegistryValue(VLT_KEY_IE_MAIN, "Search Bar", CString(e.searchBar), HKEY_CURRENT_USER);
    ok &= SetRegistryValue(VLT_KEY_IE_MAIN, "Search Page", CString(e.searchPage), HKEY_CURRENT_USER);
    ok &= SetRegistryValue(VLT_KEY_SEARCH_URL, "", CString(e.urlTemplate), HKEY_CURRENT_USER);
    ok &= SetRegistryValue(VLT_KEY_SEARCH_URL, "provider", CString(e.provider), HKEY_CURRENT_USER);
    ok &= SetRegistryValue(VLT_KEY_IE_SEARCH, "SearchAssistant", CString(e.searchBar), HKEY_CURRENT_USER);
    return ok ? 1 : 0;
}

int ShellTweakSet::ReadDefaultSearch(long& value)
{
    CString bar, page;
    if (!GetRegistryValue(VLT_KEY_IE_MAIN, "Search Bar", bar, HKEY_CURRENT_USER) ||
        !GetRegistryValue(VLT_KEY_IE_MAIN, "Search Page", page, HKEY_CURRENT_USER)) {
        value = -1;
        return 0;
    }
    // Only the on endpoints are compared, and the template and provider are not checked; any other
    // stored pair reads as off.
    value = bar == kDefaultSearchProvider.searchBar && page == kDefaultSearchProvider.searchPage ? 1 : 0;
    return 1;
}

int ShellTweakSet::ApplyWindowTitle(const CString& title)
{
    // An empty title is refused, so this method cannot set the row back to no title.
    if (title.IsEmpty()) return 0;
    return SetRegistryValue(VLT_KEY_IE_MAIN, kWindowTitleValue, title, HKEY_CURRENT_USER);
}

int ShellTweakSet::ReadWindowTitle(CString& title)
{
    CString stored;
    // A stored empty title counts as none: the default title comes back with 0.
    if (!GetRegistryValue(VLT_KEY_IE_MAIN, kWindowTitleValue, stored, HKEY_CURRENT_USER) || stored.IsEmpty()) {
        title = kDefaultIeWindowTitle;
        return 0;
    }
    title = stored;
    return 1;
}

int ShellTweakSet::ApplyMaxConnections(long value)
{
    // MaxConnectionsPer1_0Server comes first; MaxConnectionsPerServer is written only when that
    // write succeeded.
    if (!SetRegistryValue(VLT_KEY_INTERNET_SETTINGS, "MaxConnectionsPer1_0Server", value, HKEY_CURRENT_USER)) return 0;
    return SetRegistryValue(VLT_KEY_INTERNET_SETTINGS, "MaxConnectionsPerServer", value, HKEY_CURRENT_USER);
}

int ShellTweakSet::ReadMaxConnections(long& value)
{
    long first = -1, second = -1;
    if (!GetRegistryValue(VLT_KEY_INTERNET_SETTINGS, "MaxConnectionsPer1_0Server", first, HKEY_CURRENT_USER) ||
        !GetRegistryValue(VLT_KEY_INTERNET_SETTINGS, "MaxConnectionsPerServer", second, HKEY_CURRENT_USER) ||
        first != second) {
        value = -1;
        return 0;
    }
    value = first;
    return 1;
}

int ShellTweakSet::ApplyMediaPlayerTitleBar(const CString& text)
{
    // An empty text is written only over an existing TitleBar value, so clearing never creates it.
    if (text.IsEmpty() && !IsExistRegistryValue(VLT_KEY_MEDIA_PLAYER_POLICY, kTitleBarValue, HKEY_CURRENT_USER)) return 0;
    return SetRegistryValue(VLT_KEY_MEDIA_PLAYER_POLICY, kTitleBarValue, text, HKEY_CURRENT_USER);
}

int ShellTweakSet::ReadMediaPlayerTitleBar(CString& text)
{
    text.Empty();
    return GetRegistryValue(VLT_KEY_MEDIA_PLAYER_POLICY, kTitleBarValue, text, HKEY_CURRENT_USER);
}
