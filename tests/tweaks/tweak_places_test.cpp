// Where every tweak keeps its setting and what it writes there, and how every row appears on its
// page, written out in full here (key paths, value names, texts, the systems whose pages read the
// row, help lines and control ids), so that a mistyped entry of the catalogue fails. Each place is
// driven through the row's own apply, from a known start, and the registry or System.ini is read
// with the system's own calls.
#include "test_support.h"
#include "tweak_fixture.h"
#include "tweak_store.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

using namespace tweaktest;
using namespace vlttest;

namespace {

// Short names for the registry roots, so that each entry of the table below fits on one line; a
// place whose root is INI is read through the System.ini profile calls in Look instead of the
// registry.
const HKEY HKCU = HKEY_CURRENT_USER;
const HKEY HKLM = HKEY_LOCAL_MACHINE;
const HKEY HKCR = HKEY_CLASSES_ROOT;
const HKEY INI = nullptr;  // System.ini: the key is the section, the value the entry

// What a place holds: "-" nothing; "D:n" a DWORD; "S:text" a REG_SZ; "S*" any REG_SZ; "K+" / "K-"
// the key exists / does not; "I:text" a System.ini entry.
// What is applied: a number ("1"), texts ("=caption|text"), or both ("1=user|password|domain").
struct Step {
    // The input handed to Input: digits before '=' become the number, and the bar-separated texts
    // after it fill text[0] to text[2]. A null apply ends the list, so the unused third step of a
    // two-step family stops the loop.
    const char* apply;
    // What Look must report after this step, in the notation above; "S*" passes for any REG_SZ
    // content.
    const char* expect;
};

// One place of one catalogue row, run as its own parameterised test. A row that writes several
// values or keys has one entry for each place, and each entry carries its own steps and its own
// copy of the OS list.
struct Place {
    int tab;
    UINT label;
    // nullptr (INI) makes key the System.ini section and value the entry name. Put has no branch
    // for writing an INI entry, so every INI entry starts from "-".
    HKEY root;
    const char* key;
    const char* value;   // nullptr: the key itself
    // "-" and "K-" leave the place as ClearAllTweaks left it; "K+", "D:n" and "S:text" are written
    // by Put before the first step.
    const char* before;  // what the test puts there first
    Step steps[3];       // applied in order; each followed by a look at the place
    // Space-separated family names, turned into OPERATESYSTEM values by OsSet; an unknown name
    // fails the test.
    const char* os;      // the OS families whose pages read the row
};

// Key paths shared by many entries. Adjacent string literals join, so MEMORY
// "\\PrefetchParameters" names a subkey of MEMORY. MENU_ORDER ends in a backslash so that "Start
// Menu" can follow it directly.
#define POL_EXP "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer"
#define POL_SYS "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System"
#define EXPLORER "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer"
#define IE_MAIN "SOFTWARE\\Microsoft\\Internet Explorer\\Main"
#define WINLOGON "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon"
#define LANMAN_WS "SYSTEM\\CurrentControlSet\\Services\\lanmanworkstation\\Parameters"
#define MEMORY "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Memory Management"
#define FILESYSTEM "System\\CurrentControlSet\\Control\\FileSystem"
#define DESKTOP "Control Panel\\Desktop"
#define MENU_ORDER "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\MenuOrder\\"

// How each family answers the same steps.
#define PLAIN {{"0", "D:0"}, {"1", "D:1"}}
// Applying 0 to an absent value writes nothing. Once the second step has created the value, the
// same 0 overwrites it with D:0, the split the engine test reports as nothing written against
// written.
#define COND {{"0", "-"}, {"1", "D:1"}, {"0", "D:0"}}
#define YES_NO {{"1", "S:yes"}, {"0", "S:no"}}
#define DEC {{"0", "S:0"}, {"1", "S:1"}}
// Same shape as COND for a System.ini number: 0 creates no entry, 7 writes "7", and 0 over an
// existing entry writes "0".
#define INI_NUMBER {{"0", "-"}, {"7", "I:7"}, {"0", "I:0"}}
#define INI_FLAG {{"0", "-"}, {"1", "I:1"}, {"0", "I:0"}}
#define INI_ON_OFF {{"0", "-"}, {"1", "I:on"}, {"0", "I:off"}}
// A text-only input; "=" with nothing after it writes an empty entry, which Look reports as "I:"
// rather than "-" because the entry exists.
#define INI_TEXT {{"=0.5", "I:0.5"}, {"=", "I:"}}
#define BOTH_ROOTS {{"1", "D:1"}, {"0", "D:0"}}
// Ticking writes D:1, and unticking removes the value, so the place goes back to "-" rather than
// holding D:0.
#define TRACKING {{"1", "D:1"}, {"0", "-"}}
// These places start with an Order DWORD already stored. Applying 0 leaves it as it was, and
// applying 1 removes it.
#define MENU_ORDER_STEPS {{"0", "D:1"}, {"1", "-"}}
#define AUTO_RUN {{"1", "D:1"}, {"0", "D:0"}}
// An empty text still writes an empty REG_SZ ("S:"), unlike the Window Title and TitleBar entries,
// where an empty first apply writes nothing.
#define IE_TEXT {{"=", "S:"}, {"=C:\\Descargas", "S:C:\\Descargas"}}
// Every name OsSet knows, so a row marked ALL must apply on every family the loop in
// PagesReadTheRowOnItsSystemsOnly visits.
#define ALL "95 98 ME NT 2000 2003 Vista XP Win32s"

// Each entry becomes one TweakPlaces instance with its own name. Several entries show rules worth
// keeping: MenuShowDelay keeps 400 when 0 is applied after it; the key rows 271 and 308 create
// their subkey on opposite ticks; Window Title keeps its text after an empty apply, while TitleBar
// is blanked. For the search row 338, only the provider value has a fixed result, empty after 0.
const Place kPlaces[] = {
    // Optimization, tab 1: System.ini "386Enh".
    {kTabPerformance1, 238, INI, "386Enh", "LocalLoadHigh", "-", INI_FLAG, "NT 2000 XP"},
    {kTabPerformance1, 239, INI, "386Enh", "32BitDiskAccess", "-", INI_ON_OFF, "98 ME NT 2000 XP"},
    {kTabPerformance1, 240, INI, "386Enh", "32BitFileAccess", "-", INI_ON_OFF, "98 ME NT 2000 XP"},
    {kTabPerformance1, 241, INI, "386Enh", "DMABufferSize", "-", INI_NUMBER, ALL},
    {kTabPerformance1, 242, INI, "386Enh", "MinTimeSlice", "-", INI_NUMBER, ALL},
    {kTabPerformance1, 243, INI, "386Enh", "MaxBPs", "-", INI_NUMBER, "98 ME NT 2000 XP"},
    {kTabPerformance1, 244, INI, "386Enh", "PageBuffers", "-", INI_NUMBER, ALL},
    {kTabPerformance1, 245, INI, "386Enh", "WindowUpdateTime", "-", INI_NUMBER, "95 98 ME"},
    {kTabPerformance1, 246, INI, "386Enh", "PerVMFiles", "-", INI_NUMBER, "ME"},
    {kTabPerformance1, 247, INI, "386Enh", "ComBoostTime", "-", INI_NUMBER, ALL},
    {kTabPerformance1, 248, INI, "386Enh", "ConservativeSwapfileUsage", "-", INI_NUMBER, "98 ME"},
    {kTabPerformance1, 249, INI, "386Enh", "MinSPs", "-", INI_NUMBER, "95 98 ME"},

    // Optimization, tab 2.
    {kTabPerformance2, 250, INI, "386Enh", "KeyBoostTime", "-", INI_TEXT, "95 98 ME"},
    {kTabPerformance2, 251, INI, "386Enh", "PagingDrive", "-", INI_TEXT, "2000 XP"},
    {kTabPerformance2, 252, INI, "386Enh", "MinPagingFileSize", "-", INI_NUMBER, "2000 XP"},
    {kTabPerformance2, 253, INI, "386Enh", "MaxPagingFileSize", "-", INI_NUMBER, "2000 XP"},
    {kTabPerformance2, 254, INI, "vcache", "MinFileCache", "-", INI_NUMBER, "95 98 ME"},
    {kTabPerformance2, 255, INI, "vcache", "MaxFileCache", "-", INI_NUMBER, "95 98 ME"},
    {kTabPerformance2, 256, INI, "vcache", "chunksize", "-", INI_NUMBER, "95 98 ME"},

    // Optimization, tab 3.
    {kTabPerformance3, 257, HKLM, "System\\CurrentControlSet\\Control\\Class\\{4D36E96A-E325-11CE-BFC1-08002BE10318}\\0000",
     "EnableUDMA66", "-", PLAIN, "NT 2000 XP Vista"},
    {kTabPerformance3, 258, HKLM, FILESYSTEM, "NtfsDisable8dot3NameCreation", "-", PLAIN, "NT 2000"},
    {kTabPerformance3, 259, HKLM, FILESYSTEM, "NtfsDisableLastAccessUpdate", "-", PLAIN, "NT 2000 XP Vista"},
    {kTabPerformance3, 260, HKLM, FILESYSTEM, "NtfsMftZoneReservation", "-", PLAIN, "XP Vista"},
    {kTabPerformance3, 261, HKLM, MEMORY, "DisablePagingExecutive", "-", PLAIN, "2000 XP Vista"},
    {kTabPerformance3, 262, HKLM, MEMORY, "ClearPageFileAtShutdown", "-", PLAIN, ALL},
    {kTabPerformance3, 263, HKLM, MEMORY, "IoPageLockLimit", "-", {{"0", "D:0"}, {"4096", "D:4096"}}, "95 98 ME"},
    {kTabPerformance3, 264, HKLM, "SYSTEM\\CurrentControlSet\\Control\\PriorityControl", "Win32PrioritySeparation", "-",
     PLAIN, "NT 2000"},
    {kTabPerformance3, 265, HKLM, MEMORY "\\PrefetchParameters", "EnablePrefetcher", "-", PLAIN, "XP Vista"},
    {kTabPerformance3, 266, HKLM, MEMORY "\\PrefetchParameters", "EnableSuperfetcher", "-", PLAIN, "XP Vista"},
    {kTabPerformance3, 267, HKLM, LANMAN_WS, "MaxCmds", "-", {{"50", "D:50"}, {"0", "D:0"}}, "NT 2000"},
    {kTabPerformance3, 267, HKLM, LANMAN_WS, "MaxThread", "-", {{"50", "D:50"}, {"0", "D:0"}}, "NT 2000"},
    {kTabPerformance3, 268, HKLM, "SYSTEM\\CurrentControlSet\\Services\\Dnscache\\Parameters", "CacheHashTableSize", "-",
     PLAIN, "2000 XP Vista"},

    // Optimization, tab 4.
    {kTabPerformance4, 269, HKLM, "SOFTWARE\\Microsoft\\Dfrg\\BootOptimizeFunction", "Enable", "-",
     {{"1", "S:Y"}, {"0", "S:N"}}, "XP Vista"},
    {kTabPerformance4, 270, HKLM, EXPLORER, "AlwaysUnloadDLL", "-", DEC, "XP Vista"},
    {kTabPerformance4, 271, HKLM, EXPLORER "\\RemoteComputer\\NameSpace\\{D6277990-4C6A-11CF-8D87-00AA0060F5BF}", nullptr,
     "K-", {{"0", "K+"}, {"1", "K-"}}, "XP Vista"},
    {kTabPerformance4, 272, HKCU, DESKTOP, "AutoEndTasks", "-", DEC, "2000 XP Vista"},
    {kTabPerformance4, 273, HKCU, DESKTOP, "HungAppTimeout", "-", {{"5000", "S:5000"}, {"0", "S:0"}}, "XP Vista"},
    {kTabPerformance4, 274, HKCU, DESKTOP, "LowLevelHooksTimeout", "-", {{"5000", "S:5000"}, {"0", "S:0"}},
     "2000 XP Vista"},
    {kTabPerformance4, 275, HKCU, DESKTOP, "MenuShowDelay", "-", {{"0", "-"}, {"400", "S:400"}, {"0", "S:400"}},
     "2000 XP Vista"},
    {kTabPerformance4, 276, HKCU, DESKTOP, "WaitToKillAppTimeout", "-", {{"20000", "S:20000"}, {"0", "S:0"}},
     "2000 XP Vista"},
    {kTabPerformance4, 277, HKLM, POL_SYS, "PromptOnSecureDesktop", "-", PLAIN, "Vista"},
    {kTabPerformance4, 278, HKLM, "SYSTEM\\CurrentControlSet\\Control", "WaitToKillServiceTimeout", "-",
     {{"20000", "S:20000"}, {"0", "S:0"}}, "2000 XP Vista"},
    {kTabPerformance4, 279, HKLM, "SYSTEM\\CurrentControlSet\\Control\\StorageDevicePolicies", "WriteProtect", "-", COND,
     "2000 XP Vista"},
    {kTabPerformance4, 280, HKLM, POL_SYS, "EnableLUA", "-", COND, "Vista"},

    // Customization, user interface tab 1.
    {kTabDesktop1, 281, HKCU, POL_EXP, "NoNetHood", "-", COND, ALL},
    {kTabDesktop1, 282, HKCU, POL_EXP, "NoInternetIcon", "-", COND, ALL},
    {kTabDesktop1, 283, HKCU, POL_EXP, "NoDesktop", "-", COND, ALL},
    {kTabDesktop1, 284, HKCU, EXPLORER "\\Advanced", "ShowInfoTip", "-", COND, ALL},
    {kTabDesktop1, 285, HKCU, EXPLORER "\\Advanced", "EnableBalloonTips", "-", {{"0", "-"}, {"1", "S:1"}, {"0", "S:0"}},
     ALL},
    {kTabDesktop1, 286, HKCU, EXPLORER "\\Advanced", "DisableThumbnailCache", "-", PLAIN, ALL},
    {kTabDesktop1, 287, HKCU, EXPLORER "\\Advanced", "FriendlyTree", "-", PLAIN, ALL},
    {kTabDesktop1, 288, HKCU, EXPLORER "\\CabinetState", "Use Search Asst", "-", YES_NO, ALL},
    {kTabDesktop1, 289, HKCU, EXPLORER "\\Desktop\\CleanupWiz", "NoRun", "-", DEC, ALL},
    {kTabDesktop1, 290, HKCU, EXPLORER, "link", "-", {{"0", "-"}, {"1", "D:0"}, {"0", "D:6"}}, ALL},
    {kTabDesktop1, 291, HKCR, "lnkfile", "IsShortcut", "-", {{"0", "S:"}, {"1", "-"}}, ALL},
    {kTabDesktop1, 291, HKCR, "piffile", "IsShortcut", "-", {{"0", "S:"}, {"1", "-"}}, ALL},
    {kTabDesktop1, 292, HKCU, DESKTOP, "FontSmoothing", "-", {{"1", "S:1"}, {"0", "S:0"}}, ALL},

    // Customization, user interface tab 2.
    {kTabDesktop2, 293, HKCU, POL_EXP, "NoStartMenuMFUprogramsList", "-", TRACKING, ALL},
    {kTabDesktop2, 293, HKLM, POL_EXP, "NoStartMenuMFUprogramsList", "-", TRACKING, ALL},
    {kTabDesktop2, 293, HKCU, POL_EXP, "NoInstrumentation", "-", TRACKING, ALL},
    {kTabDesktop2, 293, HKLM, POL_EXP, "NoInstrumentation", "-", TRACKING, ALL},
    {kTabDesktop2, 294, HKCU, POL_EXP, "NoStartMenuPinnedList", "-", BOTH_ROOTS, ALL},
    {kTabDesktop2, 294, HKLM, POL_EXP, "NoStartMenuPinnedList", "-", BOTH_ROOTS, ALL},
    {kTabDesktop2, 295, HKCU, POL_EXP, "NoUserNameInStartMenu", "-", COND, ALL},
    {kTabDesktop2, 295, HKLM, POL_EXP, "NoUserNameInStartMenu", "-", COND, ALL},
    {kTabDesktop2, 296, HKCU, POL_EXP, "NoStartMenuMorePrograms", "-", BOTH_ROOTS, ALL},
    {kTabDesktop2, 296, HKLM, POL_EXP, "NoStartMenuMorePrograms", "-", BOTH_ROOTS, ALL},
    {kTabDesktop2, 297, HKCU, POL_EXP, "NoCommonGroups", "-", COND, ALL},
    {kTabDesktop2, 298, HKCU, MENU_ORDER "Start Menu", "Order", "D:1", MENU_ORDER_STEPS, ALL},
    {kTabDesktop2, 298, HKCU, MENU_ORDER "Start Menu2", "Order", "D:1", MENU_ORDER_STEPS, ALL},
    {kTabDesktop2, 298, HKCU, MENU_ORDER "Start Menu\\Programs", "Order", "D:1", MENU_ORDER_STEPS, ALL},
    {kTabDesktop2, 298, HKCU, MENU_ORDER "Start Menu2\\Programs", "Order", "D:1", MENU_ORDER_STEPS, ALL},
    {kTabDesktop2, 299, HKCU, EXPLORER "\\RunMRU", nullptr, "K+", {{"0", "K+"}, {"1", "K-"}}, ALL},
    {kTabDesktop2, 300, HKCU, EXPLORER "\\Advanced", "StartMenuScrollPrograms", "-", {{"1", "S:Yes"}, {"0", "S:No"}},
     ALL},
    {kTabDesktop2, 301, HKCU, POL_EXP, "NoRecentDocsHistory", "-", PLAIN, ALL},
    {kTabDesktop2, 302, HKCU, POL_EXP, "NoRecentDocsMenu", "-", COND, ALL},
    {kTabDesktop2, 303, HKCU, POL_EXP, "ClearRecentDocsOnExit", "-", PLAIN, ALL},
    {kTabDesktop2, 304, HKCU, POL_EXP, "MaxRecentDocs", "-", {{"0", "D:0"}, {"15", "D:15"}}, ALL},

    // Customization, user interface tab 3.
    {kTabDesktop3, 305, HKCU, POL_EXP, "NoComputersNearMe", "-", COND, ALL},
    {kTabDesktop3, 306, HKCU, POL_EXP, "NoEntireNetwork", "-", COND, ALL},
    {kTabDesktop3, 307, HKLM, "SYSTEM\\CurrentControlSet\\Services\\LanManServer\\Parameters", "Hidden", "-", COND, ALL},
    {kTabDesktop3, 308, HKLM,
     EXPLORER "\\MyComputer\\NameSpace\\DelegateFolders\\{59031a47-3f72-44a7-89c5-5595fe6b30ee}", nullptr, "K-",
     {{"1", "K+"}, {"0", "K-"}}, ALL},
    {kTabDesktop3, 309, HKCU, POL_EXP, "NoChangeKeyboardNavigationIndicators", "-", COND, ALL},
    {kTabDesktop3, 309, HKLM, POL_EXP, "NoChangeKeyboardNavigationIndicators", "-", COND, ALL},

    // Customization, logon and logoff.
    {kTabLogOnOff, 310, HKLM, POL_SYS, "DontDisplayLastUserName", "-", COND, ALL},
    {kTabLogOnOff, 311, HKLM, POL_SYS, "DisableStatusMessages", "-", COND, ALL},
    {kTabLogOnOff, 312, HKLM, POL_EXP, "DisableLocalMachineRun", "-", AUTO_RUN, ALL},
    {kTabLogOnOff, 312, HKLM, POL_EXP, "DisableLocalMachineRunOnce", "-", AUTO_RUN, ALL},
    {kTabLogOnOff, 312, HKLM, POL_EXP, "DisableCurrentUserRun", "-", AUTO_RUN, ALL},
    {kTabLogOnOff, 312, HKLM, POL_EXP, "DisableCurrentUserRunOnce", "-", AUTO_RUN, ALL},
    {kTabLogOnOff, 313, HKLM, WINLOGON, "LegalNoticeCaption", "-", {{"=Aviso|Solo personal", "S:Aviso"}, {"=|", "S:"}},
     ALL},
    {kTabLogOnOff, 313, HKLM, WINLOGON, "LegalNoticeText", "-", {{"=Aviso|Solo personal", "S:Solo personal"}, {"=|", "S:"}},
     ALL},
    {kTabLogOnOff, 316, HKLM, POL_SYS, "VerboseStatus", "-", COND, ALL},
    {kTabLogOnOff, 317, HKLM, WINLOGON, "DefaultUserName", "-", {{"1=ana|secreto|CASA", "S:ana"}, {"0=ana|secreto|CASA", "S:"}},
     ALL},
    {kTabLogOnOff, 317, HKLM, WINLOGON, "DefaultPassword", "-",
     {{"1=ana|secreto|CASA", "S:secreto"}, {"0=ana|secreto|CASA", "S:"}}, ALL},
    {kTabLogOnOff, 317, HKLM, WINLOGON, "DefaultDomainName", "-",
     {{"1=ana|secreto|CASA", "S:CASA"}, {"0=ana|secreto|CASA", "S:"}}, ALL},
    {kTabLogOnOff, 317, HKLM, WINLOGON, "AutoAdminLogon", "-", {{"1=ana|secreto|CASA", "S:1"}, {"0=ana|secreto|CASA", "S:0"}},
     ALL},
    {kTabLogOnOff, 321, HKLM, WINLOGON, "cachedlogonscount", "-", {{"0", "-"}, {"10", "D:10"}, {"0", "D:0"}}, ALL},

    // Customization, security.
    {kTabSecurity, 322, HKCU, POL_SYS, "DisableChangePassword", "-", PLAIN, ALL},
    {kTabSecurity, 323, HKCU, POL_SYS, "DisableLockWorkstation", "-", PLAIN, ALL},
    {kTabSecurity, 324, HKCU, POL_SYS, "DisableTaskMgr", "-", PLAIN, ALL},
    {kTabSecurity, 325, HKLM, LANMAN_WS, "enablesecuritysignature", "-", PLAIN, ALL},
    {kTabSecurity, 326, HKLM, LANMAN_WS, "requiresecuritysignature", "-", PLAIN, ALL},
    {kTabSecurity, 681, HKLM, WINLOGON, "KeepRasConnections", "-", PLAIN, ALL},
    {kTabSecurity, 682, HKLM, LANMAN_WS, "enableplaintextpassword", "-", PLAIN, ALL},

    // Customization, system.
    {kTabSystem, 327, HKCU, "Control Panel\\Sound", "Beep", "-", YES_NO, ALL},
    {kTabSystem, 328, HKCU, POL_EXP, "NoLowDiskSpaceChecks", "-", DEC, ALL},
    {kTabSystem, 329, HKLM, "SOFTWARE\\Microsoft\\PCHealth\\ErrorReporting", "DoReport", "-", PLAIN, ALL},
    {kTabSystem, 330, HKLM, "SYSTEM\\CurrentControlSet\\Control\\Windows", "NoPopupsOnBoot", "-", PLAIN, ALL},
    {kTabSystem, 331, HKLM, "SYSTEM\\CurrentControlSet\\Control\\Update", "UpdateMode", "-", PLAIN, ALL},
    {kTabSystem, 332, HKLM, "SYSTEM\\CurrentControlSet\\Services\\Cdrom", "AutoRun", "-", PLAIN, ALL},
    {kTabSystem, 333, HKCU, EXPLORER, "CaseSensitive", "-", PLAIN, ALL},
    {kTabSystem, 334, HKCU, EXPLORER, "IncludeSubFolders", "-", PLAIN, ALL},
    {kTabSystem, 335, HKCU, EXPLORER, "SearchHidden", "-", PLAIN, ALL},
    {kTabSystem, 336, HKCU, EXPLORER, "SearchSlowFiles", "-", PLAIN, ALL},
    {kTabSystem, 337, HKCU, EXPLORER, "SearchSystemDirs", "-", PLAIN, ALL},

    // Customization, IE and network tab 1. The search addresses are the provider's; only their
    // places and the empty provider code of the vendor's defaults are fixed.
    {kTabNetwork1, 338, HKCU, IE_MAIN, "Search Bar", "-", {{"1", "S*"}, {"0", "S*"}}, ALL},
    {kTabNetwork1, 338, HKCU, IE_MAIN, "Search Page", "-", {{"1", "S*"}, {"0", "S*"}}, ALL},
    {kTabNetwork1, 338, HKCU, "SOFTWARE\\Microsoft\\Internet Explorer\\SearchURL", "", "-", {{"1", "S*"}, {"0", "S*"}}, ALL},
    {kTabNetwork1, 338, HKCU, "SOFTWARE\\Microsoft\\Internet Explorer\\SearchURL", "provider", "-",
     {{"1", "S*"}, {"0", "S:"}}, ALL},
    {kTabNetwork1, 338, HKCU, "SOFTWARE\\Microsoft\\Internet Explorer\\Search", "SearchAssistant", "-",
     {{"1", "S*"}, {"0", "S*"}}, ALL},
    {kTabNetwork1, 339, HKCU, IE_MAIN, "Disable Script Debugger", "-", YES_NO, ALL},
    {kTabNetwork1, 340, HKCU, IE_MAIN, "DisableScriptDebuggerIE", "-", YES_NO, ALL},
    {kTabNetwork1, 341, HKCU, IE_MAIN, "Enable AutoImageResize", "-", YES_NO, ALL},
    {kTabNetwork1, 342, HKCU, IE_MAIN, "Error Dlg Details Pane Open", "-", YES_NO, ALL},
    {kTabNetwork1, 343, HKCU, IE_MAIN, "Error Dlg Displayed On Every Error", "-", YES_NO, ALL},
    {kTabNetwork1, 344, HKCU, IE_MAIN, "FullScreen", "-", YES_NO, ALL},
    {kTabNetwork1, 345, HKCU, IE_MAIN, "NoUpdateCheck", "-", PLAIN, ALL},
    {kTabNetwork1, 346, HKCU, IE_MAIN, "Print_Background", "-", YES_NO, ALL},
    {kTabNetwork1, 347, HKCU, IE_MAIN, "Use Search Asst", "-", YES_NO, ALL},
    {kTabNetwork1, 348, HKCU, "SOFTWARE\\Policies\\Microsoft\\Internet Explorer\\Control Panel", "Homepage", "-", PLAIN,
     ALL},

    // Customization, IE and network tab 2.
    {kTabNetwork2, 349, HKCU, IE_MAIN, "Window Title", "-",
     {{"=", "-"}, {"=Mi navegador", "S:Mi navegador"}, {"=", "S:Mi navegador"}}, ALL},
    {kTabNetwork2, 350, HKCU, "SOFTWARE\\Microsoft\\Internet Explorer\\ToolBar", "BackBitmap", "-", IE_TEXT, ALL},
    {kTabNetwork2, 351, HKCU, IE_MAIN, "Save Directory", "-", IE_TEXT, ALL},
    {kTabNetwork2, 352, HKCU, "SOFTWARE\\Microsoft\\Internet Explorer", "Download Directory", "-", IE_TEXT, ALL},
    {kTabNetwork2, 353, HKCU, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Internet Settings",
     "MaxConnectionsPer1_0Server", "-", {{"8", "D:8"}, {"0", "D:0"}}, ALL},
    {kTabNetwork2, 353, HKCU, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Internet Settings", "MaxConnectionsPerServer",
     "-", {{"8", "D:8"}, {"0", "D:0"}}, ALL},

    // Customization, miscellaneous.
    {kTabMisc, 354, HKCU, "SOFTWARE\\Policies\\Microsoft\\WindowsMediaPlayer", "TitleBar", "-",
     {{"=", "-"}, {"=M\xFAsica", "S:M\xFAsica"}, {"=", "S:"}}, ALL},
    {kTabMisc, 355, HKLM, "SOFTWARE\\Microsoft\\MediaPlayer\\PlayerUpgrade", "EnableAutoUpgrade", "-", YES_NO, ALL},
    {kTabMisc, 356, HKLM, "SOFTWARE\\Microsoft\\MediaPlayer\\PlayerUpgrade", "AskMeAgain", "-", YES_NO, ALL},
};

// Linear search of one tab by label id. It returns nullptr on a miss, so that the callers can
// ASSERT and name the place instead of running on some other row.
const CTweakRow* FindRow(int tab, UINT label)
{
    const CTweakTab& t = TweakTab(tab);
    for (int r = 0; r < t.count; ++r)
        if (t.rows[r].labelId == label) return &t.rows[r];
    return nullptr;
}

// Turns a step's apply text into a CTweakValue. For example, "7" has no '=', so the whole text is
// the number 7 and no text is set. "1=a|b|c" gives number 1 and texts a, b, c. "=|" gives two
// empty texts and leaves the number at its default.
CTweakValue Input(const std::string& text)
{
    CTweakValue v;
    const size_t eq = text.find('=');
    // A leading '=' means a text-only input; the number is not parsed and keeps whatever
    // CTweakValue's default constructor gave it.
    if (eq != 0) v.number = std::atol(text.substr(0, eq).c_str());
    if (eq != std::string::npos) {
        std::string rest = text.substr(eq + 1);
        // At most three texts are filled. The loop stops at the first segment without a bar, so
        // texts past the last segment stay as constructed.
        for (int i = 0; i < 3; ++i) {
            const size_t bar = rest.find('|');
            // When there is no further bar, substr with npos takes the whole rest as the last
            // text.
            v.text[i] = rest.substr(0, bar).c_str();
            if (bar == std::string::npos) break;
            rest = rest.substr(bar + 1);
        }
    }
    return v;
}

// Asks an IniTweakSet for its System.ini path, so Look reads the file that this store names.
std::string IniPath() { return IniTweakSet().SystemIniPath().str(); }

// What the place holds now, in the notation above.
std::string Look(const Place& p, const std::string& expected)
{
    // An INI place: the default "\x01" cannot come back from a real entry here. So it tells a
    // missing entry ("-") from an existing empty one ("I:").
    if (!p.root) {
        char buf[80] = {};
        GetPrivateProfileStringA(p.key, p.value, "\x01", buf, sizeof buf, IniPath().c_str());
        return std::string(buf) == "\x01" ? "-" : "I:" + std::string(buf);
    }
    // A null value name means the place is the key itself, reported only as present or absent.
    if (!p.value) return KeyExists(p.root, p.key) ? "K+" : "K-";
    RawValue raw = ReadRaw(p.root, p.key, p.value);
    if (!raw.found) return "-";
    // "D:n" only when both the type and the four-byte size match; anything else falls through to
    // the REG_SZ check or to "type n", so a value stored with the wrong type fails the comparison.
    if (raw.type == REG_DWORD && raw.data.size() == 4)
        return "D:" + std::to_string(*reinterpret_cast<const DWORD*>(raw.data.data()));
    // REG_SZ data carries its terminating NUL, so one byte is dropped; empty data gives "S:". When
    // "S*" is expected, the wildcard is returned as it stands, so any string passes.
    if (raw.type == REG_SZ) {
        if (expected == "S*") return "S*";
        return "S:" + std::string(raw.data.begin(), raw.data.end()).substr(0, raw.data.empty() ? 0 : raw.data.size() - 1);
    }
    // Any other registry type is reported by its number, so it can never equal an expected "D:",
    // "S:" or "-".
    return "type " + std::to_string(raw.type);
}

// Sets up an entry's "before" state. Only registry places can be written here; INI places and "-"
// or "K-" starts rely on the SetUp clear.
void Put(const Place& p, const std::string& what)
{
    // Nothing to write: ClearAllTweaks in SetUp has already removed the value or key.
    if (what == "-" || what == "K-") return;
    if (what == "K+") {
        // ASSERT and FAIL inside this void helper return only from Put, and the test goes on. The
        // Look check that follows Put in EachApplyLeavesTheExpectedDataInItsPlace then reports the
        // start state that was not reached.
        ASSERT_EQ(1, CSystem32::CreateRegistryKey(p.key, p.root));
    } else if (what.compare(0, 2, "D:") == 0) {
        WriteDword(p.root, p.key, p.value, static_cast<DWORD>(std::atol(what.c_str() + 2)));
    } else if (what.compare(0, 2, "S:") == 0) {
        WriteString(p.root, p.key, p.value, what.c_str() + 2);
    } else {
        FAIL() << "unknown start " << what;
    }
}

// Maps the names of an OS list to OPERATESYSTEM values. A misspelt name is reported and left out,
// so a typo in the table fails rather than quietly narrowing the set.
std::set<int> OsSet(const char* names)
{
    const std::map<std::string, int> families = {{"95", OS_WIN95}, {"98", OS_WIN98}, {"ME", OS_WINME},
                                                 {"NT", OS_WINNT}, {"2000", OS_WIN2000}, {"XP", OS_WINXP},
                                                 {"2003", OS_WIN2003}, {"Vista", OS_VISTA}, {"Win32s", OS_WIN32S}};
    std::set<int> set;
    std::istringstream in(names);
    for (std::string name; in >> name;) {
        auto it = families.find(name);
        EXPECT_NE(families.end(), it) << name;
        if (it != families.end()) set.insert(it->second);
    }
    return set;
}

// Names a place for failure messages; a null key prints as empty and a null value as "<key>",
// since the place is then the key itself.
std::string PlaceName(const Place& p)
{
    return "label " + std::to_string(p.label) + " " + (p.key ? p.key : "") + " [" + (p.value ? p.value : "<key>") + "]";
}

// Names the place in a failing test's parameters instead of dumping its bytes.
void PrintTo(const Place& p, std::ostream* out) { *out << PlaceName(p); }

// ClearAllTweaks runs both before and after each place. Values one entry writes can then never
// change the start of the next, even when several entries share a key.
class TweakPlaces : public ::testing::TestWithParam<Place> {
protected:
    void SetUp() override { ClearAllTweaks(); }
    void TearDown() override { ClearAllTweaks(); }
};

}  // namespace

// Drives one place through its row's own apply and checks, after each step, what the registry or
// System.ini holds.
TEST_P(TweakPlaces, EachApplyLeavesTheExpectedDataInItsPlace)
{
    const Place& p = GetParam();
    const CTweakRow* row = FindRow(p.tab, p.label);
    ASSERT_NE(nullptr, row) << PlaceName(p);
    // Checks the start state after Put, so a failed write in Put, or a place that ClearAllTweaks
    // left behind, shows up here and not as a confusing step failure.
    Put(p, p.before);
    ASSERT_EQ(p.before, Look(p, p.before)) << PlaceName(p);
    // Steps run in order on the same place, so each sees what the earlier ones left. In COND, for
    // example, the final 0 writes D:0 only because the step before it created the value.
    for (const Step& step : p.steps) {
        if (!step.apply) break;
        // ApplyTweak's return value is not checked; only what the place holds afterwards decides
        // the step.
        GroupFor(p.tab).ApplyTweak(*row, Input(step.apply));
        EXPECT_EQ(step.expect, Look(p, step.expect)) << PlaceName(p) << " after applying " << step.apply;
    }
}

// Checks TweakAppliesTo against the entry's OS list for every family value from OS_WIN95 to
// OS_WIN32S. A missing family and an extra one both fail.
TEST_P(TweakPlaces, PagesReadTheRowOnItsSystemsOnly)
{
    const Place& p = GetParam();
    const CTweakRow* row = FindRow(p.tab, p.label);
    ASSERT_NE(nullptr, row) << PlaceName(p);
    const std::set<int> expected = OsSet(p.os);
    for (int os = OS_WIN95; os <= OS_WIN32S; ++os)
        EXPECT_EQ(expected.count(os) == 1, TweakAppliesTo(*row, static_cast<OPERATESYSTEM>(os)))
            << PlaceName(p) << " on family " << os;
}

// Test names join the tab (counted from 1, as in the messages), the label and the table index. The
// index keeps names unique where one label has several entries, such as 293 with four.
INSTANTIATE_TEST_SUITE_P(Catalogue, TweakPlaces, ::testing::ValuesIn(kPlaces),
                         [](const ::testing::TestParamInfo<Place>& info) {
                             return "Tab" + std::to_string(info.param.tab + 1) + "_Label" +
                                    std::to_string(info.param.label) + "_" + std::to_string(info.index);
                         });

// Checks that the table and the catalogue name the same rows. Each catalogue row must appear at
// least once in kPlaces, and the size check catches table entries whose (tab, label) pair is not
// in the catalogue.
TEST(TweakPlacesTable, NamesEveryRowOfTheCatalogue)
{
    std::set<std::pair<int, UINT>> listed;
    for (const Place& p : kPlaces) listed.insert({p.tab, p.label});
    int rows = 0;
    for (int t = 0; t < kTweakTabCount; ++t)
        for (int r = 0; r < TweakTab(t).count; ++r, ++rows)
            EXPECT_EQ(1u, listed.count({t, TweakTab(t).rows[r].labelId}))
                << "tab " << t + 1 << " label " << TweakTab(t).rows[r].labelId << " has no place here";
    // If every catalogue row was found and the counts match, no entry of kPlaces names a row that
    // the catalogue lacks.
    EXPECT_EQ(static_cast<int>(listed.size()), rows);
}

namespace {

// How each row appears on its page: help text, default line and OS line, the control with its ids
// (0 where the page names none), the divisor of the shown number, the reboot marker after an apply
// and whether the page loads and applies the row at all.
struct PageRow {
    // The tab index as used by TweakTab; messages print it plus one.
    int tab;
    UINT label;
    // String id of the help text; 0 means the row has no help, as for the unbound rows 294 and
    // 296.
    UINT help;
    // String id of the default line, 0 where the row shows none.
    UINT defaultLine;
    UINT osLine;
    TweakControl control;
    // The page's control id; 0 on the Optimization tabs, whose rows name no control id.
    UINT controlId;
    // The id of the number box beside the check box, set only where the page names one (1052 and
    // 1050).
    UINT editId;
    // The shown number is the stored one divided by this. MenuShowDelay uses 300, so a stored 400
    // shows 1 and a shown 2 is written back as 600.
    int divisor;
    // Whether applying the row sets the reboot marker.
    bool reboot;
    // False for a row the page shows but neither loads nor applies. kPlaces still drives those
    // rows through ApplyTweak directly.
    bool bound;
};

// Exactly one entry for each catalogue row, unlike kPlaces, which lists one entry for each place.
const PageRow kPageRows[] = {
    {kTabPerformance1, 238, 150, 148, 144, kControlCheck, 0, 0, 1, false, true},
    {kTabPerformance1, 239, 151, 0, 379, kControlCheck, 0, 0, 1, false, true},
    {kTabPerformance1, 240, 152, 0, 379, kControlCheck, 0, 0, 1, false, true},
    {kTabPerformance1, 241, 153, 0, 143, kControlCheckEdit, 0, 0, 1, false, true},
    {kTabPerformance1, 242, 154, 0, 143, kControlCheckEdit, 0, 0, 1, false, true},
    {kTabPerformance1, 243, 155, 0, 379, kControlCheckEdit, 0, 0, 1, false, true},
    {kTabPerformance1, 244, 156, 0, 143, kControlCheckEdit, 0, 0, 1, false, true},
    {kTabPerformance1, 245, 157, 0, 140, kControlCheckEdit, 0, 0, 1000, false, true},
    {kTabPerformance1, 246, 158, 0, 387, kControlCheckEdit, 0, 0, 1, false, true},
    {kTabPerformance1, 247, 159, 0, 143, kControlCheckEdit, 0, 0, 1000, false, true},
    {kTabPerformance1, 248, 160, 148, 140, kControlCheck, 0, 0, 1, false, true},
    {kTabPerformance1, 249, 161, 0, 140, kControlCheckEdit, 0, 0, 1, false, true},
    {kTabPerformance2, 250, 162, 0, 140, kControlCheckEdit, 0, 0, 1, false, true},
    {kTabPerformance2, 251, 163, 0, 142, kControlCheckEdit, 0, 0, 1, false, true},
    {kTabPerformance2, 252, 164, 0, 142, kControlCheckEdit, 0, 0, 1, false, true},
    {kTabPerformance2, 253, 165, 0, 142, kControlCheckEdit, 0, 0, 1, false, true},
    {kTabPerformance2, 254, 166, 0, 140, kControlCheckEdit, 0, 0, 1, false, true},
    {kTabPerformance2, 255, 167, 0, 140, kControlCheckEdit, 0, 0, 1, false, true},
    {kTabPerformance2, 256, 168, 0, 140, kControlCheckEdit, 0, 0, 1, false, true},
    {kTabPerformance3, 257, 463, 148, 144, kControlCheck, 0, 0, 1, false, true},
    {kTabPerformance3, 258, 464, 0, 388, kControlCheck, 0, 0, 1, false, true},
    {kTabPerformance3, 259, 465, 0, 144, kControlCheck, 0, 0, 1, false, true},
    {kTabPerformance3, 260, 466, 147, 145, kControlCheck, 0, 0, 1, false, true},
    {kTabPerformance3, 261, 467, 148, 142, kControlCheck, 0, 0, 1, false, true},
    {kTabPerformance3, 262, 468, 148, 143, kControlCheck, 0, 0, 1, false, true},
    {kTabPerformance3, 263, 469, 0, 140, kControlCheckEdit, 0, 0, 1, false, true},
    {kTabPerformance3, 264, 470, 0, 388, kControlCheck, 0, 0, 1, false, true},
    {kTabPerformance3, 265, 471, 0, 145, kControlCheck, 0, 0, 1, false, true},
    {kTabPerformance3, 266, 472, 0, 145, kControlCheck, 0, 0, 1, false, true},
    {kTabPerformance3, 267, 473, 0, 388, kControlCheckEdit, 0, 0, 1, false, true},
    {kTabPerformance3, 268, 474, 0, 142, kControlCheckEdit, 0, 0, 1, false, true},
    {kTabPerformance4, 269, 389, 147, 145, kControlCheck, 0, 0, 1, false, true},
    {kTabPerformance4, 270, 390, 0, 145, kControlCheck, 0, 0, 1, false, true},
    {kTabPerformance4, 271, 391, 147, 145, kControlCheck, 0, 0, 1, false, true},
    {kTabPerformance4, 272, 392, 148, 142, kControlCheck, 0, 0, 1, false, true},
    {kTabPerformance4, 273, 393, 0, 145, kControlCheckEdit, 0, 0, 1000, false, true},
    {kTabPerformance4, 274, 394, 0, 142, kControlCheckEdit, 0, 0, 1000, false, true},
    {kTabPerformance4, 275, 395, 0, 142, kControlCheckEdit, 0, 0, 300, false, true},
    {kTabPerformance4, 276, 396, 0, 142, kControlCheckEdit, 0, 0, 1000, false, true},
    {kTabPerformance4, 277, 397, 148, 146, kControlCheck, 0, 0, 1, false, true},
    {kTabPerformance4, 278, 398, 0, 146, kControlCheckEdit, 0, 0, 1000, false, true},
    {kTabPerformance4, 279, 399, 148, 402, kControlCheck, 0, 0, 1, false, true},
    {kTabPerformance4, 280, 400, 148, 146, kControlCheck, 0, 0, 1, false, true},
    {kTabDesktop1, 281, 406, 148, 143, kControlCheck, 1009, 0, 1, false, true},
    {kTabDesktop1, 282, 407, 148, 143, kControlCheck, 1011, 0, 1, false, true},
    {kTabDesktop1, 283, 377, 148, 143, kControlCheck, 1013, 0, 1, true, true},
    {kTabDesktop1, 284, 408, 147, 143, kControlCheck, 1015, 0, 1, false, true},
    {kTabDesktop1, 285, 711, 147, 145, kControlCheck, 1017, 0, 1, false, true},
    {kTabDesktop1, 286, 712, 148, 145, kControlCheck, 1019, 0, 1, false, true},
    {kTabDesktop1, 287, 713, 147, 143, kControlCheck, 1021, 0, 1, false, true},
    {kTabDesktop1, 288, 714, 147, 145, kControlCheck, 1023, 0, 1, false, true},
    {kTabDesktop1, 289, 715, 147, 145, kControlCheck, 1025, 0, 1, false, true},
    {kTabDesktop1, 290, 716, 148, 143, kControlCheck, 1027, 0, 1, true, true},
    {kTabDesktop1, 291, 717, 148, 143, kControlCheck, 1029, 0, 1, false, true},
    {kTabDesktop1, 292, 718, 148, 145, kControlCheck, 1031, 0, 1, false, true},
    {kTabDesktop2, 293, 719, 147, 142, kControlCheck, 1009, 0, 1, false, true},
    {kTabDesktop2, 294, 0, 0, 0, kControlCheck, 1011, 0, 1, false, false},
    {kTabDesktop2, 295, 410, 148, 145, kControlCheck, 1013, 0, 1, false, true},
    {kTabDesktop2, 296, 0, 0, 0, kControlCheck, 1015, 0, 1, false, false},
    {kTabDesktop2, 297, 411, 148, 143, kControlCheck, 1017, 0, 1, false, true},
    {kTabDesktop2, 298, 412, 148, 143, kControlCheck, 1019, 0, 1, false, true},
    {kTabDesktop2, 299, 378, 148, 143, kControlCheck, 1021, 0, 1, false, true},
    {kTabDesktop2, 300, 720, 148, 379, kControlCheck, 1023, 0, 1, false, true},
    {kTabDesktop2, 301, 721, 148, 143, kControlCheck, 1025, 0, 1, false, true},
    {kTabDesktop2, 302, 722, 148, 143, kControlCheck, 1027, 0, 1, false, true},
    {kTabDesktop2, 303, 723, 148, 143, kControlCheck, 1029, 0, 1, false, true},
    {kTabDesktop2, 304, 724, 0, 143, kControlCheckEdit, 1031, 1052, 1, false, true},
    {kTabDesktop3, 305, 725, 148, 142, kControlCheck, 1009, 0, 1, false, true},
    {kTabDesktop3, 306, 726, 148, 142, kControlCheck, 1011, 0, 1, false, true},
    {kTabDesktop3, 307, 727, 148, 144, kControlCheck, 1013, 0, 1, false, true},
    {kTabDesktop3, 308, 728, 148, 145, kControlCheck, 1015, 0, 1, false, true},
    {kTabDesktop3, 309, 729, 148, 142, kControlCheck, 1017, 0, 1, false, true},
    {kTabLogOnOff, 310, 730, 148, 143, kControlCheck, 1009, 0, 1, true, true},
    {kTabLogOnOff, 311, 731, 148, 142, kControlCheck, 1011, 0, 1, false, true},
    {kTabLogOnOff, 312, 732, 148, 379, kControlCheck, 1013, 0, 1, false, true},
    {kTabLogOnOff, 313, 733, 148, 143, kControlTexts, 1057, 0, 1, false, true},
    {kTabLogOnOff, 316, 734, 148, 142, kControlCheck, 1017, 0, 1, false, true},
    {kTabLogOnOff, 317, 735, 148, 142, kControlCheckTexts, 1019, 0, 1, false, true},
    {kTabLogOnOff, 321, 736, 148, 144, kControlCheckEdit, 1025, 1050, 1, false, true},
    {kTabSecurity, 322, 737, 148, 388, kControlCheck, 1009, 0, 1, false, true},
    {kTabSecurity, 323, 738, 148, 144, kControlCheck, 1011, 0, 1, false, true},
    {kTabSecurity, 324, 739, 148, 144, kControlCheck, 1013, 0, 1, false, true},
    {kTabSecurity, 325, 740, 148, 143, kControlCheck, 1015, 0, 1, false, true},
    {kTabSecurity, 326, 741, 148, 143, kControlCheck, 1017, 0, 1, false, true},
    {kTabSecurity, 681, 742, 148, 144, kControlCheck, 1019, 0, 1, false, true},
    {kTabSecurity, 682, 743, 148, 143, kControlCheck, 1021, 0, 1, false, true},
    {kTabSystem, 327, 744, 147, 143, kControlCheck, 1009, 0, 1, false, true},
    {kTabSystem, 328, 745, 147, 145, kControlCheck, 1011, 0, 1, false, true},
    {kTabSystem, 329, 746, 147, 145, kControlCheck, 1013, 0, 1, false, true},
    {kTabSystem, 330, 747, 148, 144, kControlCheck, 1015, 0, 1, false, true},
    {kTabSystem, 331, 748, 148, 143, kControlCheck, 1017, 0, 1, false, true},
    {kTabSystem, 332, 749, 147, 145, kControlCheck, 1019, 0, 1, false, true},
    {kTabSystem, 333, 750, 148, 145, kControlCheck, 1021, 0, 1, false, true},
    {kTabSystem, 334, 751, 148, 145, kControlCheck, 1023, 0, 1, false, true},
    {kTabSystem, 335, 752, 148, 145, kControlCheck, 1025, 0, 1, false, true},
    {kTabSystem, 336, 753, 148, 145, kControlCheck, 1027, 0, 1, false, true},
    {kTabSystem, 337, 754, 148, 145, kControlCheck, 1029, 0, 1, false, true},
    {kTabNetwork1, 338, 755, 0, 143, kControlCheck, 1009, 0, 1, false, true},
    {kTabNetwork1, 339, 756, 148, 143, kControlCheck, 1011, 0, 1, false, true},
    {kTabNetwork1, 340, 757, 148, 143, kControlCheck, 1013, 0, 1, false, true},
    {kTabNetwork1, 341, 758, 148, 143, kControlCheck, 1015, 0, 1, false, true},
    {kTabNetwork1, 342, 759, 148, 143, kControlCheck, 1017, 0, 1, false, true},
    {kTabNetwork1, 343, 766, 147, 143, kControlCheck, 1019, 0, 1, false, true},
    {kTabNetwork1, 344, 761, 147, 143, kControlCheck, 1021, 0, 1, false, true},
    {kTabNetwork1, 345, 762, 147, 143, kControlCheck, 1023, 0, 1, false, true},
    {kTabNetwork1, 346, 763, 148, 145, kControlCheck, 1025, 0, 1, false, true},
    {kTabNetwork1, 347, 764, 148, 145, kControlCheck, 1027, 0, 1, false, true},
    {kTabNetwork1, 348, 765, 148, 143, kControlCheck, 1029, 0, 1, false, true},
    {kTabNetwork2, 349, 767, 0, 143, kControlEdit, 1051, 0, 1, false, true},
    {kTabNetwork2, 350, 768, 0, 143, kControlEdit, 1052, 0, 1, false, true},
    {kTabNetwork2, 351, 769, 0, 143, kControlEdit, 1053, 0, 1, false, true},
    {kTabNetwork2, 352, 770, 0, 143, kControlEdit, 1045, 0, 1, false, true},
    {kTabNetwork2, 353, 771, 0, 143, kControlEdit, 1046, 0, 1, false, true},
    {kTabMisc, 354, 772, 0, 143, kControlEdit, 1051, 0, 1, false, true},
    {kTabMisc, 355, 773, 147, 143, kControlCheck, 1011, 0, 1, false, true},
    {kTabMisc, 356, 774, 147, 143, kControlCheck, 1013, 0, 1, false, true},
};

}  // namespace

// Compares every row's page data with kPageRows field by field. The count check first makes sure
// the table has as many entries as the catalogue has rows.
TEST(TweakPageRows, EveryRowShowsItsHelpControlAndDivisor)
{
    int rows = 0;
    for (int t = 0; t < kTweakTabCount; ++t) rows += TweakTab(t).count;
    // The element count of the array: the byte size of the whole array divided by the size of one
    // entry.
    EXPECT_EQ(static_cast<int>(sizeof kPageRows / sizeof kPageRows[0]), rows);
    for (const PageRow& e : kPageRows) {
        const CTweakRow* row = FindRow(e.tab, e.label);
        // ASSERT stops the test at the first entry with no catalogue row, since the field checks
        // below would read through a null pointer.
        ASSERT_NE(nullptr, row) << "tab " << e.tab + 1 << " label " << e.label;
        EXPECT_EQ(e.help, row->helpId) << e.label;
        EXPECT_EQ(e.defaultLine, row->defaultLineId) << e.label;
        EXPECT_EQ(e.osLine, row->osLineId) << e.label;
        EXPECT_EQ(e.control, row->control) << e.label;
        EXPECT_EQ(e.controlId, row->controlId) << e.label;
        EXPECT_EQ(e.editId, row->editId) << e.label;
        EXPECT_EQ(e.divisor, row->divisor) << e.label;
        EXPECT_EQ(e.reboot, row->rebootAfterApply) << e.label;
        EXPECT_EQ(e.bound, row->bound) << e.label;
    }
}
