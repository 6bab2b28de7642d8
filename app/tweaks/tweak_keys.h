// Registry keys shared by the tweak catalogue and the tweaks with rules of their own.
#pragma once

#define VLT_KEY_CURRENT_VERSION "SOFTWARE\\Microsoft\\Windows\\CurrentVersion"
#define VLT_KEY_POLICIES_EXPLORER VLT_KEY_CURRENT_VERSION "\\Policies\\Explorer"
#define VLT_KEY_POLICIES_SYSTEM VLT_KEY_CURRENT_VERSION "\\Policies\\System"
#define VLT_KEY_EXPLORER VLT_KEY_CURRENT_VERSION "\\Explorer"
#define VLT_KEY_IE "SOFTWARE\\Microsoft\\Internet Explorer"
#define VLT_KEY_IE_MAIN VLT_KEY_IE "\\Main"
#define VLT_KEY_WINLOGON "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon"
#define VLT_KEY_LANMAN_WS "SYSTEM\\CurrentControlSet\\Services\\lanmanworkstation\\Parameters"
#define VLT_KEY_MENU_ORDER VLT_KEY_EXPLORER "\\MenuOrder"
#define VLT_KEY_RUN_MRU VLT_KEY_EXPLORER "\\RunMRU"
#define VLT_KEY_INTERNET_SETTINGS VLT_KEY_CURRENT_VERSION "\\Internet Settings"
#define VLT_KEY_SEARCH_URL VLT_KEY_IE "\\SearchURL"
#define VLT_KEY_IE_SEARCH VLT_KEY_IE "\\Search"
#define VLT_KEY_MEDIA_PLAYER_POLICY "SOFTWARE\\Policies\\Microsoft\\WindowsMediaPlayer"
#define VLT_KEY_HOTFIX "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Hotfix"
