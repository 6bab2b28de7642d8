// Starts the control gallery, captures it from the screen with GDI once it is up, saves the capture
// and checks that the place of every registered control shows something (not one flat colour).
#include "gallery.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <fstream>
#include <set>
#include <sstream>

using namespace vlttest;

namespace {

// One manifest row: a slot's name and the screen rectangle of its control. The numbers are all
// zero when the control was not made.
struct SlotPlace {
    std::string name;
    RECT rect;
};

// Fields are split on whitespace, so a name can't hold spaces. A row missing any field is skipped,
// and a missing file gives an empty list.
std::vector<SlotPlace> ReadManifest(const CString& path)
{
    std::vector<SlotPlace> slots;
    std::ifstream in(path.GetString());
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream row(line);
        SlotPlace s;
        row >> s.name >> s.rect.left >> s.rect.top >> s.rect.right >> s.rect.bottom;
        if (row) slots.push_back(s);
    }
    return slots;
}

// Copies a screen area once, at construction, into a top-down 32-bit DIB section. Row y of the
// area then starts at m_bits + y × m_w.
class ScreenShot {
public:
    explicit ScreenShot(const RECT& area) : m_area(area)
    {
        m_w = area.right - area.left;
        m_h = area.bottom - area.top;
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = m_w;
        bi.bmiHeader.biHeight = -m_h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        m_bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
        HDC screen = GetDC(nullptr);
        HDC mem = CreateCompatibleDC(screen);
        HGDIOBJ old = SelectObject(mem, m_bmp);
        BitBlt(mem, 0, 0, m_w, m_h, screen, area.left, area.top, SRCCOPY);
        SelectObject(mem, old);
        DeleteDC(mem);
        ReleaseDC(nullptr, screen);
        // Makes sure GDI has finished the copy before the bits are read.
        GdiFlush();
    }
    ~ScreenShot() { DeleteObject(m_bmp); }

    // Distinct colours inside a screen rectangle.
    size_t Colours(const RECT& r) const
    {
        // The rectangle is clipped to the captured area, so one lying wholly outside gives 0. The
        // top byte is masked off, so only RGB counts. A slot in one flat colour gives 1, which the
        // test treats as blank.
        std::set<DWORD> seen;
        for (LONG y = std::max(r.top, m_area.top); y < std::min(r.bottom, m_area.bottom); ++y)
            for (LONG x = std::max(r.left, m_area.left); x < std::min(r.right, m_area.right); ++x)
                seen.insert(m_bits[(y - m_area.top) * m_w + (x - m_area.left)] & 0xFFFFFF);
        return seen.size();
    }

    bool SaveBmp(const CString& path) const
    {
        // With 14- and 40-byte headers the pixels start at byte 54. For example, a 640×700 capture
        // gives 1,792,000 pixel bytes and a file of 1,792,054. Success only means the file exists
        // afterwards.
        BITMAPFILEHEADER fh{};
        BITMAPINFOHEADER ih{};
        ih.biSize = sizeof ih;
        ih.biWidth = m_w;
        ih.biHeight = -m_h;
        ih.biPlanes = 1;
        ih.biBitCount = 32;
        ih.biSizeImage = m_w * m_h * 4;
        fh.bfType = 0x4D42;
        fh.bfOffBits = sizeof fh + sizeof ih;
        fh.bfSize = fh.bfOffBits + ih.biSizeImage;
        std::string bytes(reinterpret_cast<const char*>(&fh), sizeof fh);
        bytes.append(reinterpret_cast<const char*>(&ih), sizeof ih);
        bytes.append(reinterpret_cast<const char*>(m_bits), ih.biSizeImage);
        WriteFileBytes(path, bytes);
        return FileExists(path);
    }

private:
    RECT m_area;
    int m_w = 0, m_h = 0;
    HBITMAP m_bmp = nullptr;
    DWORD* m_bits = nullptr;
};

class Gallery {
public:
    bool Start(const CString& manifest)
    {
        STARTUPINFOA si{};
        si.cb = sizeof si;
        // CreateProcessA needs a writable command line, which GetBuffer provides.
        CString line = "\"" + ProgramDir() + "\\vltgallery.exe\" --manifest \"" + manifest + "\"";
        return CreateProcessA(nullptr, line.GetBuffer(line.GetLength() + 1), nullptr, nullptr, FALSE, 0, nullptr,
                              ProgramDir(), &si, &m_pi) != 0;
    }
    // Skipped if no process was started. Otherwise the window, found by its title, is asked to
    // close, and the process is killed after 10 s.
    ~Gallery()
    {
        if (!m_pi.hProcess) return;
        HWND h = FindWindowA(nullptr, VLT_GALLERY_TITLE);
        if (h) PostMessageA(h, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(m_pi.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(m_pi.hProcess, 1);
        CloseHandle(m_pi.hProcess);
        CloseHandle(m_pi.hThread);
    }
    PROCESS_INFORMATION m_pi{};
};

}  // namespace

TEST(ControlGallery, EveryRegisteredControlShowsOnTheCapturedWindow)
{
    CString folder = FreshFolder("gallery");
    CString manifest = folder + "\\slots.txt";
    Gallery gallery;
    ASSERT_TRUE(gallery.Start(manifest));

    // Up means: the window exists and has written where its controls stand.
    HWND window = nullptr;
    // Polls every 100 ms for up to 30 s. The manifest is renamed into place only when complete, so
    // once it exists every slot is listed.
    for (int i = 0; i < 300 && !(window && FileExists(manifest)); ++i) {
        Sleep(100);
        window = FindWindowA(nullptr, VLT_GALLERY_TITLE);
    }
    ASSERT_NE(nullptr, window) << "the gallery did not come up";
    std::vector<SlotPlace> slots = ReadManifest(manifest);
    ASSERT_FALSE(slots.empty());

    RECT area;
    GetWindowRect(window, &area);
    // The union takes in the sliding panel even where it lies outside the window.
    for (const SlotPlace& s : slots) UnionRect(&area, &area, &s.rect);

    // The screen is read until every control has painted (the X server draws asynchronously).
    std::vector<std::string> blank;
    // Up to 50 captures, 200 ms apart. The capture is saved once no slot is blank, or on the last
    // try, and the blank slots of that capture fail the test.
    for (int attempt = 0; attempt < 50; ++attempt) {
        Sleep(200);
        ScreenShot shot(area);
        blank.clear();
        for (const SlotPlace& s : slots)
            if (IsRectEmpty(&s.rect) || shot.Colours(s.rect) < 2) blank.push_back(s.name);
        if (blank.empty() || attempt == 49) {
            EXPECT_TRUE(shot.SaveBmp(ArtifactsFolder() + "\\gallery.bmp"));
            break;
        }
    }
    for (const std::string& name : blank) ADD_FAILURE() << "slot \"" << name << "\" is blank or missing";
    printf("%u slots checked, capture %ldx%ld at %ld,%ld\n", static_cast<unsigned>(slots.size()),
           area.right - area.left, area.bottom - area.top, area.left, area.top);
}
