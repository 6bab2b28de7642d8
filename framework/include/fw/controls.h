// Control classes over the system's window classes (static, button, edit, progress bar, tab
// control). A control is either a dialog item that an object subclasses (SubclassDlgItem) or a
// window the object creates itself (Create); either way the object's OnMessage sees its messages.
#pragma once

#include "fw/sysdll.h"
#include "fw/wnd.h"
#include <commctrl.h>

// Creates a child window of a system class and subclasses it for the object.
inline BOOL VltCreateControl(CWnd& self, const char* cls, const char* text, DWORD style, const RECT& r, HWND parent,
                             UINT id, DWORD exStyle = 0)
{
    // Refuses when the object already holds a window or no parent is given, so a second Create
    // never replaces a window the object owns; the wrappers below pass a null parent handle when
    // their parent pointer is null, which ends up here.
    if (self.m_hWnd || !parent) return FALSE;
    // WS_CHILD is always added to the style. The control id travels in the menu argument, as child
    // windows take it. The instance is the parent's own, and a null text becomes an empty title.
    HWND h = ::CreateWindowExA(exStyle, cls, text ? text : "", style | WS_CHILD, r.left, r.top, r.right - r.left,
                               r.bottom - r.top, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                               reinterpret_cast<HINSTANCE>(::GetWindowLongPtrA(parent, GWLP_HINSTANCE)), nullptr);
    if (!h) return FALSE;
    // If the subclassing fails, the new window is destroyed. Otherwise a child would stay under
    // the parent with no object seeing its messages, and the object would still hold no window.
    if (!self.SubclassWindow(h)) {
        ::DestroyWindow(h);
        return FALSE;
    }
    return TRUE;
}

class CStatic : public CWnd {
public:
    BOOL Create(const char* text, DWORD style, const RECT& r, CWnd* parent, UINT id = 0xFFFF)
    {
        return VltCreateControl(*this, "STATIC", text, style, r, parent ? parent->m_hWnd : nullptr, id);
    }
};

class CButton : public CWnd {
public:
    BOOL Create(const char* text, DWORD style, const RECT& r, CWnd* parent, UINT id)
    {
        return VltCreateControl(*this, "BUTTON", text, style, r, parent ? parent->m_hWnd : nullptr, id);
    }
};

class CEdit : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id)
    {
        return VltCreateControl(*this, "EDIT", "", style, r, parent ? parent->m_hWnd : nullptr, id);
    }
    void SetSel(int start, int end, BOOL noScroll = FALSE)
    {
        // start and end go as wParam and lParam. The caret is scrolled into view unless noScroll
        // is set.
        SendMessage(EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
        if (!noScroll) SendMessage(EM_SCROLLCARET);
    }
    void ReplaceSel(const char* text, BOOL canUndo = FALSE)
    {
        // canUndo goes as wParam, which decides whether the replacement can be undone.
        SendMessage(EM_REPLACESEL, static_cast<WPARAM>(canUndo), reinterpret_cast<LPARAM>(text));
    }
};

class CProgressCtrl : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id)
    {
        // The progress bar's class belongs to the common controls, so they are loaded before the
        // window is created.
        VltEnsureCommonControls();
        return VltCreateControl(*this, PROGRESS_CLASSA, "", style, r, parent ? parent->m_hWnd : nullptr, id);
    }
    // Both bounds are packed into the two 16-bit halves of lParam, so a range beyond the short
    // type needs SetRange32, which sends each bound whole.
    void SetRange(short lower, short upper) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(lower, upper)); }
    void SetRange32(int lower, int upper) { SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(lower), upper); }
    void GetRange(int& lower, int& upper)
    {
        PBRANGE r{};
        // With wParam FALSE the message reports the high limit as its result, but both bounds are
        // read from the filled PBRANGE instead.
        SendMessage(PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&r));
        lower = r.iLow;
        upper = r.iHigh;
    }
    int GetPos() { return static_cast<int>(SendMessage(PBM_GETPOS)); }
    // SetPos, OffsetPos and SetStep return the previous value, and StepIt returns the previous
    // position.
    int SetPos(int pos) { return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(pos))); }
    int OffsetPos(int delta) { return static_cast<int>(SendMessage(PBM_DELTAPOS, static_cast<WPARAM>(delta))); }
    int SetStep(int step) { return static_cast<int>(SendMessage(PBM_SETSTEP, static_cast<WPARAM>(step))); }
    int StepIt() { return static_cast<int>(SendMessage(PBM_STEPIT)); }
};

class CTabCtrl : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id)
    {
        // The tab control's class also comes from the common controls, so they are loaded first.
        VltEnsureCommonControls();
        return VltCreateControl(*this, WC_TABCONTROLA, "", style, r, parent ? parent->m_hWnd : nullptr, id);
    }
    int GetItemCount() { return static_cast<int>(SendMessage(TCM_GETITEMCOUNT)); }
    int GetCurSel() { return static_cast<int>(SendMessage(TCM_GETCURSEL)); }
    int SetCurSel(int i) { return static_cast<int>(SendMessage(TCM_SETCURSEL, static_cast<WPARAM>(i))); }
    BOOL GetItemRect(int i, RECT* r) { return static_cast<BOOL>(SendMessage(TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(r))); }
    int InsertItem(int i, const char* text, int image = -1)
    {
        TCITEMA item{};
        // The image flag is set only for image >= 0, so the default -1 inserts a tab with text
        // alone.
        item.mask = TCIF_TEXT | (image >= 0 ? TCIF_IMAGE : 0);
        // TCITEMA's text field is not const, so the pointer's const is cast away; a null text
        // becomes an empty label.
        item.pszText = const_cast<char*>(text ? text : "");
        item.iImage = image;
        // Returns the new tab's index, or -1 when the insert failed.
        return static_cast<int>(SendMessage(TCM_INSERTITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)));
    }
    HIMAGELIST GetImageList() { return reinterpret_cast<HIMAGELIST>(SendMessage(TCM_GETIMAGELIST)); }
    HIMAGELIST SetImageList(HIMAGELIST il) { return reinterpret_cast<HIMAGELIST>(SendMessage(TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(il))); }
    // With larger TRUE the rectangle grows from a display area to the whole control; with FALSE it
    // shrinks from the control to its display area.
    void AdjustRect(BOOL larger, RECT* r) { SendMessage(TCM_ADJUSTRECT, static_cast<WPARAM>(larger), reinterpret_cast<LPARAM>(r)); }
    int HitTest(POINT pt)
    {
        TCHITTESTINFO hit{};
        hit.pt = pt;
        // Returns the index of the tab under pt, or -1 when there is none; the hit-test flags are
        // not passed back.
        return static_cast<int>(SendMessage(TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    }
};
