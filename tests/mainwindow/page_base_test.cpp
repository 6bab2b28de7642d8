// The common page base in a real window: the page face and its outline, the banner with its image,
// the back controls, the line of pages that come later, topic-item slots, numeric tweaks, Enter and
// Escape, and the page-load log file.
#include "item_pages.h"
#include "test_support.h"

#include "fw/controls.h"
#include <gtest/gtest.h>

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
        ASSERT_TRUE(m_page.Create(IDD_OPTIMIZE_HDD, &m_host));
    }
    void TearDown() override
    {
        m_page.DestroyWindow();
        DestroyWindow(m_host.Detach());
    }
    static RECT ChildRect(HWND child)
    {
        RECT r{};
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    CWnd m_host;
    CTopicItemDlg_Optimize_HDD m_page{nullptr};
};

}  // namespace

TEST_F(PageBase, PageTakesTheSizeAndOutlineOfItsFace)
{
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
    HWND banner = m_page.GetDlgItem(IDC_PAGE_BANNER);
    ASSERT_NE(nullptr, banner);
    RECT r = ChildRect(banner);
    EXPECT_EQ(120, r.left);
    EXPECT_EQ(25, r.top);
    EXPECT_EQ(480, r.right - r.left);
    EXPECT_EQ(65, r.bottom - r.top);
    CTopicTitle* title = dynamic_cast<CTopicTitle*>(CWnd::FromHandlePermanent(banner));
    ASSERT_NE(nullptr, title);
    EXPECT_STREQ("OPTIMIZAR - Disco duro", title->GetTitle().GetString());
    EXPECT_STREQ("Optimice el sistema para un mejor rendimiento", title->GetDesc().GetString());
    EXPECT_TRUE(title->HasImage()) << "the banner image is a PNG resource";
}

TEST_F(PageBase, BackControlsAndTheLineOfAPageThatComesLater)
{
    HWND back = m_page.GetDlgItem(IDC_BTN_BACK);
    ASSERT_NE(nullptr, back);
    EXPECT_TRUE(IsWindowVisible(back) || !IsWindowVisible(m_page));
    char text[128] = {};
    GetWindowTextA(m_page.GetDlgItem(IDC_BACK_LABEL), text, sizeof text);
    EXPECT_STREQ("Volver", text);
    GetWindowTextA(m_page.GetDlgItem(IDC_PAGE_NOTE), text, sizeof text);
    EXPECT_STREQ("Esta funci\xF3n estar\xE1 disponible en una pr\xF3xima versi\xF3n.", text);
    // Without a main window the back command has nowhere to go and does nothing.
    SendMessageA(m_page, WM_COMMAND, MAKEWPARAM(IDC_BTN_BACK, BN_CLICKED), reinterpret_cast<LPARAM>(back));
    EXPECT_TRUE(IsWindow(m_page));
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
}

TEST_F(PageBase, ThemedTabBackgroundIsHarmless)
{
    CVeltraPageDlg::EnableThemedTabBackground(m_page);
    CVeltraPageDlg::EnableThemedTabBackground(nullptr);
    EXPECT_TRUE(IsWindow(m_page));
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
