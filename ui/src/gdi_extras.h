// Drawing helpers shared by the controls of this library: the optional system drawing libraries
// ("msimg32.dll", "UxTheme.dll", loaded from the system folder only) and the parent's background.
#pragma once

#include "fw/fwdefs.h"

namespace vltui {

typedef BOOL(WINAPI* GradientFillFn)(HDC, PTRIVERTEX, ULONG, PVOID, ULONG, ULONG);

// "GradientFill" of "msimg32.dll", or nullptr when the library or the entry is missing.
GradientFillFn GradientFillEntry();

typedef BOOL(WINAPI* AlphaBlendFn)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);

// "AlphaBlend" of "msimg32.dll", or nullptr when the library or the entry is missing.
AlphaBlendFn AlphaBlendEntry();

// Fills r with a gradient from c1 to c2 (horizontal or vertical); FALSE when GradientFill is missing.
BOOL FillGradient(HDC dc, const RECT& r, COLORREF c1, COLORREF c2, bool vertical, GradientFillFn fn);

// Draws the part of the parent window that lies under `child` into dc (whose origin is the child's
// client origin), the way the parent paints its own background.
void PaintParentBackground(HWND child, HDC dc);

// The theme entries of "UxTheme.dll"; each is nullptr when missing.
struct CThemeApi {
    HMODULE module = nullptr;
    BOOL(WINAPI* IsThemeActive)() = nullptr;
    HANDLE(WINAPI* OpenThemeData)(HWND, LPCWSTR) = nullptr;
    HRESULT(WINAPI* CloseThemeData)(HANDLE) = nullptr;
    HRESULT(WINAPI* DrawThemeBackground)(HANDLE, HDC, int, int, const RECT*, const RECT*) = nullptr;
    HRESULT(WINAPI* EnableThemeDialogTexture)(HWND, DWORD) = nullptr;
};
const CThemeApi& ThemeApi();

}  // namespace vltui
