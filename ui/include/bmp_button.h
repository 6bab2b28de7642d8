// CBMPButton: an owner-drawn push button with four state bitmaps. The first bitmap also gives the
// button its shape (its transparent colour is cut away); a tooltip and a hover cursor come with it.
#pragma once

#include "ui_api.h"
#include "fw/wnd.h"

class VLT_UI_API CBMPButton : public CWnd {
public:
    // The bitmap shown: the order in which Create and LoadBitmaps take them.
    enum { STATE_NORMAL = 0, STATE_HOVER = 1, STATE_PRESSED = 2, STATE_DISABLED = 3 };

    CBMPButton();
    ~CBMPButton() override;

    // Creates the button as a child of parent with the given command id, at place (by default (0, 0),
    // where the parent places it later) in the size of the first bitmap. style is ORed with WS_CHILD
    // and BS_OWNERDRAW (WS_VISIBLE shows it at once); tolerance widens the transparent colour by that
    // much per channel.
    BOOL Create(const char* caption, DWORD style, UINT normal, UINT hover, UINT pressed, UINT disabled,
                COLORREF transparent, CWnd* parent, UINT id, COLORREF tolerance = 0, POINT place = POINT{0, 0});
    // For a button of a dialog template that was subclassed (SubclassDlgItem): loads the bitmaps and
    // shapes it. On a hidden parent the button takes its size from the first bitmap's header and
    // loads the bitmaps and its outline when it is first needed: when LoadPendingBitmaps is called
    // (a page does before it first shows), or at its first paint. Only the normal bitmap is read
    // then; each other state's is read when that state is first drawn (or asked for).
    BOOL LoadBitmaps(UINT normal, UINT hover, UINT pressed, UINT disabled, COLORREF transparent,
                     COLORREF tolerance = 0);
    void LoadPendingBitmaps();
    bool HasPendingBitmaps() const { return m_pending; }

    // The tooltip's text; its window is made when the mouse first moves over the button.
    void SetToolTipText(const char* text);
    CString GetToolTipText() const { return m_tip; }
    // Null until the mouse has first moved over the button.
    HWND GetToolTipHandle() const { return m_hTip; }
    void SetHoverCursor(HCURSOR cursor) { m_hCursor = cursor; }
    HCURSOR GetHoverCursor() const { return m_hCursor; }

    int GetDrawState() const;
    HBITMAP GetStateBitmap(int state) const;
    SIZE GetBitmapSize() const;
    BOOL IsHovering() const { return m_hover; }

    // Draws the face of the current state into a context (used by WM_PAINT and WM_PRINTCLIENT).
    void DrawFace(HDC dc);

protected:
    BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result) override;
    void FreeBitmaps();
    void DestroyToolTip();
    // Makes the tooltip window (once) and gives it the button's text.
    void UpdateToolTip();
    // Gives the window that size unless it has it already.
    void FitWindowTo(SIZE size);
    // Reads the bitmap of a state once (it may not exist: the normal one stands in).
    void LoadStateBitmap(int state);

    HBITMAP m_bitmaps[4] = {};
    bool m_stateLoaded[4] = {};
    UINT m_ids[4] = {};
    SIZE m_size{0, 0};
    bool m_pending = false;
    COLORREF m_transparent = 0;
    COLORREF m_tolerance = 0;
    HWND m_hTip = nullptr;
    CString m_tip;
    HCURSOR m_hCursor = nullptr;
    BOOL m_hover = FALSE;
};
