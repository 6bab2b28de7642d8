// The hardware and process pages in a real window of this process: the hardware animation plays
// only while a build runs, the tree's items carry the class images with the computer's bitmap last
// (recorded classes and images, and the machine's own), and the process page's table buttons stand
// hidden in their places.
#include "device_page.h"
#include "process_page.h"
#include "resource.h"
#include "test_support.h"
#include "ui_driver.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace vlttest;

namespace {

bool Shown(HWND h) { return h && (GetWindowLongA(h, GWL_STYLE) & WS_VISIBLE); }

RECT ChildRect(HWND child)
{
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Recorded classes: a class whose image is the list's second, one whose image the list does not
// have, and a class list of three images.
int g_recordedImages = 3;
bool RecordedDevices(std::vector<CDeviceClassRecord>& classes, CString& reason, HIMAGELIST* images)
{
    (void)reason;
    classes.clear();
    CDeviceClassRecord display;
    display.name = "Display";
    display.description = "Adaptadores de pantalla";
    display.image = 1;
    display.devices = {"Wine Display"};
    CDeviceClassRecord ports;
    ports.name = "Ports";
    ports.image = 7;
    ports.devices = {"COM1", "COM2"};
    classes = {display, ports};
    if (images) {
        *images = nullptr;
        if (g_recordedImages > 0) {
            *images = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, g_recordedImages, 1);
            ImageList_SetImageCount(*images, g_recordedImages);
        }
    }
    return true;
}

struct TreeItem {
    std::string text;
    int image;
    int level;
};

void Walk(HWND tree, HTREEITEM item, int level, std::vector<TreeItem>& out)
{
    for (; item; item = TreeView_GetNextSibling(tree, item)) {
        char text[260] = {};
        TVITEMA tv{};
        tv.mask = TVIF_TEXT | TVIF_IMAGE;
        tv.hItem = item;
        tv.pszText = text;
        tv.cchTextMax = sizeof text;
        SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
        out.push_back({text, tv.iImage, level});
        Walk(tree, TreeView_GetChild(tree, item), level + 1, out);
    }
}

std::vector<TreeItem> Items(HWND tree)
{
    std::vector<TreeItem> items;
    Walk(tree, TreeView_GetRoot(tree), 0, items);
    return items;
}

template <class Page>
class PageHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        HWND h = CreateWindowExA(0, "STATIC", "host", WS_POPUP | WS_VISIBLE, 0, 0, 720, 560, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(nullptr, h);
        m_host.Attach(h);
    }
    void TearDown() override
    {
        if (m_page.m_hWnd) m_page.DestroyWindow();
        DestroyWindow(m_host.Detach());
    }
    CWnd m_host;
    Page m_page{nullptr};
};

using HardwarePage = PageHost<CTopicItemDlg_Status_Hardware>;
using ProcessPage = PageHost<CTopicItemDlg_Status_Process>;

}  // namespace

TEST_F(HardwarePage, AnimationPlaysWhileABuildRunsAndHidesAfter)
{
    ASSERT_TRUE(m_page.Create(IDD_STATUS_HARDWARE, &m_host));
    m_page.BuildContent();  // as when the page first shows
    HWND anim = m_page.GetDlgItem(IDC_HARDWARE_ANIMATION);
    HWND tree = m_page.GetDlgItem(IDC_HARDWARE_TREE);
    ASSERT_NE(nullptr, anim);
    CGifAnimCtrl* gif = dynamic_cast<CGifAnimCtrl*>(CWnd::FromHandlePermanent(anim));
    ASSERT_NE(nullptr, gif);
    EXPECT_FALSE(Shown(anim)) << "hidden until a build runs";
    EXPECT_FALSE(gif->IsLoaded()) << "nothing decoded before a build runs";
    RECT r = ChildRect(anim);
    EXPECT_EQ(200, r.left);
    EXPECT_EQ(120, r.top);
    EXPECT_EQ(480, r.right - r.left);
    EXPECT_EQ(50, r.bottom - r.top);
    EXPECT_EQ(RGB(0xF9, 0xF9, 0xF9), gif->GetBkColor());

    // The worker's result waits in this thread's queue until it is pumped: the build is running.
    m_page.HardwarePrepare();
    ASSERT_TRUE(m_page.IsBuilding());
    EXPECT_TRUE(Shown(anim));
    EXPECT_TRUE(gif->IsPlaying());
    EXPECT_GT(gif->GetFrameCount(), 1) << "the hardware animation, not a still picture";
    EXPECT_FALSE(Shown(tree));
    EXPECT_FALSE(Shown(m_page.GetDlgItem(IDC_HARDWARE_REFRESH)));

    ASSERT_TRUE(PumpUntil([&] { return !m_page.IsBuilding(); }));
    EXPECT_FALSE(Shown(anim));
    EXPECT_FALSE(gif->IsPlaying());
    EXPECT_TRUE(Shown(tree));
    EXPECT_TRUE(Shown(m_page.GetDlgItem(IDC_HARDWARE_REFRESH)));

    // The machine's tree: the computer's bitmap is the last image and the root's; a class image
    // is one of the system's class images, or none where the system has no class images (Wine).
    HIMAGELIST images = TreeView_GetImageList(tree, TVSIL_NORMAL);
    ASSERT_NE(nullptr, images);
    const int count = ImageList_GetImageCount(images);
    ASSERT_GE(count, 1);
    std::vector<TreeItem> items = Items(tree);
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ(0, items[0].level);
    EXPECT_EQ(count - 1, items[0].image);
    for (size_t i = 1; i < items.size(); ++i)
        EXPECT_TRUE(items[i].image == kNoTreeImage || (items[i].image >= 0 && items[i].image < count - 1))
            << items[i].text << " " << items[i].image;
}

TEST_F(HardwarePage, ClassesAndDevicesWearTheirClassImageAndTheRootTheLast)
{
    struct Case {
        int classImages;
        std::vector<int> expected;  // root, display class, its device, ports class, its devices
        int listCount;
    } cases[] = {
        {3, {3, 1, 1, kNoTreeImage, kNoTreeImage, kNoTreeImage}, 4},
        // No class image list: the root still has the computer's bitmap, the rest no image.
        {0, {0, kNoTreeImage, kNoTreeImage, kNoTreeImage, kNoTreeImage, kNoTreeImage}, 1},
    };
    m_page.SetDeviceSource(&RecordedDevices);
    ASSERT_TRUE(m_page.Create(IDD_STATUS_HARDWARE, &m_host));
    m_page.BuildContent();  // as when the page first shows
    HWND tree = m_page.GetDlgItem(IDC_HARDWARE_TREE);
    for (const Case& c : cases) {
        g_recordedImages = c.classImages;
        m_page.HardwarePrepare();
        ASSERT_TRUE(PumpUntil([&] { return !m_page.IsBuilding(); }));
        std::vector<TreeItem> items = Items(tree);
        ASSERT_EQ(6u, items.size());
        const char* texts[] = {nullptr, "Adaptadores de pantalla", "Wine Display", "Ports", "COM1", "COM2"};
        for (size_t i = 0; i < items.size(); ++i) {
            if (texts[i]) {
                EXPECT_EQ(texts[i], items[i].text);
            }
            EXPECT_EQ(c.expected[i], items[i].image) << c.classImages << " " << items[i].text;
        }
        EXPECT_EQ(c.listCount, ImageList_GetImageCount(TreeView_GetImageList(tree, TVSIL_NORMAL)));
    }
    g_recordedImages = 3;
}

TEST_F(ProcessPage, TableButtonsStandHiddenInTheirPlaces)
{
    ASSERT_TRUE(m_page.Create(IDD_STATUS_PROCESS, &m_host));
    m_page.BuildContent();  // as when the page first shows
    struct Row { UINT id; int x; } rows[] = {{0x9026, 80}, {0x9028, 220}};
    for (const Row& row : rows) {
        HWND b = m_page.GetDlgItem(row.id);
        ASSERT_NE(nullptr, b) << row.id;
        EXPECT_FALSE(Shown(b)) << row.id;
        RECT r = ChildRect(b);
        EXPECT_EQ(row.x, r.left) << row.id;
        EXPECT_EQ(278, r.top) << row.id;
        CBMPButton* button = dynamic_cast<CBMPButton*>(CWnd::FromHandlePermanent(b));
        ASSERT_NE(nullptr, button);
        EXPECT_STREQ("System Process", button->GetToolTipText());
    }
    EXPECT_TRUE(Shown(m_page.GetDlgItem(IDC_PROCESS_REFRESH)));

    // Their commands: the module table alone, and the process tables as "Actualizar" shows them.
    HWND edit = m_page.GetDlgItem(IDC_PROCESS_TEXT);
    SendMessageA(m_page, WM_COMMAND, MAKEWPARAM(0x9028, BN_CLICKED), reinterpret_cast<LPARAM>(m_page.GetDlgItem(0x9028)));
    std::string text = Text(edit);
    EXPECT_EQ(0u, text.find("Process ID     \tModule Size    \tModule Name                   \tModule Path")) << text.substr(0, 200);
    EXPECT_FALSE(Contains(text, "Nombre del procesador"));
    SendMessageA(m_page, WM_COMMAND, MAKEWPARAM(0x9026, BN_CLICKED), reinterpret_cast<LPARAM>(m_page.GetDlgItem(0x9026)));
    text = Text(edit);
    EXPECT_EQ(0u, text.find("Procesos\r\nNombre del procesador         \tID del procesador")) << text.substr(0, 200);
    EXPECT_TRUE(Contains(text, "\r\ntest_sysinfo_pages.exe ")) << text.substr(0, 600);
}
