#include "bmp_button.h"
#include "gdi_extras.h"
#include "isl_dib.h"
#include "mem_dc.h"
#include "shared_bitmaps.h"

#include "fw/app.h"
#include "fw/sysdll.h"
#include "fw/startup_trace.h"
#include <commctrl.h>

CBMPButton::CBMPButton() = default;

CBMPButton::~CBMPButton()
{
    if (m_hWnd) DestroyWindow();
    DestroyToolTip();
    FreeBitmaps();
}

void CBMPButton::DestroyToolTip()
{
    // The tooltip is owned by the button's parent window, which destroys it first when it goes: a
    // handle of a window that is gone is never destroyed again (it may name another window by now).
    if (m_hTip && ::IsWindow(m_hTip)) ::DestroyWindow(m_hTip);
    m_hTip = nullptr;
}

void CBMPButton::FreeBitmaps()
{
    m_pending = false;
    for (int i = 0; i < 4; ++i) {
        vltui::ReleaseSharedBitmap(m_bitmaps[i]);
        m_bitmaps[i] = nullptr;
        m_stateLoaded[i] = false;
    }
}

namespace {

// The size of a bitmap resource from its header, without decoding it.
bool BitmapResourceSize(HMODULE module, UINT id, SIZE& size)
{
    size_t bytes = 0;
    const BYTE* data = VltResourceBytes(module, MAKEINTRESOURCEA(id), RT_BITMAP, bytes);
    if (!data || bytes < sizeof(BITMAPCOREHEADER)) return false;
    const BITMAPINFOHEADER* h = reinterpret_cast<const BITMAPINFOHEADER*>(data);
    if (h->biSize == sizeof(BITMAPCOREHEADER)) {
        const BITMAPCOREHEADER* c = reinterpret_cast<const BITMAPCOREHEADER*>(h);
        size = SIZE{c->bcWidth, c->bcHeight};
    } else {
        size = SIZE{h->biWidth, h->biHeight < 0 ? -h->biHeight : h->biHeight};
    }
    return size.cx > 0 && size.cy > 0;
}

}  // namespace

BOOL CBMPButton::Create(const char* caption, DWORD style, UINT normal, UINT hover, UINT pressed, UINT disabled,
                        COLORREF transparent, CWnd* parent, UINT id, COLORREF tolerance, POINT place)
{
    if (m_hWnd || !parent || !parent->m_hWnd) return FALSE;
    // Made in the first bitmap's size (read from its header), so that loading it moves nothing.
    SIZE size{1, 1};
    SIZE header{0, 0};
    if (BitmapResourceSize(AfxGetResourceHandle(), normal, header)) size = header;
    HWND h = CreateWindowExA(0, "BUTTON", caption ? caption : "", (style | WS_CHILD | BS_OWNERDRAW) & ~WS_POPUP,
                             place.x, place.y, size.cx, size.cy, parent->m_hWnd,
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    if (!h) return FALSE;
    if (!SubclassWindow(h) || !LoadBitmaps(normal, hover, pressed, disabled, transparent, tolerance)) {
        DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

BOOL CBMPButton::LoadBitmaps(UINT normal, UINT hover, UINT pressed, UINT disabled, COLORREF transparent,
                             COLORREF tolerance)
{
    FreeBitmaps();
    m_ids[0] = normal;
    m_ids[1] = hover;
    m_ids[2] = pressed;
    m_ids[3] = disabled;
    m_transparent = transparent;
    m_tolerance = tolerance;
    // A button on a page (a child dialog) that is not seen yet waits for its bitmaps until they are
    // needed; on a top-level window they come at once.
    HWND parent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
    if (parent && (::GetWindowLongA(parent, GWL_STYLE) & WS_CHILD) && !::IsWindowVisible(parent) &&
        BitmapResourceSize(AfxGetResourceHandle(), normal, m_size)) {
        m_pending = true;
        FitWindowTo(m_size);
        return TRUE;
    }
    m_pending = true;
    LoadPendingBitmaps();
    return m_bitmaps[0] != nullptr;
}

void CBMPButton::LoadPendingBitmaps()
{
    if (!m_pending) return;
    m_pending = false;
    VltTrace::CImageSpan span;
    // The normal bitmap gives the size and the outline; the other states' come when first drawn.
    LoadStateBitmap(STATE_NORMAL);
    if (!m_bitmaps[0] || !m_hWnd) return;
    FitWindowTo(GetBitmapSize());
    HRGN region = CISLDIB::BitmapToRegion(m_bitmaps[0], m_transparent, m_tolerance);
    if (region) SetWindowRgn(m_hWnd, region, TRUE);
    Invalidate(FALSE);
}

void CBMPButton::FitWindowTo(SIZE size)
{
    RECT r{};
    if (!m_hWnd || (::GetWindowRect(m_hWnd, &r) && r.right - r.left == size.cx && r.bottom - r.top == size.cy))
        return;
    SetWindowPos(m_hWnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

SIZE CBMPButton::GetBitmapSize() const
{
    if (m_pending) return m_size;
    BITMAP bm{};
    if (m_bitmaps[0] && GetObjectA(m_bitmaps[0], sizeof bm, &bm)) return SIZE{bm.bmWidth, bm.bmHeight};
    return SIZE{0, 0};
}

void CBMPButton::SetToolTipText(const char* text)
{
    m_tip = text ? text : "";
    // The tooltip window comes with the first mouse move over the button: some forty buttons are
    // created at start-up and few are ever pointed at.
    if (m_hTip) UpdateToolTip();
}

void CBMPButton::UpdateToolTip()
{
    if (!m_hWnd || (!m_hTip && m_tip.IsEmpty())) return;
    // TOOLINFO of the size every comctl32 accepts (5.80 and later).
    TOOLINFOA ti{};
    ti.cbSize = TTTOOLINFOA_V2_SIZE;
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.hwnd = GetParent(m_hWnd);
    ti.uId = reinterpret_cast<UINT_PTR>(m_hWnd);
    ti.lpszText = const_cast<char*>(m_tip.GetString());
    if (!m_hTip) {
        VltEnsureCommonControls();
        m_hTip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, GetParent(m_hWnd), nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        if (!m_hTip) return;
        ::SendMessageA(m_hTip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
    } else {
        ::SendMessageA(m_hTip, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&ti));
    }
}

int CBMPButton::GetDrawState() const
{
    if (!m_hWnd) return STATE_NORMAL;
    if (!::IsWindowEnabled(m_hWnd)) return STATE_DISABLED;
    LRESULT st = ::SendMessageA(m_hWnd, BM_GETSTATE, 0, 0);
    if (st & BST_PUSHED) return STATE_PRESSED;
    return m_hover ? STATE_HOVER : STATE_NORMAL;
}

void CBMPButton::LoadStateBitmap(int state)
{
    if (m_stateLoaded[state]) return;
    m_stateLoaded[state] = true;
    VltTrace::CImageSpan span;
    // The bitmaps are shared with every other button that shows the same resources.
    m_bitmaps[state] = vltui::AcquireSharedBitmap(AfxGetResourceHandle(), m_ids[state]);
}

HBITMAP CBMPButton::GetStateBitmap(int state) const
{
    if (state < 0 || state > 3) return nullptr;
    CBMPButton* self = const_cast<CBMPButton*>(this);
    if (m_pending) self->LoadPendingBitmaps();
    self->LoadStateBitmap(state);
    return m_bitmaps[state] ? m_bitmaps[state] : m_bitmaps[0];
}

void CBMPButton::DrawFace(HDC dc)
{
    HBITMAP b = GetStateBitmap(GetDrawState());
    if (!dc || !b) return;
    // The window region gives the outline; where a system does not clip a child to it, the parent's
    // face is painted first and the transparent pixels are left showing it.
    vltui::PaintParentBackground(m_hWnd, dc);
    CISLDIB::DrawButton(dc, b, 0, 0, m_transparent, m_tolerance);
}

BOOL CBMPButton::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result)
{
    switch (msg) {
    case WM_PAINT:
    case WM_PRINTCLIENT:
    case WM_ERASEBKGND:
        LoadPendingBitmaps();
        return HandleSelfPaint(m_hWnd, msg, w, result, [this](HDC dc) { DrawFace(dc); });
    case WM_DESTROY:
        // The tooltip goes with the button (or went already with the parent that owns it).
        DestroyToolTip();
        return FALSE;
    case WM_MOUSEMOVE:
        if (!m_hTip && !m_tip.IsEmpty()) {
            UpdateToolTip();
            // The tooltip watches the button from the next message on; this one starts its timer.
            MSG relay{m_hWnd, msg, w, l, static_cast<DWORD>(GetMessageTime()), {}};
            GetCursorPos(&relay.pt);
            if (m_hTip) ::SendMessageA(m_hTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relay));
        }
        if (!m_hover) {
            m_hover = TRUE;
            TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, m_hWnd, 0};
            TrackMouseEvent(&tme);
            Invalidate(FALSE);
        }
        return FALSE;
    case WM_MOUSELEAVE:
        m_hover = FALSE;
        Invalidate(FALSE);
        return FALSE;
    case WM_SETCURSOR:
        if (LOWORD(l) == HTCLIENT) {
            HCURSOR c = m_hCursor ? m_hCursor : LoadCursor(nullptr, IDC_HAND);
            if (!c) c = LoadCursor(nullptr, IDC_ARROW);
            SetCursor(c);
            result = TRUE;
            return TRUE;
        }
        return FALSE;
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_LBUTTONUP: case BM_SETSTATE: case WM_ENABLE:
    case WM_SETFOCUS: case WM_KILLFOCUS: case WM_CAPTURECHANGED: case WM_KEYDOWN: case WM_KEYUP:
        // The button does its own work (click, capture, notification); the face follows its state.
        result = DefaultProc(msg, w, l);
        if (m_hWnd) Invalidate(FALSE);
        return TRUE;
    default:
        return FALSE;
    }
}
