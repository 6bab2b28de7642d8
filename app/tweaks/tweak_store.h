// The tweak store: the layer between the tweak pages and the system. Every tweak is one registry
// value, one registry key or one entry of System.ini; the store reaches the registry only through
// CSystem32 and System.ini only through the profile API. It keeps no handles and no cache.
//
// Conventions every read and apply follows:
//  - a tweak value is a signed number (1 checked, 0 unchecked, or the number of an edit box); -1
//    means "missing" (the key or value does not exist or cannot be read);
//  - a read returns 1 when the setting was found, else 0 with -1 in the out value; reads never
//    change the system;
//  - an apply returns 1 when it wrote something successfully, 0 when it wrote nothing or failed.
#pragma once

#include "tweak_catalogue.h"

#include "fw/cstring.h"
#include "system32.h"

// What a tweak carries between the system and a page or a snapshot. Most tweaks use the number
// alone; text tweaks use text[0]; the legal notice uses caption and text, auto logon the number
// (its checkbox) and user name, password and domain.
struct CTweakValue {
    long number = -1;
    CString text[3];

    CTweakValue() = default;
    explicit CTweakValue(long n) : number(n) {}
    explicit CTweakValue(const char* t) { text[0] = t; }
};

// What an apply did: wrote, had nothing to write (the row's rule asked for no write), or the
// system refused a write (no access, for one); error is the system's code of the first refusal.
enum TweakApplyOutcome {
    kTweakWritten,
    kTweakNothingWritten,
    kTweakRefused,
};
struct CTweakApplyResult {
    TweakApplyOutcome outcome = kTweakNothingWritten;
    DWORD error = 0;
};

class TweakStore {
public:
    TweakStore();
    virtual ~TweakStore();
    TweakStore(const TweakStore&) = delete;
    TweakStore& operator=(const TweakStore&) = delete;

    virtual TweakGroupKind Kind() const = 0;

    const CString& WindowsFolder() const { return windowsFolder; }
    const CString& SystemIniPath() const { return systemIniPath; }

    // Registry forwarding: the same operations as CSystem32, same arguments, same results; a number
    // written over a value stored as text (REG_SZ) is written as its decimal text.
    int SetRegistryValue(const char* keyPath, CString valueName, int value, HKEY root);
    int SetRegistryValue(const char* keyPath, CString valueName, long value, HKEY root);
    int SetRegistryValue(const char* keyPath, CString valueName, CString value, HKEY root);
    int GetRegistryValue(const char* keyPath, CString valueName, int& value, HKEY root);
    int GetRegistryValue(const char* keyPath, CString valueName, long& value, HKEY root);
    int GetRegistryValue(const char* keyPath, CString valueName, CString& value, HKEY root);
    int CreateRegistryKey(const char* keyPath, HKEY root);
    int DeleteRegistryKey(const char* keyPath, HKEY root);
    int DeleteRegistryValue(const char* keyPath, CString valueName, HKEY root);
    int IsExistRegistryKey(const char* keyPath, HKEY root);
    int IsExistRegistryValue(const char* keyPath, CString valueName, HKEY root);
    // Whether the value is there, asked with query rights only: 1 present, 0 absent (the key or
    // the value does not exist), -1 unknown (the system refused the question).
    int RegistryValuePresence(const char* keyPath, const CString& valueName, HKEY root);

    // System.ini. Reads go through an 80-byte buffer with the default "-1", which stands for a
    // missing entry.
    int WriteIniValue(const CString& section, const CString& entry, const CString& text);
    // out = 1 when the text equals onText exactly, else 0; a missing entry gives -1 and result 0.
    int GetIniFlag(const CString& section, const CString& entry, const CString& onText, int& out);
    int GetIniInt(const CString& section, const CString& entry, int& out);
    int GetIniLong(const CString& section, const CString& entry, long& out);
    // out = the text, "-1" when missing; always 1.
    int GetIniText(const CString& section, const CString& entry, CString& out);

    // The catalogue's operations: one row of a tweak tab, read or applied by its family or its own
    // rule. A row of another group, or a copy of a row, reads as missing and applies nothing.
    int ReadTweak(const CTweakRow& row, CTweakValue& value);
    int ApplyTweak(const CTweakRow& row, const CTweakValue& value);
    // The same apply, telling "nothing to write" apart from "write refused": a write that the
    // system refused anywhere in the row's work makes the whole row refused (a value to delete
    // that is already gone is no refusal).
    CTweakApplyResult ApplyTweakOutcome(const CTweakRow& row, const CTweakValue& value);
    // Shorthands for the rows that carry a number only.
    int ReadTweak(const CTweakRow& row, long& value);
    int ApplyTweak(const CTweakRow& row, long value);

protected:
    // The rules of their own that a group carries (kFamilyRule rows); a group without the rule
    // reads missing and applies nothing.
    virtual int ReadRule(TweakRule rule, CTweakValue& value);
    virtual int ApplyRule(TweakRule rule, const CTweakValue& value);

    // The reboot marker: a value "VLTRequiredReboot" under the user's RunOnce key, which Windows
    // removes at the next logon, so the marker clears itself after the restart.
    int MarkRebootRequiredImpl();
    int IsRebootRequiredImpl();

private:
    // Records the system's error of a failed write (the first one since the apply began).
    int Noted(int result, DWORD fallbackError = 0);

    CString windowsFolder;
    CString systemIniPath;
    DWORD refusal = 0;
};

// System.ini tweaks of the 9x family (sections "386Enh" and "vcache").
class IniTweakSet : public TweakStore {
public:
    TweakGroupKind Kind() const override { return kGroupIni; }
};

// NT performance tweaks and the reboot marker.
class PerformanceTweakSet : public TweakStore {
public:
    TweakGroupKind Kind() const override { return kGroupPerformance; }

    // Writes the marker when it is not there yet (0 without writing when it is).
    int MarkRebootRequired() { return MarkRebootRequiredImpl(); }
    int IsRebootRequired() { return IsRebootRequiredImpl(); }

    // "MaxCmds" then, when that write succeeded, the same number to "MaxThread"; the read ends with
    // the "MaxThread" number, -1 when either is missing.
    int ApplyMaxCmds(long value);
    int ReadMaxCmds(long& value);
    // Written only for values of 1 or more.
    int ApplyMenuShowDelay(long value);
    int ReadMenuShowDelay(long& value);

protected:
    int ReadRule(TweakRule rule, CTweakValue& value) override;
    int ApplyRule(TweakRule rule, const CTweakValue& value) override;
};

// Customization tweaks: user interface, start menu, network icons, logon, system, IE, media player.
class ShellTweakSet : public TweakStore {
public:
    TweakGroupKind Kind() const override { return kGroupShell; }

    int MarkRebootRequired() { return MarkRebootRequiredImpl(); }
    int IsRebootRequired() { return IsRebootRequiredImpl(); }

    int ApplyShortcutPrefix(long value);
    int ReadShortcutPrefix(long& value);
    int ApplyShortcutArrow(long value);
    int ReadShortcutArrow(long& value);
    int ApplyUserTracking(long value);
    int ReadUserTracking(long& value);
    int ApplyNoUserNameInStartMenu(long value);
    int ReadNoUserNameInStartMenu(long& value);
    int ApplyStartMenuOrder(long value);
    int ReadStartMenuOrder(long& value);
    int ApplyClearRunMRU(long value);
    int ReadClearRunMRU(long& value);
    int ApplyNoKeyboardIndicators(long value);
    int ReadNoKeyboardIndicators(long& value);
    int ApplyDisableAutoRun(long value);
    int ReadDisableAutoRun(long& value);
    int ApplyLegalNotice(const CString& caption, const CString& text);
    int ReadLegalNotice(CString& caption, CString& text);
    int ApplyAutoLogon(long value, const CString& user, const CString& password, const CString& domain);
    int ReadAutoLogon(long& value, CString& user, CString& password, CString& domain);
    int ApplyCachedLogonsCount(long value);
    int ReadCachedLogonsCount(long& value);
    int ApplyDefaultSearch(long value);
    int ReadDefaultSearch(long& value);
    int ApplyWindowTitle(const CString& title);
    int ReadWindowTitle(CString& title);
    int ApplyMaxConnections(long value);
    int ReadMaxConnections(long& value);
    int ApplyMediaPlayerTitleBar(const CString& text);
    int ReadMediaPlayerTitleBar(CString& text);

protected:
    int ReadRule(TweakRule rule, CTweakValue& value) override;
    int ApplyRule(TweakRule rule, const CTweakValue& value) override;
};

// The default search provider and the system vendor's search defaults.
struct CSearchEndpoints {
    const char* searchBar;     // IE Main "Search Bar", also "SearchAssistant"
    const char* searchPage;    // IE Main "Search Page"
    const char* urlTemplate;   // SearchURL default value, "%s" where the words go
    const char* provider;      // SearchURL "provider"
};
extern const CSearchEndpoints kDefaultSearchProvider;
extern const CSearchEndpoints kVendorSearchDefaults;
// What a missing or empty IE window title shows.
extern const char* const kDefaultIeWindowTitle;

// Security policies, the drive masks and the hotfix list.
class SecurityTweakSet : public TweakStore {
public:
    TweakGroupKind Kind() const override { return kGroupSecurity; }

    // Leading letters (any case, up to the first non-letter) to a mask with bit n for 'A' + n;
    // result 1 when the mask is not zero.
    static int DriveLettersToMask(const CString& letters, long& mask);
    // The letters of bits 0..25 in alphabetical order; result 1 when there is at least one.
    static int MaskToDriveLetters(long mask, CString& letters);

    // "NoDrives" (hidden drives) and "NoViewOnDrive" (blocked drives) under the user's
    // Policies\Explorer key; reads give -1 when absent.
    int GetHiddenDrives(long& mask);
    int SetHiddenDrives(long mask);
    int GetBlockedDrives(long& mask);
    int SetBlockedDrives(long mask);

    // Appends one line per subkey of the Hotfix key, which it opens for reading only (a standard
    // user sees the list too); 0 when the key cannot be opened.
    int GetHotfixList(CString& text);
};

// The key and value of the reboot marker.
extern const char* const kRunOnceKey;
extern const char* const kRebootMarkerValue;
