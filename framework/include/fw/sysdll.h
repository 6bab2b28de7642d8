// Loading system libraries at run time: always by full path from the system folder, never through
// the search order, so a library of the same name in the program's or the current folder is not
// picked up.
#pragma once

#include "fw/fwdefs.h"

#include <commctrl.h>

// LoadLibrary of <system folder>\name; nullptr when the library is absent (callers work without it).
VLT_FW_API HMODULE LoadSystemLibrary(const char* name);

// The common controls library (comctl32) is loaded when it is first needed, not at start-up: the
// program does not link it. VltEnsureCommonControls loads it (from the system folder) and registers
// its window classes, once. Every place that makes a window of its classes (list and tree views,
// progress bars, tab controls, tooltips) calls it first; the dialog layer does so by itself for a
// template that names one. Its functions are reached through the VltImageList_ calls below, which
// load it too; each does what the function of the same name does, and fails as it would (null, -1,
// FALSE) when the library or the function is missing.
VLT_FW_API void VltEnsureCommonControls();
VLT_FW_API HIMAGELIST VltImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
VLT_FW_API BOOL VltImageList_Destroy(HIMAGELIST list);
VLT_FW_API int VltImageList_GetImageCount(HIMAGELIST list);
VLT_FW_API int VltImageList_AddMasked(HIMAGELIST list, HBITMAP bitmap, COLORREF mask);
VLT_FW_API HIMAGELIST VltImageList_Duplicate(HIMAGELIST list);
VLT_FW_API HIMAGELIST VltImageList_LoadImageA(HINSTANCE instance, LPCSTR name, int cx, int grow, COLORREF mask,
                                              UINT type, UINT flags);
VLT_FW_API BOOL VltImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
VLT_FW_API BOOL VltImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);

// A typed GetProcAddress: nullptr when the module or the entry is missing.
template <class FN>
FN GetSystemProc(HMODULE module, const char* entry)
{
    return module ? reinterpret_cast<FN>(reinterpret_cast<void*>(GetProcAddress(module, entry))) : nullptr;
}
