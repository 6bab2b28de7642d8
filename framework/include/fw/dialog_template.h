// Dialog templates read as data: the controls a DIALOG or DIALOGEX resource describes, so that a
// dialog can be created without them and make them later (a page that builds its content when it
// is first shown). Parsing is plain and bounds-checked; CreateTemplateControls makes the controls
// the way the system's dialog manager does.
#pragma once

#include "fw/fwdefs.h"

#include <string>
#include <vector>

struct CDialogTemplateItem {
    DWORD exStyle = 0;
    DWORD style = 0;
    short x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    DWORD id = 0;
    std::wstring className;  // the predefined classes (given by ordinal) by name: "Button", "Edit", …
    std::wstring title;
    bool titleIsOrdinal = false;  // a resource number instead of a title (an icon's, a bitmap's)
    WORD titleOrdinal = 0;
    std::vector<BYTE> data;  // the creation data, without its size word
};

struct CDialogTemplateLayout {
    bool extended = false;     // DLGTEMPLATEEX
    size_t countOffset = 0;    // where the item count (a WORD) stands
    std::vector<CDialogTemplateItem> items;
};

// Reads a template of size bytes; false (and out unchanged in part) when it is cut short or malformed.
VLT_FW_API bool ParseDialogTemplate(const BYTE* data, size_t size, CDialogTemplateLayout& out);

// Whether an item is of a class other than the six the system registers itself (button, edit,
// static, list box, scroll bar, combo box): a class of the common controls, or one a program registers.
VLT_FW_API bool NeedsCommonControls(const std::vector<CDialogTemplateItem>& items);

// A copy of the template that describes the dialog alone: the item count is 0.
VLT_FW_API std::vector<BYTE> TemplateWithoutItems(const BYTE* data, size_t size, const CDialogTemplateLayout& layout);

// Creates the items as children of dialog, in template order, placed by the dialog's base units and
// given the dialog's font, as the dialog manager would have created them: a bordered item (an edit
// box, say) gets the sunken client edge instead of its border, and the common controls are loaded
// first when an item needs them. Returns how many were made.
VLT_FW_API int CreateTemplateControls(HWND dialog, HINSTANCE instance, const std::vector<CDialogTemplateItem>& items);
