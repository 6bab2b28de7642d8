// Driving the real program's window from a UI test: the state query the main window answers, a
// message pump that waits for a condition, the text of another process's control, the item page
// that shows, and a capture of a window's screen rectangle.
#pragma once

#include <windows.h>

#include "test_support.h"

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace vlttest {

inline const UINT kQuery = RegisterWindowMessageA("VLT6_STATE_QUERY");

// PollUntil that dispatches this thread's messages before each check.
template <class Pred>
bool PumpUntil(Pred pred, DWORD timeoutMs = 20000)
{
    return PollUntil([&pred] {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        return pred();
    }, timeoutMs);
}

// An edit box of another process answers WM_GETTEXT (GetWindowText reads the caption store).
inline std::string Text(HWND h)
{
    std::vector<char> buf(65536 * 4);
    if (h) SendMessageA(h, WM_GETTEXT, buf.size(), reinterpret_cast<LPARAM>(buf.data()));
    return buf.data();
}

inline HWND VisibleItemPage(HWND main)
{
    for (HWND child = GetWindow(main, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char cls[32] = {};
        GetClassNameA(child, cls, sizeof cls);
        if (strcmp(cls, "#32770") || !IsWindowVisible(child)) continue;
        bool title = false;
        for (int t = 0; t < 6; ++t) title = title || child == reinterpret_cast<HWND>(SendMessageA(main, kQuery, 4, t));
        if (!title) return child;
    }
    return nullptr;
}

// The window's rectangle of the screen as a 32-bit BMP file's bytes, and how many colours it shows.
inline std::string CaptureWindow(HWND h, size_t* colours)
{
    RECT r{};
    GetWindowRect(h, &r);
    const int w = r.right - r.left, ht = r.bottom - r.top;
    BITMAPINFOHEADER ih{};
    ih.biSize = sizeof ih;
    ih.biWidth = w;
    ih.biHeight = -ht;
    ih.biPlanes = 1;
    ih.biBitCount = 32;
    ih.biSizeImage = static_cast<DWORD>(w * ht * 4);
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&ih), DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, w, ht, screen, r.left, r.top, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    GdiFlush();
    BITMAPFILEHEADER fh{};
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof fh + sizeof ih;
    fh.bfSize = fh.bfOffBits + ih.biSizeImage;
    std::string bytes(reinterpret_cast<const char*>(&fh), sizeof fh);
    bytes.append(reinterpret_cast<const char*>(&ih), sizeof ih);
    bytes.append(static_cast<const char*>(bits), ih.biSizeImage);
    std::set<unsigned> seen;
    const unsigned* px = static_cast<const unsigned*>(bits);
    for (int i = 0; i < w * ht; ++i) seen.insert(px[i] & 0xFFFFFF);
    *colours = seen.size();
    DeleteObject(bmp);
    return bytes;
}

struct CProcessWindowSearch {
    DWORD pid;
    const char* cls;
    const char* caption;
    bool hiddenToo;
    HWND found;
    static BOOL CALLBACK Visit(HWND h, LPARAM arg)
    {
        CProcessWindowSearch* s = reinterpret_cast<CProcessWindowSearch*>(arg);
        DWORD owner = 0;
        GetWindowThreadProcessId(h, &owner);
        char name[32] = {};
        GetClassNameA(h, name, sizeof name);
        if (owner != s->pid || (!s->hiddenToo && !IsWindowVisible(h)) || (s->cls && strcmp(name, s->cls)) ||
            Text(h) != s->caption)
            return TRUE;
        s->found = h;
        return FALSE;
    }
};

// The top-level window of process pid with this class (any class when null) and caption; only a
// visible one unless hiddenToo.
inline HWND FindProcessWindow(DWORD pid, const char* cls, const char* caption, bool hiddenToo = false)
{
    CProcessWindowSearch search{pid, cls, caption, hiddenToo, nullptr};
    EnumWindows(&CProcessWindowSearch::Visit, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The texts of a message box's static controls, joined.
inline std::string BoxText(HWND box)
{
    std::string text;
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char cls[32] = {};
        GetClassNameA(c, cls, sizeof cls);
        if (!_stricmp(cls, "Static")) text += Text(c);
    }
    return text;
}

// Waits for the program's message box (caption "Veltra"), gives its text and answers it with the
// button; false when none came.
inline bool AnswerMessageBox(DWORD pid, UINT button, std::string& text, DWORD timeoutMs = 60000)
{
    HWND box = nullptr;
    if (!PumpUntil([&] { return (box = FindProcessWindow(pid, "#32770", "Veltra")) != nullptr; }, timeoutMs)) return false;
    text = BoxText(box);
    PostMessageA(box, WM_COMMAND, button, 0);
    PumpUntil([&] { return !IsWindow(box); });
    return true;
}

// Shows the topic (its button's command) and opens one of its title page's items; the item page
// that shows then, or null.
inline HWND OpenItem(HWND main, UINT topicCommand, int topic, UINT item)
{
    SendMessageA(main, WM_COMMAND, topicCommand, 0);
    HWND title = reinterpret_cast<HWND>(SendMessageA(main, kQuery, 4, topic));
    if (!title) return nullptr;
    SendMessageA(title, WM_COMMAND, MAKEWPARAM(item, STN_CLICKED), 0);
    return VisibleItemPage(main);
}

// Repaints the window and saves it as ArtifactsFolder()\name once the capture shows more than
// minColours colours (the window has painted); true when the file was written.
inline bool SavePicture(HWND h, const char* name, size_t minColours = 1000)
{
    RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    DWORD_PTR r = 0;
    SendMessageTimeoutA(h, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &r);
    std::string picture;
    size_t colours = 0;
    PumpUntil([&] {
        picture = CaptureWindow(h, &colours);
        return colours > minColours;
    });
    const CString path = ArtifactsFolder() + "\\" + name;
    WriteFileBytes(path, picture);
    return FileExists(path);
}

// Saves the window's screen rectangle as a BMP file.
inline void SaveWindow(HWND h, const char* path)
{
    size_t colours = 0;
    WriteFileBytes(path, CaptureWindow(h, &colours));
}

inline bool Contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

}  // namespace vlttest
