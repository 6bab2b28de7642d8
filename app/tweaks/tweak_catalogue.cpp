// The tweak tables. Row order is the order of the page and of the snapshot section.
#include "tweak_catalogue.h"

#include "tweak_keys.h"

namespace {

// Builds a row with the common defaults: a checkbox, shown as stored, bound to its page, read on
// every system.
class Row {
public:
    // Starts from a value-initialized row, so every field not set here or by a later call begins
    // at its zero value. That covers control ids, key, texts, rule, reboot flag and snapshot
    // entries, and the empty snapshot list is what lets Snap append its first entry at index 0.
    Row(UINT label, UINT help, UINT defaultLine, UINT osLine)
    {
        r = CTweakRow{};
        r.labelId = label;
        r.helpId = help;
        r.defaultLineId = defaultLine;
        r.osLineId = osLine;
        r.control = kControlCheck;
        r.divisor = 1;
        r.bound = true;
        // kOsAll is matched as a whole value by TweakAppliesTo, so a row that never calls Os
        // applies on every system.
        r.osSet = kOsAll;
    }
    // Check, CheckEdit, Edit and Control each overwrite both control and controlId, so in a chain
    // the last of them decides the row's control; the default id 0 leaves controlId at zero.
    Row& Check(UINT id = 0) { r.control = kControlCheck; r.controlId = id; return *this; }
    // editId is set here only: on the MaxRecentDocs row CheckEdit(1031, 1052) gives controlId 1031
    // and editId 1052, while the bare CheckEdit() rows keep both at 0.
    Row& CheckEdit(UINT id = 0, UINT edit = 0) { r.control = kControlCheckEdit; r.controlId = id; r.editId = edit; return *this; }
    // Leaves editId as the constructor or an earlier CheckEdit set it, which for every Edit row in
    // these tables is zero.
    Row& Edit(UINT id) { r.control = kControlEdit; r.controlId = id; return *this; }
    // For controls with no shorthand, such as kControlTexts with id 1057 on the legal-notice row
    // or kControlCheckTexts on the auto-logon row.
    Row& Control(TweakControl c, UINT id = 0) { r.control = c; r.controlId = id; return *this; }
    // Sets root, key, value and family in one step, replacing any place or family given earlier in
    // the chain.
    Row& Reg(HKEY root, const char* key, const char* value, TweakFamily family)
    {
        r.root = root; r.key = key; r.value = value; r.family = family;
        return *this;
    }
    // A row about a whole key rather than one of its values: value is null, as on the rows of
    // kFamilyKeyAbsent and kFamilyKeyPresent.
    Row& Key(HKEY root, const char* key, TweakFamily family) { return Reg(root, key, nullptr, family); }
    // An INI row reuses the registry fields: root is set to null, key takes the section name and
    // value the entry name, as in the System.ini "386Enh" and "vcache" rows.
    Row& Ini(const char* section, const char* entry, TweakFamily family)
    {
        // root is cleared explicitly, so an Ini call that follows a Reg call drops the hive that
        // Reg set.
        r.root = nullptr; r.key = section; r.value = entry; r.family = family;
        return *this;
    }
    // The two strings kept for the on and off states, such as "on"/"off", "1"/"0" or "yes"/"no";
    // rows without Texts keep the constructor's zero values.
    Row& Texts(const char* on, const char* off) { r.onText = on; r.offText = off; return *this; }
    // Overwrites family with kFamilyRule and records the rule; root, key and value stay as they
    // were, so a rule row built without Reg keeps them at zero.
    Row& Rule(TweakRule rule) { r.family = kFamilyRule; r.rule = rule; return *this; }
    // Replaces the default kOsAll with an explicit union of VLT_OS bits, which TweakAppliesTo
    // later tests against the running system.
    Row& Os(unsigned set) { r.osSet = set; return *this; }
    // Overrides the constructor's divisor of 1; the tables use 1000 on the timeout rows and 300 on
    // the menu-delay row.
    Row& Divide(int d) { r.divisor = d; return *this; }
    // Only ever sets the flag; no builder call clears it again.
    Row& Reboot() { r.rebootAfterApply = true; return *this; }
    // Clears the bound flag that the constructor sets on every row; in these tables only the
    // NoStartMenuPinnedList and NoStartMenuMorePrograms rows call it.
    Row& Unbound() { r.bound = false; return *this; }
    // Appends one entry. On the auto-logon row, Bool("nValue") fills index 0 and the three Snap
    // calls fill 1, 2 and 3, which reaches the four entries that SnapshotEntryCount counts to.
    Row& Snap(const char* name, SnapshotType type, int slot = 0)
    {
        // n is the index of the first unnamed entry, so the entries keep the order of the Snap and
        // Bool calls in the chain.
        int n = SnapshotEntryCount(r);
        // The slot argument is stored unchanged: Bool always passes 0, and the legal-notice and
        // auto-logon rows number their string entries 0, 1 and 2.
        r.snapshot[n] = CSnapshotEntry{name, type, slot};
        return *this;
    }
    // Shorthand for a kSnapshotBool entry with slot 0; chained twice, as on the MaxCmds row, it
    // adds "MaxCmds" at index 0 and "MaxThread" at index 1.
    Row& Bool(const char* name) { return Snap(name, kSnapshotBool); }
    // Lets each Row chain stand directly in a CTweakRow array initializer; r is returned by value,
    // so the temporary Row may end after its initializer while the array keeps its own row.
    operator CTweakRow() const { return r; }

private:
    // The row under construction; every builder call edits it and returns *this so the calls
    // chain.
    CTweakRow r;
};

// One bit mask per system, built with VLT_OS, so Os() can take unions such as W98 | WME and
// TweakAppliesTo can test one system with a bitwise and.
const unsigned W95 = VLT_OS(OS_WIN95), W98 = VLT_OS(OS_WIN98), WME = VLT_OS(OS_WINME), WNT = VLT_OS(OS_WINNT),
               W2K = VLT_OS(OS_WIN2000), WXP = VLT_OS(OS_WINXP), WVISTA = VLT_OS(OS_VISTA);

// Short names for the two hives the tables use, so each Reg call fits on its row.
const HKEY HKCU = HKEY_CURRENT_USER;
const HKEY HKLM = HKEY_LOCAL_MACHINE;

// Optimization, tab 1: System.ini "386Enh".
const CTweakRow kPerformance1[] = {
    Row(238, 150, 148, 144).Check().Ini(VLT_INI_386ENH, "LocalLoadHigh", kFamilyIniFlagNumber).Texts("1", "0")
        .Os(WNT | W2K | WXP).Bool("LocalLoadHigh"),
    Row(239, 151, 0, 379).Check().Ini(VLT_INI_386ENH, "32BitDiskAccess", kFamilyIniFlagOnOff).Texts("on", "off")
        .Os(W98 | WME | WNT | W2K | WXP).Bool("32BitDiskAccess"),
    Row(240, 152, 0, 379).Check().Ini(VLT_INI_386ENH, "32BitFileAccess", kFamilyIniFlagOnOff).Texts("on", "off")
        .Os(W98 | WME | WNT | W2K | WXP).Bool("32BitFileAccess"),
    Row(241, 153, 0, 143).CheckEdit().Ini(VLT_INI_386ENH, "DMABufferSize", kFamilyIniNumber).Bool("DMABufferSize"),
    Row(242, 154, 0, 143).CheckEdit().Ini(VLT_INI_386ENH, "MinTimeSlice", kFamilyIniNumber).Bool("MinTimeSlice"),
    Row(243, 155, 0, 379).CheckEdit().Ini(VLT_INI_386ENH, "MaxBPs", kFamilyIniNumber).Os(W98 | WME | WNT | W2K | WXP)
        .Bool("MaxBPs"),
    Row(244, 156, 0, 143).CheckEdit().Ini(VLT_INI_386ENH, "PageBuffers", kFamilyIniNumber).Bool("PageBuffers"),
    Row(245, 157, 0, 140).CheckEdit().Ini(VLT_INI_386ENH, "WindowUpdateTime", kFamilyIniNumber).Os(W95 | W98 | WME)
        .Divide(1000).Bool("WindowUpdateTime"),
    Row(246, 158, 0, 387).CheckEdit().Ini(VLT_INI_386ENH, "PerVMFiles", kFamilyIniNumber).Os(WME).Bool("PerVMFiles"),
    Row(247, 159, 0, 143).CheckEdit().Ini(VLT_INI_386ENH, "ComBoostTime", kFamilyIniNumber).Divide(1000)
        .Bool("ComBoostTime"),
    Row(248, 160, 148, 140).Check().Ini(VLT_INI_386ENH, "ConservativeSwapfileUsage", kFamilyIniNumber).Os(W98 | WME)
        .Bool("ConservativeSwapfileUsage"),
    Row(249, 161, 0, 140).CheckEdit().Ini(VLT_INI_386ENH, "MinSPs", kFamilyIniNumber).Os(W95 | W98 | WME)
        .Bool("MinSPs"),
};

// Optimization, tab 2: System.ini "386Enh" and "vcache".
const CTweakRow kPerformance2[] = {
    Row(250, 162, 0, 140).CheckEdit().Ini(VLT_INI_386ENH, "KeyBoostTime", kFamilyIniText).Os(W95 | W98 | WME)
        .Snap("KeyBoostTime", kSnapshotString),
    Row(251, 163, 0, 142).CheckEdit().Ini(VLT_INI_386ENH, "PagingDrive", kFamilyIniText).Os(W2K | WXP)
        .Snap("PagingDrive", kSnapshotString),
    Row(252, 164, 0, 142).CheckEdit().Ini(VLT_INI_386ENH, "MinPagingFileSize", kFamilyIniLong).Os(W2K | WXP)
        .Snap("MinPagingFileSize", kSnapshotLong),
    Row(253, 165, 0, 142).CheckEdit().Ini(VLT_INI_386ENH, "MaxPagingFileSize", kFamilyIniLong).Os(W2K | WXP)
        .Snap("MaxPagingFileSize", kSnapshotLong),
    Row(254, 166, 0, 140).CheckEdit().Ini(VLT_INI_VCACHE, "MinFileCache", kFamilyIniNumber).Os(W95 | W98 | WME)
        .Bool("MinFileCache"),
    Row(255, 167, 0, 140).CheckEdit().Ini(VLT_INI_VCACHE, "MaxFileCache", kFamilyIniNumber).Os(W95 | W98 | WME)
        .Bool("MaxFileCache"),
    Row(256, 168, 0, 140).CheckEdit().Ini(VLT_INI_VCACHE, "chunksize", kFamilyIniNumber).Os(W95 | W98 | WME)
        .Bool("chunksize"),
};

// Optimization, tab 3: NT registry settings under HKLM.
const CTweakRow kPerformance3[] = {
    Row(257, 463, 148, 144).Check().Reg(HKLM, VLT_KEY_IDE_CHANNEL_0000, "EnableUDMA66", kFamilyPlainDword)
        .Os(WNT | W2K | WXP | WVISTA).Bool("EnableUDMA66"),
    Row(258, 464, 0, 388).Check().Reg(HKLM, VLT_KEY_FILE_SYSTEM, "NtfsDisable8dot3NameCreation", kFamilyPlainDword)
        .Os(WNT | W2K).Bool("NtfsDisable8dot3NameCreation"),
    Row(259, 465, 0, 144).Check().Reg(HKLM, VLT_KEY_FILE_SYSTEM, "NtfsDisableLastAccessUpdate", kFamilyPlainDword)
        .Os(WNT | W2K | WXP | WVISTA).Bool("NtfsDisableLastAccessUpdate"),
    Row(260, 466, 147, 145).Check().Reg(HKLM, VLT_KEY_FILE_SYSTEM, "NtfsMftZoneReservation", kFamilyPlainDword)
        .Os(WXP | WVISTA).Bool("NtfsMftZoneReservation"),
    Row(261, 467, 148, 142).Check()
        .Reg(HKLM, VLT_KEY_MEMORY_MANAGEMENT, "DisablePagingExecutive", kFamilyPlainDword)
        .Os(W2K | WXP | WVISTA).Bool("DisablePagingExecutive"),
    Row(262, 468, 148, 143).Check()
        .Reg(HKLM, VLT_KEY_MEMORY_MANAGEMENT, "ClearPageFileAtShutdown", kFamilyPlainDword)
        .Bool("ClearPageFileAtShutdown"),
    Row(263, 469, 0, 140).CheckEdit().Reg(HKLM, VLT_KEY_MEMORY_MANAGEMENT, "IoPageLockLimit", kFamilyPlainLong)
        .Os(W95 | W98 | WME).Snap("IoPageLockLimit", kSnapshotLong),
    Row(264, 470, 0, 388).Check()
        .Reg(HKLM, VLT_KEY_PRIORITY_CONTROL, "Win32PrioritySeparation", kFamilyPlainDword)
        .Os(WNT | W2K).Bool("Win32PrioritySeparation"),
    Row(265, 471, 0, 145).Check().Reg(HKLM, VLT_KEY_PREFETCH, "EnablePrefetcher", kFamilyPlainDword)
        .Os(WXP | WVISTA).Bool("EnablePrefetcher"),
    Row(266, 472, 0, 145).Check().Reg(HKLM, VLT_KEY_PREFETCH, "EnableSuperfetcher", kFamilyPlainDword)
        .Os(WXP | WVISTA).Bool("EnableSuperfetcher"),
    Row(267, 473, 0, 388).CheckEdit().Rule(kRuleMaxCmds).Os(WNT | W2K).Bool("MaxCmds").Bool("MaxThread"),
    Row(268, 474, 0, 142).CheckEdit().Reg(HKLM, VLT_KEY_DNS_CACHE, "CacheHashTableSize", kFamilyPlainDword)
        .Os(W2K | WXP | WVISTA).Bool("CacheHashTableSize"),
};

// Optimization, tab 4.
const CTweakRow kPerformance4[] = {
    Row(269, 389, 147, 145).Check().Reg(HKLM, VLT_KEY_BOOT_OPTIMIZE, "Enable", kFamilyYesNoExact).Texts("Y", "N")
        .Os(WXP | WVISTA).Bool("Enable"),
    Row(270, 390, 0, 145).Check().Reg(HKLM, VLT_KEY_EXPLORER, "AlwaysUnloadDLL", kFamilyDecimalText)
        .Os(WXP | WVISTA).Bool("AlwaysUnloadDLL"),
    Row(271, 391, 147, 145).Check().Key(HKLM, VLT_KEY_SHARED_VIEW_NAMESPACE, kFamilyKeyAbsent).Os(WXP | WVISTA)
        .Bool("nValue"),
    Row(272, 392, 148, 142).Check().Reg(HKCU, VLT_KEY_DESKTOP, "AutoEndTasks", kFamilyDecimalText)
        .Os(W2K | WXP | WVISTA).Bool("AutoEndTasks"),
    Row(273, 393, 0, 145).CheckEdit().Reg(HKCU, VLT_KEY_DESKTOP, "HungAppTimeout", kFamilyDecimalText)
        .Os(WXP | WVISTA).Divide(1000).Bool("HungAppTimeout"),
    Row(274, 394, 0, 142).CheckEdit().Reg(HKCU, VLT_KEY_DESKTOP, "LowLevelHooksTimeout", kFamilyDecimalText)
        .Os(W2K | WXP | WVISTA).Divide(1000).Bool("LowLevelHooksTimeout"),
    Row(275, 395, 0, 142).CheckEdit().Rule(kRuleMenuShowDelay).Os(W2K | WXP | WVISTA).Divide(300)
        .Bool("MenuShowDelay"),
    Row(276, 396, 0, 142).CheckEdit().Reg(HKCU, VLT_KEY_DESKTOP, "WaitToKillAppTimeout", kFamilyDecimalText)
        .Os(W2K | WXP | WVISTA).Divide(1000).Bool("WaitToKillAppTimeout"),
    Row(277, 397, 148, 146).Check().Reg(HKLM, VLT_KEY_POLICIES_SYSTEM, "PromptOnSecureDesktop", kFamilyPlainDword)
        .Os(WVISTA).Bool("PromptOnSecureDesktop"),
    Row(278, 398, 0, 146).CheckEdit().Reg(HKLM, VLT_KEY_CONTROL, "WaitToKillServiceTimeout", kFamilyDecimalText)
        .Os(W2K | WXP | WVISTA).Divide(1000).Bool("WaitToKillServiceTimeout"),
    Row(279, 399, 148, 402).Check().Reg(HKLM, VLT_KEY_STORAGE_POLICIES, "WriteProtect", kFamilyCondDword)
        .Os(W2K | WXP | WVISTA).Bool("WriteProtect"),
    // Not part of the snapshot file: the file has no line for it.
    Row(280, 400, 148, 146).Check().Reg(HKLM, VLT_KEY_POLICIES_SYSTEM, "EnableLUA", kFamilyCondDword).Os(WVISTA),
};

// Customization, user interface tab 1.
const CTweakRow kDesktop1[] = {
    Row(281, 406, 148, 143).Check(1009).Reg(HKCU, VLT_KEY_POLICIES_EXPLORER, "NoNetHood", kFamilyCondDword)
        .Bool("NoNetHood"),
    Row(282, 407, 148, 143).Check(1011).Reg(HKCU, VLT_KEY_POLICIES_EXPLORER, "NoInternetIcon", kFamilyCondDword)
        .Bool("NoInternetIcon"),
    Row(283, 377, 148, 143).Check(1013).Reg(HKCU, VLT_KEY_POLICIES_EXPLORER, "NoDesktop", kFamilyCondDword).Reboot()
        .Bool("NoDesktop"),
    Row(284, 408, 147, 143).Check(1015).Reg(HKCU, VLT_KEY_EXPLORER_ADVANCED, "ShowInfoTip", kFamilyCondDword)
        .Bool("ShowInfoTip"),
    Row(285, 711, 147, 145).Check(1017)
        .Reg(HKCU, VLT_KEY_EXPLORER_ADVANCED, "EnableBalloonTips", kFamilyCondDecimalText).Bool("EnableBalloonTips"),
    Row(286, 712, 148, 145).Check(1019)
        .Reg(HKCU, VLT_KEY_EXPLORER_ADVANCED, "DisableThumbnailCache", kFamilyPlainDword)
        .Bool("DisableThumbnailCache"),
    Row(287, 713, 147, 143).Check(1021).Reg(HKCU, VLT_KEY_EXPLORER_ADVANCED, "FriendlyTree", kFamilyPlainDword)
        .Bool("FriendlyTree"),
    Row(288, 714, 147, 145).Check(1023).Reg(HKCU, VLT_KEY_CABINET_STATE, "Use Search Asst", kFamilyYesNo)
        .Texts("yes", "no").Bool("Use Search Asst"),
    Row(289, 715, 147, 145).Check(1025).Reg(HKCU, VLT_KEY_CLEANUP_WIZARD, "NoRun", kFamilyDecimalText)
        .Bool("NoRun"),
    Row(290, 716, 148, 143).Check(1027).Rule(kRuleShortcutPrefix).Reboot().Bool("link"),
    Row(291, 717, 148, 143).Check(1029).Rule(kRuleShortcutArrow).Bool("nValue"),
    Row(292, 718, 148, 145).Check(1031).Reg(HKCU, VLT_KEY_DESKTOP, "FontSmoothing", kFamilyYesNoNumber)
        .Texts("1", "0").Bool("FontSmoothing"),
};

// Customization, user interface tab 2.
const CTweakRow kDesktop2[] = {
    Row(293, 719, 147, 142).Check(1009).Rule(kRuleUserTracking).Bool("NoInstrumentation"),
    // Shown on the page but neither loaded nor applied by it.
    Row(294, 0, 0, 0).Check(1011)
        .Reg(HKCU, VLT_KEY_POLICIES_EXPLORER, "NoStartMenuPinnedList", kFamilyDwordBothRoots).Unbound(),
    Row(295, 410, 148, 145).Check(1013).Rule(kRuleNoUserNameInStartMenu).Bool("NoUserNameInStartMenu"),
    Row(296, 0, 0, 0).Check(1015)
        .Reg(HKCU, VLT_KEY_POLICIES_EXPLORER, "NoStartMenuMorePrograms", kFamilyDwordBothRoots).Unbound(),
    Row(297, 411, 148, 143).Check(1017).Reg(HKCU, VLT_KEY_POLICIES_EXPLORER, "NoCommonGroups", kFamilyCondDword)
        .Bool("NoCommonGroups"),
    Row(298, 412, 148, 143).Check(1019).Rule(kRuleStartMenuOrder).Bool("nValue"),
    Row(299, 378, 148, 143).Check(1021).Rule(kRuleClearRunMRU).Bool("RunMRU"),
    Row(300, 720, 148, 379).Check(1023)
        .Reg(HKCU, VLT_KEY_EXPLORER_ADVANCED, "StartMenuScrollPrograms", kFamilyYesNo).Texts("Yes", "No")
        .Bool("StartMenuScrollPrograms"),
    Row(301, 721, 148, 143).Check(1025).Reg(HKCU, VLT_KEY_POLICIES_EXPLORER, "NoRecentDocsHistory", kFamilyPlainDword)
        .Bool("NoRecentDocsHistory"),
    Row(302, 722, 148, 143).Check(1027).Reg(HKCU, VLT_KEY_POLICIES_EXPLORER, "NoRecentDocsMenu", kFamilyCondDword)
        .Bool("NoRecentDocsMenu"),
    Row(303, 723, 148, 143).Check(1029)
        .Reg(HKCU, VLT_KEY_POLICIES_EXPLORER, "ClearRecentDocsOnExit", kFamilyPlainDword).Bool("ClearRecentDocsOnExit"),
    Row(304, 724, 0, 143).CheckEdit(1031, 1052)
        .Reg(HKCU, VLT_KEY_POLICIES_EXPLORER, "MaxRecentDocs", kFamilyPlainDword).Bool("iMaxRecentDocs"),
};

// Customization, user interface tab 3.
const CTweakRow kDesktop3[] = {
    Row(305, 725, 148, 142).Check(1009).Reg(HKCU, VLT_KEY_POLICIES_EXPLORER, "NoComputersNearMe", kFamilyCondDword)
        .Bool("NoComputersNearMe"),
    Row(306, 726, 148, 142).Check(1011).Reg(HKCU, VLT_KEY_POLICIES_EXPLORER, "NoEntireNetwork", kFamilyCondDword)
        .Bool("NoEntireNetwork"),
    Row(307, 727, 148, 144).Check(1013).Reg(HKLM, VLT_KEY_LANMAN_SERVER, "Hidden", kFamilyCondDword).Bool("Hidden"),
    Row(308, 728, 148, 145).Check(1015).Key(HKLM, VLT_KEY_SHARED_FOLDER_NAMESPACE, kFamilyKeyPresent)
        .Bool("nValue3"),
    Row(309, 729, 148, 142).Check(1017).Rule(kRuleNoKeyboardIndicators).Bool("NoChangeKeyboardNavigationIndicators"),
};

// Customization, logon and logoff.
const CTweakRow kLogOnOff[] = {
    Row(310, 730, 148, 143).Check(1009)
        .Reg(HKLM, VLT_KEY_POLICIES_SYSTEM, "DontDisplayLastUserName", kFamilyCondDword).Reboot()
        .Bool("Dontdisplaylastusername"),
    Row(311, 731, 148, 142).Check(1011)
        .Reg(HKLM, VLT_KEY_POLICIES_SYSTEM, "DisableStatusMessages", kFamilyCondDword).Bool("DisableStatusMessages"),
    Row(312, 732, 148, 379).Check(1013).Rule(kRuleDisableAutoRun).Bool("nValue"),
    Row(313, 733, 148, 143).Control(kControlTexts, 1057).Rule(kRuleLegalNotice)
        .Snap("LegalNoticeCaption", kSnapshotString, 0).Snap("LegalNoticeText", kSnapshotString, 1),
    Row(316, 734, 148, 142).Check(1017).Reg(HKLM, VLT_KEY_POLICIES_SYSTEM, "VerboseStatus", kFamilyCondDword)
        .Bool("VerboseStatus"),
    Row(317, 735, 148, 142).Control(kControlCheckTexts, 1019).Rule(kRuleAutoLogon).Bool("nValue")
        .Snap("DefaultUserName", kSnapshotString, 0).Snap("DefaultPassword", kSnapshotString, 1)
        .Snap("DefaultDomainName", kSnapshotString, 2),
    Row(321, 736, 148, 144).CheckEdit(1025, 1050).Rule(kRuleCachedLogonsCount).Bool("Cachedlogonscount"),
};

// Customization, security.
const CTweakRow kSecurity[] = {
    Row(322, 737, 148, 388).Check(1009)
        .Reg(HKCU, VLT_KEY_POLICIES_SYSTEM, "DisableChangePassword", kFamilyPlainDword).Bool("DisableChangePassword"),
    Row(323, 738, 148, 144).Check(1011)
        .Reg(HKCU, VLT_KEY_POLICIES_SYSTEM, "DisableLockWorkstation", kFamilyPlainDword).Bool("DisableLockWorkstation"),
    Row(324, 739, 148, 144).Check(1013).Reg(HKCU, VLT_KEY_POLICIES_SYSTEM, "DisableTaskMgr", kFamilyPlainDword)
        .Bool("DisableTaskMgr"),
    Row(325, 740, 148, 143).Check(1015).Reg(HKLM, VLT_KEY_LANMAN_WS, "enablesecuritysignature", kFamilyPlainDword)
        .Bool("Enablesecuritysignature"),
    Row(326, 741, 148, 143).Check(1017).Reg(HKLM, VLT_KEY_LANMAN_WS, "requiresecuritysignature", kFamilyPlainDword)
        .Bool("Requiresecuritysignature"),
    Row(681, 742, 148, 144).Check(1019).Reg(HKLM, VLT_KEY_WINLOGON, "KeepRasConnections", kFamilyPlainDword)
        .Bool("KeepRasConnections"),
    Row(682, 743, 148, 143).Check(1021).Reg(HKLM, VLT_KEY_LANMAN_WS, "enableplaintextpassword", kFamilyPlainDword)
        .Bool("Enableplaintextpassword"),
};

// Customization, system.
const CTweakRow kSystem[] = {
    Row(327, 744, 147, 143).Check(1009).Reg(HKCU, VLT_KEY_SOUND, "Beep", kFamilyYesNo).Texts("yes", "no")
        .Bool("Beep"),
    Row(328, 745, 147, 145).Check(1011)
        .Reg(HKCU, VLT_KEY_POLICIES_EXPLORER, "NoLowDiskSpaceChecks", kFamilyDecimalText).Bool("NoLowDiskSpaceChecks"),
    Row(329, 746, 147, 145).Check(1013).Reg(HKLM, VLT_KEY_ERROR_REPORTING, "DoReport", kFamilyPlainDword)
        .Bool("DoReport"),
    Row(330, 747, 148, 144).Check(1015).Reg(HKLM, VLT_KEY_CONTROL_WINDOWS, "NoPopupsOnBoot", kFamilyPlainDword)
        .Bool("NoPopupsOnBoot"),
    Row(331, 748, 148, 143).Check(1017).Reg(HKLM, VLT_KEY_CONTROL_UPDATE, "UpdateMode", kFamilyPlainDword)
        .Bool("UpdateMode"),
    Row(332, 749, 147, 145).Check(1019).Reg(HKLM, VLT_KEY_CDROM, "AutoRun", kFamilyPlainDword).Bool("AutoRun"),
    Row(333, 750, 148, 145).Check(1021).Reg(HKCU, VLT_KEY_EXPLORER, "CaseSensitive", kFamilyPlainDword)
        .Bool("CaseSensitive"),
    Row(334, 751, 148, 145).Check(1023).Reg(HKCU, VLT_KEY_EXPLORER, "IncludeSubFolders", kFamilyPlainDword)
        .Bool("IncludeSubFolders"),
    Row(335, 752, 148, 145).Check(1025).Reg(HKCU, VLT_KEY_EXPLORER, "SearchHidden", kFamilyPlainDword)
        .Bool("SearchHidden"),
    Row(336, 753, 148, 145).Check(1027).Reg(HKCU, VLT_KEY_EXPLORER, "SearchSlowFiles", kFamilyPlainDword)
        .Bool("SearchSlowFiles"),
    Row(337, 754, 148, 145).Check(1029).Reg(HKCU, VLT_KEY_EXPLORER, "SearchSystemDirs", kFamilyPlainDword)
        .Bool("SearchSystemDirs"),
};

// Customization, IE and network tab 1.
const CTweakRow kNetwork1[] = {
    Row(338, 755, 0, 143).Check(1009).Rule(kRuleDefaultSearch).Bool("nValue"),
    Row(339, 756, 148, 143).Check(1011).Reg(HKCU, VLT_KEY_IE_MAIN, "Disable Script Debugger", kFamilyYesNo)
        .Texts("yes", "no").Bool("Disable Script Debugger"),
    Row(340, 757, 148, 143).Check(1013).Reg(HKCU, VLT_KEY_IE_MAIN, "DisableScriptDebuggerIE", kFamilyYesNo)
        .Texts("yes", "no").Bool("DisableScriptDebuggerIE"),
    Row(341, 758, 148, 143).Check(1015).Reg(HKCU, VLT_KEY_IE_MAIN, "Enable AutoImageResize", kFamilyYesNo)
        .Texts("yes", "no").Bool("Enable AutoImageResize"),
    Row(342, 759, 148, 143).Check(1017).Reg(HKCU, VLT_KEY_IE_MAIN, "Error Dlg Details Pane Open", kFamilyYesNo)
        .Texts("yes", "no").Bool("Error Dlg Details Pane Open"),
    Row(343, 766, 147, 143).Check(1019).Reg(HKCU, VLT_KEY_IE_MAIN, "Error Dlg Displayed On Every Error", kFamilyYesNo)
        .Texts("yes", "no").Bool("Error Dlg Displayed On Every Error"),
    Row(344, 761, 147, 143).Check(1021).Reg(HKCU, VLT_KEY_IE_MAIN, "FullScreen", kFamilyYesNo).Texts("yes", "no")
        .Bool("FullScreen"),
    Row(345, 762, 147, 143).Check(1023).Reg(HKCU, VLT_KEY_IE_MAIN, "NoUpdateCheck", kFamilyPlainDword)
        .Bool("NoUpdateCheck"),
    Row(346, 763, 148, 145).Check(1025).Reg(HKCU, VLT_KEY_IE_MAIN, "Print_Background", kFamilyYesNo)
        .Texts("yes", "no").Bool("Print_Background"),
    Row(347, 764, 148, 145).Check(1027).Reg(HKCU, VLT_KEY_IE_MAIN, "Use Search Asst", kFamilyYesNo)
        .Texts("yes", "no").Bool("Use Search Asst"),
    Row(348, 765, 148, 143).Check(1029).Reg(HKCU, VLT_KEY_IE_POLICY_CONTROL_PANEL, "Homepage", kFamilyPlainDword)
        .Bool("Homepage"),
};

// Customization, IE and network tab 2: edit boxes, written on every apply.
const CTweakRow kNetwork2[] = {
    Row(349, 767, 0, 143).Edit(1051).Rule(kRuleWindowTitle).Snap("Window Title", kSnapshotString),
    Row(350, 768, 0, 143).Edit(1052).Reg(HKCU, VLT_KEY_IE_TOOLBAR, "BackBitmap", kFamilyText)
        .Snap("BackBitmap", kSnapshotString),
    Row(351, 769, 0, 143).Edit(1053).Reg(HKCU, VLT_KEY_IE_MAIN, "Save Directory", kFamilyText)
        .Snap("Save Directory", kSnapshotString),
    Row(352, 770, 0, 143).Edit(1045).Reg(HKCU, VLT_KEY_IE, "Download Directory", kFamilyText)
        .Snap("Download Directory", kSnapshotString),
    Row(353, 771, 0, 143).Edit(1046).Rule(kRuleMaxConnections).Bool("nValue"),
};

// Customization, miscellaneous.
const CTweakRow kMisc[] = {
    Row(354, 772, 0, 143).Edit(1051).Rule(kRuleMediaPlayerTitleBar).Snap("TitleBar", kSnapshotString),
    Row(355, 773, 147, 143).Check(1011).Reg(HKLM, VLT_KEY_MEDIA_PLAYER_UPGRADE, "EnableAutoUpgrade", kFamilyYesNo)
        .Texts("yes", "no").Bool("EnableAutoUpgrade"),
    Row(356, 774, 147, 143).Check(1013).Reg(HKLM, VLT_KEY_MEDIA_PLAYER_UPGRADE, "AskMeAgain", kFamilyYesNo)
        .Texts("yes", "no").Bool("AskMeAgain"),
};

// count comes from sizeof, so rows must be the array itself: kPerformance1, with its 12 rows,
// gives count 12, while a pointer would yield its own size divided by a row's size.
#define VLT_TAB(caption, section, group, rows) {caption, section, group, rows, sizeof rows / sizeof rows[0]}

// Indexed by TweakTab. Entries 0 to 3 are the optimization tabs with Spanish captions, and the
// rest have null captions. A tab's group is what BelongsToGroup reports for its rows: kGroupIni
// for the first two, kGroupPerformance for the next two, kGroupSecurity for the security tab and
// kGroupShell for all others.
const CTweakTab kTabs[kTweakTabCount] = {
    VLT_TAB("Sistema ajustes I", "Optimization -- Performance Tweaks Tab1", kGroupIni, kPerformance1),
    VLT_TAB("Sistema ajustes II", "Optimization -- Performance Tweaks Tab2", kGroupIni, kPerformance2),
    VLT_TAB("optimización ajustes I", "Optimization -- Performance Tweaks Tab3", kGroupPerformance, kPerformance3),
    VLT_TAB("optimización ajustes II", "Optimization -- Performance Tweaks Tab4", kGroupPerformance, kPerformance4),
    VLT_TAB(nullptr, "Customization -- User Interface Tweaks Tab1", kGroupShell, kDesktop1),
    VLT_TAB(nullptr, "Customization -- User Interface Tweaks Tab2", kGroupShell, kDesktop2),
    VLT_TAB(nullptr, "Customization -- User Interface Tweaks Tab3", kGroupShell, kDesktop3),
    VLT_TAB(nullptr, "Customization -- LogOn LogOff Tweaks", kGroupShell, kLogOnOff),
    VLT_TAB(nullptr, "Customization -- Windows Security Tweaks", kGroupSecurity, kSecurity),
    VLT_TAB(nullptr, "Customization -- System Tab Tweaks", kGroupShell, kSystem),
    VLT_TAB(nullptr, "Customization -- IE and Network Tweaks Tab1", kGroupShell, kNetwork1),
    VLT_TAB(nullptr, "Customization -- IE and Network Tweaks Tab2", kGroupShell, kNetwork2),
    VLT_TAB(nullptr, "Customization -- MISC Tweaks Tab1", kGroupShell, kMisc),
};

}  // namespace

// No range check: index must lie in 0 to kTweakTabCount - 1. The reference stays valid for the
// whole run, since kTabs has static storage.
const CTweakTab& TweakTab(int index) { return kTabs[index]; }

// Walks every tab and row in table order, so a call costs up to the total number of rows; the
// result is the tab whose array holds this very object.
const CTweakTab* TabOfRow(const CTweakRow& row)
{
    // Addresses are compared for equality only: ordering pointers into different arrays means
    // nothing, and a copy of a row must not pass for the row.
    for (const CTweakTab& tab : kTabs)
        for (int r = 0; r < tab.count; ++r)
            if (&tab.rows[r] == &row) return &tab;
    // Reached for any row not inside kTabs, including copies of table rows and rows built
    // elsewhere.
    return nullptr;
}

bool BelongsToGroup(const CTweakRow& row, TweakGroupKind group)
{
    // A row outside the tables belongs to no group, so a null tab gives false; a kSecurity row
    // asked about kGroupShell also gives false, since its tab's group is kGroupSecurity.
    const CTweakTab* tab = TabOfRow(row);
    return tab && tab->group == group;
}

bool TweakAppliesTo(const CTweakRow& row, OPERATESYSTEM os)
{
    // kOsAll is tested by equality before any bit. A row left at the default applies everywhere,
    // while a row with Os(W98 | WME) finds the WME bit on Windows ME, finds no bit on XP and gives
    // false.
    return row.osSet == kOsAll || (row.osSet & VLT_OS(os)) != 0;
}

int SnapshotEntryCount(const CTweakRow& row)
{
    // Counts the leading entries that have a name, stopping at the first null name or at four: the
    // auto-logon row gives 4, the MaxCmds row 2, and the EnableLUA row, which has no Snap or Bool
    // call, gives 0.
    int n = 0;
    while (n < 4 && row.snapshot[n].name) ++n;
    return n;
}
