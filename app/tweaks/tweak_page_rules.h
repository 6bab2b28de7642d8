// The rules of the tweak tab pages that need no window: what a row's controls show for a value,
// which rows "Aplicar" writes and with what value, the help text of a row, where a row's controls
// stand, and the line that names the settings the system refused to write.
#pragma once

#include "tweak_catalogue.h"
#include "tweak_store.h"

#include "fw/cstring.h"

// What a row's controls hold: the checkbox and up to three edit boxes (a number row uses edit[0];
// the legal notice caption and text; auto logon user name, password and domain).
struct CTweakRowState {
    bool checked = false;
    CString edit[3];
};
bool operator==(const CTweakRowState& a, const CTweakRowState& b);
inline bool operator!=(const CTweakRowState& a, const CTweakRowState& b) { return !(a == b); }

// The two kinds of tab page: the performance tabs write only the rows the user changed that apply
// to the running Windows; the customization tabs write every row they bind.
enum TweakPageKind {
    kTweakPagePerformance,
    kTweakPageCustomization,
};
TweakPageKind PageKindOfTab(int tabIndex);

// Whether the row's value is text (System.ini text, REG_SZ text and the text rules).
bool RowCarriesText(const CTweakRow& row);

// The controls for a loaded value. A checkbox is ticked for 1 only (0 and -1, missing, leave it
// clear); a checkbox with an edit box is always clear (it only unlocks the box) and the box shows
// value / divisor when the value is above 0, nothing otherwise; text shows unless it is "-1".
CTweakRowState DisplayState(const CTweakRow& row, const CTweakValue& value);

// Whether "Aplicar" writes the row, and the value it writes, from what the controls showed after
// the last load (shown) and what they hold now.
//  - Performance tabs: only rows that apply to the running Windows (os) and whose control the user
//    changed: a checkbox row when its tick differs from what was shown (value 1 or 0); a checkbox
//    with an edit box when its checkbox is ticked (the box unlocked) and the box's text differs
//    from what was shown (value: the number times the row's display divisor, or the text).
//  - Customization tabs: every bound row, with the value of its controls (the logon count is
//    only restored from a snapshot, never written by the page), except an empty number box
//    (nothing to write) and auto logon left as it was shown (which would blank the account).
bool DecideApply(const CTweakRow& row, TweakPageKind kind, OPERATESYSTEM os, const CTweakRowState& shown,
                 const CTweakRowState& now, CTweakValue& value);

// The help text of a row: its help text, default line and OS line joined in that order without
// separators (each ends in its own blank lines); a line id of 0 adds nothing. load gives the text
// of a string id.
CString ComposeTweakHelp(const CTweakRow& row, CString (*load)(UINT id));

// Where a row's controls stand on its tab page (pixels, in the tab page).
struct CTweakRowPlace {
    RECT check{};       // empty when the row has no checkbox
    RECT label{};
    RECT edit[3]{};     // empty where the row has no such box
    RECT editLabel[3]{};// the titles of the legal notice and auto logon boxes
};
// Rows stand in two columns (checkboxes at x 20 and 300, labels 180 x 35 at x 40 and 320, edit
// boxes 50 x 18 at x 220 and 500) every 30 pixels from y 15, six slots to a column; the legal
// notice takes three slots and auto logon four. A tab of edit-box rows (paths and titles) uses one
// column with wide boxes.
void PlaceTweakRows(const CTweakTab& tab, CTweakRowPlace* places);

// The line that names the settings the system refused to write: head, then "label (error N)" for
// each, separated by "; ". Empty when nothing was refused.
struct CRefusedRow {
    CString label;
    DWORD error;
};
CString RefusedNote(const CString& head, const CRefusedRow* rows, int count);
