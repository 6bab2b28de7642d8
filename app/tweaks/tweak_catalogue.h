// The tweak catalogue: one declarative table per tweak tab. The tab pages, the settings snapshot
// and the tests all read these tables; a row with a rule of its own names its read/apply pair.
#pragma once

#include "snapshot_line.h"
#include "tweak_store.h"

// How a row turns a page value into registry or System.ini data, and back.
enum TweakFamily {
    kFamilyPlainDword,         // the number as a DWORD, whatever it is
    kFamilyPlainLong,          // the same through the long form
    kFamilyCondDword,          // onValue writes it; 0 writes 0 only over an existing value; else nothing
    kFamilyYesNo,              // v > 0 writes onText, else offText; read: lower-cased text equals "yes"
    kFamilyYesNoExact,         // the same; read: the text equals onText exactly ("Y")
    kFamilyYesNoNumber,        // the same ("1"/"0"); read: the text as a number
    kFamilyDecimalText,        // "%d" as text; read: the text as a number
    kFamilyCondDecimalText,    // as kFamilyCondDword with "%d" text
    kFamilyText,               // REG_SZ text, always written; read: missing gives ""
    kFamilyKeyPresence,        // the existence of a key; onValue 1: on = the key exists, 0: on = absent
    kFamilyDwordBothRoots,     // DWORD to HKCU and then HKLM (1 when both succeed); read from HKCU
    kFamilyIniFlagNumber,      // System.ini "1"/"0": v > 0 writes "1"; 0 writes "0" over an existing entry
    kFamilyIniFlagOnOff,       // System.ini "on"/"off": 1 writes "on"; 0 writes "off" over an existing entry
    kFamilyIniNumber,          // System.ini "%d": v > 0 writes; 0 writes "0" over an existing entry
    kFamilyIniLong,            // System.ini "%ld", the same rules
    kFamilyIniText,            // System.ini text, written unchanged; read: "-1" when missing
    kFamilySpecial,            // the row's own read/apply pair
};

// How a row appears on its page.
enum TweakControl {
    kControlCheck,             // a checkbox: 1 checked, 0 unchecked
    kControlCheckEdit,         // a checkbox with a number edit box
    kControlEdit,              // an edit box (number or text)
    kControlCheckTexts,        // a checkbox with text edit boxes (auto logon)
    kControlTexts,             // text edit boxes only (legal notice)
};

struct CSnapshotEntry {
    const char* name;
    SnapshotType type;
    int slot;                  // the text of a STRING entry
};

typedef int (*TweakReadFn)(TweakStore& store, const CTweakRow& row, CTweakValue& value);
typedef int (*TweakApplyFn)(TweakStore& store, const CTweakRow& row, const CTweakValue& value);

// Bits of OS sets: one bit per OPERATESYSTEM value.
#define VLT_OS(f) (1u << (f))
const unsigned kOsAll = 0;     // no test: the row is read on every system

struct CTweakRow {
    UINT labelId;              // title label (string table)
    UINT helpId;               // help text
    UINT defaultLineId;        // "Predeterminado: ..." line, 0 when none
    UINT osLineId;             // "Funciona en Windows: ..." line (information only)
    TweakControl control;
    UINT controlId;            // checkbox or edit box of the customization pages, 0 when unnamed
    UINT editId;               // the edit box beside a checkbox, 0 when none
    HKEY root;                 // nullptr for System.ini rows
    const char* key;           // registry key, or System.ini section
    const char* value;         // registry value or System.ini entry (nullptr for key rows)
    TweakFamily family;
    const char* onText;        // yes/no and INI flag texts
    const char* offText;
    long onValue;              // conditional families: the value that switches on; key rows: see above
    unsigned osSet;            // OS families whose pages read the row (kOsAll: no test)
    int divisor;               // the page shows value / divisor (1: as stored)
    bool rebootAfterApply;     // the page sets the reboot marker when the apply returns 1
    bool bound;                // false: the page neither loads nor applies the row
    CSnapshotEntry snapshot[4];// the row's entry lines in the snapshot, in order (none: not saved)
    TweakReadFn read;          // kFamilySpecial only
    TweakApplyFn apply;
};

struct CTweakTab {
    const char* caption;       // tab caption, nullptr where the page has a single tab
    const char* section;       // section name of the settings snapshot
    TweakGroupKind group;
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

// Whether the row is one of the catalogue's rows of the given group.
bool BelongsToGroup(const CTweakRow& row, TweakGroupKind group);
// Whether a page on the given OS family reads the row (its label is grey otherwise).
bool TweakAppliesTo(const CTweakRow& row, OPERATESYSTEM os);
// Number of entry lines the row has in the snapshot.
int SnapshotEntryCount(const CTweakRow& row);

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
