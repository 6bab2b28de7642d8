/*
 * Implements two pages: a hardware page that builds its device tree off the UI thread, and a
 * launcher for administrative tools. HardwarePrepare starts a build on m_worker with a copy of
 * m_source. The worker's CResult comes back through WM_VLT_WORK_DONE in OnMessage, and OnBuilt
 * fills the tree, taking over the result's image list through SetUpImages. m_building blocks a
 * second build until the result arrives; each show of the page and each refresh click asks for
 * one. The launcher lays out up to nine bitmap buttons from kFaces in AdminTools order and shows a
 * failed start's reason in its status label.
 */
#include "device_page.h"

#include "admin_tools.h"
#include "resource.h"
#include "page_rules.h"

#include "fw/messages.h"
#include "fw/handles.h"
#include "fw/sysdll.h"

#include <commctrl.h>

// Carries a build's output from the worker thread to the page. Only an image list the page never
// took over is freed by the destructor, because SetUpImages nulls classImages when it takes the
// list.
struct CTopicItemDlg_Status_Hardware::CResult : CWorkResult {
    CString computer;
    std::vector<CDeviceClassRecord> classes;
    HIMAGELIST classImages = nullptr;  // the system's class images; the page takes them over
    bool ok = false;
    CString reason;
    ~CResult() override
    {
        if (classImages) VltImageList_Destroy(classImages);
    }
};

CTopicItemDlg_Status_Hardware::CTopicItemDlg_Status_Hardware(IVeltraMainWindow* mainWnd)
    : CTopicItemDlg(IDD_STATUS_HARDWARE, mainWnd, TOPIC_STATUS, CPageBanner{IDS_STATUS_TITLE, IDS_ITEM_HARDWARE, IDS_STATUS_DESC, IDR_PNG_BANNER_SYSINFO})
{
}

// The worker is stopped and waited for before the tree's image list is destroyed, so no build is
// still running while the page's members go away.
CTopicItemDlg_Status_Hardware::~CTopicItemDlg_Status_Hardware()
{
    m_worker.StopAndWait();
    if (m_images) VltImageList_Destroy(m_images);
}

BOOL CTopicItemDlg_Status_Hardware::OnInitDialog()
{
    CTopicItemDlg::OnInitDialog();
    VltEnsureCommonControls();
    // The tree is created without WS_VISIBLE; HardwarePrepare hides it during a build and OnBuilt
    // shows it afterwards.
    CreateWindowExA(WS_EX_CLIENTEDGE, WC_TREEVIEWA, "",
                    WS_CHILD | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                        TVS_SHOWSELALWAYS,
                    90, 115, 490, 185, m_hWnd, reinterpret_cast<HMENU>(IDC_HARDWARE_TREE), nullptr, nullptr);
    // The animation stays hidden (and undecoded) until a build runs.
    RECT anim{200, 120, 200 + 480, 120 + 50};
    // Created without WS_VISIBLE and without a loaded image; HardwarePrepare loads and shows it. A
    // failed Create leaves m_hWnd null, which HardwarePrepare and StopAnimation both check before
    // touching it.
    if (m_animation.Create(anim, this, IDC_HARDWARE_ANIMATION, WS_CHILD)) m_animation.SetBkColor(RGB(0xF9, 0xF9, 0xF9));
    HWND status = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_LEFT, 93, 90, 480, 22, m_hWnd,
                                  reinterpret_cast<HMENU>(IDC_HARDWARE_STATUS), nullptr, nullptr);
    // The label is styled only when the window exists and the subclass succeeds.
    if (status && m_lblStatus.SubclassDlgItem(IDC_HARDWARE_STATUS, this)) StyleLabel(m_lblStatus, 9);
    // Created hidden; SetWindowPos with SWP_SHOWWINDOW both places it at (460, 310) and shows it.
    if (m_btnRefresh.Create("", WS_CHILD, IDB_BTN_REFRESH_NORMAL, IDB_BTN_REFRESH_HOVER, IDB_BTN_REFRESH_PRESSED,
                            IDB_BTN_REFRESH_DISABLED, RGB(0xFF, 0x00, 0xFF), this, IDC_HARDWARE_REFRESH)) {
        m_btnRefresh.SetToolTipText("Actualizar");
        ::SetWindowPos(m_btnRefresh.m_hWnd, nullptr, 460, 310, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    }
    return TRUE;
}

void CTopicItemDlg_Status_Hardware::HardwarePrepare()
{
    // Returns at once while a build runs, so repeated shows or clicks never start a second build.
    if (m_building) return;
    SetDlgItemText(IDC_HARDWARE_STATUS, LoadStringText(IDS_HARDWARE_GATHERING));
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_HARDWARE_STATUS), SW_SHOW);
    m_btnRefresh.ShowWindow(SW_HIDE);
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_HARDWARE_TREE), SW_HIDE);
    if (m_animation.m_hWnd) {
        if (!m_animation.IsLoaded()) m_animation.Load(nullptr, MAKEINTRESOURCEA(IDR_GIF_HARDWARE), "GIF");
        m_animation.ShowWindow(SW_SHOW);
        m_animation.Draw();
    }
    // The lambda captures a copy of the function pointer, not this, so the worker thread reads no
    // page member. A SetDeviceSource call made after this point affects only later builds.
    const DeviceSource source = m_source;
    auto build = [source](CStopToken&) -> std::unique_ptr<CWorkResult> {
        std::unique_ptr<CResult> result(new CResult);
        result->computer = DeviceComputerName();
        // Only a successful gather is arranged. A failed one reaches OnBuilt unarranged, together
        // with its reason.
        result->ok = source(result->classes, result->reason, &result->classImages);
        if (result->ok) result->classes = ArrangeDeviceClasses(result->classes);
        return result;
    };
    // If the worker cannot start, the animation is stopped and refresh comes back, so the user can
    // try again. m_building stays false, so a later show also retries. The status keeps the
    // gathering text and the tree stays hidden.
    if (!m_worker.Start(build, m_hWnd, WM_VLT_WORK_DONE)) {
        StopAnimation();
        m_btnRefresh.ShowWindow(SW_SHOW);
        return;
    }
    m_building = true;
}

void CTopicItemDlg_Status_Hardware::StopAnimation()
{
    if (!m_animation.m_hWnd) return;
    m_animation.Stop();
    m_animation.ShowWindow(SW_HIDE);
}

// Takes ownership of the result's image list and counts its class images, then appends the
// computer's bitmap after them, so the root's index equals classCount. Example: a list of 30 class
// images gives classCount 30, the bitmap lands at index 30, and DeviceTreeRootImage(30) returns
// 30. With no list, a new 16x16 list is made, classCount is 0 and the bitmap is image 0.
void CTopicItemDlg_Status_Hardware::SetUpImages(HWND tree, CResult* result, int& classCount)
{
    // The system's class images (none under Wine), then the computer's bitmap for the root.
    HIMAGELIST images = result->classImages;
    // Nulled so that ~CResult does not destroy the list the tree now uses.
    result->classImages = nullptr;
    classCount = images ? VltImageList_GetImageCount(images) : 0;
    if (!images) images = VltImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 1, 1);
    if (images) {
        CBitmapHandle bmp(::LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_TREE_COMPUTER)));
        if (bmp) VltImageList_AddMasked(images, bmp, RGB(0xFF, 0x00, 0xFF));
    }
    TreeView_SetImageList(tree, images, TVSIL_NORMAL);
    // The previous list is destroyed only after the tree has been switched to the new one.
    if (m_images) VltImageList_Destroy(m_images);
    m_images = images;
}

void CTopicItemDlg_Status_Hardware::OnBuilt(CResult* result)
{
    m_building = false;
    StopAnimation();
    HWND tree = ::GetDlgItem(m_hWnd, IDC_HARDWARE_TREE);
    ::SendMessageA(tree, WM_SETREDRAW, FALSE, 0);
    TreeView_DeleteAllItems(tree);
    int classCount = 0;
    SetUpImages(tree, result, classCount);
    TVINSERTSTRUCTA ins{};
    ins.hParent = TVI_ROOT;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    // The tree control copies item text on insert, so result's strings and the local label only
    // need to live until each send returns.
    ins.item.pszText = const_cast<char*>(result->computer.GetString());
    ins.item.iImage = ins.item.iSelectedImage = DeviceTreeRootImage(classCount);
    HTREEITEM root = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&ins)));
    for (const CDeviceClassRecord& c : result->classes) {
        CString label = DeviceClassLabel(c);
        ins.hParent = root;
        ins.item.iImage = ins.item.iSelectedImage = DeviceTreeClassImage(c, classCount);
        ins.item.pszText = const_cast<char*>(label.GetString());
        HTREEITEM item = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&ins)));
        // Devices reuse their class's image, because only hParent and pszText change in this loop.
        for (const CString& d : c.devices) {
            ins.hParent = item;
            ins.item.pszText = const_cast<char*>(d.GetString());
            ::SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&ins));
        }
    }
    // Only the computer root is expanded; the classes stay collapsed until the user opens them.
    if (root) TreeView_Expand(tree, root, TVE_EXPAND);
    ::SendMessageA(tree, WM_SETREDRAW, TRUE, 0);
    ::ShowWindow(tree, SW_SHOW);
    ::InvalidateRect(tree, nullptr, TRUE);
    m_btnRefresh.ShowWindow(SW_SHOW);
    // On failure the status shows the source's reason instead of the all-devices text, while the
    // tree still shows the computer root.
    SetDlgItemText(IDC_HARDWARE_STATUS, result->ok ? LoadStringText(IDS_HARDWARE_ALL_DEVICES) : result->reason);
}

BOOL CTopicItemDlg_Status_Hardware::OnPageCommand(UINT id, UINT code)
{
    if (id != IDC_HARDWARE_REFRESH) return FALSE;
    if (code == BN_CLICKED) HardwarePrepare();
    return TRUE;
}

BOOL CTopicItemDlg_Status_Hardware::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result)
{
    if (msg == WM_VLT_WORK_DONE) {
        // The result pointer travels in lParam. TakeWorkResult hands back ownership, so the
        // unique_ptr frees the result, and any image list still in it, after OnBuilt returns.
        std::unique_ptr<CResult> built = TakeWorkResult<CResult>(l);
        if (built) OnBuilt(built.get());
        // The message is handled here and is not passed on to the base page.
        result = 0;
        return TRUE;
    }
    // Every show of the page starts a build; the message still goes on to the base page.
    if (msg == WM_SHOWWINDOW && w) HardwarePrepare();
    return CTopicItemDlg::OnMessage(msg, w, l, result);
}

// The local tools launcher.

namespace {

// Bitmap ids run from bitmapBase: base is normal, base+1 disabled, base+2 hover and base+3
// pressed, in the order Create is given them below. x and y place the button; the label is drawn
// from labelY - 4.
struct CToolFace {
    UINT bitmapBase;
    UINT desc;  // 0: no description (hidden button)
    int x, y, labelY;
};
// In the launcher's order (AdminTools).
const CToolFace kFaces[] = {
    {558, IDS_LOCALTOOL_STARTUP_DESC, 50, 95, 89},   {562, IDS_LOCALTOOL_DISKS_DESC, 50, 130, 129},
    {590, IDS_LOCALTOOL_SECURITY_DESC, 50, 165, 164}, {570, IDS_LOCALTOOL_REGEDIT_DESC, 50, 200, 196},
    {574, IDS_LOCALTOOL_PERFMON_DESC, 50, 235, 234},  {578, IDS_LOCALTOOL_USERS_DESC, 50, 270, 268},
    {566, 0, 0, 0, 0},       {582, 0, 0, 0, 0},       {586, 0, 0, 0, 0},
};

}  // namespace

CTopicItemDlg_Status_Misc::CTopicItemDlg_Status_Misc(IVeltraMainWindow* mainWnd)
    : CTopicItemDlg(IDD_STATUS_MISC, mainWnd, TOPIC_REPORT, CPageBanner{IDS_REPORT_TITLE, IDS_ITEM_LOCALTOOLS, IDS_REPORT_DESC, IDR_PNG_BANNER_MAINTENANCE})
{
}

BOOL CTopicItemDlg_Status_Misc::OnInitDialog()
{
    CTopicItemDlg::OnInitDialog();
    size_t count = 0;
    const CAdminTool* tools = AdminTools(count);
    int label = 0;
    // The loop is capped at nine to match kFaces and m_buttons. Button i uses tools[i] and id
    // IDC_TOOLS_BUTTON_FIRST + i, which OnPageCommand maps back.
    for (size_t i = 0; i < count && i < 9; ++i) {
        const CToolFace& f = kFaces[i];
        const UINT id = IDC_TOOLS_BUTTON_FIRST + static_cast<UINT>(i);
        if (!m_buttons[i].Create("", WS_CHILD, f.bitmapBase, f.bitmapBase + 2, f.bitmapBase + 3, f.bitmapBase + 1,
                                 RGB(0xFF, 0x00, 0xFF), this, id))
            continue;
        m_buttons[i].SetToolTipText(tools[i].tooltip);
        // A tool that is not shown keeps its created but invisible button and takes no label slot.
        // Labels are numbered only by shown tools that have a description, up to the six in
        // m_labels.
        if (!tools[i].shown) continue;
        ::SetWindowPos(m_buttons[i].m_hWnd, nullptr, f.x, f.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
        if (f.desc && label < 6) {
            const UINT lid = IDC_TOOLS_DESC_FIRST + static_cast<UINT>(label);
            // Example: the first face has labelY 89, so its label is 420x36 at (200, 85).
            if (CreateWindowExA(0, "STATIC", LoadStringText(f.desc), WS_CHILD | WS_VISIBLE | SS_LEFT, 200, f.labelY - 4,
                                420, 36, m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(lid)), nullptr, nullptr) &&
                m_labels[label].SubclassDlgItem(lid, this))
                StyleLabel(m_labels[label], 7);
            // The slot advances even if creating or subclassing the label fails.
            ++label;
        }
    }
    if (CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_LEFT, 50, 318, 560, 30, m_hWnd,
                        reinterpret_cast<HMENU>(IDC_TOOLS_STATUS), nullptr, nullptr) &&
        m_lblStatus.SubclassDlgItem(IDC_TOOLS_STATUS, this))
        StyleLabel(m_lblStatus, 8, RGB(0xA0, 0x20, 0x20));
    return TRUE;
}

BOOL CTopicItemDlg_Status_Misc::OnPageCommand(UINT id, UINT code)
{
    // Claims every id in the nine-button range so the base never sees it, but acts only on clicks
    // for tools that exist.
    if (id < IDC_TOOLS_BUTTON_FIRST || id >= IDC_TOOLS_BUTTON_FIRST + 9) return FALSE;
    if (code != BN_CLICKED) return TRUE;
    size_t count = 0;
    const CAdminTool* tools = AdminTools(count);
    const size_t i = id - IDC_TOOLS_BUTTON_FIRST;
    if (i >= count) return TRUE;
    CString reason;
    // A successful start clears the status; a failed one shows the tool's reason.
    SetDlgItemText(IDC_TOOLS_STATUS, StartAdminTool(tools[i], reason) ? CString() : reason);
    return TRUE;
}
