// Skinned dialogs, sliding panels and bars, and the bitmap controls, on real windows under Xvfb.
// Slides run on a fake clock: the test counts the pauses instead of waiting for them.
#include "bmp_button.h"
#include "gif_anim.h"
#include "label.h"
#include "skinable_dialog.h"
#include "test_support.h"
#include "ui_test_res.h"

#include "fw/app.h"
#include "fw/clock.h"
#include <commctrl.h>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Skins key out pure green, button bitmaps pure magenta.
const COLORREF kGreen = RGB(0, 255, 0);
const COLORREF kMagenta = RGB(255, 0, 255);

// Dispatches every message already queued for this thread and returns when none remain, without
// waiting for more.
void Pump()
{
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

// Screen coordinates of the window; r starts zeroed, so a failed call gives an empty rectangle.
RECT WindowRect(HWND h)
{
    RECT r{};
    GetWindowRect(h, &r);
    return r;
}

// What a window draws of itself through WM_PRINTCLIENT, as pixels of a memory bitmap.
class Capture {
public:
    // Makes a top-down w × h 32-bit section selected into its own memory DC; m_bits points at its
    // pixels, so At reads row y from index y × w.
    Capture(int w, int h) : m_w(w), m_h(h)
    {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        m_bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
        m_dc = CreateCompatibleDC(nullptr);
        m_old = SelectObject(m_dc, m_bmp);
    }
    // The original bitmap is selected back first, because a bitmap still selected into a DC cannot
    // be deleted.
    ~Capture()
    {
        SelectObject(m_dc, m_old);
        DeleteDC(m_dc);
        DeleteObject(m_bmp);
    }
    // Paints the whole picture one colour, a known background before drawing.
    void Fill(COLORREF c)
    {
        RECT r{0, 0, m_w, m_h};
        HBRUSH b = CreateSolidBrush(c);
        FillRect(m_dc, &r, b);
        DeleteObject(b);
    }
    // WM_PRINTCLIENT with PRF_CLIENT asks the window to draw its client area into this DC;
    // GdiFlush makes that drawing visible in m_bits before At reads it.
    void Print(HWND h) { SendMessageA(h, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(m_dc), PRF_CLIENT); GdiFlush(); }
    COLORREF At(int x, int y) const
    {
        // Stored pixels are 0x00RRGGBB while RGB builds 0x00BBGGRR, so the channels are unpacked
        // and repacked to compare with RGB values.
        DWORD p = m_bits[y * m_w + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    // Number of pixels exactly equal to c, used to tell whether text in that colour was drawn at
    // all.
    int Count(COLORREF c) const
    {
        int n = 0;
        for (int y = 0; y < m_h; ++y)
            for (int x = 0; x < m_w; ++x) n += At(x, y) == c;
        return n;
    }
    HDC dc() const { return m_dc; }

private:
    int m_w, m_h;
    HBITMAP m_bmp;
    DWORD* m_bits = nullptr;
    HDC m_dc;
    HGDIOBJ m_old;
};

// A dialog that records what reaches it.
class HostDialog : public CSkinableDialog {
public:
    HostDialog() : CSkinableDialog(IDD_HOST) {}
    // Records wParam, which holds the control id in its low word and the notification code in its
    // high word, and reports the command handled.
    BOOL OnCommand(WPARAM w, LPARAM) override
    {
        commands.push_back(w);
        return TRUE;
    }
    // Notes the type of DC the painting arrives on (OBJ_MEMDC or OBJ_DC) before the normal skin
    // drawing.
    void OnDraw(HDC dc) override
    {
        drawnOn = GetObjectType(dc);
        CSkinableDialog::OnDraw(dc);
    }
    std::vector<WPARAM> commands;
    // Stays 0 until the first paint.
    DWORD drawnOn = 0;
};

class SkinWindows : public ::testing::Test {
protected:
    // Handles what destroying the test's windows left queued, so none of it reaches the next test.
    void TearDown() override { Pump(); }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Skinned dialog

TEST_F(SkinWindows, DialogTakesTheShapeOfItsSkin)
{
    CSkinableDialog dlg(IDD_SKIN_POPUP);
    ASSERT_TRUE(dlg.Create(IDD_SKIN_POPUP));
    EXPECT_FALSE(GetWindowLongA(dlg, GWL_STYLE) & WS_CAPTION);  // frameless
    // LoadBitmap returns 1 on success; tolerance 0x080808 cuts pixels up to 8 off the key on every
    // channel.
    ASSERT_EQ(1, dlg.LoadBitmap(IDB_SKIN_SHAPE, kGreen, 0x080808));

    // The body of the skin is a rounded rectangle (10,5)-(109,74): the window reaches to its far edges.
    RECT r = WindowRect(dlg);
    // The body ends at x 109 and y 74 and the window keeps the skin's origin, so it is 109 + 1 =
    // 110 wide and 74 + 1 = 75 tall, though the skin bitmap itself is 120 wide.
    EXPECT_EQ(110, r.right - r.left);
    EXPECT_EQ(75, r.bottom - r.top);

    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    // GetWindowRgn copies the window's region into rgn in window coordinates and returns ERROR
    // when the window has none.
    ASSERT_NE(ERROR, GetWindowRgn(dlg, rgn));
    struct { int x, y; bool inside; } points[] = {
        {5, 40, false},   // green margin
        {10, 5, false},   // rounded corner
        {50, 40, true},   // body
        {35, 25, false},  // near-green patch, 8 off per channel: cut by the tolerance
        {65, 25, true},   // 9 off: kept
        {60, 6, true},
    };
    for (const auto& p : points) EXPECT_EQ(p.inside, PtInRegion(rgn, p.x, p.y) != 0) << p.x << "," << p.y;
    DeleteObject(rgn);

    // The face is the skin bitmap.
    Capture cap(110, 75);
    // At (65, 25) the face shows the patch the tolerance kept, (9, 246, 9), exactly 9 off green on
    // each channel.
    cap.Print(dlg);
    EXPECT_EQ(RGB(0x20, 0x40, 0xA0), cap.At(50, 40));
    EXPECT_EQ(RGB(0x09, 0xF6, 0x09), cap.At(65, 25));

    // On the screen: inside the body the skin, in a cut corner whatever lies behind (the root window).
    SetWindowPos(dlg, HWND_TOPMOST, 200, 150, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    UpdateWindow(dlg);
    HDC screen = GetDC(nullptr);
    COLORREF inside = 0, corner = 0;
    // Polls up to 40 times at 50 ms, about 2 s, until the body shows the skin and the corner no
    // longer shows green.
    for (int i = 0; i < 40; ++i) {
        Pump();
        inside = GetPixel(screen, 250, 190);
        corner = GetPixel(screen, 201, 151);
        if (inside == RGB(0x20, 0x40, 0xA0) && corner != kGreen) break;
        Sleep(50);  // the X server applies the shape asynchronously
    }
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(RGB(0x20, 0x40, 0xA0), inside);
    // The corner must show neither the green key nor the skin face, only what lies under the
    // window.
    EXPECT_NE(kGreen, corner);
    EXPECT_NE(RGB(0x20, 0x40, 0xA0), corner);
    dlg.DestroyWindow();
}

TEST_F(SkinWindows, AllTransparentSkinLeavesAnInvisibleButLivingWindow)
{
    CSkinableDialog dlg(IDD_SKIN_POPUP);
    ASSERT_TRUE(dlg.Create(IDD_SKIN_POPUP));
    RECT before = WindowRect(dlg);
    // A skin with no opaque pixel gives an empty region: the window stays alive and keeps its
    // size, but nothing of it shows.
    ASSERT_EQ(1, dlg.LoadBitmap(IDB_SKIN_CLEAR, kGreen, 0x080808));
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(NULLREGION, GetWindowRgn(dlg, rgn));
    DeleteObject(rgn);
    EXPECT_TRUE(IsWindow(dlg));
    RECT after = WindowRect(dlg);
    EXPECT_TRUE(EqualRect(&before, &after));
    dlg.DestroyWindow();
}

TEST_F(SkinWindows, FailedLoadKeepsSizeRegionAndSkin)
{
    CSkinableDialog dlg(IDD_SKIN_POPUP);
    ASSERT_TRUE(dlg.Create(IDD_SKIN_POPUP));
    ASSERT_EQ(1, dlg.LoadBitmap(IDB_SKIN_SHAPE, kGreen, 0x080808));
    CISLDIB* skin = dlg.GetSkin();
    RECT before = WindowRect(dlg);
    // Resource 9999 does not exist, so the load returns 0.
    EXPECT_EQ(0, dlg.LoadBitmap(9999, kGreen, 0x080808));
    // Answers any message box the failed file load raises, so the test does not block.
    AfxMessageBoxHook old = AfxSetMessageBoxHook([](const char*, UINT) { return IDOK; });
    EXPECT_EQ(0, dlg.LoadBitmap("C:\\no\\such\\skin.bmp", kGreen, 0x080808));
    AfxSetMessageBoxHook(old);
    RECT after = WindowRect(dlg);
    EXPECT_TRUE(EqualRect(&before, &after));
    // The same skin object is kept, and the region is still the earlier skin's complex outline
    // with the body point inside.
    EXPECT_EQ(skin, dlg.GetSkin());
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    ASSERT_EQ(COMPLEXREGION, GetWindowRgn(dlg, rgn));
    EXPECT_TRUE(PtInRegion(rgn, 50, 40));
    DeleteObject(rgn);
    dlg.DestroyWindow();
}

TEST_F(SkinWindows, FixedSizeLoadAndSkinSwitch)
{
    CSkinableDialog dlg(IDD_SKIN_POPUP);
    ASSERT_TRUE(dlg.Create(IDD_SKIN_POPUP));
    // This form takes a fixed size and no tolerance; the window becomes 90 × 50 whatever the
    // skin's own size.
    ASSERT_EQ(1, dlg.LoadBitmap(90, 50, IDB_SKIN_SHAPE, kGreen));
    RECT r = WindowRect(dlg);
    EXPECT_EQ(90, r.right - r.left);
    EXPECT_EQ(50, r.bottom - r.top);
    // Pages switch skins: the later one replaces face and outline.
    ASSERT_EQ(1, dlg.LoadBitmap(IDB_SKIN_PANEL, kGreen, 0x080808));
    // The later load sizes the window to the panel skin, 100 × 60, and its outline now covers the
    // corner point (1, 1).
    r = WindowRect(dlg);
    EXPECT_EQ(100, r.right - r.left);
    EXPECT_EQ(60, r.bottom - r.top);
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    GetWindowRgn(dlg, rgn);
    EXPECT_TRUE(PtInRegion(rgn, 1, 1));
    DeleteObject(rgn);
    dlg.DestroyWindow();
}

TEST_F(SkinWindows, PaintingGoesThroughAMemoryContextUnlessDoubleBufferingIsOff)
{
    HostDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_HOST));
    ASSERT_EQ(1, dlg.LoadBitmap(IDB_SKIN_PANEL, kGreen, 0));
    // Double buffering is on by default, so OnDraw receives a memory DC.
    EXPECT_EQ(1, dlg.GetDoubleBuffer());
    dlg.ShowWindow(SW_SHOWNA);
    // Invalidate(FALSE) marks the client area without erasing, and UpdateWindow then sends
    // WM_PAINT at once, so drawnOn is set before the check.
    dlg.Invalidate(FALSE);
    dlg.UpdateWindow();
    EXPECT_EQ(static_cast<DWORD>(OBJ_MEMDC), dlg.drawnOn);
    // With double buffering off, painting goes straight to the window's DC.
    dlg.SetDoubleBuffer(0);
    dlg.Invalidate(FALSE);
    dlg.UpdateWindow();
    EXPECT_EQ(static_cast<DWORD>(OBJ_DC), dlg.drawnOn);
    dlg.DestroyWindow();
}

TEST_F(SkinWindows, DraggingTheFaceMovesTheWindow)
{
    CSkinableDialog dlg(IDD_SKIN_POPUP);
    ASSERT_TRUE(dlg.Create(IDD_SKIN_POPUP));
    dlg.LoadBitmap(IDB_SKIN_PANEL, kGreen, 0);
    SetWindowPos(dlg, nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A press at client (10, 10) starts the drag and stores that point.
    dlg.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    EXPECT_EQ(1, dlg.GetDialogMove());
    EXPECT_EQ(10, dlg.GetMouseLastPoint().x);
    // Moving to (30, 25) shifts the window by the difference (20, 15): from (100, 100) to (120,
    // 115).
    dlg.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, 25));
    RECT r = WindowRect(dlg);
    EXPECT_EQ(120, r.left);
    EXPECT_EQ(115, r.top);
    dlg.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(30, 25));
    // Release ends the drag, so the later move leaves the window where it is.
    EXPECT_EQ(0, dlg.GetDialogMove());
    dlg.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(60, 60));  // no longer dragging
    r = WindowRect(dlg);
    EXPECT_EQ(120, r.left);
    dlg.DestroyWindow();
}

TEST_F(SkinWindows, DraggingAChildMovesItWithinItsParent)
{
    HostDialog host;
    ASSERT_TRUE(host.Create(IDD_HOST));
    SetWindowPos(host, nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    CSkinableDialog child(IDD_SKIN_CHILD, &host);
    ASSERT_TRUE(child.Create(IDD_SKIN_CHILD, &host));
    child.LoadBitmap(IDB_SKIN_PANEL, kGreen, 0);
    // The child sits at (5, 6) in the host's client area.
    SetWindowPos(child, nullptr, 5, 6, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    child.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    // Moved by (3, 4), the child ends at (8, 10) in parent client coordinates, which
    // MapWindowPoints reads back from its origin.
    child.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(13, 14));
    child.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(13, 14));
    POINT pt{0, 0};
    MapWindowPoints(child, host, &pt, 1);
    EXPECT_EQ(8, pt.x);
    EXPECT_EQ(10, pt.y);
    child.DestroyWindow();
    host.DestroyWindow();
}

// ---------------------------------------------------------------------------------------------
// Slide geometry (plain)

TEST(SlideGeometry, PanelPathsForBothDirections)
{
    RECT parent{100, 200, 500, 500};  // 400 × 300
    RECT own{0, 0, 100, 60};
    // The open path starts with the panel hidden under the parent, left 500 − 100 + 3 = 403, and
    // steps 5 px to 503; its y is the parent's top plus half its height minus half the panel's,
    // then 37 lower: 200 + 150 − 30 + 37 = 357.
    std::vector<POINT> right = VltSlide::PanelOpenPath(parent, own, SLIDE_RIGHT);
    ASSERT_EQ(21u, right.size());                  // 100 / 5 + 1 steps
    EXPECT_EQ(500 - 100 + 3, right.front().x);     // starts under the parent's right edge
    EXPECT_EQ(200 + 150 - 30 + 37, right.front().y);
    EXPECT_EQ(503, right.back().x);                // ends 3 px right of the parent
    EXPECT_EQ(right.front().y, right.back().y);
    SIZE s = VltSlide::PanelOpenSize(parent, own, SLIDE_RIGHT);
    EXPECT_EQ(100, s.cx);
    EXPECT_EQ(60, s.cy);

    // Sliding left starts at the parent's left edge, 100, ends 100 px further left at 0, and sits
    // at the parent's top + 50.
    std::vector<POINT> left = VltSlide::PanelOpenPath(parent, own, SLIDE_LEFT);
    ASSERT_EQ(21u, left.size());
    EXPECT_EQ(100, left.front().x);
    EXPECT_EQ(0, left.back().x);
    EXPECT_EQ(250, left.front().y);
    // Opened to the left the panel is as tall as the parent less 8: 300 − 8 = 292.
    s = VltSlide::PanelOpenSize(parent, own, SLIDE_LEFT);
    EXPECT_EQ(100, s.cx);
    EXPECT_EQ(292, s.cy);

    RECT opened{503, 357, 603, 417};
    // Closing to the right runs from the parent's right edge, 500, back 20 steps of 5 to 400 at
    // the opened y; to the left it runs from 0 back to 100.
    std::vector<POINT> back = VltSlide::PanelClosePath(parent, opened, SLIDE_RIGHT);
    ASSERT_EQ(21u, back.size());
    EXPECT_EQ(500, back.front().x);
    EXPECT_EQ(400, back.back().x);
    EXPECT_EQ(357, back.back().y);
    RECT openedLeft{0, 250, 100, 542};
    back = VltSlide::PanelClosePath(parent, openedLeft, SLIDE_LEFT);
    EXPECT_EQ(0, back.front().x);
    EXPECT_EQ(100, back.back().x);

    // A width that is not a multiple of 5 and a zero width.
    RECT odd{0, 0, 23, 10}, none{0, 0, 0, 10};
    // 23 / 5 = 4 whole steps plus the start gives 5 points; a zero width gives only the start.
    EXPECT_EQ(5u, VltSlide::PanelOpenPath(parent, odd, SLIDE_RIGHT).size());
    EXPECT_EQ(1u, VltSlide::PanelOpenPath(parent, none, SLIDE_RIGHT).size());
}

TEST(SlideGeometry, DesktopAnchorsAndPaths)
{
    RECT area{0, 0, 1024, 740};
    // Arguments are the work area, the bar's width 200, the 30 px left visible and the distance
    // 100 above the area's bottom: x = 1024 − 30 = 994, y = 740 − 100 = 640.
    POINT right = VltSlide::DesktopAnchor(area, 200, 30, 100, SLIDE_RIGHT);
    EXPECT_EQ(994, right.x);   // 30 px of the bar stay visible at the right edge
    EXPECT_EQ(640, right.y);
    // To the left the bar hangs off the edge: x = 30 − 200 = −170.
    POINT left = VltSlide::DesktopAnchor(area, 200, 30, 100, SLIDE_LEFT);
    EXPECT_EQ(-170, left.x);   // 30 px stay visible at the left edge
    EXPECT_EQ(640, left.y);

    // The hidden part is the bar's width minus what stays visible, 200 − 30.
    int hidden = 170;
    // Open, the right-hand bar rests fully inside: 994 − 170 = 824.
    POINT open = VltSlide::DesktopRestPosition(right, hidden, SLIDE_RIGHT, true);
    EXPECT_EQ(824, open.x);
    // Paths move 10 px a step and leave out the start point: 170 / 10 = 17 points from 994 − 10 =
    // 984 to 824; closing runs 834 to 994, and opening on the left −160 to 0.
    std::vector<POINT> path = VltSlide::DesktopPath(right, hidden, SLIDE_RIGHT, true);
    ASSERT_EQ(17u, path.size());
    EXPECT_EQ(984, path.front().x);
    EXPECT_EQ(824, path.back().x);
    path = VltSlide::DesktopPath(right, hidden, SLIDE_RIGHT, false);
    EXPECT_EQ(834, path.front().x);
    EXPECT_EQ(994, path.back().x);
    path = VltSlide::DesktopPath(left, hidden, SLIDE_LEFT, true);
    EXPECT_EQ(-160, path.front().x);
    EXPECT_EQ(0, path.back().x);

    RECT bar{824, 500, 1024, 560};
    // CurrentAnchor recovers the anchor from where the bar is: open at 824 it adds the hidden 170
    // back, 994; closed, the bar's own left, 824, is the anchor.
    POINT a = VltSlide::CurrentAnchor(bar, hidden, SLIDE_RIGHT, true);
    EXPECT_EQ(994, a.x);
    EXPECT_EQ(500, a.y);
    a = VltSlide::CurrentAnchor(bar, hidden, SLIDE_RIGHT, false);
    EXPECT_EQ(824, a.x);
}

// ---------------------------------------------------------------------------------------------
// Slide panel and desktop bar on windows, with the fake clock

class Slides : public SkinWindows {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.Create(IDD_SKIN_POPUP));
        parent.LoadBitmap(IDB_SKIN_PANEL, kGreen, 0);  // 100 × 60
        // The parent is moved to (200, 100) and resized to 300 × 200 over its 100 × 60 skin, so
        // its left edge is 200, its right 500 and its height 200.
        SetWindowPos(parent, nullptr, 200, 100, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    void TearDown() override
    {
        parent.DestroyWindow();
        SkinWindows::TearDown();
    }
    // Members are built in declaration order and destroyed in reverse, so the clock scope is in
    // place before parent exists and still in place when it is torn down.
    CFakeClock clock;
    CClockScope scope{clock};
    CSkinableDialog parent{IDD_SKIN_POPUP};
};

TEST_F(Slides, PanelSlidesOutToTheRightAndBackAtItsSpeed)
{
    CSkinableSlideDialog panel(IDD_PANEL, &parent);
    ASSERT_TRUE(panel.Create(IDD_PANEL, &parent));
    ASSERT_EQ(1, panel.LoadBitmap(IDB_SKIN_PANEL, kGreen, 0x080808));
    // Defaults: speed 12, sliding right, closed.
    EXPECT_EQ(12, panel.GetSlideSpeed());
    EXPECT_EQ(SLIDE_RIGHT, panel.GetSlideDirection());
    EXPECT_EQ(0, panel.GetOpened());
    panel.SetSlideSpeed(3);

    // Each of the 21 path points costs one sleep of the speed: 21 × 3 = 63 on the fake clock.
    panel.StartSlide();
    EXPECT_EQ(21, clock.m_sleeps);
    EXPECT_EQ(63u, clock.m_slept);
    EXPECT_EQ(1, panel.GetOpened());
    EXPECT_TRUE(panel.IsWindowVisible());
    RECT r = WindowRect(panel);
    EXPECT_EQ(503, r.left);                   // parent right (500) + 3
    // The top is the parent's top plus half its height minus half the panel's 60, then 37 lower:
    // 207.
    EXPECT_EQ(100 + 100 - 30 + 37, r.top);
    EXPECT_EQ(100, r.right - r.left);         // never resized

    panel.StartSlide();                       // already open: nothing
    EXPECT_EQ(21, clock.m_sleeps);

    // On an open panel RePosition(0, 115) gives left 500 and top 100 + 115 = 215.
    panel.RePosition(0, 115);
    r = WindowRect(panel);
    EXPECT_EQ(500, r.left);
    EXPECT_EQ(215, r.top);

    // Closing takes another 21 sleeps, hides the panel and ends 20 steps of 5 in from the parent's
    // right edge.
    panel.CloseSlide();
    EXPECT_EQ(42, clock.m_sleeps);
    EXPECT_EQ(0, panel.GetOpened());
    EXPECT_FALSE(panel.IsWindowVisible());
    r = WindowRect(panel);
    EXPECT_EQ(400, r.left);                   // 500 − 20 steps of 5
    // A second close takes no steps: the sleep count stays at 42.
    panel.CloseSlide();
    EXPECT_EQ(42, clock.m_sleeps);

    RECT before = WindowRect(panel);
    panel.RePosition(0, 115);                 // closed: nothing
    RECT after = WindowRect(panel);
    EXPECT_TRUE(EqualRect(&before, &after));

    // Enter and Escape do not close the panel.
    panel.SendMessage(WM_COMMAND, IDOK);
    panel.SendMessage(WM_COMMAND, IDCANCEL);
    // Both commands leave the panel window alive.
    EXPECT_TRUE(IsWindow(panel));
    panel.DestroyWindow();
}

TEST_F(Slides, PanelSlidingLeftTakesTheParentsHeight)
{
    CSkinableSlideDialog panel(IDD_PANEL, &parent);
    ASSERT_TRUE(panel.Create(IDD_PANEL, &parent));
    panel.LoadBitmap(IDB_SKIN_PANEL, kGreen, 0x080808);
    panel.SetSlideDirection(SLIDE_LEFT);
    panel.SetSlideSpeed(5);
    // 21 points at speed 5 sleep 105 in all.
    panel.StartSlide();
    EXPECT_EQ(21, clock.m_sleeps);
    EXPECT_EQ(105u, clock.m_slept);
    RECT r = WindowRect(panel);
    EXPECT_EQ(100, r.left);                   // parent left 200 − 20 × 5
    EXPECT_EQ(150, r.top);                    // parent top + 50
    EXPECT_EQ(192, r.bottom - r.top);         // parent height − 8
    // Closing returns the panel to the parent's left edge, 200, and hides it.
    panel.CloseSlide();
    r = WindowRect(panel);
    EXPECT_EQ(200, r.left);
    EXPECT_FALSE(panel.IsWindowVisible());
    panel.DestroyWindow();
}

TEST_F(Slides, DesktopBarSlidesFromTheWorkAreaEdge)
{
    RECT area;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    CSkinableSlideDesktopDialog bar(IDD_PANEL);
    ASSERT_TRUE(bar.Create(IDD_PANEL));
    bar.LoadBitmap(IDB_SKIN_PANEL, kGreen, 0x080808);  // 100 wide
    // Uses the current position by default; turned off, Initialize places the bar from the
    // offsets.
    EXPECT_EQ(1, bar.GetUseCurrentPosition());
    bar.SetUseCurrentPosition(0);
    bar.SetOffsetX(20);
    bar.SetOffsetY(100);
    bar.SetSlideSpeed(7);
    // The hidden width is the 100-wide skin less the 20 px OffsetX leaves visible.
    EXPECT_EQ(80, bar.GetHiddenWidth());

    // Initialize puts the bar 20 px in from the work area's right edge and 100 px above its
    // bottom, closed and topmost.
    bar.Initialize();
    RECT r = WindowRect(bar);
    EXPECT_EQ(area.right - 20, r.left);
    EXPECT_EQ(area.bottom - 100, r.top);
    EXPECT_EQ(0, bar.IsExpanded());
    EXPECT_TRUE(GetWindowLongA(bar, GWL_EXSTYLE) & WS_EX_TOPMOST);

    bar.StartSlide();
    EXPECT_EQ(8, clock.m_sleeps);             // 80 / 10
    // Each step sleeps the speed: 8 × 7 = 56.
    EXPECT_EQ(56u, clock.m_slept);
    r = WindowRect(bar);
    // Expanded, all 100 px of the bar lie inside the work area.
    EXPECT_EQ(area.right - 100, r.left);
    EXPECT_EQ(1, bar.IsExpanded());
    // A second start on an open bar takes no steps.
    bar.StartSlide();
    EXPECT_EQ(8, clock.m_sleeps);

    bar.CloseSlide();
    // Closing takes 8 more steps and leaves 20 px visible again.
    EXPECT_EQ(16, clock.m_sleeps);
    r = WindowRect(bar);
    EXPECT_EQ(area.right - 20, r.left);
    EXPECT_EQ(0, bar.IsExpanded());
    bar.DestroyWindow();
}

TEST_F(Slides, DesktopBarFromItsCurrentPlaceAndDraggedOnlyUpAndDown)
{
    CSkinableSlideDesktopDialog bar(IDD_PANEL);
    ASSERT_TRUE(bar.Create(IDD_PANEL));
    bar.LoadBitmap(IDB_SKIN_PANEL, kGreen, 0x080808);
    bar.SetOffsetX(25);                       // hidden width 75: not a multiple of the step
    bar.SetSlideSpeed(1);
    // UseCurrentPosition keeps its default here, so the bar slides from where SetWindowPos put it;
    // the hidden width is 100 − 25 = 75.
    SetWindowPos(bar, nullptr, 600, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    bar.StartSlide();
    // 75 / 10 gives 7 sleeps, yet the bar still ends exactly 75 px left at 525, so the leftover 5
    // px is taken up within those steps.
    EXPECT_EQ(7, clock.m_sleeps);
    RECT r = WindowRect(bar);
    EXPECT_EQ(525, r.left);
    EXPECT_EQ(300, r.top);
    bar.CloseSlide();
    r = WindowRect(bar);
    EXPECT_EQ(600, r.left);

    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    // The drag moves by (30, 20) but only the vertical part applies: top 300 → 320, left stays
    // 600.
    bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(40, 30));
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(40, 30));
    r = WindowRect(bar);
    EXPECT_EQ(600, r.left);
    EXPECT_EQ(320, r.top);
    bar.DestroyWindow();
}

// ---------------------------------------------------------------------------------------------
// Bitmap button

TEST_F(SkinWindows, BitmapButtonTakesItsShapeStatesAndTooltip)
{
    HostDialog host;
    ASSERT_TRUE(host.Create(IDD_HOST));
    host.ShowWindow(SW_SHOWNA);
    CBMPButton button;
    // Create takes four state bitmaps (the first two for normal and hover), the key, the parent,
    // the control id and the tolerance; the window takes the first bitmap's size, 48 × 20.
    ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE, IDB_BUTTON0, IDB_BUTTON1, IDB_BUTTON2, IDB_BUTTON3, kMagenta,
                              &host, 0x9004, 0x080808));
    EXPECT_EQ(0x9004, GetDlgCtrlID(button));
    RECT r = WindowRect(button);
    EXPECT_EQ(48, r.right - r.left);
    EXPECT_EQ(20, r.bottom - r.top);
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    // The magenta corner is cut from the button's region while its centre (24, 10) stays.
    ASSERT_NE(ERROR, GetWindowRgn(button, rgn));
    EXPECT_FALSE(PtInRegion(rgn, 0, 0));      // magenta corner cut away
    EXPECT_TRUE(PtInRegion(rgn, 24, 10));
    DeleteObject(rgn);

    button.SetToolTipText("Autosintonizar");
    EXPECT_EQ(CString("Autosintonizar"), button.GetToolTipText());
    // The tooltip window comes with the first mouse move over the button, with the button as its tool.
    EXPECT_EQ(nullptr, button.GetToolTipHandle());

    // The face colour each state paints at the centre pixel.
    struct { int state; COLORREF face; } faces[] = {
        {CBMPButton::STATE_NORMAL, RGB(0x30, 0x70, 0xD0)}, {CBMPButton::STATE_HOVER, RGB(0x50, 0xA0, 0xFF)},
        {CBMPButton::STATE_PRESSED, RGB(0x20, 0x40, 0x80)}, {CBMPButton::STATE_DISABLED, RGB(0x90, 0x90, 0x90)}};
    Capture cap(48, 20);
    EXPECT_EQ(CBMPButton::STATE_NORMAL, button.GetDrawState());
    cap.Print(button);
    EXPECT_EQ(faces[0].face, cap.At(24, 10));

    // A mouse move over the button switches it to hover and creates the tooltip.
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(20, 10));
    EXPECT_EQ(CBMPButton::STATE_HOVER, button.GetDrawState());
    cap.Print(button);
    EXPECT_EQ(faces[1].face, cap.At(24, 10));
    HWND tip = button.GetToolTipHandle();
    ASSERT_NE(nullptr, tip);
    // One tool, registered with the parent as hwnd and the button's handle as its id, which is how
    // ti identifies it for TTM_GETTEXTA.
    EXPECT_EQ(1, SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0));
    char text[1024] = {};  // the size TTM_GETTEXTA may fill
    TOOLINFOA ti{};
    ti.cbSize = TTTOOLINFOA_V2_SIZE;
    ti.hwnd = host.m_hWnd;
    ti.uId = reinterpret_cast<UINT_PTR>(button.m_hWnd);
    ti.lpszText = text;
    SendMessageA(tip, TTM_GETTEXTA, 0, reinterpret_cast<LPARAM>(&ti));
    EXPECT_STREQ("Autosintonizar", text);
    // A later text goes to the same window; a second move makes no other.
    button.SetToolTipText("Volver");
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(21, 10));
    EXPECT_EQ(tip, button.GetToolTipHandle());
    SendMessageA(tip, TTM_GETTEXTA, 0, reinterpret_cast<LPARAM>(&ti));
    EXPECT_STREQ("Volver", text);

    // BM_SETSTATE TRUE selects the pressed face; FALSE returns to the previous one.
    button.SendMessage(BM_SETSTATE, TRUE);
    EXPECT_EQ(CBMPButton::STATE_PRESSED, button.GetDrawState());
    cap.Print(button);
    EXPECT_EQ(faces[2].face, cap.At(24, 10));
    button.SendMessage(BM_SETSTATE, FALSE);

    // Disabling the window selects the disabled face.
    button.EnableWindow(FALSE);
    EXPECT_EQ(CBMPButton::STATE_DISABLED, button.GetDrawState());
    cap.Print(button);
    EXPECT_EQ(faces[3].face, cap.At(24, 10));
    button.EnableWindow(TRUE);

    // A click reaches the parent as the button's command.
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(24, 10));
    button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(24, 10));
    // Press and release inside the button reach the parent as exactly one WM_COMMAND of (0x9004,
    // BN_CLICKED).
    ASSERT_EQ(1u, host.commands.size());
    EXPECT_EQ(MAKEWPARAM(0x9004, BN_CLICKED), host.commands[0]);

    CBMPButton missing;
    // Resource 9999 does not exist, so Create fails and no window is made.
    EXPECT_FALSE(missing.Create("", WS_CHILD, 9999, 9999, 9999, 9999, kMagenta, &host, 0x9005));
    EXPECT_EQ(nullptr, missing.m_hWnd);
    button.DestroyWindow();
    host.DestroyWindow();
}

TEST_F(SkinWindows, BitmapButtonTooltipGoesWithTheButtonAndIsNotDestroyedTwice)
{
    HostDialog host;
    ASSERT_TRUE(host.Create(IDD_HOST));
    {
        // The button destroyed alone takes its tooltip with it.
        CBMPButton button;
        ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE, IDB_BUTTON0, IDB_BUTTON1, IDB_BUTTON2, IDB_BUTTON3,
                                  kMagenta, &host, 0x9004, 0x080808));
        button.SetToolTipText("Ayuda");
        // The tooltip window is made on the first mouse move over the button.
        button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
        HWND tip = button.GetToolTipHandle();
        ASSERT_TRUE(IsWindow(tip));
        // Destroying the button destroys its tooltip too and clears the stored handle.
        button.DestroyWindow();
        EXPECT_FALSE(IsWindow(tip));
        EXPECT_EQ(nullptr, button.GetToolTipHandle());
    }
    // The parent window goes first: it destroys the tooltip it owns, and the button no longer holds
    // the handle of a window that is gone.
    CBMPButton* button = new CBMPButton;
    ASSERT_TRUE(button->Create("", WS_CHILD | WS_VISIBLE, IDB_BUTTON0, IDB_BUTTON1, IDB_BUTTON2, IDB_BUTTON3,
                               kMagenta, &host, 0x9005, 0x080808));
    button->SetToolTipText("Ayuda");
    button->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    HWND tip = button->GetToolTipHandle();
    ASSERT_TRUE(IsWindow(tip));
    // Destroying the host destroys the button's window and the tooltip, and the button object is
    // left with null handles, so the later delete finds no tooltip to destroy again.
    host.DestroyWindow();
    EXPECT_FALSE(IsWindow(tip));
    EXPECT_EQ(nullptr, button->m_hWnd);
    EXPECT_EQ(nullptr, button->GetToolTipHandle());
    delete button;
}

// ---------------------------------------------------------------------------------------------
// Label

TEST_F(SkinWindows, LabelDrawsItsTextOverItsColourOrThroughToTheParent)
{
    HostDialog host;
    ASSERT_TRUE(host.Create(IDD_HOST));
    host.LoadBitmap(IDB_SKIN_PANEL, kGreen, 0);
    CLabel label;
    // The label's client area is 80 × 30, matching the Capture below.
    ASSERT_TRUE(label.Create("Volver", WS_CHILD | WS_VISIBLE, RECT{10, 10, 90, 40}, &host, 1041));
    // Setters return the label, so they chain; the font size gives a negative lfHeight, which in a
    // LOGFONT asks for a character height rather than a cell height.
    label.SetFontName("Tahoma").SetFontSize(10).SetTextColor(RGB(0, 0, 255)).SetBkColor(RGB(255, 255, 255));
    EXPECT_STREQ("Tahoma", label.GetLogFont().lfFaceName);
    EXPECT_LT(label.GetLogFont().lfHeight, 0);

    Capture cap(80, 30);
    cap.Print(label);
    // With its own background, the bottom-right pixel is white and more than 10 pixels carry the
    // blue text.
    EXPECT_EQ(RGB(255, 255, 255), cap.At(79, 29));
    EXPECT_GT(cap.Count(RGB(0, 0, 255)), 10);

    // Transparent: the parent's skin shows where no text is.
    label.SetTransparent(true);
    cap.Print(label);
    Capture face(100, 60);
    face.Print(host);
    // Transparent, each pixel without text matches the host face at the label's offset (10, 10).
    EXPECT_EQ(face.At(10 + 79, 10 + 29), cap.At(79, 29));
    EXPECT_EQ(face.At(10 + 40, 10 + 1), cap.At(40, 1));
    EXPECT_GT(cap.Count(RGB(0, 0, 255)), 10);

    // Flashing text: the timer hides and shows it.
    label.FlashText(true);
    EXPECT_TRUE(label.IsFlashing());
    // Each FLASH_TIMER tick toggles the phase: the first hides the text, so no blue pixel is
    // drawn, and the second shows it again.
    label.SendMessage(WM_TIMER, CLabel::FLASH_TIMER);
    EXPECT_FALSE(label.GetFlashPhase());
    cap.Print(label);
    EXPECT_EQ(0, cap.Count(RGB(0, 0, 255)));
    label.SendMessage(WM_TIMER, CLabel::FLASH_TIMER);
    cap.Print(label);
    EXPECT_GT(cap.Count(RGB(0, 0, 255)), 10);
    label.FlashText(false);
    EXPECT_FALSE(label.IsFlashing());

    // A link that notifies the parent: the click arrives once, as STN_CLICKED.
    label.SetLink(true, true).SetLinkCursor(LoadCursor(nullptr, IDC_HAND));
    // Set as a link, the label answers hit tests with HTCLIENT, so mouse presses reach it rather
    // than passing through as they do for a plain static.
    EXPECT_EQ(HTCLIENT, label.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(20, 20)));
    label.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    label.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    ASSERT_EQ(1u, host.commands.size());
    // The click reaches the parent once, as WM_COMMAND with the label id 1041 and STN_CLICKED.
    EXPECT_EQ(MAKEWPARAM(1041, STN_CLICKED), host.commands[0]);
    label.DestroyWindow();
    host.DestroyWindow();
}

// ---------------------------------------------------------------------------------------------
// Animated GIF control

TEST_F(SkinWindows, GifControlPlaysFramesAtTheirDelays)
{
    HostDialog host;
    ASSERT_TRUE(host.Create(IDD_HOST));
    CGifAnimCtrl gif;
    // The control is 30 × 20 on the host; the sample picture is 10 × 10.
    ASSERT_TRUE(gif.Create(RECT{0, 0, 30, 20}, &host, 1154));
    // Loads the three-frame sample from resource IDR_SAMPLE_GIF of type "GIF".
    ASSERT_TRUE(gif.Load(nullptr, MAKEINTRESOURCEA(IDR_SAMPLE_GIF), "GIF"));
    gif.SetBkColor(RGB(0xF9, 0xF9, 0xF9));
    EXPECT_EQ(3, gif.GetFrameCount());
    EXPECT_EQ(100u, gif.GetFrameDelay(0));
    EXPECT_EQ(300u, gif.GetFrameDelay(2));
    // Draw starts playback; it fails when nothing is loaded.
    ASSERT_TRUE(gif.Draw());
    EXPECT_TRUE(gif.IsPlaying());

    Capture cap(30, 20);
    const COLORREF frames[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 0, 0)};
    // Each FRAME_TIMER tick advances one frame and wraps after the third, so the fourth capture is
    // red again.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(i % 3, gif.GetFrame());
        cap.Print(gif);
        EXPECT_EQ(frames[i], cap.At(5, 5)) << "frame " << i;
        EXPECT_EQ(RGB(0xF9, 0xF9, 0xF9), cap.At(25, 15));  // background beside the 10 × 10 picture
        gif.SendMessage(WM_TIMER, CGifAnimCtrl::FRAME_TIMER);
    }
    // Once stopped, a timer message no longer advances the frame.
    gif.Stop();
    EXPECT_FALSE(gif.IsPlaying());
    long shown = gif.GetFrame();
    gif.SendMessage(WM_TIMER, CGifAnimCtrl::FRAME_TIMER);
    EXPECT_EQ(shown, gif.GetFrame());

    // A valid signature followed by three bytes: Load fails and leaves the control empty, so Draw
    // fails too.
    const BYTE junk[] = {'G', 'I', 'F', '8', '9', 'a', 1, 2, 3};
    EXPECT_FALSE(gif.Load(junk, sizeof junk));
    EXPECT_FALSE(gif.IsLoaded());
    EXPECT_FALSE(gif.Draw());
    EXPECT_FALSE(gif.Load(nullptr, MAKEINTRESOURCEA(9999), "GIF"));
    gif.DestroyWindow();
    host.DestroyWindow();
}

TEST_F(SkinWindows, ButtonsShowingTheSameResourcesShareOneBitmap)
{
    HostDialog host;
    ASSERT_TRUE(host.Create(IDD_HOST));
    HBITMAP shared = nullptr;
    {
        CBMPButton first, second;
        // The first button uses IDB_BUTTON0 for normal and hover, the second IDB_BUTTON1 for
        // hover; equal resources give one bitmap handle across states and buttons.
        ASSERT_TRUE(first.Create("", WS_CHILD, IDB_BUTTON0, IDB_BUTTON0, IDB_BUTTON2, IDB_BUTTON3, kMagenta, &host, 0x9025));
        ASSERT_TRUE(second.Create("", WS_CHILD, IDB_BUTTON0, IDB_BUTTON1, IDB_BUTTON2, IDB_BUTTON3, kMagenta, &host, 0x9026));
        shared = first.GetStateBitmap(CBMPButton::STATE_NORMAL);
        ASSERT_NE(nullptr, shared);
        EXPECT_EQ(shared, first.GetStateBitmap(CBMPButton::STATE_HOVER));
        EXPECT_EQ(shared, second.GetStateBitmap(CBMPButton::STATE_NORMAL));
        EXPECT_EQ(first.GetStateBitmap(CBMPButton::STATE_DISABLED), second.GetStateBitmap(CBMPButton::STATE_DISABLED));
        EXPECT_NE(shared, second.GetStateBitmap(CBMPButton::STATE_HOVER));

        // One button going leaves the other its bitmaps.
        first.DestroyWindow();
        // After DestroyWindow, loading other bitmaps drops the first button's hold on IDB_BUTTON0;
        // the second still holds it, so the handle stays valid at 48 wide.
        first.LoadBitmaps(IDB_BUTTON1, IDB_BUTTON1, IDB_BUTTON1, IDB_BUTTON1, kMagenta);
        BITMAP bm{};
        EXPECT_NE(0, GetObjectA(shared, sizeof bm, &bm));
        EXPECT_EQ(48, bm.bmWidth);
    }
    // The last one going frees them.
    BITMAP bm{};
    // With both buttons gone nobody holds it, and GetObjectA fails on the freed handle.
    EXPECT_EQ(0, GetObjectA(shared, sizeof bm, &bm));
    host.DestroyWindow();
}

TEST_F(SkinWindows, AButtonReadsAStateBitmapOnlyWhenThatStateIsFirstDrawn)
{
    HostDialog host;
    ASSERT_TRUE(host.Create(IDD_HOST));
    CBMPButton button, other;
    ASSERT_TRUE(button.Create("", WS_CHILD, IDB_BUTTON0, IDB_BUTTON1, IDB_BUTTON2, IDB_BUTTON3, kMagenta, &host, 0x9027));
    // Whether the button holds its hover bitmap shows when another user of the same resource lets
    // it go: a bitmap nobody else holds is freed.
    auto hoverHeld = [&] {
        // other takes IDB_BUTTON1 for every state, joining whoever holds it, then switches to
        // IDB_BUTTON2; if it was the only holder, the probe handle is freed and GetObjectA returns
        // 0.
        EXPECT_TRUE(other.LoadBitmaps(IDB_BUTTON1, IDB_BUTTON1, IDB_BUTTON1, IDB_BUTTON1, kMagenta));
        HBITMAP probe = other.GetStateBitmap(CBMPButton::STATE_NORMAL);
        EXPECT_TRUE(other.LoadBitmaps(IDB_BUTTON2, IDB_BUTTON2, IDB_BUTTON2, IDB_BUTTON2, kMagenta));
        BITMAP bm{};
        return GetObjectA(probe, sizeof bm, &bm) != 0;
    };
    ASSERT_TRUE(other.Create("", WS_CHILD, IDB_BUTTON2, IDB_BUTTON2, IDB_BUTTON2, IDB_BUTTON2, kMagenta, &host, 0x9028));
    // Creation read only what it needed, so the hover bitmap is not held yet.
    EXPECT_FALSE(hoverHeld()) << "the hover bitmap was read before the button was ever hovered";
    // Drawn hovered, the button reads it and keeps it.
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    ASSERT_EQ(CBMPButton::STATE_HOVER, button.GetDrawState());
    HDC dc = GetDC(host.m_hWnd);
    // Drawing the hovered face is what reads IDB_BUTTON1.
    button.DrawFace(dc);
    ReleaseDC(host.m_hWnd, dc);
    EXPECT_TRUE(hoverHeld());
    host.DestroyWindow();
}

TEST_F(SkinWindows, AButtonOnAHiddenPageLoadsItsBitmapsWhenFirstNeeded)
{
    HostDialog host;
    ASSERT_TRUE(host.Create(IDD_HOST));
    host.ShowWindow(SW_SHOWNA);
    CDialog page(IDD_SKIN_CHILD, &host);
    ASSERT_TRUE(page.Create(IDD_SKIN_CHILD, &host));  // a child dialog, hidden
    auto hasOutline = [](HWND wnd) {
        HRGN rgn = CreateRectRgn(0, 0, 0, 0);
        bool has = GetWindowRgn(wnd, rgn) != ERROR;
        DeleteObject(rgn);
        return has;
    };
    CBMPButton button;
    // On a hidden page the button takes its size from the first bitmap's header, 48 × 20, and
    // defers decoding and its outline.
    ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE, IDB_BUTTON0, IDB_BUTTON1, IDB_BUTTON2, IDB_BUTTON3, kMagenta,
                              &page, 0x9004, 0x080808));
    // The size of the first bitmap, read from its header; nothing decoded, no outline yet.
    RECT r = WindowRect(button);
    EXPECT_EQ(48, r.right - r.left);
    EXPECT_EQ(20, r.bottom - r.top);
    EXPECT_TRUE(button.HasPendingBitmaps());
    EXPECT_EQ(48, button.GetBitmapSize().cx);
    EXPECT_FALSE(hasOutline(button));

    // Loading the pending bitmaps sets the region and the normal bitmap.
    button.LoadPendingBitmaps();
    EXPECT_FALSE(button.HasPendingBitmaps());
    EXPECT_TRUE(hasOutline(button));
    EXPECT_NE(nullptr, button.GetStateBitmap(CBMPButton::STATE_NORMAL));

    // Asked for a bitmap, a waiting button loads them too; on a shown page it loads at once.
    CBMPButton second;
    ASSERT_TRUE(second.Create("", WS_CHILD, IDB_BUTTON0, IDB_BUTTON1, IDB_BUTTON2, IDB_BUTTON3, kMagenta, &page, 0x9005));
    EXPECT_TRUE(second.HasPendingBitmaps());
    // Asking for any state bitmap loads the pending set first.
    EXPECT_NE(nullptr, second.GetStateBitmap(CBMPButton::STATE_HOVER));
    EXPECT_FALSE(second.HasPendingBitmaps());
    page.ShowWindow(SW_SHOWNA);
    CBMPButton third;
    // With the page shown, creation loads the bitmaps and the outline at once.
    ASSERT_TRUE(third.Create("", WS_CHILD, IDB_BUTTON0, IDB_BUTTON1, IDB_BUTTON2, IDB_BUTTON3, kMagenta, &page, 0x9006));
    EXPECT_FALSE(third.HasPendingBitmaps());
    EXPECT_TRUE(hasOutline(third));
    host.DestroyWindow();
}

TEST_F(SkinWindows, GifControlDecodesAResourceWhenItsFramesAreFirstNeeded)
{
    HostDialog host;
    ASSERT_TRUE(host.Create(IDD_HOST));
    CGifAnimCtrl gif;
    // Created without WS_VISIBLE, so nothing paints it unless asked.
    ASSERT_TRUE(gif.Create(RECT{0, 0, 30, 20}, &host, 1154, WS_CHILD));
    // A resource that starts like a GIF is taken at once; its frames are decoded when first needed,
    // and data that does not decode then leaves the control empty.
    ASSERT_TRUE(gif.Load(nullptr, MAKEINTRESOURCEA(IDR_BROKEN_GIF), "GIF"));
    EXPECT_TRUE(gif.IsLoaded());
    // Asking for the frame count decodes the data; it fails, leaving 0 frames and the control no
    // longer loaded.
    EXPECT_EQ(0, gif.GetFrameCount());
    EXPECT_FALSE(gif.IsLoaded());
    EXPECT_FALSE(gif.Draw());

    // Loaded hidden, the sample still plays as soon as it is asked to.
    ASSERT_TRUE(gif.Load(nullptr, MAKEINTRESOURCEA(IDR_SAMPLE_GIF), "GIF"));
    gif.SetBkColor(RGB(0xF9, 0xF9, 0xF9));
    // Draw decodes the sample and starts it even though the control is hidden.
    ASSERT_TRUE(gif.Draw());
    EXPECT_TRUE(gif.IsPlaying());
    EXPECT_EQ(3, gif.GetFrameCount());
    // The picture is 10 wide, so (25, 15) in the 30 × 20 control shows the background.
    EXPECT_EQ(10, gif.GetImageSize().cx);
    Capture cap(30, 20);
    cap.Print(gif);
    EXPECT_EQ(RGB(255, 0, 0), cap.At(5, 5));
    EXPECT_EQ(RGB(0xF9, 0xF9, 0xF9), cap.At(25, 15));
    gif.DestroyWindow();
    host.DestroyWindow();
}

namespace {

// Paints an image every way the skins are painted onto a 32-bit bitmap and returns its pixels.
std::vector<COLORREF> PaintedEveryWay(CISLDIB& dib)
{
    const int w = 300, h = 200;
    // White first, so any pixel no painting touches reads RGB(0xFF, 0xFF, 0xFF).
    Capture picture(w, h);
    picture.Fill(RGB(0xFF, 0xFF, 0xFF));
    HDC dc = picture.dc();
    // The whole image with its top-left corner at (3, 2), the reference the other placements are
    // measured against.
    dib.PaintDialog(dc, 3, 2);
    // Tiles cut at an area whose size is no multiple of the image's, a stretch and a centred copy.
    dib.PaintDialog(dc, RECT{130, 5, 130 + 157, 5 + 93}, CISLDIB::FILL_TILE);
    dib.PaintDialog(dc, RECT{5, 110, 5 + 61, 110 + 47}, CISLDIB::FILL_STRETCH);
    // RGB(1, 2, 3) fills the centred area around the image.
    dib.PaintDialog(dc, RECT{100, 110, 100 + 190, 110 + 85}, CISLDIB::FILL_CENTER, RGB(1, 2, 3));
    GdiFlush();
    std::vector<COLORREF> pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels.push_back(picture.At(x, y));
    return pixels;
}

}  // namespace

// A skin that keeps only its resource paints exactly as its copy did, for a 24-bit and an 8-bit
// bitmap, and has dropped the copy.
TEST(SkinResource, PaintsFromTheResourceAsItsCopyDid)
{
    // For the 120-wide IDB_SKIN_SHAPE the checks below mean: second tile from x 130 + 120, last
    // tile cut at image column 156 % 120 = 36, centred copy at x 100 + (190 − 120) / 2 = 135.
    for (UINT id : {IDB_SKIN_SHAPE, IDB_SKIN_EIGHT}) {
        SCOPED_TRACE(id);
        CISLDIB dib;
        ASSERT_NE(nullptr, dib.LoadFromResource(id));
        SIZE size = dib.GetSize();
        std::vector<COLORREF> fromCopy = PaintedEveryWay(dib);
        // Where each way puts the image, measured against the copy painted whole at (3, 2).
        ASSERT_LT(size.cx, 157);
        ASSERT_LT(size.cy, 85);
        auto at = [&fromCopy](int x, int y) { return fromCopy[static_cast<size_t>(y) * 300 + static_cast<size_t>(x)]; };
        auto image = [&at](int x, int y) { return at(3 + x, 2 + y); };
        EXPECT_EQ(image(1, 1), at(130 + size.cx + 1, 5 + 1)) << "the second tile";
        // The area's last column, offset 156, maps to image column 156 modulo the image width.
        EXPECT_EQ(image((157 - 1) % size.cx, 1), at(130 + 157 - 1, 5 + 1)) << "the last tile, cut";
        EXPECT_EQ(RGB(0xFF, 0xFF, 0xFF), at(130 + 157, 5 + 1)) << "nothing beyond the tiled area";
        EXPECT_EQ(image(0, 0), at(5, 110)) << "the stretch starts with the image's corner";
        EXPECT_EQ(RGB(1, 2, 3), at(100, 110)) << "the centred copy's background";
        EXPECT_EQ(image(0, 0), at(100 + (190 - size.cx) / 2, 110 + (85 - size.cy) / 2)) << "the centred copy";
        // KeepResourceOnly drops the decoded bitmap but keeps the size and the loaded state;
        // painting then reads the resource.
        dib.KeepResourceOnly();
        EXPECT_EQ(nullptr, dib.GetBitmap());
        EXPECT_TRUE(dib.IsLoaded());
        EXPECT_EQ(size.cx, dib.GetSize().cx);
        EXPECT_EQ(size.cy, dib.GetSize().cy);
        std::vector<COLORREF> fromResource = PaintedEveryWay(dib);
        ASSERT_EQ(fromCopy.size(), fromResource.size());
        size_t differ = 0;
        for (size_t i = 0; i < fromCopy.size(); ++i) differ += fromCopy[i] != fromResource[i];
        // Every pixel of the four paintings must match, for both bit depths.
        EXPECT_EQ(0u, differ);
    }
    // An image read from a file has no resource to paint from: it keeps its bitmap.
    CISLDIB file;
    ASSERT_NE(nullptr, file.LoadFromFile(vlttest::TestDataPath("ui\\sample8.bmp")));
    // Loaded from a file there is no resource, so the bitmap is kept.
    file.KeepResourceOnly();
    EXPECT_NE(nullptr, file.GetBitmap());
}

TEST(SkinResource, ASkinnedWindowKeepsNoCopyOfItsSkin)
{
    CSkinableDialog dlg(IDD_SKIN_POPUP);
    ASSERT_TRUE(dlg.Create(IDD_SKIN_POPUP));
    ASSERT_EQ(1, dlg.LoadBitmap(IDB_SKIN_SHAPE, kGreen, 0x080808));
    ASSERT_NE(nullptr, dlg.GetSkin());
    // The window's skin keeps its size, 120 wide, but holds no bitmap copy after LoadBitmap.
    EXPECT_EQ(nullptr, dlg.GetSkin()->GetBitmap());
    EXPECT_EQ(120, dlg.GetSkin()->GetSize().cx);
    dlg.DestroyWindow();
}
