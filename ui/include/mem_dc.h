// CMemDC: an off-screen device context that copies to its target when it ends.
#pragma once

#include "ui_api.h"

class VLT_UI_API CMemDC {
public:
    // Draws into a bitmap the size of rect (the target's clip box when rect is null).
    explicit CMemDC(HDC target, const RECT* rect = nullptr);
    ~CMemDC();
    CMemDC(const CMemDC&) = delete;
    CMemDC& operator=(const CMemDC&) = delete;

    HDC GetSafeHdc() const { return m_dc; }
    operator HDC() const { return m_dc; }
    const RECT& GetRect() const { return m_rect; }

private:
    HDC m_target;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
    RECT m_rect{};
};

// The painting of a control that draws itself: WM_PAINT through an off-screen bitmap (or straight
// into the window when buffered is false), WM_PRINTCLIENT into the given context, and WM_ERASEBKGND
// answered without erasing, since the drawing covers the whole face. TRUE when msg was one of them.
template <class DRAW>
BOOL HandleSelfPaint(HWND hwnd, UINT msg, WPARAM w, LRESULT& result, DRAW draw, bool buffered = true)
{
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(hwnd, &ps);
        RECT rc;
        ::GetClientRect(hwnd, &rc);
        if (!buffered) {
            draw(dc);
        } else if (!::IsRectEmpty(&rc)) {
            CMemDC mem(dc, &rc);
            draw(mem.GetSafeHdc());
        }
        ::EndPaint(hwnd, &ps);
        result = 0;
        return TRUE;
    }
    case WM_PRINTCLIENT:
        draw(reinterpret_cast<HDC>(w));
        result = 0;
        return TRUE;
    case WM_ERASEBKGND:
        result = 1;
        return TRUE;
    default:
        return FALSE;
    }
}
