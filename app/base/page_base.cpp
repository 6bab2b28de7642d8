#include "page_base.h"
#include "busy_guard.h"
#include "resource.h"
#include "page_rules.h"
#include "work_folders.h"

#include "fw/app.h"
#include "fw/dialog_template.h"
#include "fw/handles.h"
#include "fw/startup_trace.h"
#include "fw/sysdll.h"
#include <cctype>
#include <typeinfo>
#include "ximage.h"

namespace {

const COLORREF kPageTransparent = RGB(0x00, 0xFF, 0x00);
const int kPageX = 18;
const int kPageY = 112;

// The page face is the same picture on every page: it is loaded once and each page gets its own copy
// of the region, so some thirty pages cost one bitmap.
struct CPageFace {
    CISLDIB dib;
    CRegionHandle region;
    SIZE size{0, 0};
    CPageFace()
    {
        if (!dib.LoadFromResource(IDB_SKIN_PAGE)) return;
        region.Attach(CISLDIB::BitmapToRegion(dib.GetBitmap(), kPageTransparent, 0));
        RECT box{};
        if (region) GetRgnBox(region, &box);
        size = SIZE{box.right, box.bottom};
        dib.KeepResourceOnly();
    }
};

BOOL CALLBACK LoadPendingButtonBitmaps(HWND child, LPARAM)
{
    if (CBMPButton* button = dynamic_cast<CBMPButton*>(CWnd::FromHandlePermanent(child))) button->LoadPendingBitmaps();
    return TRUE;
}

CPageFace& PageFace()
{
    static CPageFace face;
    return face;
}

}  // namespace

CString BannerTitleText(const CPageBanner& banner)
{
    CString title = LoadStringText(banner.title);
    if (banner.subtitle) title += " - " + LoadStringText(banner.subtitle);
    return title;
}

// ---------------------------------------------------------------------------------------------
// CVeltraPageDlg

CVeltraPageDlg::CVeltraPageDlg(UINT nIDTemplate, IVeltraMainWindow* mainWnd, int topic)
    : CSkinableDialog(nIDTemplate, mainWnd ? mainWnd->PageParent() : nullptr), m_pMainWnd(mainWnd), m_nTopic(topic)
{
}

BOOL CVeltraPageDlg::CreatePage()
{
    // The start-up marks name the page by its class (the compiler's name, without its length prefix).
    const char* name = nullptr;
    if (VltTrace::Enabled()) {
        name = typeid(*this).name();
        while (std::isdigit(static_cast<unsigned char>(*name))) ++name;
        VltTrace::Begin(name);
    }
    CWnd* parent = m_pMainWnd ? m_pMainWnd->PageParent() : nullptr;
    BOOL created = m_timing != INIT_AT_CREATION ? CreateWithoutControls(parent) : Create(m_nIDTemplate, parent);
    // The page takes its place and its face's size when it is first shown (FitFace).
    m_bCreatedAsPage = created != FALSE;
    if (name) VltTrace::End(name);
    return created;
}

BOOL CVeltraPageDlg::CreateWithoutControls(CWnd* parent)
{
    size_t size = 0;
    const BYTE* data = VltResourceBytes(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_nIDTemplate), RT_DIALOG, size);
    CDialogTemplateLayout layout;
    // A template that cannot be read is created whole, as the dialog manager reads it.
    if (!ParseDialogTemplate(data, size, layout)) return Create(m_nIDTemplate, parent);
    std::vector<BYTE> alone = TemplateWithoutItems(data, size, layout);
    m_laterControls = std::move(layout.items);
    if (CreateIndirect(reinterpret_cast<const DLGTEMPLATE*>(alone.data()), parent)) return TRUE;
    m_laterControls.clear();
    return FALSE;
}

BOOL CVeltraPageDlg::OnInitDialog()
{
    CSkinableDialog::OnInitDialog();
    LoadSkin();
    return TRUE;
}

void CVeltraPageDlg::LoadSkin()
{
    // Size and outline are only seen on a shown page: a page never shown does without them (the
    // first show fits it).
    if (!m_bContentBuilt) return;
    FitFace(false);
    ApplyFaceOutline();
}

void CVeltraPageDlg::FitFace(bool place)
{
    CPageFace& face = PageFace();
    if (!m_hWnd || !face.region) return;
    RECT r{};
    ::GetWindowRect(m_hWnd, &r);
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (!place) flags |= SWP_NOMOVE;
    if (r.right - r.left == face.size.cx && r.bottom - r.top == face.size.cy) flags |= SWP_NOSIZE;
    if ((flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE))
        SetWindowPos(m_hWnd, nullptr, kPageX, kPageY, face.size.cx, face.size.cy, flags);
}

void CVeltraPageDlg::ApplyFaceOutline()
{
    CPageFace& face = PageFace();
    if (!m_hWnd || !face.region) return;
    CRegionHandle copy(CreateRectRgn(0, 0, 0, 0));
    if (!copy) return;
    CombineRgn(copy, face.region, nullptr, RGN_COPY);
    if (SetWindowRgn(m_hWnd, copy, TRUE)) copy.Detach();  // the window owns the copy
    Invalidate(TRUE);
}

void CVeltraPageDlg::WhenShown(std::function<void()> work)
{
    if (!work) return;
    if (m_bContentBuilt) work();
    else m_deferred.push_back(std::move(work));
}

void CVeltraPageDlg::BuildContent()
{
    if (m_bContentBuilt || !m_hWnd) return;
    // Marked first: the helpers called from here act at once, and the messages they cause do not
    // start the work again.
    m_bContentBuilt = true;
    // A page created by CreatePage takes its place in the main window, and every page its face's size.
    FitFace(m_bCreatedAsPage);
    if (!m_laterControls.empty()) {
        CreateTemplateControls(m_hWnd, AfxGetResourceHandle(), m_laterControls);
        std::vector<CDialogTemplateItem>().swap(m_laterControls);
    }
    // The page's own initialisation, when it waited for this moment, puts the outline on through
    // LoadSkin.
    if (m_timing == INIT_AT_FIRST_SHOW) OnInitDialog();
    else ApplyFaceOutline();
    std::vector<std::function<void()>> deferred;
    deferred.swap(m_deferred);
    for (std::function<void()>& work : deferred) work();
    OnFirstShow();
    // Bitmap buttons made while the page was hidden load their bitmaps and outline now, before the
    // page is seen.
    EnumChildWindows(m_hWnd, &LoadPendingButtonBitmaps, 0);
}

void CVeltraPageDlg::PreDispatch(UINT msg, WPARAM w, LPARAM l)
{
    if (m_bContentBuilt) return;
    // Shown by ShowWindow (WM_SHOWWINDOW comes first) or by SetWindowPos with SWP_SHOWWINDOW.
    bool showing = (msg == WM_SHOWWINDOW && w) ||
                   (msg == WM_WINDOWPOSCHANGING && l && (reinterpret_cast<WINDOWPOS*>(l)->flags & SWP_SHOWWINDOW) &&
                    !::IsWindowVisible(m_hWnd));
    if (!showing) return;
    BuildContent();
    if (msg != WM_WINDOWPOSCHANGING) return;
    // The move that shows the page goes on from the rectangle it read before the page was fitted:
    // where it keeps the size or the place, it keeps the fitted ones.
    WINDOWPOS* pos = reinterpret_cast<WINDOWPOS*>(l);
    RECT r{};
    ::GetWindowRect(m_hWnd, &r);
    ::MapWindowPoints(nullptr, ::GetParent(m_hWnd), reinterpret_cast<POINT*>(&r), 2);
    if (pos->flags & SWP_NOSIZE) {
        pos->cx = r.right - r.left;
        pos->cy = r.bottom - r.top;
    }
    if (pos->flags & SWP_NOMOVE) {
        pos->x = r.left;
        pos->y = r.top;
    }
}

void CVeltraPageDlg::OnDraw(HDC dc)
{
    CPageFace& face = PageFace();
    face.dib.PaintDialog(dc, 0, 0);
}

BOOL CVeltraPageDlg::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result)
{
    switch (msg) {
    case WM_INITDIALOG:
        if (m_timing != INIT_AT_FIRST_SHOW || m_bContentBuilt) return CSkinableDialog::OnMessage(msg, w, l, result);
        // The page's own initialisation waits for the first show: now the page only takes its
        // frameless style (it takes its place and size at its first show).
        CSkinableDialog::OnInitDialog();
        result = TRUE;
        return TRUE;
    case WM_ERASEBKGND:
        result = 1;  // the face is painted whole in WM_PAINT
        return TRUE;
    case WM_LBUTTONDOWN:
        // A page stays where the main window put it: it is not dragged by its face.
        return FALSE;
    default:
        return CSkinableDialog::OnMessage(msg, w, l, result);
    }
}

BOOL CVeltraPageDlg::OnCommand(WPARAM w, LPARAM)
{
    UINT id = LOWORD(w), code = HIWORD(w);
    if ((id == IDC_BTN_BACK && code == BN_CLICKED) || (id == IDC_BACK_LABEL && code == STN_CLICKED)) {
        if (m_pMainWnd) m_pMainWnd->ShowTopic(m_nTopic);
        return TRUE;
    }
    return OnPageCommand(id, code);
}

void CVeltraPageDlg::StyleBanner(CTopicTitle& banner, const CPageBanner& texts)
{
    if (!m_bContentBuilt) {
        CPageBanner copy = texts;
        WhenShown([this, &banner, copy] { StyleBanner(banner, copy); });
        return;
    }
    banner.SetTextInfo(BannerTitleText(texts), LoadStringText(texts.desc))
        .SetTitleFont("Tahoma", -17, FW_BOLD, FALSE)
        .SetDescFont("Verdana", -12, FW_NORMAL, FALSE)
        .SetTextColor(RGB(0xFF, 0xFF, 0xFF), RGB(0xE4, 0xEE, 0xF8))
        .SetGridientParam(RGB(0x0B, 0x3D, 0x6E), RGB(0x1D, 0x6F, 0x8F), RGB(0x0B, 0x3D, 0x6E), BFM_HORIZONTAL)
        .SetTextPosX(68, 75);
    if (texts.image) banner.SetImage(texts.image, "PNG", CXIMAGE_FORMAT_PNG);
    banner.RedrawItem();
}

void CVeltraPageDlg::SetUpBanner(CTopicTitle& banner, UINT controlId, const CPageBanner& texts)
{
    // The template's controls may only come with the first show: the banner is taken then.
    CPageBanner copy = texts;
    WhenShown([this, &banner, controlId, copy] {
        if (!banner.SubclassDlgItem(controlId, this)) return;
        StyleBanner(banner, copy);
        PlaceBanner(banner);
    });
}

void CVeltraPageDlg::PlaceBanner(CTopicTitle& banner)
{
    if (!m_bContentBuilt) {
        WhenShown([this, &banner] { PlaceBanner(banner); });
        return;
    }
    if (banner.m_hWnd) SetWindowPos(banner.m_hWnd, nullptr, 120, 25, 480, 65, SWP_NOZORDER | SWP_SHOWWINDOW);
}

void CVeltraPageDlg::StyleTopicItem(CTopicItem& item, UINT title, UINT desc, UINT icon)
{
    HICON hIcon = static_cast<HICON>(LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(icon), IMAGE_ICON, 32, 32, 0));
    item.SetIcon(hIcon, true)   // made for this item (not shared): the item destroys it
        .SetTextInfo(LoadStringText(title), LoadStringText(desc))
        .SetFontTitle("Tahoma", -12, FW_BOLD, FALSE)
        .SetFontDesc("Tahoma", -11, FW_NORMAL, FALSE)
        .SetTextColor(RGB(0x0B, 0x3D, 0x8E), RGB(0x44, 0x50, 0x60))
        .SetBorderColor(RGB(0x7A, 0x9C, 0xC6))
        .SetGradientColor(RGB(0xFF, 0xFF, 0xFF), RGB(0xD6, 0xE6, 0xF7));
}

void CVeltraPageDlg::PlaceTopicItem(CWnd& item, int slot)
{
    if (!item.m_hWnd) return;
    POINT p = TopicItemSlot(slot);
    SetWindowPos(item.m_hWnd, nullptr, p.x, p.y, kTopicItemWidth, kTopicItemHeight, SWP_NOZORDER | SWP_SHOWWINDOW);
}

void CVeltraPageDlg::StyleLabel(CLabel& label, int points, COLORREF color, bool bold)
{
    label.SetFontName("Tahoma").SetFontSize(points).SetFontBold(bold).SetTextColor(color).SetTransparent(true);
}

BOOL CVeltraPageDlg::CreateBackControls()
{
    WhenShown([this] { CreateBackControlsNow(); });
    return TRUE;
}

void CVeltraPageDlg::CreateBackControlsNow()
{
    if (m_btnBack.m_hWnd) return;
    if (!m_btnBack.Create("", WS_CHILD, IDB_BTN_BACK, IDB_BTN_BACK, IDB_BTN_BACK, IDB_BTN_BACK, RGB(0xFF, 0x00, 0xFF),
                          this, IDC_BTN_BACK, 0x080808))
        return;
    m_btnBack.SetToolTipText("Volver");
    SetWindowPos(m_btnBack.m_hWnd, nullptr, 62, 36, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    RECT r{50, 66, 104, 84};
    if (!m_lblBack.Create("Volver", WS_CHILD | WS_VISIBLE | SS_CENTER | SS_NOTIFY, r, this, IDC_BACK_LABEL))
        return;
    m_lblBack.SetFontName("Tahoma").SetFontSize(10).SetTextColor(RGB(0x00, 0x00, 0xFF)).SetTransparent(true);
    m_lblBack.SetLink(true, true).SetLinkCursor(LoadCursor(nullptr, IDC_HAND));
}

BOOL CVeltraPageDlg::CreateApplyUndoButtons(int x, int y)
{
    if (!m_bContentBuilt) {
        WhenShown([this, x, y] { CreateApplyUndoButtonsNow(x, y); });
        return TRUE;
    }
    return CreateApplyUndoButtonsNow(x, y);
}

BOOL CVeltraPageDlg::CreateApplyUndoButtonsNow(int x, int y)
{
    if (m_btnApply.m_hWnd) return TRUE;
    if (!m_btnApply.Create("", WS_CHILD, IDB_BTN_APPLY_NORMAL, IDB_BTN_APPLY_HOVER, IDB_BTN_APPLY_PRESSED,
                           IDB_BTN_APPLY_DISABLED, RGB(0xFF, 0x00, 0xFF), this, IDC_BTN_APPLY, 0x080808))
        return FALSE;
    if (!m_btnUndo.Create("", WS_CHILD, IDB_BTN_UNDO_NORMAL, IDB_BTN_UNDO_HOVER, IDB_BTN_UNDO_PRESSED,
                          IDB_BTN_UNDO_DISABLED, RGB(0xFF, 0x00, 0xFF), this, IDC_BTN_UNDO, 0x080808))
        return FALSE;
    m_btnApply.SetToolTipText("Aplicar");
    m_btnUndo.SetToolTipText("Deshacer");
    SIZE s = m_btnApply.GetBitmapSize();
    SetWindowPos(m_btnApply.m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    SetWindowPos(m_btnUndo.m_hWnd, nullptr, x + s.cx + 10, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    return TRUE;
}

void CVeltraPageDlg::ShowNumericTweak(int value, int checkBoxId, int editBoxId)
{
    ::SendMessageA(GetDlgItem(checkBoxId), BM_SETCHECK, BST_UNCHECKED, 0);
    CString text = NumericTweakText(value);
    if (!text.IsEmpty()) SetDlgItemText(editBoxId, text);
    ::EnableWindow(GetDlgItem(editBoxId), FALSE);
}

void CVeltraPageDlg::ReadNumericTweak(int& value, int editBoxId)
{
    char text[64] = {};
    ::GetDlgItemTextA(m_hWnd, editBoxId, text, sizeof text);
    value = NumericTweakValue(text);
}

void CVeltraPageDlg::EnableThemedTabBackground(HWND wnd)
{
    typedef HRESULT(WINAPI * EnableThemeDialogTextureFn)(HWND, DWORD);
    HMODULE theme = LoadSystemLibrary("UxTheme.dll");
    if (!theme) return;
    if (EnableThemeDialogTextureFn fn = GetSystemProc<EnableThemeDialogTextureFn>(theme, "EnableThemeDialogTexture"))
        fn(wnd, 6 /* ETDT_ENABLETAB */);
    FreeLibrary(theme);
}

// ---------------------------------------------------------------------------------------------
// CTopicItemDlg

CTopicItemDlg::CTopicItemDlg(UINT nIDTemplate, IVeltraMainWindow* mainWnd, int topic, const CPageBanner& banner)
    : CVeltraPageDlg(nIDTemplate, mainWnd, topic), m_banner(banner)
{
    // An item page is wholly built at its first show unless it says otherwise.
    InitAtFirstShow();
}

BOOL CTopicItemDlg::OnInitDialog()
{
    CVeltraPageDlg::OnInitDialog();
    SetUpBanner(m_wndTitle, IDC_PAGE_BANNER, m_banner);
    CreateBackControls();
    return TRUE;
}

void CTopicItemDlg::ShowBanner(bool show)
{
    if (!IsContentBuilt()) {
        WhenShown([this, show] { ShowBanner(show); });
        return;
    }
    if (m_wndTitle.m_hWnd) m_wndTitle.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// ---------------------------------------------------------------------------------------------
// CPageLoadLog

CPageLoadLog::CPageLoadLog(const CString& path)
{
    EnsureFolder(LogFolder());
    m_file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText);
}

CPageLoadLog::~CPageLoadLog() { Close(); }

void CPageLoadLog::Line(const char* text)
{
    if (!m_file.IsOpen()) return;
    m_file.WriteString(text);
    m_file.WriteString("\n");
}

void CPageLoadLog::Close()
{
    if (m_file.IsOpen()) m_file.Close();
}

bool CVeltraPageDlg::TakeBusy(UINT jobName)
{
    if (!m_pMainWnd) return true;
    CBusyGuard& guard = m_pMainWnd->Busy();
    if (guard.Take(jobName)) return true;
    // While the window closes, nothing starts and nothing is said.
    if (!guard.IsClosed()) AfxMessageBox(guard.RefusalText(), MB_OK | MB_ICONINFORMATION);
    return false;
}

void CVeltraPageDlg::ReleaseBusy(UINT jobName)
{
    if (m_pMainWnd) m_pMainWnd->Busy().Release(jobName);
}
