/*
 * Provides three self-drawn controls. CTopicTitle paints a banner: a gradient, solid or parent
 * background, an image at the top left, a title, a rule and a wrapped description. CTopicItem is a
 * clickable static control that shows its parent's background and, while hovered, a bordered
 * gradient face; it captures the mouse to notice when the mouse leaves. CXPTabCtrl keeps one
 * dialog page per tab and shows only the selected one; in extended mode it paints its own tabs
 * with the visual-styles TAB theme or with classic 3D lines. Each control sends WM_PAINT,
 * WM_PRINTCLIENT and WM_ERASEBKGND to HandleSelfPaint with its Draw method.
 */
#include "topic_controls.h"

#include "fw/app.h"
#include "fw/sysdll.h"
#include "gdi_extras.h"
#include "mem_dc.h"
#include "ximage.h"


namespace {

// A null face becomes an empty face name, which leaves the choice to the font mapper; longer names
// are cut to LF_FACESIZE - 1 characters. Width, charset and quality take their defaults.
HFONT MakeFont(const char* face, int height, int weight, BOOL italic)
{
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic ? TRUE : FALSE;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = DEFAULT_QUALITY;
    lstrcpynA(lf.lfFaceName, face ? face : "", LF_FACESIZE);
    return ::CreateFontIndirectA(&lf);
}

// Controls whose font was never set, or could not be created, draw with the stock GUI font, which
// needs no deleting.
HFONT FontOrDefault(HFONT f) { return f ? f : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)); }

// The banner image: any format the image decoder knows (BMP, GIF, JPEG, PNG), read straight from the
// resource; null when the resource is missing or cannot be decoded.
CxImageEx* LoadImageResource(HMODULE module, UINT id, const char* type, int format)
{
    HRSRC res = ::FindResourceA(module, MAKEINTRESOURCEA(id), type);
    if (!res) return nullptr;
    CxImageEx* image = new CxImageEx(static_cast<DWORD>(format));
    // A failed load or an invalid result deletes the decoder, so callers only ever own valid
    // images.
    if (!image->LoadResource(res, static_cast<DWORD>(format), module) || !image->IsValid()) {
        delete image;
        return nullptr;
    }
    return image;
}

// The system's shared hand cursor; on older systems a copy of the one Windows Help carries, which the
// caller destroys (copied is then true).
HCURSOR LoadHandCursor(bool& copied)
{
    copied = false;
    if (HCURSOR c = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32649) /* IDC_HAND */)) return c;
    // Older systems have no hand cursor; Windows Help carries one.
    char path[MAX_PATH];
    UINT n = ::GetWindowsDirectoryA(path, MAX_PATH);
    // n excludes the terminator. The appended name is 13 characters plus its null, so n + 14 must
    // stay below MAX_PATH.
    if (n == 0 || n + 14 >= MAX_PATH) return nullptr;
    lstrcatA(path, "\\winhlp32.exe");
    // Loading as a data file maps only the resources; no code in the module runs.
    HMODULE m = ::LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!m) return nullptr;
    HCURSOR c = ::LoadCursorA(m, MAKEINTRESOURCEA(106));
    // The cursor lives in the module, so it is copied before the module is freed; the copy is what
    // the caller destroys.
    HCURSOR copy = c ? reinterpret_cast<HCURSOR>(::CopyImage(c, IMAGE_CURSOR, 0, 0, 0)) : nullptr;
    ::FreeLibrary(m);
    copied = copy != nullptr;
    return copy;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CTopicTitle

CTopicTitle::CTopicTitle() : m_crBack(::GetSysColor(COLOR_BTNFACE))
{
    // GradientFill is looked up at run time. m_pfnGradientFill may stay null and is passed to
    // FillGradient exactly as found.
    m_hMsimg32 = LoadSystemLibrary("msimg32.dll");
    m_pfnGradientFill = GetSystemProc<VltGradientFillFn>(m_hMsimg32, "GradientFill");
}

CTopicTitle::~CTopicTitle()
{
    // The window is destroyed before the image and the library it draws with are freed.
    if (m_hWnd) DestroyWindow();
    FreeImage();
    if (m_hMsimg32) ::FreeLibrary(m_hMsimg32);
}

void CTopicTitle::FreeImage()
{
    delete m_pImage;
    m_pImage = nullptr;
    m_bitmap.Delete();
    // m_nImageID is 0 whenever no image is held.
    m_nImageID = 0;
}

// RT_BITMAP is an integer id cast to a pointer, so the comparison is by pointer value. Plain
// bitmaps go through LoadImageA into m_bitmap, other types go through the decoder into m_pImage,
// and a null type loads nothing. The old image is freed even if the new one fails, and m_nImageID
// records the id only on success.
CTopicTitle& CTopicTitle::SetImage(UINT nID, const char* pszType, int nFormat)
{
    FreeImage();
    HMODULE module = AfxGetResourceHandle();
    if (pszType == RT_BITMAP)
        m_bitmap.Attach(static_cast<HBITMAP>(::LoadImageA(module, MAKEINTRESOURCEA(nID), IMAGE_BITMAP, 0, 0, 0)));
    else if (pszType) m_pImage = LoadImageResource(module, nID, pszType, nFormat);
    if (HasImage()) m_nImageID = nID;
    return *this;
}

CTopicTitle& CTopicTitle::SetTextInfo(const char* pszTitle, const char* pszDesc)
{
    // Like the other setters, this only stores values and returns *this so calls can chain;
    // nothing is repainted until the control next paints.
    m_strTitle = pszTitle;
    m_strDesc = pszDesc;
    return *this;
}

CTopicTitle& CTopicTitle::SetTextColor(COLORREF crTitle, COLORREF crDesc)
{
    m_crTitle = crTitle;
    m_crDesc = crDesc;
    return *this;
}

CTopicTitle& CTopicTitle::SetTitleFont(const char* pszFace, int nHeight, int nWeight, BOOL bItalic)
{
    // If font creation fails, null is stored, and Draw falls back to the stock GUI font.
    m_titleFont.Attach(MakeFont(pszFace, nHeight, nWeight, bItalic));
    return *this;
}

CTopicTitle& CTopicTitle::SetDescFont(const char* pszFace, int nHeight, int nWeight, BOOL bItalic)
{
    m_descFont.Attach(MakeFont(pszFace, nHeight, nWeight, bItalic));
    return *this;
}

CTopicTitle& CTopicTitle::SetGridientParam(COLORREF cr1, COLORREF cr2, COLORREF cr3, BackFillMode mode)
{
    // cr1→cr2 fills the first half and cr2→cr3 the second; cr3 also ends the rule under the title.
    m_crGradient1 = cr1;
    m_crGradient2 = cr2;
    m_crGradient3 = cr3;
    m_BackFillMode = mode;
    return *this;
}

CTopicTitle& CTopicTitle::SetTextPosX(int nTitleX, int nDescX)
{
    m_nTitleX = nTitleX;
    m_nDescX = nDescX;
    return *this;
}

void CTopicTitle::RedrawItem()
{
}

void CTopicTitle::Draw(HDC dc)
{
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    const int w = rc.right, h = rc.bottom;

    // Background.
    BOOL filled = FALSE;
    // Gradient modes split the client rectangle at its middle and fill each half, the halves
    // meeting at m_crGradient2. A 300-wide horizontal banner fills 0–150 with cr1→cr2 and 150–300
    // with cr2→cr3.
    if (m_BackFillMode == BFM_HORIZONTAL || m_BackFillMode == BFM_VERTICAL) {
        bool vertical = m_BackFillMode == BFM_VERTICAL;
        RECT a = rc, b = rc;
        if (vertical) a.bottom = b.top = h / 2;
        else a.right = b.left = w / 2;
        // filled stays FALSE if either half fails, and the solid fill below then covers the whole
        // banner.
        filled = vltui::FillGradient(dc, a, m_crGradient1, m_crGradient2, vertical, m_pfnGradientFill) &&
                 vltui::FillGradient(dc, b, m_crGradient2, m_crGradient3, vertical, m_pfnGradientFill);
    } else if (m_BackFillMode == BFM_PARENT) {
        vltui::PaintParentBackground(m_hWnd, dc);
        filled = TRUE;
    }
    if (!filled) {
        // Without gradients the banner keeps its middle colour (the solid mode: the background colour).
        CBrushHandle b(::CreateSolidBrush(m_BackFillMode == BFM_SOLID ? m_crBack : m_crGradient2));
        ::FillRect(dc, &rc, b);
    }

    // Image at (5, 8) in its own size.
    if (m_bitmap) {
        // The plain bitmap is copied at its own size, read from its BITMAP header; a decoded image
        // draws at the same point.
        BITMAP bm{};
        ::GetObjectA(m_bitmap, sizeof bm, &bm);
        HDC src = ::CreateCompatibleDC(dc);
        HGDIOBJ old = ::SelectObject(src, m_bitmap);
        ::BitBlt(dc, 5, 8, bm.bmWidth, bm.bmHeight, src, 0, 0, SRCCOPY);
        ::SelectObject(src, old);
        ::DeleteDC(src);
    } else if (m_pImage) {
        m_pImage->Draw(dc, 5, 8);
    }

    ::SetBkMode(dc, TRANSPARENT);
    // Title.
    HGDIOBJ oldFont = ::SelectObject(dc, FontOrDefault(m_titleFont));
    ::SetTextColor(dc, m_crTitle);
    // The title lies in the upper half, from 10 below the top to 20 short of the right edge, and
    // is cut with an ellipsis instead of wrapping.
    RECT rt{m_nTitleX, rc.top + 10, w - 20, h / 2};
    ::DrawTextA(dc, m_strTitle, m_strTitle.GetLength(), &rt, DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    // Rule under the title.
    RECT rule{m_nTitleX - 5, h / 2, w - 5, h / 2 + 2};
    vltui::FillGradient(dc, rule, m_crTitle, m_crGradient3, false, m_pfnGradientFill);
    // Description.
    ::SelectObject(dc, FontOrDefault(m_descFont));
    ::SetTextColor(dc, m_crDesc);
    // The description fills the lower half under the rule, wrapping at word breaks, with an
    // ellipsis when it runs out of room.
    RECT rd{m_nDescX, h / 2 + 5, w - 10, h - 5};
    ::DrawTextA(dc, m_strDesc, m_strDesc.GetLength(), &rd, DT_LEFT | DT_WORDBREAK | DT_END_ELLIPSIS | DT_NOPREFIX);
    ::SelectObject(dc, oldFont);
}

BOOL CTopicTitle::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result)
{
    switch (msg) {
    case WM_PAINT:
    case WM_PRINTCLIENT:
    case WM_ERASEBKGND:
        return HandleSelfPaint(m_hWnd, msg, w, result, [this](HDC dc) { Draw(dc); });
    default:
        return CStatic::OnMessage(msg, w, l, result);
    }
}

// ---------------------------------------------------------------------------------------------
// CTopicItem

CTopicItem::CTopicItem()
{
    // m_bOwnHand records whether the cursor is a private copy that the destructor must destroy.
    m_hHand = LoadHandCursor(m_bOwnHand);
    m_hMsimg32 = LoadSystemLibrary("msimg32.dll");
    m_pfnGradientFill = GetSystemProc<VltGradientFillFn>(m_hMsimg32, "GradientFill");
}

CTopicItem::~CTopicItem()
{
    if (m_hWnd) DestroyWindow();
    if (m_hMsimg32) ::FreeLibrary(m_hMsimg32);
    // SetIcon(nullptr) destroys an icon the item owns.
    SetIcon(nullptr);
    if (m_bOwnHand && m_hHand) ::DestroyCursor(m_hHand);
}

void CTopicItem::PreSubclassWindow()
{
    // Mouse messages reach a static control only with SS_NOTIFY.
    LONG style = ::GetWindowLongA(m_hWnd, GWL_STYLE);
    ::SetWindowLongA(m_hWnd, GWL_STYLE, style | SS_NOTIFY);
}

// Destroys the previous icon only when the item owned it and a different handle comes in, then
// takes ownership from destroyWithItem. SetIcon(h, true) followed by SetIcon(h, false) keeps h
// alive but no longer owned.
CTopicItem& CTopicItem::SetIcon(HICON hIcon, bool destroyWithItem)
{
    if (m_bOwnIcon && m_hIcon && m_hIcon != hIcon) ::DestroyIcon(m_hIcon);
    m_hIcon = hIcon;
    m_bOwnIcon = hIcon && destroyWithItem;
    return *this;
}

CTopicItem& CTopicItem::SetTextInfo(const char* pszTitle, const char* pszDesc)
{
    m_strTitle = pszTitle;
    m_strDesc = pszDesc;
    return *this;
}

CTopicItem& CTopicItem::SetTextColor(COLORREF crTitle, COLORREF crDesc)
{
    m_crTitle = crTitle;
    m_crDesc = crDesc;
    return *this;
}

CTopicItem& CTopicItem::SetFontTitle(const char* pszFace, int nHeight, int nWeight, BOOL bItalic)
{
    m_titleFont.Attach(MakeFont(pszFace, nHeight, nWeight, bItalic));
    return *this;
}

CTopicItem& CTopicItem::SetFontDesc(const char* pszFace, int nHeight, int nWeight, BOOL bItalic)
{
    m_descFont.Attach(MakeFont(pszFace, nHeight, nWeight, bItalic));
    return *this;
}

CTopicItem& CTopicItem::SetBorderColor(COLORREF cr)
{
    m_crBorder = cr;
    return *this;
}

CTopicItem& CTopicItem::SetGradientColor(COLORREF crStart, COLORREF crEnd)
{
    m_crStart = crStart;
    m_crEnd = crEnd;
    return *this;
}

void CTopicItem::Draw(HDC dc)
{
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    const int w = rc.right, h = rc.bottom;
    // The parent's background shows through everywhere except a hovered face.
    vltui::PaintParentBackground(m_hWnd, dc);
    // While hovered, a 1-pixel border in m_crBorder is drawn with a null brush so its inside stays
    // unfilled, then a horizontal gradient fills the area inside it.
    if (m_bHover) {
        CGdiObject<HPEN> pen(::CreatePen(PS_SOLID, 1, m_crBorder));
        HGDIOBJ oldPen = ::SelectObject(dc, pen);
        HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
        ::Rectangle(dc, rc.left, rc.top, rc.right, rc.bottom);
        ::SelectObject(dc, oldBrush);
        ::SelectObject(dc, oldPen);
        RECT face = rc;
        ::InflateRect(&face, -1, -1);
        vltui::FillGradient(dc, face, m_crStart, m_crEnd, false, m_pfnGradientFill);
    }
    // The 32x32 icon sits w/20 from the left, its top at five twelfths of the spare height. For w
    // 200 and h 80: x 10, y (80-32)*5/12 = 20.
    if (m_hIcon) ::DrawIconEx(dc, w / 20, (h - 32) * 5 / 12, m_hIcon, 32, 32, 0, nullptr, DI_NORMAL);

    ::SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldFont = ::SelectObject(dc, FontOrDefault(m_titleFont));
    // Text starts one more w/20 margin past the icon: 10 + 10 + 32 = 52 for w 200.
    const int x = w / 20 + w / 20 + 32;
    RECT measure{0, 0, w, h};
    // Measures one line's height in the title font from a sample. The title ends one pixel above
    // the line at five twelfths of the height, and the description starts one below it. For h 80
    // that line is 33, so the title's bottom is 32 and the description's top is 34.
    int textHeight = ::DrawTextA(dc, "Ag", 2, &measure, DT_SINGLELINE | DT_CALCRECT);
    RECT rt{x, h * 5 / 12 - 1 - textHeight, rc.right, h * 5 / 12 - 1};
    ::SetTextColor(dc, m_crTitle);
    ::DrawTextA(dc, m_strTitle, m_strTitle.GetLength(), &rt, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    ::SelectObject(dc, FontOrDefault(m_descFont));
    ::SetTextColor(dc, m_crDesc);
    RECT rd{x + 1, h * 5 / 12 + 1, rc.right - 5, rc.bottom};
    ::DrawTextA(dc, m_strDesc, m_strDesc.GetLength(), &rd, DT_WORDBREAK | DT_END_ELLIPSIS | DT_NOPREFIX);
    ::SelectObject(dc, oldFont);
}

// The item is invalidated without erase, and the parent's area under it with erase, because the
// item shows the parent's background and hover changes what covers it. MapWindowPoints converts
// both corners of the screen rectangle together.
void CTopicItem::RepaintUnderneath()
{
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    HWND parent = ::GetParent(m_hWnd);
    if (!parent) return;
    RECT r;
    ::GetWindowRect(m_hWnd, &r);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    ::InvalidateRect(parent, &r, TRUE);
}

void CTopicItem::OnMouseMove(POINT pt)
{
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    if (::PtInRect(&rc, pt)) {
        // Capturing the mouse lets the item see it leave, however fast it moves.
        if (!m_bCaptured) {
            m_bCaptured = TRUE;
            ::SetCapture(m_hWnd);
        }
        if (!m_bHover) {
            m_bHover = TRUE;
            RepaintUnderneath();
        }
    } else {
        // Leaving the client area releases capture, after which outside moves go to other windows
        // again.
        if (m_bCaptured) {
            m_bCaptured = FALSE;
            ::ReleaseCapture();
        }
        m_bHover = FALSE;
        RepaintUnderneath();
    }
}

void CTopicItem::ResetHover()
{
    // Clicks end the hover: capture is released, and the item and the parent area under it
    // repaint.
    if (m_bCaptured) ::ReleaseCapture();
    m_bCaptured = FALSE;
    m_bHover = FALSE;
    RepaintUnderneath();
}

BOOL CTopicItem::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result)
{
    switch (msg) {
    case WM_PAINT:
    case WM_PRINTCLIENT:
    case WM_ERASEBKGND:
        return HandleSelfPaint(m_hWnd, msg, w, result, [this](HDC dc) { Draw(dc); });
    case WM_NCHITTEST:
        // Claiming the whole window as client area makes mouse messages reach the item.
        result = HTCLIENT;
        return TRUE;
    case WM_SETCURSOR:
        if (m_hHand) {
            ::SetCursor(m_hHand);
            result = TRUE;
            return TRUE;
        }
        return FALSE;
    case WM_MOUSEMOVE: {
        // Coordinates are signed 16-bit values. The casts keep points left of or above the item
        // negative while captured, so PtInRect sees them as outside.
        POINT pt{static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))};
        OnMouseMove(pt);
        result = 0;
        return TRUE;
    }
    case WM_CAPTURECHANGED:
        // Losing capture to another window ends the hover; the next move inside the item captures
        // again.
        if (m_bCaptured && reinterpret_cast<HWND>(l) != m_hWnd) {
            m_bCaptured = FALSE;
            m_bHover = FALSE;
            RepaintUnderneath();
        }
        return FALSE;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        ResetHover();
        // The static control (SS_NOTIFY) tells the parent about the click.
        return FALSE;
    default:
        return CStatic::OnMessage(msg, w, l, result);
    }
}

// ---------------------------------------------------------------------------------------------
// CXPTabCtrl

namespace {
// Part and state numbers of the visual-styles TAB class, as DrawThemeBackground takes them.
const int TABP_TABITEM = 1;
const int TABP_PANE = 9;
const int TIS_NORMAL = 1;
const int TIS_SELECTED = 3;
}  // namespace

CXPTabCtrl::CXPTabCtrl() = default;

CXPTabCtrl::~CXPTabCtrl()
{
    if (m_hWnd) DestroyWindow();
    // Only the list made by InitImageList is owned and destroyed here.
    if (m_ilTabs) VltImageList_Destroy(m_ilTabs);
}

BOOL CXPTabCtrl::IsThemeActiveXP()
{
    const vltui::CThemeApi& api = vltui::ThemeApi();
    // True only when the theme API was found and reports themes as active.
    return api.IsThemeActive && api.IsThemeActive() ? TRUE : FALSE;
}

void CXPTabCtrl::PreSubclassWindow()
{
    LONG style = ::GetWindowLongA(m_hWnd, GWL_STYLE);
    // m_eTabOrientation is 0 for top, 1 bottom, 2 left and 3 right, read from the styles at
    // subclass time; later style changes are not seen.
    if (style & TCS_VERTICAL) m_eTabOrientation = (style & TCS_RIGHT) ? 3 : 2;
    else m_eTabOrientation = (style & TCS_BOTTOM) ? 1 : 0;
}

CDialog* CXPTabCtrl::GetPage(int nIndex) const
{
    // Any index outside the page list, including -1 for no selection, gives null.
    return nIndex >= 0 && nIndex < m_arrayPages.GetSize() ? m_arrayPages[nIndex] : nullptr;
}

int CXPTabCtrl::AddPage(int nIndex, CDialog* pDlg, const char* pszCaption, int nImage)
{
    // nIndex may equal the count, which appends. Later pages shift up by one, so m_nLastSel is
    // moved to keep pointing at the same page. Without a window, only the page list changes.
    if (nIndex < 0 || nIndex > m_arrayPages.GetSize()) return 0;
    if (m_hWnd) InsertItem(nIndex, pszCaption, nImage);
    m_arrayPages.InsertAt(nIndex, pDlg);
    if (m_nLastSel >= nIndex) ++m_nLastSel;
    return 1;
}

// Shows the page at nIndex and hides every other page that has a window; null pages are skipped.
int CXPTabCtrl::ShowPage(int nIndex)
{
    if (nIndex < 0 || nIndex >= m_arrayPages.GetSize()) return 0;
    if (m_hWnd) SetCurSel(nIndex);
    for (int i = 0; i < m_arrayPages.GetSize(); ++i) {
        CDialog* page = m_arrayPages[i];
        if (page && page->m_hWnd) ::ShowWindow(page->m_hWnd, i == nIndex ? SW_SHOW : SW_HIDE);
    }
    m_nLastSel = nIndex;
    if (m_hWnd) Invalidate(FALSE);
    return 1;
}

void CXPTabCtrl::InitImageList(UINT nBitmapID, int cx, COLORREF crMask)
{
    // Does nothing when the control already has an image list, so a list set elsewhere is kept.
    // The bitmap is cut into cx-wide images, and pixels of crMask become transparent.
    if (!m_hWnd || GetImageList()) return;
    if (m_ilTabs) VltImageList_Destroy(m_ilTabs);
    m_ilTabs = VltImageList_LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nBitmapID), cx, 1, crMask, IMAGE_BITMAP,
                                    LR_CREATEDIBSECTION);
    if (m_ilTabs) SetImageList(m_ilTabs);
}

void CXPTabCtrl::SetExtended(BOOL bExtended)
{
    m_bTabExtended = bExtended;
    if (m_hWnd) Invalidate();
}

void CXPTabCtrl::OnSelChanging()
{
    // TCN_SELCHANGING arrives before the selection moves, so GetCurSel still names the old tab.
    m_nLastSel = GetCurSel();
}

void CXPTabCtrl::OnSelChange()
{
    int sel = GetCurSel();
    // In extended mode the old tab was drawn 2 pixels larger as the selection. That grown
    // rectangle is repainted in the parent, so the enlarged tab's outline does not remain.
    if (m_bTabExtended && m_nLastSel >= 0) {
        RECT r;
        if (GetItemRect(m_nLastSel, &r)) {
            ::InflateRect(&r, 2, 2);
            HWND parent = ::GetParent(m_hWnd);
            ::MapWindowPoints(m_hWnd, parent, reinterpret_cast<POINT*>(&r), 2);
            ::InvalidateRect(parent, &r, TRUE);
        }
    }
    // The pages follow the selection in either drawing mode.
    CDialog* old = GetPage(m_nLastSel);
    CDialog* now = GetPage(sel);
    if (old && old != now && old->m_hWnd) ::ShowWindow(old->m_hWnd, SW_HIDE);
    if (now && now->m_hWnd) ::ShowWindow(now->m_hWnd, SW_SHOW);
    m_nLastSel = sel;
}

BOOL CXPTabCtrl::OnChildNotify(UINT msg, WPARAM, LPARAM l, LRESULT&)
{
    if (msg != WM_NOTIFY) return FALSE;
    const NMHDR* hdr = reinterpret_cast<const NMHDR*>(l);
    // Only the two selection notifications are acted on; all others pass through untouched.
    if (hdr->code == TCN_SELCHANGING) OnSelChanging();
    else if (hdr->code == TCN_SELCHANGE) OnSelChange();
    // The page's own handlers see the notification too.
    return FALSE;
}

// Reads tab i's caption and image index; a caption longer than 127 characters is cut. With an
// image, the icon sits 6 in from the left, centred vertically, and the text box starts after it.
// Unselected tabs draw their content 1 pixel lower. The control's own font is used, or the stock
// GUI font if it has none.
void CXPTabCtrl::DrawTabText(HDC dc, int i, RECT r, BOOL selected)
{
    char text[128] = "";
    TCITEMA item{};
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    item.iImage = -1;
    SendMessage(TCM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    HIMAGELIST il = GetImageList();
    if (il && item.iImage >= 0) {
        int cx = 0, cy = 0;
        VltImageList_GetIconSize(il, &cx, &cy);
        VltImageList_Draw(il, item.iImage, dc, r.left + 6, r.top + (r.bottom - r.top - cy) / 2 + (selected ? 0 : 1),
                       ILD_TRANSPARENT);
        r.left += cx + 6;
    }
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    HGDIOBJ oldFont = ::SelectObject(dc, reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)) ? reinterpret_cast<HFONT>(SendMessage(WM_GETFONT))
                                                                                        : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
    if (!selected) ::OffsetRect(&r, 0, 1);
    ::DrawTextA(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    ::SelectObject(dc, oldFont);
}

void CXPTabCtrl::DrawThemed(HDC dc, HANDLE theme)
{
    const vltui::CThemeApi& api = vltui::ThemeApi();
    RECT pane;
    ::GetClientRect(m_hWnd, &pane);
    // AdjustRect(FALSE) gives the display area; grown by 4, it becomes the pane the tabs sit on.
    AdjustRect(FALSE, &pane);
    ::InflateRect(&pane, 4, 4);
    api.DrawThemeBackground(theme, dc, TABP_PANE, 0, &pane, nullptr);
    int sel = GetCurSel();
    // Tabs are drawn from last to first, so each one paints over its right-hand neighbour; the
    // selected tab is drawn 2 pixels larger.
    for (int i = GetItemCount() - 1; i >= 0; --i) {
        RECT r;
        if (!GetItemRect(i, &r)) continue;
        if (i == sel) ::InflateRect(&r, 2, 2);
        api.DrawThemeBackground(theme, dc, TABP_TABITEM, i == sel ? TIS_SELECTED : TIS_NORMAL, &r, nullptr);
        DrawTabText(dc, i, r, i == sel);
    }
}

// Uses the same layout as DrawThemed but with system colours: a raised pane, then each tab filled
// and outlined with cut top corners.
void CXPTabCtrl::DrawClassic(HDC dc)
{
    RECT pane;
    ::GetClientRect(m_hWnd, &pane);
    AdjustRect(FALSE, &pane);
    ::InflateRect(&pane, 4, 4);
    ::FillRect(dc, &pane, ::GetSysColorBrush(COLOR_BTNFACE));
    ::DrawEdge(dc, &pane, EDGE_RAISED, BF_RECT);
    int sel = GetCurSel();
    CGdiObject<HPEN> light(::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_3DHILIGHT)));
    CGdiObject<HPEN> shadow(::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_3DSHADOW)));
    CGdiObject<HPEN> dark(::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_3DDKSHADOW)));
    HGDIOBJ oldPen = ::SelectObject(dc, light);
    for (int i = 0; i < GetItemCount(); ++i) {
        RECT r;
        if (!GetItemRect(i, &r)) continue;
        if (i == sel) ::InflateRect(&r, 2, 2);
        RECT face = r;
        if (i == sel) face.bottom += 1;  // the selected tab joins the pane
        ::FillRect(dc, &face, ::GetSysColorBrush(COLOR_BTNFACE));
        // Rounded top corners: light left and top, dark right.
        ::SelectObject(dc, light);
        ::MoveToEx(dc, r.left, r.bottom - 1, nullptr);
        ::LineTo(dc, r.left, r.top + 2);
        ::LineTo(dc, r.left + 2, r.top);
        ::LineTo(dc, r.right - 2, r.top);
        ::SelectObject(dc, dark);
        ::LineTo(dc, r.right - 1, r.top + 1);
        ::LineTo(dc, r.right - 1, r.bottom);
        ::SelectObject(dc, shadow);
        ::MoveToEx(dc, r.right - 2, r.top + 1, nullptr);
        ::LineTo(dc, r.right - 2, r.bottom);
        DrawTabText(dc, i, r, i == sel);
    }
    ::SelectObject(dc, oldPen);
}

void CXPTabCtrl::Draw(HDC dc)
{
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    // The parent's background fills whatever the pane and tabs leave uncovered.
    vltui::PaintParentBackground(m_hWnd, dc);
    const vltui::CThemeApi& api = vltui::ThemeApi();
    HANDLE theme = nullptr;
    // The theme is opened for each paint and closed afterwards. The classic drawing is used when
    // themes are off or OpenThemeData or DrawThemeBackground is missing.
    if (IsThemeActiveXP() && api.OpenThemeData && api.DrawThemeBackground) theme = api.OpenThemeData(m_hWnd, L"TAB");
    if (theme) {
        DrawThemed(dc, theme);
        if (api.CloseThemeData) api.CloseThemeData(theme);
    } else {
        DrawClassic(dc);
    }
}

BOOL CXPTabCtrl::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result)
{
    // Only extended mode paints itself; otherwise the standard tab control handles every message.
    if (!m_bTabExtended) return CTabCtrl::OnMessage(msg, w, l, result);
    switch (msg) {
    case WM_PAINT:
    case WM_PRINTCLIENT:
    case WM_ERASEBKGND:
        return HandleSelfPaint(m_hWnd, msg, w, result, [this](HDC dc) { Draw(dc); });
    default:
        return CTabCtrl::OnMessage(msg, w, l, result);
    }
}
