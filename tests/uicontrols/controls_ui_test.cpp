// The topic controls, tab control, charts, progress bar, traffic graph, hyperlink and browser host
// in a real dialog window (under Xvfb when run by the test script), checked by what they draw.
#include "charts.h"
#include "hyperlink.h"
#include "topic_controls.h"
#include "web_browser.h"
#include "fw/clock.h"

#include <winperf.h>
#include <cstring>

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

// A dialog template in memory: no controls, no font.
std::vector<WORD> DialogTemplate(DWORD style, short cx, short cy)
{
    // The header size in WORDs plus three zero WORDs for the empty menu, class and title arrays
    // that follow it. The zero fill leaves position, extended style and the item count at 0.
    // Without DS_SETFONT no font fields follow.
    std::vector<WORD> t(sizeof(DLGTEMPLATE) / 2 + 3, 0);
    DLGTEMPLATE* d = reinterpret_cast<DLGTEMPLATE*>(t.data());
    d->style = style;
    d->cdit = 0;
    d->cx = cx;
    d->cy = cy;
    return t;
}

// The test window: records the commands its controls send.
class CHostDialog : public CDialog {
public:
    // TRUE is returned for every command, so none reach the dialog's own handling. The low word of
    // w is the control ID and the high word is the notification code.
    BOOL OnCommand(WPARAM w, LPARAM) override
    {
        commands.push_back(w);
        return TRUE;
    }
    std::vector<WPARAM> commands;
};

struct Picture {
    int w = 0, h = 0;
    std::vector<COLORREF> px;
    // Pixels are stored row by row from the top, w to a row: in a 200-wide picture, (3, 2) is
    // element 403.
    COLORREF At(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
    int Distinct() const { return static_cast<int>(std::set<COLORREF>(px.begin(), px.end()).size()); }
    int Count(COLORREF c) const
    {
        int n = 0;
        for (COLORREF p : px) n += p == c;
        return n;
    }
    // Pixels within tol of c on every channel.
    int Near(COLORREF c, int tol) const
    {
        // With tol 24 around white, (231, 240, 255) counts, but (230, 255, 255) does not, because
        // 255 − 230 = 25.
        int n = 0;
        for (COLORREF p : px)
            n += abs(GetRValue(p) - GetRValue(c)) <= tol && abs(GetGValue(p) - GetGValue(c)) <= tol &&
                 abs(GetBValue(p) - GetBValue(c)) <= tol;
        return n;
    }
};

// Draws through fill(dc) into a 32-bit picture of the given size.
template <class Fill>
Picture Capture(int w, int h, Fill fill)
{
    Picture p;
    p.w = w;
    p.h = h;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    // A negative height makes the DIB top-down, so row 0 of the bits is the top row, matching
    // Picture::At.
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    HBITMAP bmp = ::CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(dc, bmp);
    RECT all{0, 0, w, h};
    ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    fill(dc);
    ::GdiFlush();
    const DWORD* d = static_cast<const DWORD*>(bits);
    p.px.resize(static_cast<size_t>(w) * h);
    // Each 32-bit pixel reads as 0x00RRGGBB; repacking through RGB gives COLORREF values that
    // compare directly with RGB(...) and GetSysColor results.
    for (size_t i = 0; i < p.px.size(); ++i) p.px[i] = RGB((d[i] >> 16) & 0xFF, (d[i] >> 8) & 0xFF, d[i] & 0xFF);
    ::SelectObject(dc, old);
    ::DeleteObject(bmp);
    ::DeleteDC(dc);
    return p;
}

// What the control paints for itself (WM_PRINTCLIENT, the same drawing as WM_PAINT).
Picture Render(HWND h)
{
    RECT rc;
    ::GetClientRect(h, &rc);
    // WM_PRINTCLIENT with PRF_ERASEBKGND paints background and client into the memory DC, whether
    // or not the window is visible or covered.
    return Capture(rc.right, rc.bottom, [h](HDC dc) {
        ::SendMessageA(h, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
    });
}

// What is on the screen in the window after it has painted.
Picture OnScreen(HWND h)
{
    ::RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT rc;
    ::GetClientRect(h, &rc);
    // RDW_UPDATENOW has already painted synchronously, so the window DC holds the finished picture
    // when it is copied.
    HDC src = ::GetDC(h);
    Picture p = Capture(rc.right, rc.bottom, [&](HDC dc) { ::BitBlt(dc, 0, 0, rc.right, rc.bottom, src, 0, 0, SRCCOPY); });
    ::ReleaseDC(h, src);
    return p;
}

void Pump()
{
    MSG msg;
    // Handles only what is already queued and returns without waiting, so messages posted by
    // clicks or by controls are processed before the next check.
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// One shown window per group of tests: showing and destroying a top-level window without a window
// manager takes Wine about a second each.
class ControlsUiTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The tab and progress classes are registered before any control of those kinds is
        // created.
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_TAB_CLASSES | ICC_PROGRESS_CLASS};
        ::InitCommonControlsEx(&icc);
        // The template size is in dialog units; SetWindowPos then makes the window 700 × 520
        // pixels, so controls placed up to about y 400 fit inside.
        s_template = DialogTemplate(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 400, 300);
        s_host = new CHostDialog;
        // If creation fails, m_hWnd stays empty and each test's SetUp assertion fails instead of
        // working on a missing window.
        if (s_host->CreateIndirect(reinterpret_cast<const DLGTEMPLATE*>(s_template.data())))
            ::SetWindowPos(s_host->m_hWnd, HWND_TOP, 0, 0, 700, 520, SWP_SHOWWINDOW);
        Pump();
    }
    static void TearDownTestSuite()
    {
        Pump();
        s_host->DestroyWindow();
        delete s_host;
        s_host = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_host && s_host->m_hWnd);
        // Cleared so that each test sees only the commands sent during that test.
        s_host->commands.clear();
    }
    void TearDown() override { Pump(); }
    static RECT R(int x, int y, int w, int h) { return RECT{x, y, x + w, y + h}; }

    static std::vector<WORD> s_template;
    static CHostDialog* s_host;
    CHostDialog& m_host = *s_host;
};

std::vector<WORD> ControlsUiTest::s_template;
CHostDialog* ControlsUiTest::s_host = nullptr;

// ---------------------------------------------------------------------------------------------

class CTitleWithoutGradients : public CTopicTitle {
public:
    // The function pointer is cleared in the constructor, before Create, so the control paints a
    // plain background with no gradient, as the next test checks at (2, 2).
    CTitleWithoutGradients() { m_pfnGradientFill = nullptr; }
};

TEST_F(ControlsUiTest, TopicTitleDrawsGradientTitleRuleAndDescription)
{
    CTopicTitle title;
    ASSERT_TRUE(title.Create("", WS_VISIBLE, R(10, 10, 480, 65), &m_host, 1015));
    title.SetTextInfo("MANTENIMIENTO", "Mantenga el rendimiento del PC")
        .SetTitleFont("Tahoma", -20, FW_BOLD, FALSE)
        .SetDescFont("Verdana", -12, FW_NORMAL, FALSE)
        .SetTextPosX(65, 120)
        .RedrawItem();
    EXPECT_STREQ("MANTENIMIENTO", title.GetTitle());
    Picture p = Render(title);
    EXPECT_TRUE(p.Near(0x744A09, 8) > 0) << "gradient start colour";
    EXPECT_TRUE(p.Near(0x5A6F05, 8) > 0) << "gradient end colour";
    EXPECT_GT(p.Near(0xFFD794, 24), 20) << "title text";
    EXPECT_GT(p.Near(0xFFFFFF, 24), 20) << "description text";
    // The rule under the title starts in the title colour at (title x − 5, height / 2).
    EXPECT_EQ(static_cast<COLORREF>(0xFFD794), p.At(60, 65 / 2));

    // On screen too.
    Picture s = OnScreen(title);
    EXPECT_GT(s.Distinct(), 10);
    EXPECT_GT(s.Near(0xFFD794, 24), 20);
}

TEST_F(ControlsUiTest, TopicTitleWithoutGradientFillStillDrawsItsTexts)
{
    CTitleWithoutGradients title;
    ASSERT_TRUE(title.Create("", WS_VISIBLE, R(10, 10, 480, 65), &m_host, 1015));
    title.SetTextInfo("OPCIÓN", "Configuración del programa Veltra").SetTitleFont("Tahoma", -20, FW_BOLD, FALSE);
    Picture p = Render(title);
    EXPECT_EQ(static_cast<COLORREF>(0x8C7920), p.At(2, 2)) << "plain background";
    EXPECT_EQ(0, p.Near(0x744A09, 4));
    EXPECT_GT(p.Near(0xFFD794, 24), 20);
    EXPECT_GT(p.Near(0xFFFFFF, 24), 20);
}

TEST_F(ControlsUiTest, TopicTitleWithMissingImageResourceHasNoImage)
{
    CTopicTitle title;
    ASSERT_TRUE(title.Create("", WS_VISIBLE, R(10, 10, 480, 65), &m_host, 1015));
    // Both calls name resources the test expects to be absent; the control stays without an image
    // but still paints its other parts.
    title.SetImage(60000, "GIF", 2).SetImage(60001, RT_BITMAP, 0);
    EXPECT_FALSE(title.HasImage());
    EXPECT_GT(Render(title).Distinct(), 5);
}

TEST_F(ControlsUiTest, TopicItemHoverFrameFollowsTheMouse)
{
    CTopicItem item;
    ASSERT_TRUE(item.Create("", WS_VISIBLE, R(20, 100, 310, 80), &m_host, 1018));
    item.SetIcon(::LoadIconA(nullptr, MAKEINTRESOURCEA(32516) /* IDI_INFORMATION */))
        .SetTextInfo("Disco duro", "Compruebe y desfragmente los discos")
        .SetFontTitle("Tahoma", -14, FW_BOLD, FALSE)
        .SetFontDesc("Tahoma", -11, FW_NORMAL, FALSE);
    EXPECT_TRUE(item.GetHandCursor() != nullptr);

    Picture idle = Render(item);
    EXPECT_GT(idle.Near(0x0000FF, 40), 10) << "title colour";
    EXPECT_GT(idle.Near(0xFF0000, 40), 10) << "description colour";
    EXPECT_NE(static_cast<COLORREF>(0x006400), idle.At(0, 0));

    ::SendMessageA(item, WM_MOUSEMOVE, 0, MAKELPARAM(150, 40));
    EXPECT_TRUE(item.IsHovered());
    EXPECT_EQ(item.m_hWnd, ::GetCapture());
    Picture hover = Render(item);
    EXPECT_EQ(static_cast<COLORREF>(0x006400), hover.At(0, 0)) << "frame";
    // (309, 79) is the last pixel of the 310 × 80 item, so the frame reaches both corners.
    EXPECT_EQ(static_cast<COLORREF>(0x006400), hover.At(309, 79));
    EXPECT_GT(hover.Near(0x64C864, 12), 50) << "gradient face";

    // A fast move leaves the item in one step: the capture still reports it.
    ::SendMessageA(item, WM_MOUSEMOVE, 0, MAKELPARAM(static_cast<WORD>(-200), static_cast<WORD>(-300)));
    EXPECT_FALSE(item.IsHovered());
    EXPECT_NE(item.m_hWnd, ::GetCapture());
    EXPECT_NE(static_cast<COLORREF>(0x006400), Render(item).At(0, 0));
}

TEST_F(ControlsUiTest, TopicItemClickReachesTheParentAsItsCommand)
{
    CTopicItem item;
    ASSERT_TRUE(item.Create("", WS_VISIBLE, R(20, 100, 310, 80), &m_host, 1044));
    ::SendMessageA(item, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    ::SendMessageA(item, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    ::SendMessageA(item, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    // After the button is released, the item is no longer hovered, and the parent has received a
    // WM_COMMAND carrying the ID and STN_CLICKED.
    EXPECT_FALSE(item.IsHovered());
    bool clicked = false;
    for (WPARAM w : m_host.commands) clicked = clicked || (LOWORD(w) == 1044 && HIWORD(w) == STN_CLICKED);
    EXPECT_TRUE(clicked);
}

// ---------------------------------------------------------------------------------------------

class TabTest : public ControlsUiTest {
protected:
    void SetUp() override
    {
        ControlsUiTest::SetUp();
        // WS_CHILD with DS_CONTROL makes the pages child dialogs of the host. Without WS_VISIBLE
        // they stay hidden until ShowPage, and each is placed below the tab strip at (30, 240).
        m_pageTemplate = DialogTemplate(WS_CHILD | DS_CONTROL, 200, 100);
        for (CDialog& page : m_pages) {
            ASSERT_TRUE(page.CreateIndirect(reinterpret_cast<const DLGTEMPLATE*>(m_pageTemplate.data()), &m_host));
            ::SetWindowPos(page.m_hWnd, HWND_TOP, 30, 240, 400, 150, SWP_NOACTIVATE);
        }
        // WS_CLIPSIBLINGS keeps the tab control from painting over the page windows that overlap
        // it.
        ASSERT_TRUE(m_tab.Create(WS_VISIBLE | WS_CLIPSIBLINGS, R(20, 200, 440, 200), &m_host, 1001));
        ::SendMessageA(m_tab, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    }
    void TearDown() override
    {
        // The pages and tab are created per test on the shared host, so each is destroyed here
        // before the next test creates its own.
        m_tab.DestroyWindow();
        for (CDialog& page : m_pages) page.DestroyWindow();
        ControlsUiTest::TearDown();
    }
    bool Visible(int i) { return ::IsWindowVisible(m_pages[i].m_hWnd) != FALSE; }

    std::vector<WORD> m_pageTemplate;
    CDialog m_pages[3];
    CXPTabCtrl m_tab;
};

TEST_F(TabTest, AddPageAcceptsIndexesUpToTheCount)
{
    struct Row {
        int index;
        int result;
        int count;
    } rows[] = {{-1, 0, 0}, {1, 0, 0}, {0, 1, 1}, {2, 0, 1}, {1, 1, 2}, {0, 1, 3}};
    const char* captions[] = {"Escritorio", "Menú Inicio", "Red"};
    int next = 0;
    for (const Row& r : rows) {
        int result = m_tab.AddPage(r.index, &m_pages[next % 3], captions[next % 3], -1);
        EXPECT_EQ(r.result, result) << r.index;
        EXPECT_EQ(r.count, m_tab.GetPageCount()) << r.index;
        EXPECT_EQ(r.count, m_tab.GetItemCount()) << r.index;
        if (result) ++next;
    }
    // Inserting at 0 moved the earlier pages one place on.
    EXPECT_EQ(&m_pages[2], m_tab.GetPage(0));
    EXPECT_EQ(&m_pages[0], m_tab.GetPage(1));
    EXPECT_EQ(&m_pages[1], m_tab.GetPage(2));
}

TEST_F(TabTest, ShowPageShowsOnePageAndRejectsIndexesOutside)
{
    m_tab.AddPage(0, &m_pages[0], "Escritorio", -1);
    m_tab.AddPage(1, &m_pages[1], "Menú Inicio", -1);
    m_tab.AddPage(2, &m_pages[2], "Red", -1);
    EXPECT_EQ(1, m_tab.ShowPage(1));
    EXPECT_FALSE(Visible(0));
    EXPECT_TRUE(Visible(1));
    EXPECT_FALSE(Visible(2));
    EXPECT_EQ(1, m_tab.GetCurSel());
    for (int bad : {-1, 3, 100}) {
        // Indexes outside 0..count−1 return 0 and leave the selection and the shown page as they
        // were.
        EXPECT_EQ(0, m_tab.ShowPage(bad)) << bad;
        EXPECT_TRUE(Visible(1)) << bad;
        EXPECT_FALSE(Visible(0)) << bad;
        EXPECT_EQ(1, m_tab.GetCurSel()) << bad;
    }
    EXPECT_EQ(1, m_tab.ShowPage(2));
    EXPECT_FALSE(Visible(1));
    EXPECT_TRUE(Visible(2));
}

TEST_F(TabTest, ClickingATabSwitchesThePageInEitherDrawingMode)
{
    m_tab.AddPage(0, &m_pages[0], "Escritorio", -1);
    m_tab.AddPage(1, &m_pages[1], "Menú Inicio", -1);
    m_tab.ShowPage(0);
    for (BOOL extended : {TRUE, FALSE}) {
        m_tab.SetExtended(extended);
        // The target is always the tab not selected: 1 in the first, extended pass, then 0 after
        // that switch.
        int target = m_tab.GetCurSel() == 0 ? 1 : 0;
        RECT r;
        ASSERT_TRUE(m_tab.GetItemRect(target, &r));
        // A press and release at the tab's centre; Pump then handles whatever the click posted
        // before the selection is checked.
        LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        ::SendMessageA(m_tab, WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::SendMessageA(m_tab, WM_LBUTTONUP, 0, at);
        Pump();
        EXPECT_EQ(target, m_tab.GetCurSel()) << extended;
        EXPECT_TRUE(Visible(target)) << extended;
        EXPECT_FALSE(Visible(1 - target)) << extended;
    }
}

TEST_F(TabTest, ExtendedDrawingPaintsTabsAndPane)
{
    m_tab.AddPage(0, &m_pages[0], "Escritorio", -1);
    m_tab.AddPage(1, &m_pages[1], "Menú Inicio", -1);
    m_tab.ShowPage(0);
    m_tab.SetExtended(TRUE);
    EXPECT_TRUE(m_tab.IsExtended());
    Picture p = Render(m_tab);
    EXPECT_GT(p.Distinct(), 3);
    // Caption text is counted by exact pixels of the system button-text colour.
    EXPECT_GT(p.Count(::GetSysColor(COLOR_BTNTEXT)), 20) << "captions";
    Picture s = OnScreen(m_tab);
    EXPECT_GT(s.Distinct(), 3);
    // Whether a visual style is active depends on the system; the answer must be stable.
    EXPECT_EQ(CXPTabCtrl::IsThemeActiveXP(), CXPTabCtrl::IsThemeActiveXP());
}

// ---------------------------------------------------------------------------------------------

TEST_F(ControlsUiTest, LineChartScrollsAndDrawsEachSeries)
{
    CLineChartCtrl chart;
    ASSERT_TRUE(chart.Create("", WS_VISIBLE, R(20, 20, 200, 100), &m_host, 1044));
    chart.Add(RGB(255, 0, 0), 0, 1024);
    chart.Add(RGB(0, 255, 0), 0, 1024);
    Picture empty = Render(chart);
    // Before any Go, the whole control is a single black colour.
    EXPECT_EQ(1, empty.Distinct());
    EXPECT_EQ(RGB(0, 0, 0), empty.At(0, 0));

    // Series 0 stays at 800 while series 1 rises by 10 per step, from 100 to 390; each Go scrolls
    // and draws one step.
    for (int step = 0; step < 30; ++step) {
        chart.SetPos(0, 800);
        chart.SetPos(1, static_cast<UINT>(100 + step * 10));
        chart.Go();
    }
    Picture p = Render(chart);
    EXPECT_GT(p.Count(RGB(255, 0, 0)), 30) << "threshold series";
    EXPECT_GT(p.Count(RGB(0, 255, 0)), 30) << "usage series";
    EXPECT_GT(p.Count(RGB(0, 0x80, 0)), 30) << "grid and hatch";
    // The threshold line sits at y = trunc(100 × (1024 − 800) / 1024) = 21.
    EXPECT_EQ(RGB(255, 0, 0), p.At(190, 21));
    // Thirty steps of 4 pixels have scrolled the picture: the left edge is still black.
    EXPECT_EQ(RGB(0, 0, 0), p.At(0, 50));
    EXPECT_GT(OnScreen(chart).Distinct(), 2);
}

TEST_F(ControlsUiTest, MacProgressDrawsShadedBarToThePosition)
{
    CMacProgressCtrl bar;
    ASSERT_TRUE(bar.Create(WS_VISIBLE, R(20, 20, 210, 12), &m_host, 1050));
    // Range 0..800 at position 400 fills about half of the 210-pixel bar, so column 50 lies in the
    // filled part and column 180 in the empty part.
    bar.SetColor(RGB(0, 0, 204));
    bar.SetRange32(0, 800);
    bar.SetPos(400);
    Picture p = Render(bar);
    const CMacShades& s = bar.GetShades();
    std::set<COLORREF> shades = {RGB(0, 0, 204), s.crLight1, s.crLight2, s.crLight3, s.crDark1, s.crDark2};
    int barPixels = 0;
    // Rows 2..9 of column 50 are sampled; at least 6 of these 8 must be one of the face shades.
    for (int y = 2; y < 10; ++y) barPixels += shades.count(p.At(50, y)) ? 1 : 0;
    EXPECT_GE(barPixels, 6) << "shaded face inside the filled part";
    EXPECT_GT(p.Count(s.crLight3), 10);
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), p.At(180, 6)) << "empty part";
    EXPECT_GT(OnScreen(bar).Distinct(), 3);
}

TEST_F(ControlsUiTest, MacProgressIndeterminateModeAnimatesTwentyFrames)
{
    CMacProgressCtrl bar;
    ASSERT_TRUE(bar.Create(WS_VISIBLE, R(20, 20, 210, 12), &m_host, 1050));
    bar.SetIndeterminate(TRUE);
    EXPECT_TRUE(bar.GetIndeterminate());
    Picture first = Render(bar);
    for (int i = 1; i <= 19; ++i) {
        ::SendMessageA(bar, WM_TIMER, CMacProgressCtrl::IDT_INDETERMINATE, 0);
        EXPECT_EQ(i, bar.GetFrameIndex());
    }
    Picture moved = Render(bar);
    EXPECT_NE(first.px, moved.px);
    ::SendMessageA(bar, WM_TIMER, CMacProgressCtrl::IDT_INDETERMINATE, 0);
    // The 20th tick wraps the frame to 0, so the picture is again identical to the first one.
    EXPECT_EQ(0, bar.GetFrameIndex());
    EXPECT_EQ(first.px, Render(bar).px);
    bar.SetIndeterminate(FALSE);
    // KillTimer fails because SetIndeterminate(FALSE) has already removed the timer.
    EXPECT_FALSE(::KillTimer(bar, CMacProgressCtrl::IDT_INDETERMINATE)) << "the timer is gone";
}

TEST_F(ControlsUiTest, TrafficButtonDrawsItsSamplesAndSamplesWithoutFailing)
{
    CNetTrafficButton traffic;
    ASSERT_TRUE(traffic.Create("", WS_VISIBLE, R(20, 20, 200, 80), &m_host, 1004));
    traffic.SelectTrafficType(1);
    traffic.MonitorNetwork_Start();
    // Real sampling: under Wine there is no performance data, so no sample appears.
    ::SendMessageA(traffic, WM_TIMER, CNetTrafficButton::IDT_SAMPLE, 0);
    ::SendMessageA(traffic, WM_TIMER, CNetTrafficButton::IDT_SAMPLE, 0);
    CNetTrafficReader probe;
    // The sample count is checked only where no interface is found; with real interfaces, the
    // count depends on the system.
    if (probe.GetInterfaces() == 0) {
        EXPECT_EQ(0, traffic.GetSampleCount());
    }
    traffic.MonitorNetwork_Stop();

    traffic.ReInit();
    // ReInit clears whatever real sampling left, and then 50 samples cycle through 0 to 9 KB.
    for (int i = 0; i < 50; ++i) traffic.AddSample(TRUE, TRUE, 1024.0 * (i % 10));
    Picture p = Render(traffic);
    EXPECT_GT(p.Count(RGB(0, 0xFF, 0)), 100) << "samples";
    EXPECT_GT(p.Near(RGB(0xFF, 0xFF, 0), 40), 10) << "text";
    EXPECT_GT(OnScreen(traffic).Distinct(), 3);
}

// ---------------------------------------------------------------------------------------------

std::string g_opened;
// Stands in for opening an address: it records the address and reports success.
BOOL RecordOpen(const char* url)
{
    g_opened = url;
    return TRUE;
}

TEST_F(ControlsUiTest, HyperLinkOpensItsAddressWhenClicked)
{
    // The previous hook is kept and put back at the end of the test.
    CHyperLink::OpenUrlFn old = CHyperLink::SetOpenUrlHook(&RecordOpen);
    CHyperLink link;
    ASSERT_TRUE(link.Create("www.example.com", WS_VISIBLE, R(20, 20, 200, 20), &m_host, 1060));
    EXPECT_STREQ("www.example.com", link.GetURL());
    link.SetURL("http://www.example.com/veltra");
    Picture p = Render(link);
    EXPECT_GT(p.Count(RGB(0, 0, 238)), 10);
    g_opened.clear();
    ::SendMessageA(link, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ("http://www.example.com/veltra", g_opened);
    EXPECT_TRUE(link.GetVisited());
    EXPECT_GT(Render(link).Count(RGB(85, 26, 139)), 10) << "visited colour";
    // A release outside the link opens nothing.
    g_opened.clear();
    ::SendMessageA(link, WM_LBUTTONUP, 0, MAKELPARAM(500, 5));
    EXPECT_EQ("", g_opened);
    CHyperLink::SetOpenUrlHook(old);
    EXPECT_FALSE(CHyperLink::OpenUrl(""));
}

TEST_F(ControlsUiTest, WebBrowserShowsANoticeWhereNoBrowserExists)
{
    CWebBrowser2 browser;
    ASSERT_TRUE(browser.Create(R(75, 100, 500, 210), &m_host, 1046));
    // Where a browser control exists, navigation must succeed, and the rest of the test does not
    // apply.
    if (browser.IsAvailable()) {
        EXPECT_TRUE(browser.Navigate("about:blank"));
        GTEST_SKIP() << "this system has a web browser control";
    }
    EXPECT_STREQ("El explorador web no está disponible.", browser.GetNotice());
    EXPECT_FALSE(browser.Navigate("C:\\Veltra\\FeedbackSystem\\results.html"));
    Picture p = Render(browser);
    EXPECT_GT(p.Count(::GetSysColor(COLOR_GRAYTEXT)), 20) << "the notice is drawn";
    EXPECT_GT(OnScreen(browser).Distinct(), 2);
}

}  // namespace

namespace {
// Recorded performance data for the traffic graph's sampling worker: an optional gate keeps the
// read waiting, as a slow system would, until the test opens it.
std::vector<std::string> g_trafficBlocks;
size_t g_trafficNext = 0;
HANDLE g_trafficGate = nullptr;

std::string TrafficBlock(LONGLONG perfTime, ULONGLONG total)
{
    // One network-interface object, one counter (bytes total, 8 bytes), one instance "eth0".
    std::string b;
    // Layout of the block: header, one object type, its counter definition, one instance with its
    // name, then a counter block followed by the 8-byte total.
    auto put = [&b](const void* p, size_t n) { b.append(static_cast<const char*>(p), n); };
    PERF_DATA_BLOCK head{};
    std::memcpy(head.Signature, L"PERF", 8);
    head.LittleEndian = 1;
    head.Version = 1;
    head.Revision = 1;
    head.HeaderLength = sizeof head;
    head.PerfTime.QuadPart = perfTime;
    head.PerfFreq.QuadPart = 1000000;
    // Passing ~0ULL as the total produces a header with no objects: the empty block used for the
    // unavailable case.
    head.NumObjectTypes = total == ~0ULL ? 0 : 1;
    put(&head, sizeof head);
    if (head.NumObjectTypes) {
        const wchar_t name[] = L"eth0";
        PERF_OBJECT_TYPE t{};
        t.HeaderLength = sizeof t;
        t.DefinitionLength = sizeof t + sizeof(PERF_COUNTER_DEFINITION);
        t.ObjectNameTitleIndex = PERF_OBJECT_NETWORK_INTERFACE;
        t.NumCounters = 1;
        t.NumInstances = 1;
        PERF_COUNTER_DEFINITION c{};
        c.ByteLength = sizeof c;
        c.CounterNameTitleIndex = PERF_COUNTER_BYTES_TOTAL;
        c.CounterSize = 8;
        // The counter's value comes right after the counter block's own header, so its offset is
        // that header's size.
        c.CounterOffset = sizeof(PERF_COUNTER_BLOCK);
        PERF_INSTANCE_DEFINITION in{};
        in.NameOffset = sizeof in;
        in.NameLength = sizeof name;
        in.ByteLength = sizeof in + sizeof name;
        in.UniqueID = PERF_NO_UNIQUE_ID;
        PERF_COUNTER_BLOCK cb{};
        cb.ByteLength = sizeof cb + 8;
        // The object's length covers its definitions, the instance with its name, and the counter
        // block with its value.
        t.TotalByteLength = t.DefinitionLength + in.ByteLength + cb.ByteLength;
        put(&t, sizeof t);
        put(&c, sizeof c);
        put(&in, sizeof in);
        put(name, sizeof name);
        put(&cb, sizeof cb);
        put(&total, 8);
    }
    // Once every part is appended, the header's total length is set to the block's full byte
    // count.
    reinterpret_cast<PERF_DATA_BLOCK*>(&b[0])->TotalByteLength = static_cast<DWORD>(b.size());
    return b;
}

LONG RecordedTraffic(CArray<BYTE, BYTE>& buf)
{
    // When a gate is set, each read waits on it with no timeout, so a test that sets a gate must
    // signal it.
    if (g_trafficGate) ::WaitForSingleObject(g_trafficGate, INFINITE);
    // Blocks are handed out once each, in order; past the last one, the read fails.
    if (g_trafficNext >= g_trafficBlocks.size()) return ERROR_FILE_NOT_FOUND;
    const std::string& b = g_trafficBlocks[g_trafficNext++];
    buf.SetSize(static_cast<int>(b.size()));
    std::memcpy(buf.GetData(), b.data(), b.size());
    return ERROR_SUCCESS;
}
BOOL Online() { return TRUE; }

// Runs the window's messages until the graph's worker has reported.
void DrainSample(CNetTrafficButton& b)
{
    MSG m;
    // GetMessage waits for the next message, so the loop wakes only when something arrives. It
    // stops when IsSampling turns false, on WM_QUIT, or on an error.
    while (b.IsSampling() && ::GetMessageA(&m, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&m);
        ::DispatchMessageA(&m);
    }
}

class TrafficSamplingTest : public ControlsUiTest {
protected:
    void SetUp() override
    {
        ControlsUiTest::SetUp();
        g_trafficBlocks.clear();
        g_trafficNext = 0;
        // The block source, connection source and clock are replaced for every test, and the
        // previous ones are restored in reverse order in TearDown.
        m_prevBlocks = CNetTrafficReader::SetBlockSource(RecordedTraffic);
        m_prevOnline = CNetTrafficButton::SetConnectedSource(Online);
        m_prevClock = VltSetClock(&m_clock);
    }
    void TearDown() override
    {
        VltSetClock(m_prevClock);
        CNetTrafficButton::SetConnectedSource(m_prevOnline);
        CNetTrafficReader::SetBlockSource(m_prevBlocks);
        if (g_trafficGate) ::CloseHandle(g_trafficGate);
        g_trafficGate = nullptr;
        ControlsUiTest::TearDown();
    }
    CFakeClock m_clock;
    IClock* m_prevClock = nullptr;
    CNetTrafficReader::BLOCKSOURCEFN m_prevBlocks = nullptr;
    CNetTrafficButton::CONNECTEDFN m_prevOnline = nullptr;
};
}  // namespace

// The empty block Wine gives: the graph says the data is unavailable and shows no KB/sec figure.
TEST_F(TrafficSamplingTest, EmptyPerformanceBlockShowsUnavailable)
{
    // The only block has no objects, so no rate can be formed.
    g_trafficBlocks = {TrafficBlock(5000000, ~0ULL)};
    CNetTrafficButton traffic;
    ASSERT_TRUE(traffic.Create("", WS_VISIBLE, R(20, 20, 260, 80), &m_host, 1004));
    ASSERT_TRUE(traffic.StartSample());
    DrainSample(traffic);
    EXPECT_TRUE(traffic.IsUnavailable());
    EXPECT_EQ(0, traffic.GetSampleCount());
    EXPECT_STREQ("Tráfico: datos no disponibles", traffic.GetCurrentText());
    EXPECT_STREQ("", traffic.GetAllText());
    EXPECT_EQ(std::string::npos, std::string(traffic.GetCurrentText()).find("KB/sec"));
    EXPECT_GT(Render(traffic).Near(RGB(0xFF, 0xFF, 0), 40), 10) << "the text is drawn";
}

// Sampling follows the clock in use: one sample per period, and a rate from two recorded blocks.
TEST_F(TrafficSamplingTest, SamplesOncePerPeriodByTheClock)
{
    // Worked rate: the time goes from 5,000,000 to 7,000,000 at a frequency of 1,000,000, which is
    // 2 seconds. The bytes go from 1000 to 5096, a gain of 4096. 4096 / 2 = 2048 bytes per second,
    // shown as 2.0 KB/sec.
    g_trafficBlocks = {TrafficBlock(5000000, 1000), TrafficBlock(7000000, 5096)};
    CNetTrafficButton traffic;
    ASSERT_TRUE(traffic.Create("", WS_VISIBLE, R(20, 20, 260, 80), &m_host, 1004));
    traffic.SetUpdateSpeed(1000, 100);
    traffic.MonitorNetwork_Stop();
    m_clock.m_tick = 10000;
    ASSERT_TRUE(traffic.StartSample());
    DrainSample(traffic);
    EXPECT_EQ(0, traffic.GetSampleCount()) << "the first reading only sets the base";
    m_clock.m_tick = 10999;
    // 10999 − 10000 = 999 is under the 1000 period; at 11000 exactly one period has passed, and
    // sampling is allowed.
    EXPECT_FALSE(traffic.StartSample()) << "the period has not passed";
    m_clock.m_tick = 11000;
    ASSERT_TRUE(traffic.StartSample());
    DrainSample(traffic);
    ASSERT_EQ(1, traffic.GetSampleCount());
    EXPECT_DOUBLE_EQ(2048.0, traffic.GetSample(0).value);
    EXPECT_STREQ("Tráfico Actual: 2.0 KB/sec", traffic.GetCurrentText());
    EXPECT_FALSE(traffic.IsUnavailable());
    EXPECT_EQ(0, m_clock.m_sleeps) << "sampling never waits";
}

// A read that hangs keeps the worker busy, not the window: the window's thread goes on, starts no
// second read, and takes the result when it comes.
TEST_F(TrafficSamplingTest, SlowReadDoesNotBlockTheWindowThread)
{
    // The second block is 1,000,000 ticks, or 1 second, after the first, and its total is 1024
    // bytes higher: 1024 bytes per second.
    g_trafficBlocks = {TrafficBlock(5000000, 1000), TrafficBlock(6000000, 2024)};
    // The gate is a manual-reset event that starts unsignalled; once set, it stays open, so the
    // later read passes too.
    g_trafficGate = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    CNetTrafficButton traffic;
    ASSERT_TRUE(traffic.Create("", WS_VISIBLE, R(20, 20, 260, 80), &m_host, 1004));
    m_clock.m_tick = 10000;
    ASSERT_TRUE(traffic.StartSample()) << "returns while the read is held";
    EXPECT_TRUE(traffic.IsSampling());
    m_clock.m_tick = 20000;
    // The clock is far past the period, yet the call is refused because the first read has not
    // finished.
    EXPECT_FALSE(traffic.StartSample()) << "no second read while one is under way";
    ::SetEvent(g_trafficGate);
    DrainSample(traffic);
    EXPECT_FALSE(traffic.IsSampling());
    ASSERT_TRUE(traffic.StartSample());
    DrainSample(traffic);
    ASSERT_EQ(1, traffic.GetSampleCount());
    EXPECT_DOUBLE_EQ(1024.0, traffic.GetSample(0).value);
}
