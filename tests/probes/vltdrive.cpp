// Drives a running Veltra from outside, for the screenshot script: waits for its main window, sends
// it commands and answers where it stands on the screen.
//   vltdrive wait            waits (at most 30 s) until the main window is visible
//   vltdrive command ID      sends WM_COMMAND ID (decimal or 0x hexadecimal) and waits until it is handled
//   vltdrive item T ID       clicks topic item ID of the title page of topic T
//   vltdrive rect            prints "x y width height" of the main window
//   vltdrive helprect        the same for the help panel
//   vltdrive pageitem ID     clicks topic item ID of the item page shown (the optimization tools)
//   vltdrive pagecheck ID    clicks button or check box ID of the item page shown
//   vltdrive pagelist ID N   chooses row N of list box ID of the item page shown, as a click does
//   vltdrive pageenabled ID  waits (at most 300 s) until control ID of the item page shown is enabled
//   vltdrive monitor ID      sends WM_COMMAND ID to the memory monitor bar
//   vltdrive monitorrect     "x y width height" of the memory monitor bar
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
HWND MainWindow() { return FindWindowA("VLT6_APP", nullptr); }
HWND MonitorBar() { return FindWindowA("#32770", "Monitor de memoria de Veltra"); }

// The item page shown in the main window: a visible dialog child that is not a title page.
HWND ShownItemPage(HWND main)
{
    UINT query = RegisterWindowMessageA("VLT6_STATE_QUERY");
    for (HWND child = GetWindow(main, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char cls[32] = {};
        GetClassNameA(child, cls, sizeof cls);
        if (std::strcmp(cls, "#32770") || !IsWindowVisible(child)) continue;
        bool title = false;
        for (int t = 0; t < 6; ++t) title = title || child == reinterpret_cast<HWND>(SendMessageA(main, query, 4, t));
        if (!title) return child;
    }
    return nullptr;
}

int PrintRect(HWND h)
{
    RECT r{};
    if (!h || !GetWindowRect(h, &r)) return 1;
    std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
    return 0;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) return 2;
    if (!std::strcmp(argv[1], "wait")) {
        for (int i = 0; i < 600; ++i) {
            HWND h = MainWindow();
            if (h && IsWindowVisible(h)) return 0;
            Sleep(50);
        }
        return 1;
    }
    HWND main = MainWindow();
    if (!main) return 1;
    if (!std::strcmp(argv[1], "command") && argc > 2) {
        DWORD_PTR r = 0;
        UINT id = static_cast<UINT>(std::strtoul(argv[2], nullptr, 0));
        return SendMessageTimeoutA(main, WM_COMMAND, id, 0, SMTO_ABORTIFHUNG, 10000, &r) ? 0 : 1;
    }
    if (!std::strcmp(argv[1], "rect")) return PrintRect(main);
    if (!std::strcmp(argv[1], "item") && argc > 3) {
        // A click on topic item ID of the title page of topic T: "item T ID".
        UINT query = RegisterWindowMessageA("VLT6_STATE_QUERY");
        HWND page = reinterpret_cast<HWND>(SendMessageA(main, query, 4, std::atoi(argv[2])));
        int id = static_cast<int>(std::strtoul(argv[3], nullptr, 0));
        if (!page) return 1;
        DWORD_PTR r = 0;
        return SendMessageTimeoutA(page, WM_COMMAND, MAKEWPARAM(id, STN_CLICKED),
                                   reinterpret_cast<LPARAM>(GetDlgItem(page, id)), SMTO_ABORTIFHUNG, 10000, &r) ? 0 : 1;
    }
    if (!std::strcmp(argv[1], "pageenabled") && argc > 2) {
        int id = static_cast<int>(std::strtoul(argv[2], nullptr, 0));
        for (int i = 0; i < 6000; ++i) {
            HWND page = ShownItemPage(main);
            if (page && IsWindowEnabled(GetDlgItem(page, id))) return 0;
            Sleep(50);
        }
        return 1;
    }
    if (!std::strcmp(argv[1], "pageitem") && argc > 2) {
        HWND page = ShownItemPage(main);
        int id = static_cast<int>(std::strtoul(argv[2], nullptr, 0));
        if (!page) return 1;
        DWORD_PTR r = 0;
        return SendMessageTimeoutA(page, WM_COMMAND, MAKEWPARAM(id, STN_CLICKED),
                                   reinterpret_cast<LPARAM>(GetDlgItem(page, id)), SMTO_ABORTIFHUNG, 10000, &r) ? 0 : 1;
    }
    if (!std::strcmp(argv[1], "pagecheck") && argc > 2) {
        HWND page = ShownItemPage(main);
        HWND control = page ? GetDlgItem(page, static_cast<int>(std::strtoul(argv[2], nullptr, 0))) : nullptr;
        DWORD_PTR r = 0;
        return control && SendMessageTimeoutA(control, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 10000, &r) ? 0 : 1;
    }
    if (!std::strcmp(argv[1], "pagelist") && argc > 3) {
        HWND page = ShownItemPage(main);
        int id = static_cast<int>(std::strtoul(argv[2], nullptr, 0));
        HWND list = page ? GetDlgItem(page, id) : nullptr;
        if (!list) return 1;
        DWORD_PTR r = 0;
        SendMessageTimeoutA(list, LB_SETCURSEL, static_cast<WPARAM>(std::atoi(argv[3])), 0, SMTO_ABORTIFHUNG, 10000, &r);
        return SendMessageTimeoutA(page, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list),
                                   SMTO_ABORTIFHUNG, 10000, &r) ? 0 : 1;
    }
    if (!std::strcmp(argv[1], "monitor") && argc > 2) {
        DWORD_PTR r = 0;
        UINT id = static_cast<UINT>(std::strtoul(argv[2], nullptr, 0));
        return MonitorBar() && SendMessageTimeoutA(MonitorBar(), WM_COMMAND, id, 0, SMTO_ABORTIFHUNG, 10000, &r) ? 0 : 1;
    }
    if (!std::strcmp(argv[1], "monitorrect")) return PrintRect(MonitorBar());
    if (!std::strcmp(argv[1], "helprect")) {
        UINT query = RegisterWindowMessageA("VLT6_STATE_QUERY");
        return PrintRect(reinterpret_cast<HWND>(SendMessageA(main, query, 3, 0)));
    }
    return 2;
}
