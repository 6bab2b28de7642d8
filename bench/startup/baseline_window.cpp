// The baseline of the start-up benchmark: a program that shows one plain window and waits, started
// and measured the same way as Veltra.
#include <windows.h>

namespace {
LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(h, msg, w, l);
}
}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "VLT6_BASELINE";
    if (!RegisterClassA(&wc)) return 1;
    HWND h = CreateWindowExA(0, "VLT6_BASELINE", "Baseline", WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX, 100, 100, 702, 542,
                             nullptr, nullptr, instance, nullptr);
    if (!h) return 1;
    // Shown the way a modal dialog shows: activated first, then shown when the queue is empty.
    SetForegroundWindow(h);
    SetFocus(h);
    MSG peek;
    while (PeekMessageA(&peek, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&peek);
    ShowWindow(h, SW_SHOWNORMAL);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
