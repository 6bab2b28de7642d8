/*
 * Loads system DLLs by full path from the system directory and reaches common-controls functions
 * without linking to them. The common controls library is loaded and initialised once. Each
 * image-list wrapper looks up its entry point on its first call, keeps it in a function-local
 * static, and returns a failure value when the entry point was not found.
 */
#include "fw/sysdll.h"

#include <commctrl.h>
#include <cstring>

HMODULE LoadSystemLibrary(const char* name)
{
    // Only bare file names are taken; an empty name or one holding a separator loads nothing.
    if (!name || !*name || std::strchr(name, '\\') || std::strchr(name, '/')) return nullptr;
    char path[MAX_PATH];
    UINT n = GetSystemDirectoryA(path, MAX_PATH);
    // The directory, a backslash, the name and the terminator must fit; for example, 19 characters
    // of directory and "psapi.dll" need 30 of the 260.
    if (n == 0 || n + 1 + std::strlen(name) >= MAX_PATH) return nullptr;
    std::strcat(path, "\\");
    std::strcat(path, name);
    return LoadLibraryA(path);
}

namespace {

HMODULE g_commonControls = nullptr;

// A function of the common controls, loading them first.
template <class FN>
FN CommonControlsProc(const char* entry)
{
    VltEnsureCommonControls();
    return GetSystemProc<FN>(g_commonControls, entry);
}

}  // namespace

void VltEnsureCommonControls()
{
    // Windows are made on the UI thread only, so a plain flag is enough.
    static bool done = false;
    if (done) return;
    // The flag is set before loading, so a failed load is not retried.
    done = true;
    g_commonControls = LoadSystemLibrary("comctl32.dll");
    using InitFn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    InitFn init = GetSystemProc<InitFn>(g_commonControls, "InitCommonControlsEx");
    // This registers the Windows 95 control classes, date and time pickers, and the extended combo
    // box.
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_USEREX_CLASSES};
    if (init) init(&icc);
}

HIMAGELIST VltImageList_Create(int cx, int cy, UINT flags, int initial, int grow)
{
    // The lookup runs once per wrapper; a lookup that failed stays cached, so every call then
    // returns null.
    static auto fn = CommonControlsProc<decltype(&ImageList_Create)>("ImageList_Create");
    return fn ? fn(cx, cy, flags, initial, grow) : nullptr;
}

BOOL VltImageList_Destroy(HIMAGELIST list)
{
    static auto fn = CommonControlsProc<decltype(&ImageList_Destroy)>("ImageList_Destroy");
    return fn ? fn(list) : FALSE;
}

int VltImageList_GetImageCount(HIMAGELIST list)
{
    static auto fn = CommonControlsProc<decltype(&ImageList_GetImageCount)>("ImageList_GetImageCount");
    return fn ? fn(list) : 0;
}

int VltImageList_AddMasked(HIMAGELIST list, HBITMAP bitmap, COLORREF mask)
{
    static auto fn = CommonControlsProc<decltype(&ImageList_AddMasked)>("ImageList_AddMasked");
    return fn ? fn(list, bitmap, mask) : -1;
}

HIMAGELIST VltImageList_Duplicate(HIMAGELIST list)
{
    static auto fn = CommonControlsProc<decltype(&ImageList_Duplicate)>("ImageList_Duplicate");
    return fn ? fn(list) : nullptr;
}

HIMAGELIST VltImageList_LoadImageA(HINSTANCE instance, LPCSTR name, int cx, int grow, COLORREF mask, UINT type,
                                   UINT flags)
{
    static auto fn = CommonControlsProc<decltype(&ImageList_LoadImageA)>("ImageList_LoadImageA");
    return fn ? fn(instance, name, cx, grow, mask, type, flags) : nullptr;
}

BOOL VltImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy)
{
    static auto fn = CommonControlsProc<decltype(&ImageList_GetIconSize)>("ImageList_GetIconSize");
    return fn ? fn(list, cx, cy) : FALSE;
}

BOOL VltImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style)
{
    static auto fn = CommonControlsProc<decltype(&ImageList_Draw)>("ImageList_Draw");
    return fn ? fn(list, index, dc, x, y, style) : FALSE;
}
