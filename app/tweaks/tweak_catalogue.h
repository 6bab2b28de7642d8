// The tweak catalogue: one declarative table per tweak tab. A row says how its page shows it and
// where its setting lives: a family (a shared way of writing and reading) with the row's key and
// value, or a rule of its own that the row's group carries. Rows are plain data: they know nothing
// of the groups that read and apply them, nor of the pages that show them beyond the ids a page
// needs.
#pragma once

#include "system32.h"

// The four tweak groups; each tab's rows belong to one.
enum TweakGroupKind {
    kGroupIni,
    kGroupShell,
    kGroupPerformance,
    kGroupSecurity,
};

// How a row turns a page value into registry or System.ini data, and back.
enum TweakFamily {
    kFamilyPlainDword,         // the number as a DWORD, whatever it is
    kFamilyPlainLong,          // the same through the long form
    kFamilyCondDword,          // 1 writes it; 0 writes 0 only over an existing value; else nothing
    kFamilyYesNo,              // v > 0 writes onText, else offText; read: lower-cased text equals "yes"
    kFamilyYesNoExact,         // the same; read: the text equals onText exactly ("Y")
    kFamilyYesNoNumber,        // the same ("1"/"0"); read: the text as a number
    kFamilyDecimalText,        // "%d" as text; read: the text as a number
    kFamilyCondDecimalText,    // as kFamilyCondDword with "%d" text
    kFamilyText,               // REG_SZ text, always written; read: missing gives ""
    kFamilyKeyPresent,         // on = the key exists: v > 0 creates it, 0 deletes it
    kFamilyKeyAbsent,          // on = the key is absent: v >= 1 deletes it, anything smaller creates it
    kFamilyDwordBothRoots,     // DWORD to HKCU and then HKLM (1 when both succeed); read from HKCU
    kFamilyIniFlagNumber,      // System.ini "1"/"0": v > 0 writes "1"; 0 writes "0" over an existing entry
    kFamilyIniFlagOnOff,       // System.ini "on"/"off": 1 writes "on"; 0 writes "off" over an existing entry
    kFamilyIniNumber,          // System.ini "%d": v > 0 writes; 0 writes "0" over an existing entry
    kFamilyIniLong,            // System.ini "%ld", the same rules
    kFamilyIniText,            // System.ini text, written unchanged; read: "-1" when missing
    kFamilyRule,               // a rule of its own, carried by the row's group
};

// The rules of their own, each a read/apply pair of the group named beside it.
enum TweakRule {
    kRuleNone,
    kRuleMaxCmds,              // PerformanceTweakSet
    kRuleMenuShowDelay,        // PerformanceTweakSet
    kRuleShortcutPrefix,       // ShellTweakSet, from here on
    kRuleShortcutArrow,
    kRuleUserTracking,
    kRuleNoUserNameInStartMenu,
    kRuleStartMenuOrder,
    kRuleClearRunMRU,
    kRuleNoKeyboardIndicators,
    kRuleDisableAutoRun,
    kRuleLegalNotice,          // caption and text
    kRuleAutoLogon,            // the checkbox, user name, password and domain
    kRuleCachedLogonsCount,
    kRuleDefaultSearch,
    kRuleWindowTitle,          // text
    kRuleMaxConnections,
    kRuleMediaPlayerTitleBar,  // text
};

// How a row appears on its page.
enum TweakControl {
    kControlCheck,             // a checkbox: 1 checked, 0 unchecked
    kControlCheckEdit,         // a checkbox with a number edit box
    kControlEdit,              // an edit box (number or text)
    kControlCheckTexts,        // a checkbox with text edit boxes (auto logon)
    kControlTexts,             // text edit boxes only (legal notice)
};

// The type of an entry line of the settings snapshot.
enum SnapshotType {
    kSnapshotNone = 0,
    kSnapshotBool,             // "%s, BOOL, %d" with the number
    kSnapshotLong,             // "%s, LONG, %d" with the number
    kSnapshotString,           // "%s, STRING, %s" with text[slot]
};

struct CSnapshotEntry {
    const char* name;
    SnapshotType type;
    int slot;                  // the text of a STRING entry
};

// Bits of OS sets: one bit per OPERATESYSTEM value.
#define VLT_OS(f) (1u << (f))
const unsigned kOsAll = 0;     // no test: the row is read on every system

struct CTweakRow {
    // How the page shows the row.
    UINT labelId;              // title label (string table)
    UINT helpId;               // help text
    UINT defaultLineId;        // "Predeterminado: ..." line, 0 when none
    UINT osLineId;             // "Funciona en Windows: ..." line (information only)
    TweakControl control;
    UINT controlId;            // checkbox or edit box of the customization pages, 0 when unnamed
    UINT editId;               // the edit box beside a checkbox, 0 when none
    unsigned osSet;            // OS families whose pages read the row (kOsAll: no test)
    int divisor;               // the page shows value / divisor (1: as stored)
    bool rebootAfterApply;     // the page sets the reboot marker when the apply returns 1
    bool bound;                // false: the page neither loads nor applies the row

    // Where the setting lives. A family row names its place; a rule row only its rule, whose
    // places are the group's own.
    TweakFamily family;
    HKEY root;                 // family rows: the root; nullptr for System.ini rows
    const char* key;           // family rows: registry key, or System.ini section
    const char* value;         // family rows: registry value or System.ini entry (nullptr for key rows)
    const char* onText;        // yes/no and INI flag families only
    const char* offText;
    TweakRule rule;            // kFamilyRule only

    CSnapshotEntry snapshot[4];// the row's entry lines in the snapshot, in order (none: not saved)
};

struct CTweakTab {
    const char* caption;       // tab caption, nullptr where the page has a single tab
    const char* section;       // section name of the settings snapshot
    TweakGroupKind group;      // the group of every row of the tab
    const CTweakRow* rows;
    int count;
};

// The thirteen tabs in snapshot order: four performance tabs, then the customization tabs.
enum TweakTabIndex {
    kTabPerformance1, kTabPerformance2, kTabPerformance3, kTabPerformance4,
    kTabDesktop1, kTabDesktop2, kTabDesktop3,
    kTabLogOnOff, kTabSecurity, kTabSystem,
    kTabNetwork1, kTabNetwork2, kTabMisc,
    kTweakTabCount
};
const CTweakTab& TweakTab(int index);

// The tab that holds the row, found by the row's own address: a copy of a row belongs to no tab.
const CTweakTab* TabOfRow(const CTweakRow& row);
// Whether the row is one of the catalogue's rows of the given group.
bool BelongsToGroup(const CTweakRow& row, TweakGroupKind group);
// Whether a page on the given OS family reads the row (its label is grey otherwise).
bool TweakAppliesTo(const CTweakRow& row, OPERATESYSTEM os);
// Number of entry lines the row has in the snapshot.
int SnapshotEntryCount(const CTweakRow& row);
