/*
 * Turns catalogue rows into what a tab page shows and writes, without touching any window.
 * DisplayState maps a value read by a group into checkbox and edit-box contents, and the page
 * keeps that result as what was shown. DecideApply later compares it with what the controls hold
 * to choose the rows and the values to write. PlaceTweakRows lays out a tab's rows before the page
 * creates their controls. ComposeTweakHelp builds a label's help text, and RefusedNote lists the
 * rows whose write the system refused.
 */
#include "tweak_page_rules.h"

#include <cstdlib>

namespace {

// A column holds six slots, 30 pixels apart, starting at y 15. A row with several boxes takes one
// slot for its title and one slot per box below it.
const int kColumns = 2;
const int kSlotsPerColumn = 6;
const int kFirstRowY = 15;
const int kRowStep = 30;
const int kCheckX[kColumns] = {20, 300};
const int kLabelX[kColumns] = {40, 320};
const int kEditX[kColumns] = {220, 500};
const int kLabelWidth = 180, kLabelHeight = 35;
const int kEditWidth = 50, kEditHeight = 18;
const int kCheckSize = 16;
const int kWideEditWidth = 330, kWideEditHeight = 20;
const int kSubLabelWidth = 112, kSubEditWidth = 125;
const int kTitleWidth = 255;  // the title of a row of several boxes, on one line

RECT Rect(int x, int y, int w, int h) { return RECT{x, y, x + w, y + h}; }

// Slots a row takes: the legal notice needs 3 (title plus two boxes), auto logon needs 4 (title
// plus three boxes), and any other row needs 1.
int SlotsOf(const CTweakRow& row)
{
    switch (row.control) {
    case kControlTexts: return 3;
    case kControlCheckTexts: return 4;
    default: return 1;
    }
}

// Edit boxes a row gets. For the two several-box rows this is SlotsOf minus one, because each box
// takes the slot below the title.
int EditCount(const CTweakRow& row)
{
    switch (row.control) {
    case kControlCheckEdit:
    case kControlEdit: return 1;
    case kControlTexts: return 2;
    case kControlCheckTexts: return 3;
    default: return 0;
    }
}

CString Number(long n)
{
    CString s;
    s.Format("%ld", n);
    return s;
}

}  // namespace

// All three boxes are compared. A box a row does not use is empty on both sides, so it never makes
// two states differ.
bool operator==(const CTweakRowState& a, const CTweakRowState& b)
{
    return a.checked == b.checked && a.edit[0] == b.edit[0] && a.edit[1] == b.edit[1] && a.edit[2] == b.edit[2];
}

TweakPageKind PageKindOfTab(int tabIndex)
{
    // Indices 0 to 3 of TweakTabIndex are the performance tabs; every later index is a
    // customization tab.
    return tabIndex <= kTabPerformance4 ? kTweakPagePerformance : kTweakPageCustomization;
}

bool RowCarriesText(const CTweakRow& row)
{
    if (row.family == kFamilyIniText || row.family == kFamilyText) return true;
    return row.family == kFamilyRule &&
           (row.rule == kRuleWindowTitle || row.rule == kRuleMediaPlayerTitleBar || row.rule == kRuleLegalNotice);
}

CTweakRowState DisplayState(const CTweakRow& row, const CTweakValue& value)
{
    CTweakRowState state;
    const bool text = RowCarriesText(row);
    // A divisor of 0 or below is read as 1, so a row that leaves it unset never divides by zero.
    const int divisor = row.divisor > 0 ? row.divisor : 1;
    switch (row.control) {
    case kControlCheck:
        // Only 1 ticks the box; 0 and the -1 of a missing value both leave it clear.
        state.checked = value.number == 1;
        break;
    case kControlCheckEdit:
    case kControlEdit:
        if (text) {
            // -1 is what a missing System.ini text reads as, so it shows as an empty box.
            if (value.text[0] != "-1") state.edit[0] = value.text[0];
        } else if (value.number > 0 && value.number / divisor > 0) {
            // A number shows only when its quotient is at least 1. With divisor 1024, the value
            // 4096 shows "4", but 500 gives 0 and leaves the box empty.
            state.edit[0] = Number(value.number / divisor);
        }
        break;
    case kControlTexts:
        state.edit[0] = value.text[0];
        state.edit[1] = value.text[1];
        break;
    case kControlCheckTexts:
        state.checked = value.number == 1;
        for (int i = 0; i < 3; ++i) state.edit[i] = value.text[i];
        break;
    }
    return state;
}

bool DecideApply(const CTweakRow& row, TweakPageKind kind, OPERATESYSTEM os, const CTweakRowState& shown,
                 const CTweakRowState& now, CTweakValue& value)
{
    // The value is reset first, so a false return leaves no number or text from an earlier row.
    value = CTweakValue();
    if (!row.bound) return false;
    const bool text = RowCarriesText(row);
    const int divisor = row.divisor > 0 ? row.divisor : 1;

    if (kind == kTweakPagePerformance) {
        if (!TweakAppliesTo(row, os)) return false;
        if (row.control == kControlCheck) {
            // Only a tick that differs from the loaded one is written, so ticking and then
            // unticking writes nothing.
            if (now.checked == shown.checked) return false;
            value.number = now.checked ? 1 : 0;
            return true;
        }
        if (row.control == kControlCheckEdit) {
            // An unticked checkbox keeps its box locked, so nothing is written. With divisor 1024,
            // a typed "4" is written as 4096.
            if (!now.checked || now.edit[0] == shown.edit[0]) return false;
            if (text) value.text[0] = now.edit[0];
            else value.number = std::atol(now.edit[0]) * divisor;
            return true;
        }
        return false;
    }

    // The cached logons count is never written from a customization page.
    if (row.family == kFamilyRule && row.rule == kRuleCachedLogonsCount) return false;
    switch (row.control) {
    case kControlCheck:
        value.number = now.checked ? 1 : 0;
        return true;
    case kControlCheckEdit:
    case kControlEdit:
        if (text) {
            value.text[0] = now.edit[0];
        } else {
            // An empty number box (nothing stored, or limits that differ) has no number to write.
            if (now.edit[0].IsEmpty()) return false;
            // atol reads the leading digits, so "12abc" writes 12 and text with no digits writes
            // 0, each times the divisor.
            value.number = std::atol(now.edit[0]) * divisor;
        }
        return true;
    case kControlTexts:
        value.text[0] = now.edit[0];
        value.text[1] = now.edit[1];
        return true;
    case kControlCheckTexts:
        // Auto logon is written only when the user changed it: written untouched and unticked it
        // would blank the stored account.
        if (now == shown) return false;
        value.number = now.checked ? 1 : 0;
        for (int i = 0; i < 3; ++i) value.text[i] = now.edit[i];
        return true;
    }
    return false;
}

CString ComposeTweakHelp(const CTweakRow& row, CString (*load)(UINT id))
{
    if (!row.helpId) return CString();
    CString text = load(row.helpId);
    if (row.defaultLineId) text += load(row.defaultLineId);
    if (row.osLineId) text += load(row.osLineId);
    return text;
}

void PlaceTweakRows(const CTweakTab& tab, CTweakRowPlace* places)
{
    bool wide = false;
    // A single kControlEdit row puts the whole tab in one column of wide boxes, because the column
    // switch below is skipped.
    for (int i = 0; i < tab.count; ++i) wide = wide || tab.rows[i].control == kControlEdit;

    int column = 0, slot = 0;
    for (int i = 0; i < tab.count; ++i) {
        const CTweakRow& row = tab.rows[i];
        CTweakRowPlace& p = places[i];
        p = CTweakRowPlace();
        const int need = SlotsOf(row);
        // Example: after five one-slot rows, slot is 5. The legal notice needs 3, and 5 + 3 > 6,
        // so it starts column 1 at slot 0. There is no third column, so rows that overflow column
        // 1 keep going below its sixth slot.
        if (!wide && slot + need > kSlotsPerColumn && column + 1 < kColumns) {
            ++column;
            slot = 0;
        }
        // Slot 4 gives y = 15 + 4 * 30 = 135.
        const int y = kFirstRowY + slot * kRowStep;
        const bool hasCheck = row.control == kControlCheck || row.control == kControlCheckEdit ||
                              row.control == kControlCheckTexts;
        if (hasCheck) p.check = Rect(kCheckX[column], y, kCheckSize, kCheckSize);
        p.label = Rect(kLabelX[column], y, kLabelWidth, kLabelHeight);
        if (row.control == kControlCheckEdit) {
            p.edit[0] = Rect(kEditX[column], y, kEditWidth, kEditHeight);
        } else if (row.control == kControlEdit) {
            // Edit rows always use the first column's x. Text rows get a 330 x 20 box, and number
            // rows the usual 50 x 18.
            p.edit[0] = Rect(kEditX[0], y, RowCarriesText(row) ? kWideEditWidth : kEditWidth,
                             RowCarriesText(row) ? kWideEditHeight : kEditHeight);
        } else if (row.control == kControlTexts || row.control == kControlCheckTexts) {
            // A several-box row's title spans 255 pixels on one line. Each box below it has a
            // sub-label 112 pixels wide, with the box starting at label x + 112.
            p.label = Rect(kLabelX[column], y, kTitleWidth, 20);
            for (int e = 0; e < EditCount(row); ++e) {
                // Box e stands (e + 1) slots below the title, at y + 30, y + 60 and y + 90. Its
                // sub-label is 2 pixels lower so it lines up with the taller box.
                const int ey = y + (e + 1) * kRowStep;
                p.editLabel[e] = Rect(kLabelX[column], ey + 2, kSubLabelWidth, kEditHeight);
                p.edit[e] = Rect(kLabelX[column] + kSubLabelWidth, ey, kSubEditWidth, kWideEditHeight);
            }
        }
        slot += need;
    }
}

CString RefusedNote(const CString& head, const CRefusedRow* rows, int count)
{
    // With no refused rows the note is empty, and the topic page then hides its label.
    if (count <= 0) return CString();
    CString note = head;
    for (int i = 0; i < count; ++i) {
        CString item;
        item.Format("%s (error %lu)", rows[i].label.GetString(), static_cast<unsigned long>(rows[i].error));
        // Example: head "H" with rows A (error 5) and B (error 2) gives "H A (error 5); B (error
        // 2)".
        note += i ? "; " : " ";
        note += item;
    }
    return note;
}
