/*
 * Gives the UI controls access to optional system drawing entries and to the parent window's
 * background. Each entry point is looked up once per process through a function-local static, and
 * the result, or nullptr, is reused on every call. FillGradient takes the GradientFill pointer as
 * a parameter, so callers pass GradientFillEntry() or their own function. ThemeApi builds its
 * table of theme functions in one lambda the first time it is called.
 */
#include "gdi_extras.h"

#include "fw/sysdll.h"

namespace vltui {

GradientFillFn GradientFillEntry()
{
    // Loaded once for the process; the library stays loaded like any system library.
    static GradientFillFn fn = GetSystemProc<GradientFillFn>(LoadSystemLibrary("msimg32.dll"), "GradientFill");
    return fn;
}

AlphaBlendFn AlphaBlendEntry()
{
    // Same one-time lookup as GradientFillEntry, for AlphaBlend.
    static AlphaBlendFn fn = GetSystemProc<AlphaBlendFn>(LoadSystemLibrary("msimg32.dll"), "AlphaBlend");
    return fn;
}

BOOL FillGradient(HDC dc, const RECT& r, COLORREF c1, COLORREF c2, bool vertical, GradientFillFn fn)
{
    // An empty or inverted rectangle, or a missing entry, returns FALSE without drawing.
    if (!fn || r.right <= r.left || r.bottom <= r.top) return FALSE;
    TRIVERTEX v[2];
    v[0].x = r.left;
    v[0].y = r.top;
    // TRIVERTEX channels are 16-bit, so each 8-bit value moves to the high byte; 0xFF becomes
    // 0xFF00.
    v[0].Red = static_cast<COLOR16>(GetRValue(c1) << 8);
    v[0].Green = static_cast<COLOR16>(GetGValue(c1) << 8);
    v[0].Blue = static_cast<COLOR16>(GetBValue(c1) << 8);
    v[0].Alpha = 0;
    v[1].x = r.right;
    v[1].y = r.bottom;
    v[1].Red = static_cast<COLOR16>(GetRValue(c2) << 8);
    v[1].Green = static_cast<COLOR16>(GetGValue(c2) << 8);
    v[1].Blue = static_cast<COLOR16>(GetBValue(c2) << 8);
    v[1].Alpha = 0;
    // The rectangle runs from vertex 0 at the top-left to vertex 1 at the bottom-right.
    GRADIENT_RECT gr{0, 1};
    return fn(dc, v, 2, &gr, 1, vertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
}

void PaintParentBackground(HWND child, HDC dc)
{
    HWND parent = ::GetParent(child);
    RECT rc;
    ::GetClientRect(child, &rc);
    if (!parent) {
        ::FillRect(dc, &rc, ::GetSysColorBrush(COLOR_BTNFACE));
        return;
    }
    POINT origin{0, 0};
    ::MapWindowPoints(child, parent, &origin, 1);
    int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, rc.left, rc.top, rc.right, rc.bottom);
    POINT old;
    ::OffsetViewportOrgEx(dc, -origin.x, -origin.y, &old);
    ::SendMessageA(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    ::SendMessageA(parent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    ::RestoreDC(dc, saved);
}

const CThemeApi& ThemeApi()
{
    // The lambda runs once; any entry that is missing stays nullptr, so callers check each pointer
    // before calling it.
    static const CThemeApi api = [] {
        CThemeApi a;
        a.module = LoadSystemLibrary("UxTheme.dll");
        if (a.module) {
            a.IsThemeActive = GetSystemProc<decltype(a.IsThemeActive)>(a.module, "IsThemeActive");
            a.OpenThemeData = GetSystemProc<decltype(a.OpenThemeData)>(a.module, "OpenThemeData");
            a.CloseThemeData = GetSystemProc<decltype(a.CloseThemeData)>(a.module, "CloseThemeData");
            a.DrawThemeBackground = GetSystemProc<decltype(a.DrawThemeBackground)>(a.module, "DrawThemeBackground");
            a.EnableThemeDialogTexture =
                GetSystemProc<decltype(a.EnableThemeDialogTexture)>(a.module, "EnableThemeDialogTexture");
        }
        return a;
    }();
    return api;
}

}  // namespace vltui
