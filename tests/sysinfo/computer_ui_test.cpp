// The computer page in the real program under Xvfb: System information → Computer, opened with an
// empty box, "Actualizar" pressed, the report shown with every section that Wine can give and the
// partitions marked unavailable. The window is captured as C:\Veltra\artifacts\computer.bmp for the
// README's screenshot.
#include "resource.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

using namespace vlttest;

namespace {

const UINT kQuery = RegisterWindowMessageA("VLT6_STATE_QUERY");

template <class Pred>
bool PumpUntil(Pred pred, DWORD timeoutMs = 20000)
{
    DWORD start = GetTickCount();
    while (GetTickCount() - start < timeoutMs) {
        if (pred()) return true;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        Sleep(25);
    }
    return pred();
}

// An edit box of another process answers WM_GETTEXT (GetWindowText reads the caption store).
std::string Text(HWND h)
{
    char buf[8192] = {};
    if (h) SendMessageA(h, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf));
    return buf;
}

HWND VisibleItemPage(HWND main)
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
std::string CaptureWindow(HWND h, size_t* colours)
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

bool Contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

}  // namespace

TEST(ComputerPageInProgram, RefreshShowsTheReportWithPartitionsMarkedUnavailable)
{
    ScratchKey options(HKEY_LOCAL_MACHINE, "SOFTWARE\\Orvanti");
    ChildProgram program;
    ASSERT_TRUE(program.Start());
    HWND main = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (main = FindWindowA("VLT6_APP", nullptr)) && IsWindowVisible(main); }, 30000));

    // System information → Computer.
    SendMessageA(main, WM_COMMAND, 0x9005, 0);
    HWND title = reinterpret_cast<HWND>(SendMessageA(main, kQuery, 4, 1));
    ASSERT_NE(nullptr, title);
    SendMessageA(title, WM_COMMAND, MAKEWPARAM(IDC_STATUS_ITEM_COMPUTER, STN_CLICKED), 0);
    HWND page = VisibleItemPage(main);
    ASSERT_NE(nullptr, page);
    HWND box = GetDlgItem(page, IDC_COMPUTER_REPORT);
    HWND button = GetDlgItem(page, IDC_COMPUTER_REFRESH);
    ASSERT_NE(nullptr, box);
    ASSERT_NE(nullptr, button);
    EXPECT_EQ("", Text(box)) << "the report is made only on request";
    EXPECT_EQ("Actualizar", Text(button));
    RECT br{}, pr{};
    GetWindowRect(box, &br);
    GetWindowRect(page, &pr);
    EXPECT_EQ(80, br.left - pr.left);
    EXPECT_EQ(85, br.top - pr.top);

    SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_COMPUTER_REFRESH, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    ASSERT_TRUE(PumpUntil([&] { return Contains(Text(box), "Actualizar frecuencia:"); })) << Text(box);
    const std::string text = Text(box);
    for (const char* part : {"Nombre proveedor CPU:\t", "Memoria en uso:\t", "N\xFAmero de unidades de disco duro:\t1\r\n",
                             "----- Volumen de unidad (C:\\) -----\r\n",
                             "Particiones:\tno disponible (no se puede leer la tabla de particiones de la unidad "
                             "f\xEDsica 0 (error 50))\r\n",
                             "Resoluci\xF3n de pantalla:\t\t1024 x 768\r\n"}) {
        EXPECT_TRUE(Contains(text, part)) << part << "\n" << text;
    }

    RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    DWORD_PTR r = 0;
    SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &r);
    std::string picture;
    size_t colours = 0;
    PumpUntil([&] {
        picture = CaptureWindow(main, &colours);
        return colours > 3000;
    });
    const CString path = ArtifactsFolder() + "\\computer.bmp";
    WriteFileBytes(path, picture);
    EXPECT_TRUE(FileExists(path));
}
