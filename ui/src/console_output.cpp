/*
 * Turns each piece of console output into a list of edits on the window's text, then applies them.
 * PlanConsolePiece picks the edits from the piece and a CConsoleOutputState, which carries the
 * last progress piece and a percent counter from call to call. ApplyConsoleEdits replays them in
 * order on a copy of the text, and HandleConsolePiece runs the two in that order. Plain pieces are
 * appended, progress pieces overwrite the one before, and disk-space summaries replace the whole
 * text.
 */
#include "console_output.h"

#include <cstring>
#include <string>
#include <utility>

namespace {

void AddEdit(CConsoleEditArray& edits, BOOL clear, int start, int end, const CString& text)
{
    CConsoleEdit e;
    e.bClear = clear;
    e.nStart = start;
    e.nEnd = end;
    e.strText = text;
    edits.Add(e);
}

// The summary begins 17 characters before the marker: a summary piece replaces the window's text
// with the piece less everything before that point. Returns FALSE for a piece that is no summary.
BOOL SummaryRest(const char* piece, CString& rest)
{
    CString p(piece);
    int at;
    if (p.Find("KB total disk space.") >= 0) at = p.Find("total disk space.");
    else if ((at = p.Find("bytes total disk space.")) < 0) return FALSE;
    // With the marker found at 30, cut is 13 and the Replace drops those 13 leading characters.
    int cut = at - 17;
    if (cut > 0) p.Replace(p.Left(cut), "");
    rest = p;
    return TRUE;
}

void PlanSummaryOrReplace(const char* piece, int start, int end, CConsoleEditArray& edits)
{
    CString rest;
    if (SummaryRest(piece, rest)) {
        AddEdit(edits, TRUE, 0, 0, "");
        AddEdit(edits, FALSE, 0, 0, rest);
    } else {
        AddEdit(edits, FALSE, start, end, piece);
    }
}

int ClampTo(int v, int hi) { return v < 0 ? 0 : (v > hi ? hi : v); }

}  // namespace

void PlanConsolePiece(const CString& text, const char* piece, CConsoleOutputState& state, CConsoleEditArray& edits)
{
    edits.RemoveAll();
    if (!piece) piece = "";
    // Once the counter reaches 100 the text is left as it was until a match resets the counter to
    // 0.
    if (state.nCounter < 100) state.strCounter.Format("%d", state.nCounter);
    const int L = text.GetLength();
    if (!std::strstr(piece, "percent")) {
        PlanSummaryOrReplace(piece, L, L, edits);
        state.strLastProgress.Empty();
        return;
    }

    // A progress piece overwrites the progress piece shown before it, in place.
    const int n = static_cast<int>(std::strlen(piece));
    int start, end;
    if (state.strLastProgress.IsEmpty()) {
        start = end = L;
        state.strLastProgress = "0_PERCENT";
    } else if (std::strstr(piece, "100 percent")) {
        // Text of 50 characters after "5 percent" (9 long): start is 41 and end is clamped to 50.
        start = ClampTo(L - state.strLastProgress.GetLength(), L);
        end = ClampTo(start + n, L);
        state.strLastProgress = "100_PERCENT";
        PlanSummaryOrReplace(piece, start, end, edits);
        return;
    } else {
        if (state.strLastProgress != "0_PERCENT" && state.strLastProgress != "100_PERCENT") {
            start = ClampTo(L - state.strLastProgress.GetLength(), L);
            end = ClampTo(start + n, L);
        } else {
            // After a marker there is no stored piece length, so the new piece's own length
            // decides how much of the end it replaces.
            start = ClampTo(L - n, L);
            end = L;
        }
        state.strLastProgress = piece;
    }
    AddEdit(edits, FALSE, start, end, piece);

    CString mark = state.strCounter + " percent";
    if (std::strstr(piece, mark)) {
        AddEdit(edits, TRUE, 0, 0, "");
        AddEdit(edits, FALSE, 0, 0, state.strCounter);
        // The counter runs 0 to 100 and then wraps, so each match moves the shown number on by
        // one.
        state.nCounter = state.nCounter >= 100 ? 0 : state.nCounter + 1;
    }
}

CString ApplyConsoleEdits(const CString& text, const CConsoleEditArray& edits)
{
    std::string s = text.str();
    for (const CConsoleEdit& e : edits) {
        if (e.bClear) {
            s.clear();
            continue;
        }
        int L = static_cast<int>(s.size());
        // Clamping and swapping keep std::string::replace within the current text, so it never
        // throws on an edit that lies past the end.
        int a = ClampTo(e.nStart, L), b = ClampTo(e.nEnd, L);
        if (b < a) std::swap(a, b);
        s.replace(static_cast<size_t>(a), static_cast<size_t>(b - a), e.strText.str());
    }
    return CString(s);
}

CString HandleConsolePiece(const CString& text, const char* piece, CConsoleOutputState& state)
{
    CConsoleEditArray edits;
    PlanConsolePiece(text, piece, state, edits);
    return ApplyConsoleEdits(text, edits);
}
