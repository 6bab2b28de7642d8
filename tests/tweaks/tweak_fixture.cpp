/*
 * Resets, fills and reads back every place the tweak catalogue touches, for the tweak tests.
 * ClearAllTweaks walks every row of every tab and deletes its registry value or key, or its
 * System.ini entry when the row has no root, and then deletes the extra places in kExtras.
 * ApplyState writes one of two distinct value sets through the group each tab belongs to, using
 * GroupFor and StateValue, and ReadRow with Describe turns a read into text that tests can
 * compare. The four tweak sets are file-level instances shared by all these helpers.
 * CMessageCapture records each message box text and type while an instance exists.
 */
#include "tweak_fixture.h"

#include "test_support.h"
#include "tweak_keys.h"

#include "fw/app.h"

using namespace vlttest;

namespace tweaktest {

namespace {

struct Extra {
    HKEY root;
    const char* key;
    // With a null value, Remove deletes the whole key tree.
    const char* value;  // nullptr: the whole key
};

// What the rows with rules of their own touch: their rows name no place.
const Extra kExtras[] = {
    {HKEY_LOCAL_MACHINE, VLT_KEY_LANMAN_WS, "MaxCmds"},
    {HKEY_LOCAL_MACHINE, VLT_KEY_LANMAN_WS, "MaxThread"},
    {HKEY_CURRENT_USER, "Control Panel\\Desktop", "MenuShowDelay"},
    {HKEY_CURRENT_USER, VLT_KEY_EXPLORER, "link"},
    {HKEY_CLASSES_ROOT, "lnkfile", "IsShortcut"},
    {HKEY_CLASSES_ROOT, "piffile", "IsShortcut"},
    {HKEY_CURRENT_USER, VLT_KEY_POLICIES_EXPLORER, "NoStartMenuMFUprogramsList"},
    {HKEY_CURRENT_USER, VLT_KEY_POLICIES_EXPLORER, "NoInstrumentation"},
    {HKEY_CURRENT_USER, VLT_KEY_POLICIES_EXPLORER, "NoUserNameInStartMenu"},
    {HKEY_CURRENT_USER, VLT_KEY_POLICIES_EXPLORER, "NoChangeKeyboardNavigationIndicators"},
    {HKEY_CURRENT_USER, VLT_KEY_RUN_MRU, nullptr},
    {HKEY_LOCAL_MACHINE, VLT_KEY_POLICIES_EXPLORER, "DisableLocalMachineRun"},
    {HKEY_LOCAL_MACHINE, VLT_KEY_WINLOGON, "LegalNoticeCaption"},
    {HKEY_LOCAL_MACHINE, VLT_KEY_WINLOGON, "AutoAdminLogon"},
    {HKEY_LOCAL_MACHINE, VLT_KEY_WINLOGON, "cachedlogonscount"},
    {HKEY_CURRENT_USER, VLT_KEY_IE_MAIN, "Search Page"},
    {HKEY_CURRENT_USER, VLT_KEY_IE_MAIN, "Window Title"},
    {HKEY_CURRENT_USER, VLT_KEY_INTERNET_SETTINGS, "MaxConnectionsPer1_0Server"},
    {HKEY_CURRENT_USER, VLT_KEY_MEDIA_PLAYER_POLICY, "TitleBar"},
    {HKEY_LOCAL_MACHINE, VLT_KEY_POLICIES_EXPLORER, "NoStartMenuMFUprogramsList"},
    {HKEY_LOCAL_MACHINE, VLT_KEY_POLICIES_EXPLORER, "NoInstrumentation"},
    {HKEY_LOCAL_MACHINE, VLT_KEY_POLICIES_EXPLORER, "NoUserNameInStartMenu"},
    {HKEY_LOCAL_MACHINE, VLT_KEY_POLICIES_EXPLORER, "NoChangeKeyboardNavigationIndicators"},
    {HKEY_LOCAL_MACHINE, VLT_KEY_POLICIES_EXPLORER, "NoStartMenuPinnedList"},
    {HKEY_LOCAL_MACHINE, VLT_KEY_POLICIES_EXPLORER, "NoStartMenuMorePrograms"},
    {HKEY_CURRENT_USER, VLT_KEY_MENU_ORDER, nullptr},
    {HKEY_LOCAL_MACHINE, VLT_KEY_POLICIES_EXPLORER, "DisableLocalMachineRunOnce"},
    {HKEY_LOCAL_MACHINE, VLT_KEY_POLICIES_EXPLORER, "DisableCurrentUserRun"},
    {HKEY_LOCAL_MACHINE, VLT_KEY_POLICIES_EXPLORER, "DisableCurrentUserRunOnce"},
    {HKEY_LOCAL_MACHINE, VLT_KEY_WINLOGON, "LegalNoticeText"},
    {HKEY_LOCAL_MACHINE, VLT_KEY_WINLOGON, "DefaultUserName"},
    {HKEY_LOCAL_MACHINE, VLT_KEY_WINLOGON, "DefaultPassword"},
    {HKEY_LOCAL_MACHINE, VLT_KEY_WINLOGON, "DefaultDomainName"},
    {HKEY_CURRENT_USER, VLT_KEY_IE_MAIN, "Search Bar"},
    {HKEY_CURRENT_USER, VLT_KEY_SEARCH_URL, nullptr},
    {HKEY_CURRENT_USER, VLT_KEY_IE_SEARCH, "SearchAssistant"},
    {HKEY_CURRENT_USER, VLT_KEY_INTERNET_SETTINGS, "MaxConnectionsPerServer"},
    {HKEY_CURRENT_USER, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce", "VLTRequiredReboot"},
};

void Remove(HKEY root, const char* key, const char* value)
{
    // Whole-key entries go through DeleteTree.
    if (!value) {
        DeleteTree(root, key);
        return;
    }
    HKEY h;
    // A missing key is skipped, and the delete result is ignored, so a missing value is no
    // failure.
    if (RegOpenKeyExA(root, key, 0, KEY_ALL_ACCESS, &h) != ERROR_SUCCESS) return;
    RegDeleteValueA(h, value);
    RegCloseKey(h);
}

// One shared set per group. GroupFor hands out these instances, and g_ini also supplies the
// System.ini path.
IniTweakSet g_ini;
ShellTweakSet g_shell;
PerformanceTweakSet g_performance;
SecurityTweakSet g_security;

}  // namespace

void ClearAllTweaks()
{
    for (int t = 0; t < kTweakTabCount; ++t) {
        const CTweakTab& tab = TweakTab(t);
        for (int r = 0; r < tab.count; ++r) {
            const CTweakRow& row = tab.rows[r];
            // Rule rows name no place of their own. Their places are the kExtras entries.
            if (row.family == kFamilyRule) continue;
            // A null root marks an ini row whose key is the section and whose value is the entry.
            // A null string deletes the entry.
            if (!row.root) {
                WritePrivateProfileStringA(row.key, row.value, nullptr, g_ini.SystemIniPath());
                continue;
            }
            Remove(row.root, row.key, row.value);
        }
    }
    for (const Extra& e : kExtras) Remove(e.root, e.key, e.value);
}

TweakStore& GroupFor(int tab)
{
    switch (TweakTab(tab).group) {
    case kGroupIni: return g_ini;
    case kGroupShell: return g_shell;
    case kGroupPerformance: return g_performance;
    // The security group, and any other group value, uses g_security.
    case kGroupSecurity: break;
    }
    return g_security;
}

// a picks one of two value sets, so tests can tell which state a read reflects.
CTweakValue StateValue(const CTweakRow& row, bool a)
{
    CTweakValue v;
    // Labels 313 and 317 take several texts at once, so they get their own values.
    if (row.labelId == 313) {  // legal notice: caption and text
        v.text[0] = a ? "Aviso" : "Otro aviso";
        v.text[1] = a ? "Uso reservado, solo personal autorizado" : "Texto";
        return v;
    }
    if (row.labelId == 317) {  // auto logon: checkbox, user, password, domain
        v.number = a ? 1 : 0;
        v.text[0] = "ana";
        v.text[1] = "secreto";
        v.text[2] = "CASA";
        return v;
    }
    // A row counts as text when its first snapshot entry is a string, or when that entry is
    // unnamed and the row is a text or ini-text family.
    const bool text = row.snapshot[0].type == kSnapshotString ||
                      (row.snapshot[0].name == nullptr && (row.family == kFamilyText || row.family == kFamilyIniText));
    if (text) {
        v.text[0] = a ? "alfa" : "beta";
        return v;
    }
    // Checkboxes get 1 or 0 and other controls 7 or 3, so the two states differ from each other
    // and from the -1 of a missing value.
    if (row.control == kControlCheck) v.number = a ? 1 : 0;
    else v.number = a ? 7 : 3;
    return v;
}

void ApplyState(bool a, const std::vector<int>& skipLabels)
{
    for (int t = 0; t < kTweakTabCount; ++t) {
        const CTweakTab& tab = TweakTab(t);
        for (int r = 0; r < tab.count; ++r) {
            const CTweakRow& row = tab.rows[r];
            // Rows without snapshot entries are not applied.
            if (SnapshotEntryCount(row) == 0) continue;
            bool skip = false;
            for (int id : skipLabels) skip = skip || id == static_cast<int>(row.labelId);
            if (!skip) GroupFor(t).ApplyTweak(row, StateValue(row, a));
        }
    }
    // Only state b adds a run MRU entry and a binary Order value. Both sit in keys that
    // ClearAllTweaks deletes whole.
    if (!a) {
        WriteString(HKEY_CURRENT_USER, VLT_KEY_RUN_MRU, "a", "notepad\\1");
        const BYTE order[8] = {8, 0, 0, 0, 2, 0, 0, 0};
        WriteRaw(HKEY_CURRENT_USER, VLT_KEY_MENU_ORDER "\\Start Menu2\\Programs", "Order", REG_BINARY, order, sizeof order);
    }
}

std::string Describe(int rc, const CTweakValue& v)
{
    // For example, a read returning 1 with the number 7 and no texts gives "rc=1 n=7 t=[||]".
    return "rc=" + std::to_string(rc) + " n=" + std::to_string(v.number) + " t=[" + v.text[0].str() + "|" +
           v.text[1].str() + "|" + v.text[2].str() + "]";
}

std::string ReadRow(int tab, int row)
{
    CTweakValue v;
    int rc = GroupFor(tab).ReadTweak(TweakTab(tab).rows[row], v);
    return Describe(rc, v);
}

namespace {
CMessageCapture* g_capture = nullptr;
int CaptureHook(const char* text, UINT type)
{
    // Messages shown while no capture exists are dropped.
    if (g_capture) g_capture->shown.push_back({text, type});
    // IDOK lets the code under test continue as if the user had confirmed.
    return IDOK;
}
AfxMessageBoxHook g_previous = nullptr;
}

CMessageCapture::CMessageCapture()
{
    g_capture = this;
    // The previous hook is saved so the destructor can put it back.
    g_previous = AfxSetMessageBoxHook(CaptureHook);
}

CMessageCapture::~CMessageCapture()
{
    AfxSetMessageBoxHook(g_previous);
    g_capture = nullptr;
}

}  // namespace tweaktest
