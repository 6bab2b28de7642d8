// Every registry key path and System.ini section of the tweak engine, each defined once: the
// catalogue's rows, the groups' own rules and the reboot marker all name these.
#pragma once

// Under HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE.
#define VLT_KEY_CURRENT_VERSION "SOFTWARE\\Microsoft\\Windows\\CurrentVersion"
#define VLT_KEY_POLICIES_EXPLORER VLT_KEY_CURRENT_VERSION "\\Policies\\Explorer"
#define VLT_KEY_POLICIES_SYSTEM VLT_KEY_CURRENT_VERSION "\\Policies\\System"
#define VLT_KEY_RUN_ONCE VLT_KEY_CURRENT_VERSION "\\RunOnce"
#define VLT_KEY_INTERNET_SETTINGS VLT_KEY_CURRENT_VERSION "\\Internet Settings"
#define VLT_KEY_EXPLORER VLT_KEY_CURRENT_VERSION "\\Explorer"
#define VLT_KEY_EXPLORER_ADVANCED VLT_KEY_EXPLORER "\\Advanced"
#define VLT_KEY_CABINET_STATE VLT_KEY_EXPLORER "\\CabinetState"
#define VLT_KEY_CLEANUP_WIZARD VLT_KEY_EXPLORER "\\Desktop\\CleanupWiz"
#define VLT_KEY_MENU_ORDER VLT_KEY_EXPLORER "\\MenuOrder"
#define VLT_KEY_MENU_ORDER_START VLT_KEY_MENU_ORDER "\\Start Menu"
#define VLT_KEY_MENU_ORDER_START2 VLT_KEY_MENU_ORDER "\\Start Menu2"
#define VLT_KEY_MENU_ORDER_PROGRAMS VLT_KEY_MENU_ORDER_START "\\Programs"
#define VLT_KEY_MENU_ORDER_PROGRAMS2 VLT_KEY_MENU_ORDER_START2 "\\Programs"
#define VLT_KEY_RUN_MRU VLT_KEY_EXPLORER "\\RunMRU"
#define VLT_KEY_SHARED_VIEW_NAMESPACE \
    VLT_KEY_EXPLORER "\\RemoteComputer\\NameSpace\\{D6277990-4C6A-11CF-8D87-00AA0060F5BF}"
#define VLT_KEY_SHARED_FOLDER_NAMESPACE \
    VLT_KEY_EXPLORER "\\MyComputer\\NameSpace\\DelegateFolders\\{59031a47-3f72-44a7-89c5-5595fe6b30ee}"
#define VLT_KEY_IE "SOFTWARE\\Microsoft\\Internet Explorer"
#define VLT_KEY_IE_MAIN VLT_KEY_IE "\\Main"
#define VLT_KEY_IE_TOOLBAR VLT_KEY_IE "\\ToolBar"
#define VLT_KEY_SEARCH_URL VLT_KEY_IE "\\SearchURL"
#define VLT_KEY_IE_SEARCH VLT_KEY_IE "\\Search"
#define VLT_KEY_IE_POLICY_CONTROL_PANEL "SOFTWARE\\Policies\\Microsoft\\Internet Explorer\\Control Panel"
#define VLT_KEY_MEDIA_PLAYER_POLICY "SOFTWARE\\Policies\\Microsoft\\WindowsMediaPlayer"
#define VLT_KEY_MEDIA_PLAYER_UPGRADE "SOFTWARE\\Microsoft\\MediaPlayer\\PlayerUpgrade"
#define VLT_KEY_BOOT_OPTIMIZE "SOFTWARE\\Microsoft\\Dfrg\\BootOptimizeFunction"
#define VLT_KEY_ERROR_REPORTING "SOFTWARE\\Microsoft\\PCHealth\\ErrorReporting"
#define VLT_KEY_NT_CURRENT_VERSION "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion"
#define VLT_KEY_WINLOGON VLT_KEY_NT_CURRENT_VERSION "\\Winlogon"
#define VLT_KEY_HOTFIX VLT_KEY_NT_CURRENT_VERSION "\\Hotfix"
#define VLT_KEY_CONTROL "SYSTEM\\CurrentControlSet\\Control"
#define VLT_KEY_MEMORY_MANAGEMENT VLT_KEY_CONTROL "\\Session Manager\\Memory Management"
#define VLT_KEY_PREFETCH VLT_KEY_MEMORY_MANAGEMENT "\\PrefetchParameters"
#define VLT_KEY_PRIORITY_CONTROL VLT_KEY_CONTROL "\\PriorityControl"
#define VLT_KEY_STORAGE_POLICIES VLT_KEY_CONTROL "\\StorageDevicePolicies"
#define VLT_KEY_CONTROL_WINDOWS VLT_KEY_CONTROL "\\Windows"
#define VLT_KEY_CONTROL_UPDATE VLT_KEY_CONTROL "\\Update"
// These two keep the spelling "System" under which the tweaks have always written them; registry
// paths ignore case, so they name the same keys as the "SYSTEM" paths above.
#define VLT_KEY_FILE_SYSTEM "System\\CurrentControlSet\\Control\\FileSystem"
#define VLT_KEY_IDE_CHANNEL_0000 "System\\CurrentControlSet\\Control\\Class\\{4D36E96A-E325-11CE-BFC1-08002BE10318}\\0000"
#define VLT_KEY_SERVICES "SYSTEM\\CurrentControlSet\\Services"
#define VLT_KEY_LANMAN_WS VLT_KEY_SERVICES "\\lanmanworkstation\\Parameters"
#define VLT_KEY_LANMAN_SERVER VLT_KEY_SERVICES "\\LanManServer\\Parameters"
#define VLT_KEY_DNS_CACHE VLT_KEY_SERVICES "\\Dnscache\\Parameters"
#define VLT_KEY_CDROM VLT_KEY_SERVICES "\\Cdrom"
#define VLT_KEY_DESKTOP "Control Panel\\Desktop"
#define VLT_KEY_SOUND "Control Panel\\Sound"

// Under HKEY_CLASSES_ROOT: the two shortcut file types.
#define VLT_KEY_LNK_FILE "lnkfile"
#define VLT_KEY_PIF_FILE "piffile"

// Sections of System.ini.
#define VLT_INI_386ENH "386Enh"
#define VLT_INI_VCACHE "vcache"
