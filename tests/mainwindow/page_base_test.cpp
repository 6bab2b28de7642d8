// The common page base in a real window: the page face and its outline, the banner with its image,
// the back controls, the line of pages that come later, topic-item slots, numeric tweaks, Enter and
// Escape, and the page-load log file.
#include "busy_guard.h"
#include "item_pages.h"
#include "title_pages.h"
#include "test_support.h"
#include "work_folders.h"

#include "fw/controls.h"
#include <gtest/gtest.h>
#include <vector>

using namespace vlttest;

namespace {

class PageBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        HWND h = CreateWindowExA(0, "STATIC", "host", WS_POPUP | WS_VISIBLE, 0, 0, 720, 560, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(nullptr, h);
        m_host.Attach(h);
        ASSERT_TRUE(m_page.Create(IDD_OPTIMIZE_TWEAKS, &m_host));
    }
    void TearDown() override
    {
        m_page.DestroyWindow();
        DestroyWindow(m_host.Detach());
    }
    // What the user sees: the page shown (it builds its content then).
    void ShowPage() { m_page.ShowWindow(SW_SHOW); }
    static RECT ChildRect(HWND child)
    {
        RECT r{};
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    CWnd m_host;
    // An item page whose content comes later: the frame alone, with the tweak page's banner.
    CTopicItemDlg m_page{IDD_OPTIMIZE_TWEAKS, nullptr, TOPIC_OPTIMIZE,
                         CPageBanner{666, 901, 665, IDR_PNG_BANNER_OPTIMIZE}};
};

}  // namespace

TEST_F(PageBase, PageTakesTheSizeAndOutlineOfItsFace)
{
    ShowPage();
    RECT r{};
    GetWindowRect(m_page, &r);
    EXPECT_EQ(666, r.right - r.left);
    EXPECT_EQ(412, r.bottom - r.top);
    HRGN outline = CreateRectRgn(0, 0, 0, 0);
    EXPECT_NE(ERROR, GetWindowRgn(m_page, outline));
    // The corners of the face are cut away, the middle is the page.
    EXPECT_FALSE(PtInRegion(outline, 0, 0));
    EXPECT_TRUE(PtInRegion(outline, 333, 206));
    DeleteObject(outline);
}

TEST_F(PageBase, BannerShowsTitlesAndItsPngImage)
{
    ShowPage();
    HWND banner = m_page.GetDlgItem(IDC_PAGE_BANNER);
    ASSERT_NE(nullptr, banner);
    RECT r = ChildRect(banner);
    EXPECT_EQ(120, r.left);
    EXPECT_EQ(25, r.top);
    EXPECT_EQ(480, r.right - r.left);
    EXPECT_EQ(65, r.bottom - r.top);
    CTopicTitle* title = dynamic_cast<CTopicTitle*>(CWnd::FromHandlePermanent(banner));
    ASSERT_NE(nullptr, title);
    EXPECT_STREQ("OPTIMIZAR - Ajustes de rendimiento", title->GetTitle().GetString());
    EXPECT_STREQ("Optimice el sistema para un mejor rendimiento", title->GetDesc().GetString());
    EXPECT_TRUE(title->HasImage()) << "the banner image is a PNG resource";
}

TEST_F(PageBase, BackControls)
{
    ShowPage();
    HWND back = m_page.GetDlgItem(IDC_BTN_BACK);
    ASSERT_NE(nullptr, back);
    EXPECT_TRUE(IsWindowVisible(back) || !IsWindowVisible(m_page));
    char text[128] = {};
    GetWindowTextA(m_page.GetDlgItem(IDC_BACK_LABEL), text, sizeof text);
    EXPECT_STREQ("Volver", text);
    // Without a main window the back command has nowhere to go and does nothing.
    SendMessageA(m_page, WM_COMMAND, MAKEWPARAM(IDC_BTN_BACK, BN_CLICKED), reinterpret_cast<LPARAM>(back));
    EXPECT_TRUE(IsWindow(m_page));
}

namespace {

// A page that counts its first-show work and looks, when its own WM_SHOWWINDOW handler runs, whether
// that work was done.
class CCountingPage : public CTopicItemDlg {
public:
    CCountingPage() : CTopicItemDlg(IDD_OPTIMIZE_TWEAKS, nullptr, TOPIC_OPTIMIZE, CPageBanner{666, 901, 665, IDR_PNG_BANNER_OPTIMIZE}) {}
    int firstShows = 0;
    int backButtonAtFirstShow = -1;
    int builtWhenShowHandled = -1;

protected:
    void OnFirstShow() override
    {
        ++firstShows;
        backButtonAtFirstShow = GetDlgItem(IDC_BTN_BACK) != nullptr;
    }
    BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result) override
    {
        if (msg == WM_SHOWWINDOW && w && builtWhenShowHandled < 0) builtWhenShowHandled = IsContentBuilt() ? 1 : 0;
        return CTopicItemDlg::OnMessage(msg, w, l, result);
    }
};

bool HasOutline(HWND wnd)
{
    HRGN outline = CreateRectRgn(0, 0, 0, 0);
    bool has = GetWindowRgn(wnd, outline) != ERROR;
    DeleteObject(outline);
    return has;
}

}  // namespace

TEST_F(PageBase, APageBuildsItsContentOnceJustBeforeItIsFirstShown)
{
    CCountingPage page;
    ASSERT_TRUE(page.Create(IDD_OPTIMIZE_TWEAKS, &m_host));
    // Created hidden: no banner text, no back controls, no outline yet.
    EXPECT_EQ(0, page.firstShows);
    EXPECT_EQ(nullptr, page.GetDlgItem(IDC_BTN_BACK));
    EXPECT_FALSE(HasOutline(page));
    EXPECT_FALSE(::IsWindowVisible(page.GetDlgItem(IDC_PAGE_BANNER)));

    page.ShowWindow(SW_SHOW);
    EXPECT_EQ(1, page.firstShows);
    EXPECT_EQ(1, page.backButtonAtFirstShow) << "the helpers' deferred work runs before OnFirstShow";
    EXPECT_EQ(1, page.builtWhenShowHandled) << "the page's own show handler finds its content built";
    EXPECT_NE(nullptr, page.GetDlgItem(IDC_BTN_BACK));
    EXPECT_TRUE(HasOutline(page));
    EXPECT_TRUE(HasOutline(page.GetDlgItem(IDC_BTN_BACK))) << "buttons have their bitmaps before the page is seen";
    EXPECT_TRUE(::IsWindowVisible(page.GetDlgItem(IDC_PAGE_BANNER)));

    // Shown again: nothing is built twice.
    page.ShowWindow(SW_HIDE);
    page.ShowWindow(SW_SHOW);
    page.BuildContent();
    EXPECT_EQ(1, page.firstShows);
    page.DestroyWindow();
}

TEST_F(PageBase, ShownBySetWindowPosOrBuiltOnRequestThePageHasItsContent)
{
    CCountingPage byPos;
    ASSERT_TRUE(byPos.Create(IDD_OPTIMIZE_TWEAKS, &m_host));
    SetWindowPos(byPos, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_SHOWWINDOW);
    EXPECT_EQ(1, byPos.firstShows);
    EXPECT_NE(nullptr, byPos.GetDlgItem(IDC_BTN_BACK));
    byPos.DestroyWindow();

    CCountingPage hidden;
    ASSERT_TRUE(hidden.Create(IDD_OPTIMIZE_TWEAKS, &m_host));
    // A hidden page moved or resized builds nothing.
    SetWindowPos(hidden, nullptr, 18, 112, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW);
    EXPECT_EQ(0, hidden.firstShows);
    hidden.BuildContent();
    EXPECT_EQ(1, hidden.firstShows);
    EXPECT_NE(nullptr, hidden.GetDlgItem(IDC_BTN_BACK));
    EXPECT_FALSE(::IsWindowVisible(hidden)) << "building does not show the page";
    // Helpers called once the content is built act at once.
    EXPECT_TRUE(hidden.CreateApplyUndoButtons(100, 300));
    EXPECT_NE(nullptr, hidden.GetDlgItem(IDC_BTN_APPLY));
    hidden.DestroyWindow();
}

TEST_F(PageBase, EnterAndEscapeDoNotDestroyAPage)
{
    SendMessageA(m_page, WM_COMMAND, IDOK, 0);
    SendMessageA(m_page, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(IsWindow(m_page.m_hWnd));
    EXPECT_NE(nullptr, m_page.m_hWnd);
}

TEST_F(PageBase, TopicItemSlotsPlaceAndShowTheItem)
{
    CStatic item;
    RECT none{0, 0, 5, 5};
    ASSERT_TRUE(item.Create("", 0, none, &m_page, 2100));
    for (int slot : {1, 4, 6, 0}) {
        m_page.PlaceTopicItem(item, slot);
        RECT r = ChildRect(item);
        POINT p = TopicItemSlot(slot);
        EXPECT_EQ(p.x, r.left) << slot;
        EXPECT_EQ(p.y, r.top) << slot;
        EXPECT_EQ(310, r.right - r.left);
        EXPECT_EQ(80, r.bottom - r.top);
        EXPECT_TRUE(GetWindowLongA(item, GWL_STYLE) & WS_VISIBLE);
    }
    item.DestroyWindow();   // before the object goes: the page would else call into it later
}

TEST_F(PageBase, TopicItemIconGoesWithTheItem)
{
    CTopicItem* item = new CTopicItem;
    RECT none{0, 0, 5, 5};
    ASSERT_TRUE(item->Create("", 0, none, &m_page, 2101));
    m_page.StyleTopicItem(*item, 652, 651, IDI_ITEM_OS);
    HICON icon = item->GetIcon();
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info)) << "the item shows its icon";
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    // The page made the icon for this item alone: it does not outlive the item.
    delete item;
    EXPECT_FALSE(GetIconInfo(icon, &info));

    // An icon the item was only lent stays.
    HICON shared = LoadIconA(nullptr, MAKEINTRESOURCEA(32516) /* IDI_INFORMATION */);
    HICON own = CopyIcon(shared);
    {
        CTopicItem lent;
        lent.SetIcon(own, true);
        lent.SetIcon(shared);   // replacing an owned icon destroys it
        EXPECT_FALSE(GetIconInfo(own, &info));
    }
    ASSERT_TRUE(GetIconInfo(shared, &info));
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
}

TEST_F(PageBase, NumericTweakShownAndRead)
{
    CButton check;
    CEdit edit;
    RECT r{10, 300, 60, 320};
    ASSERT_TRUE(check.Create("", WS_VISIBLE | BS_AUTOCHECKBOX, r, &m_page, 2000));
    ASSERT_TRUE(edit.Create(WS_VISIBLE | ES_AUTOHSCROLL, r, &m_page, 2001));
    SendMessageA(check, BM_SETCHECK, BST_CHECKED, 0);
    SetWindowTextA(edit, "old");

    m_page.ShowNumericTweak(25, 2000, 2001);
    EXPECT_EQ(BST_UNCHECKED, SendMessageA(check, BM_GETCHECK, 0, 0));
    EXPECT_STREQ("25", edit.GetWindowText().GetString());
    EXPECT_FALSE(IsWindowEnabled(edit));

    EnableWindow(edit, TRUE);
    SendMessageA(check, BM_SETCHECK, BST_CHECKED, 0);
    for (int value : {0, -1}) {
        m_page.ShowNumericTweak(value, 2000, 2001);
        EXPECT_STREQ("25", edit.GetWindowText().GetString()) << value;
        EXPECT_FALSE(IsWindowEnabled(edit));
        EXPECT_EQ(BST_UNCHECKED, SendMessageA(check, BM_GETCHECK, 0, 0));
    }

    struct Row {
        const char* text;
        int value;
    } rows[] = {{"25", 25}, {"", 0}, {"abc", 0}, {"8x", 8}};
    for (const Row& row : rows) {
        SetWindowTextA(edit, row.text);
        int value = 77;
        m_page.ReadNumericTweak(value, 2001);
        EXPECT_EQ(row.value, value) << row.text;
    }
    // The windows go before their objects: the page would else call into objects that are gone.
    check.DestroyWindow();
    edit.DestroyWindow();
}

TEST_F(PageBase, ThemedTabBackgroundIsSwitchedOnForTheWindow)
{
    typedef BOOL(WINAPI * IsTextureEnabledFn)(HWND);
    HMODULE theme = LoadLibraryA("uxtheme.dll");
    if (!theme) GTEST_SKIP() << "this system has no visual styles";
    auto enabled = reinterpret_cast<IsTextureEnabledFn>(GetProcAddress(theme, "IsThemeDialogTextureEnabled"));
    ASSERT_NE(nullptr, enabled);
    CStatic other;
    RECT none{0, 0, 5, 5};
    ASSERT_TRUE(other.Create("", 0, none, &m_host, 2102));
    EXPECT_FALSE(enabled(m_page));

    CVeltraPageDlg::EnableThemedTabBackground(m_page);
    EXPECT_TRUE(enabled(m_page)) << "the page paints the tab texture behind its controls";
    EXPECT_FALSE(enabled(other)) << "only the window named";
    CVeltraPageDlg::EnableThemedTabBackground(nullptr);   // no window: nothing happens
    EXPECT_TRUE(IsWindow(m_page));
    other.DestroyWindow();
    FreeLibrary(theme);
}

namespace {

// A page of the test host (pages are children of the main window in the program).
class CHostedPage : public CVeltraPageDlg {
public:
    CHostedPage(UINT templateId, CWnd* host) : CVeltraPageDlg(templateId, nullptr, TOPIC_OPTIMIZE) { m_pParent = host; }
};

class CHostingTitle : public CTopicTitleDlg {
public:
    CHostingTitle() : CTopicTitleDlg(IDD_OPTIMIZE_TOOLS, nullptr, TOPIC_OPTIMIZE, IDC_PAGE_BANNER, CPageBanner{}) {}
    using CTopicTitleDlg::AddPage;
};

}  // namespace

TEST_F(PageBase, APageThatCannotBeCreatedLeavesAHoleAndLaterPagesKeepTheirIndexes)
{
    const UINT kNoSuchTemplate = 1;
    CHostingTitle title;
    CHostedPage* first = new CHostedPage(IDD_OPTIMIZE_REGISTRY, &m_host);
    CHostedPage* third = new CHostedPage(IDD_OPTIMIZE_HDD, &m_host);
    EXPECT_EQ(0, title.AddPage(first));
    EXPECT_EQ(-1, title.AddPage(new CHostedPage(kNoSuchTemplate, &m_host)));
    EXPECT_EQ(2, title.AddPage(third));
    EXPECT_EQ(3, title.GetPageCount());
    EXPECT_EQ(first, title.GetPage(0));
    EXPECT_EQ(nullptr, title.GetPage(1));
    EXPECT_EQ(third, title.GetPage(2));

    title.ShowItemPage(2);
    EXPECT_TRUE(IsWindowVisible(third->m_hWnd));
    EXPECT_FALSE(IsWindowVisible(first->m_hWnd));
    title.ShowItemPage(1);   // the hole shows nothing and hides nothing
    EXPECT_TRUE(IsWindowVisible(third->m_hWnd));
    title.ShowItemPage(0);
    EXPECT_TRUE(IsWindowVisible(first->m_hWnd));
    EXPECT_FALSE(IsWindowVisible(third->m_hWnd));
    title.LoadSkin();
    title.ResetView();
    EXPECT_FALSE(IsWindowVisible(first->m_hWnd));
}

namespace {

// The main window as the title pages see it: records what they ask for.
class CFakeMainWindow : public IVeltraHost {
public:
    explicit CFakeMainWindow(CWnd* host) : m_host(host) {}
    CWnd* PageParent() override { return m_host; }
    void ShowTopic(int index) override { shownTopics.push_back(index); }
    void ShowItemPage(int, int) override {}
    void ShowHelp(const char*) override {}
    void ShowSystemLogBackup() override {}
    void SetTweakPageRequest(int, int) override {}
    int GetTweakPageRequest(int) const override { return -1; }
    void Restore() override {}
    void RefillOptionsPage() override {}
    CProgramOptions* GetOptions() const override { return nullptr; }
    CBusyGuard& Busy() override { return m_busy; }
    bool StartAutoTune(int, const CAutoTuneAnalysis&) override { return false; }
    bool IsAutoTuneRunning() const override { return false; }
    void SetNavigationEnabled(bool) override {}
    void StartTrayAnimation() override {}
    void StopTrayAnimation() override {}
    CVeltraPageDlg* GetTitlePage(int topic) override
    {
        askedTitlePages.push_back(topic);
        return nullptr;
    }
    CTopicTitleDlg_Report* GetReportPage() override { return nullptr; }

    std::vector<int> shownTopics;
    std::vector<int> askedTitlePages;

private:
    CWnd* m_host;
    CBusyGuard m_busy;
};

class CPlainPage : public CVeltraPageDlg {
public:
    CPlainPage(UINT templateId, IVeltraMainWindow* mainWnd) : CVeltraPageDlg(templateId, mainWnd, TOPIC_OPTIMIZE) {}
};

const CHostedPageRow kTestPages[] = {
    {[](IVeltraHost* w) -> CVeltraPageDlg* { return new CPlainPage(IDD_OPTIMIZE_REGISTRY, w); }, "First Loaded ..."},
    {[](IVeltraHost* w) -> CVeltraPageDlg* { return new CPlainPage(1, w); }, "Missing Loaded ..."},
    {[](IVeltraHost* w) -> CVeltraPageDlg* { return new CPlainPage(IDD_OPTIMIZE_HDD, w); }, nullptr},
    {[](IVeltraHost* w) -> CVeltraPageDlg* { return new CPlainPage(IDD_OPTIMIZE_TWEAKS, w); }, "After Close ..."},
};
const CTopicItemRow kTestItems[] = {
    {IDC_TOOLS_ITEM_FREEMEMORY, 1, 925, 926, IDI_ITEM_FREEMEM, 3},
    {IDC_TOOLS_ITEM_BURNIN, 2, 630, 927, IDI_ITEM_BURNIN, 1},
    {IDC_TOOLS_ITEM_UNINSTALL, 3, 631, 928, IDI_ITEM_UNINSTALL, 5, TOPIC_STATUS},
};
const CTitlePageLayout kTestLayout{kTestPages, 4, kTestItems, 3, "\\log\\LayoutTest.dat", true, true, IDC_TOOLS_ITEM_NETREPAIR};

class CLayoutTitle : public CTopicTitleDlg {
public:
    explicit CLayoutTitle(IVeltraHost* host)
        : CTopicTitleDlg(IDD_OPTIMIZE_TOOLS, host, TOPIC_OPTIMIZE, IDC_PAGE_BANNER, CPageBanner{}, &kTestLayout)
    {
    }
};

}  // namespace

TEST_F(PageBase, ATitlePageIsBuiltFromItsLayoutAndTalksToTheMainWindowThroughItsInterface)
{
    CString logPath = ProgramFolder() + "\\log\\LayoutTest.dat";
    DeleteFileA(logPath);
    CFakeMainWindow main(&m_host);
    CLayoutTitle title(&main);
    ASSERT_TRUE(title.CreatePage());

    // Pages in the order of their rows, the failed one a hole; all children of the main window.
    EXPECT_EQ(4, title.GetPageCount());
    EXPECT_EQ(nullptr, title.GetPage(1));
    for (int i : {0, 2, 3}) {
        ASSERT_NE(nullptr, title.GetPage(i)) << i;
        EXPECT_EQ(m_host.m_hWnd, GetParent(title.GetPage(i)->m_hWnd)) << i;
    }
    // The log holds the lines of the leading logged rows, the hole's included; it was closed before
    // the first row without a line, so the later line and the popup's are not in it.
    EXPECT_EQ(std::string("First Loaded ...\r\nMissing Loaded ...\r\n"), ReadFileBytes(logPath));
    // The control the layout hides.
    EXPECT_FALSE(::IsWindowVisible(title.GetDlgItem(IDC_TOOLS_ITEM_NETREPAIR)));

    // An item shows its hosted page; an item on the hole shows nothing.
    title.ShowWindow(SW_SHOW);
    auto click = [&title](UINT id) {
        SendMessageA(title.m_hWnd, WM_COMMAND, MAKEWPARAM(id, STN_CLICKED), reinterpret_cast<LPARAM>(title.GetDlgItem(id)));
    };
    click(IDC_TOOLS_ITEM_FREEMEMORY);
    EXPECT_TRUE(::IsWindowVisible(title.GetPage(3)->m_hWnd));
    EXPECT_FALSE(::IsWindowVisible(title.GetPage(0)->m_hWnd));
    // An item of another topic's page: the title page hides itself and asks the main window for it.
    title.ShowWindow(SW_SHOW);
    click(IDC_TOOLS_ITEM_UNINSTALL);
    EXPECT_FALSE(::IsWindowVisible(title.m_hWnd));
    EXPECT_EQ(std::vector<int>{TOPIC_STATUS}, main.askedTitlePages);
    // The back button goes back to the page's topic through the main window.
    SendMessageA(title.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_BTN_BACK, BN_CLICKED), 0);
    EXPECT_EQ(std::vector<int>{TOPIC_OPTIMIZE}, main.shownTopics);
    title.DestroyWindow();
    DeleteFileA(logPath);
}

namespace {

// An item page created by CreatePage with one of the three timings of its template's controls.
class CTimedItemPage : public CTopicItemDlg {
public:
    enum Timing { WHOLE_AT_CREATION, CONTROLS_LATER, ALL_LATER };
    CTimedItemPage(IVeltraMainWindow* mainWnd, Timing timing)
        : CTopicItemDlg(IDD_OPTIMIZE_TWEAKS, mainWnd, TOPIC_OPTIMIZE, CPageBanner{666, 901, 665, IDR_PNG_BANNER_OPTIMIZE})
    {
        if (timing == WHOLE_AT_CREATION) InitAtCreation();
        if (timing == CONTROLS_LATER) TemplateControlsAtFirstShow();
    }
};

}  // namespace

TEST_F(PageBase, AnItemPageShowsItsBannerWhenItsTemplatesControlsCameLater)
{
    CFakeMainWindow main(&m_host);
    for (CTimedItemPage::Timing timing :
         {CTimedItemPage::WHOLE_AT_CREATION, CTimedItemPage::CONTROLS_LATER, CTimedItemPage::ALL_LATER}) {
        SCOPED_TRACE(timing);
        CTimedItemPage page(&main, timing);
        ASSERT_TRUE(page.CreatePage());
        page.ShowWindow(SW_SHOW);
        HWND banner = page.GetDlgItem(IDC_PAGE_BANNER);
        ASSERT_NE(nullptr, banner);
        CTopicTitle* title = dynamic_cast<CTopicTitle*>(CWnd::FromHandlePermanent(banner));
        ASSERT_NE(nullptr, title) << "the banner control was never taken";
        EXPECT_STREQ("OPTIMIZAR - Ajustes de rendimiento", title->GetTitle().GetString());
        EXPECT_TRUE(::IsWindowVisible(banner));
        RECT r = ChildRect(banner);
        EXPECT_EQ(120, r.left);
        EXPECT_EQ(25, r.top);
        page.DestroyWindow();
    }
}

TEST(PageLoadLog, LinesEndInCrLfAndTheFileStartsAnew)
{
    CString folder = FreshFolder("pagelog");
    CString path = folder + "\\Loading.dat";
    WriteFileBytes(path, "older contents that must go\r\n");
    {
        CPageLoadLog log(path);
        log.Line("First Page Loaded ...");
        log.Line("Second Page Loaded ...");
    }
    EXPECT_EQ(std::string("First Page Loaded ...\r\nSecond Page Loaded ...\r\n"), ReadFileBytes(path));
    // A folder that does not exist: the lines are dropped, nothing fails.
    CPageLoadLog missing(folder + "\\no\\such\\Loading.dat");
    missing.Line("dropped");
    RemoveTree(folder);
}
