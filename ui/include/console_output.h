// The disk tools' output handling as plain text operations: what one piece of a console program's
// output does to the text of the output window. No windows and no pipes here: the redirector feeds
// it the window's text and each piece it reads.
#pragma once

#include "ui_api.h"
#include "fw/carray.h"
#include "fw/cstring.h"

// What a piece of output does to the output window, as the edit control's own operations.
struct CConsoleEdit {
    BOOL bClear;      // empty the window (WM_SETTEXT "")
    int nStart;       // else: select nStart..nEnd and replace the selection with strText
    int nEnd;
    CString strText;
};
typedef CArray<CConsoleEdit, const CConsoleEdit&> CConsoleEditArray;

// The disk tools' progress state kept between pieces.
struct CConsoleOutputState {
    CString strCounter;       // the counter in decimal
    CString strLastProgress;  // the progress piece shown last, "0_PERCENT", "100_PERCENT" or ""
    CString strExtra;
    int nCounter = 0;
};

// Decides the changes one piece of disk-tool output makes to an output window holding `text`:
// ordinary pieces are appended, a progress piece ("... percent completed.") overwrites the previous
// one, and the summary piece ("... total disk space.") replaces the window's text with the summary.
VLT_UI_API void PlanConsolePiece(const CString& text, const char* piece, CConsoleOutputState& state,
                                 CConsoleEditArray& edits);
// Applies the changes to a text as the edit control does (selections clamped to the text).
VLT_UI_API CString ApplyConsoleEdits(const CString& text, const CConsoleEditArray& edits);
// (window text, piece, state) -> new window text.
VLT_UI_API CString HandleConsolePiece(const CString& text, const char* piece, CConsoleOutputState& state);
