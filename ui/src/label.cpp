/*
 * Draws a subclassed STATIC control itself, with its own font, colors, frame, flashing and
 * click-to-open link behavior. Each setter stores a field and calls Redraw, or RebuildFont for
 * font changes, and the font handle is built lazily by GetFont during painting. Paint messages go
 * through HandleSelfPaint into DrawLabel, and a window timer toggles m_flashOn for flashing.
 * Setters work before Create, and Create starts any flash timer already requested.
 */
#include "label.h"
#include "gdi_extras.h"
#include "mem_dc.h"

#include <shellapi.h>

// Colors start from the system's text and button-face colors, and m_lf starts from one shared copy
// of the message font description.
CLabel::CLabel() : m_textColor(GetSysColor(COLOR_WINDOWTEXT)), m_bkColor(GetSysColor(COLOR_BTNFACE))
{
    // The message font of the system, read once for every label.
    static const LOGFONTA messageFont = [] {
        LOGFONTA lf{};
        NONCLIENTMETRICSA ncm{};
        ncm.cbSize = sizeof ncm;
        // If the metrics query fails, the description of the default GUI font is used instead.
        if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0)) lf = ncm.lfMessageFont;
        else GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
        return lf;
    }();
    m_lf = messageFont;
}

CLabel::~CLabel()
{
    // The window is destroyed only if this object still holds a handle to it.
    if (m_hWnd) DestroyWindow();
}

BOOL CLabel::Create(const char* text, DWORD style, const RECT& r, CWnd* parent, UINT id)
{
    // A second Create on a live label fails, as does a call without a parent that has a window.
    if (m_hWnd || !parent || !parent->m_hWnd) return FALSE;
    HWND h = CreateWindowExA(0, "STATIC", text ? text : "", style | WS_CHILD, r.left, r.top, r.right - r.left,
                             r.bottom - r.top, parent->m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                             GetModuleHandleA(nullptr), nullptr);
    if (!h) return FALSE;
    // When subclassing fails, the new window is destroyed and m_hWnd is cleared so the label reads
    // as not created.
    if (!SubclassWindow(h)) {
        ::DestroyWindow(h);
        m_hWnd = nullptr;
        return FALSE;
    }
    // Flashing turned on before creation had no window for its timer, because UpdateFlashTimer
    // returns early without one.
    UpdateFlashTimer();
    return TRUE;
}

void CLabel::Redraw()
{
    // A hidden label is painted whole when it shows.
    if (m_hWnd && ::IsWindowVisible(m_hWnd)) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CLabel::RebuildFont()
{
    // Only a flag is set, so several font setters in a row produce one new font at the next paint.
    m_fontStale = true;
    Redraw();
}

HFONT CLabel::GetFont() const
{
    // If CreateFontIndirectA fails, the flag is already cleared and the previous m_font stays in
    // use.
    if (m_fontStale) {
        m_fontStale = false;
        if (HFONT f = CreateFontIndirectA(&m_lf)) m_font.Attach(f);
    }
    return m_font;
}

CLabel& CLabel::SetText(const char* text)
{
    if (m_hWnd) ::SetWindowTextA(m_hWnd, text ? text : "");
    Redraw();
    return *this;
}

CLabel& CLabel::SetTextColor(COLORREF c) { m_textColor = c; Redraw(); return *this; }
CLabel& CLabel::SetBkColor(COLORREF c) { m_bkColor = c; Redraw(); return *this; }
CLabel& CLabel::SetTransparent(bool on) { m_transparent = on; Redraw(); return *this; }
CLabel& CLabel::SetBorder(bool on) { m_border = on; Redraw(); return *this; }
CLabel& CLabel::SetSunken(bool on) { m_sunken = on; Redraw(); return *this; }

CLabel& CLabel::SetFontName(const char* face)
{
    // The face name is truncated to LF_FACESIZE - 1 characters plus the terminator.
    lstrcpynA(m_lf.lfFaceName, face ? face : "", LF_FACESIZE);
    RebuildFont();
    return *this;
}

CLabel& CLabel::SetFontSize(int points)
{
    // The screen's resolution does not change while the program runs.
    static const int dpi = [] {
        HDC screen = GetDC(nullptr);
        int d = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        return d;
    }();
    // A negative height asks GDI for character height rather than cell height; for example, 10
    // points at 96 dpi gives MulDiv(10, 96, 72) = 13, so lfHeight is -13.
    m_lf.lfHeight = -MulDiv(points, dpi, 72);
    RebuildFont();
    return *this;
}

CLabel& CLabel::SetFontBold(bool on) { m_lf.lfWeight = on ? FW_BOLD : FW_NORMAL; RebuildFont(); return *this; }
CLabel& CLabel::SetFontItalic(bool on) { m_lf.lfItalic = on ? TRUE : FALSE; RebuildFont(); return *this; }
CLabel& CLabel::SetFontUnderline(bool on) { m_lf.lfUnderline = on ? TRUE : FALSE; RebuildFont(); return *this; }

// Only OnMessage reads these flags, and nothing painted depends on them, so no redraw is
// requested.
CLabel& CLabel::SetLink(bool on, bool notifyParent)
{
    m_link = on;
    m_notifyParent = notifyParent;
    return *this;
}

CLabel& CLabel::SetLinkURL(const char* url) { m_url = url ? url : ""; return *this; }
CLabel& CLabel::SetLinkCursor(HCURSOR cursor) { m_linkCursor = cursor; return *this; }

// Text and background flashing exclude each other: turning one on turns the other off, while
// turning one off leaves the other as it was.
CLabel& CLabel::FlashText(bool on)
{
    m_flashText = on;
    if (on) m_flashBk = false;
    UpdateFlashTimer();
    return *this;
}

CLabel& CLabel::FlashBackground(bool on)
{
    m_flashBk = on;
    if (on) m_flashText = false;
    UpdateFlashTimer();
    return *this;
}

void CLabel::UpdateFlashTimer()
{
    // The phase is reset to "shown", so flashing starts visible and a stopped flash leaves the
    // label fully drawn.
    m_flashOn = true;
    if (!m_hWnd) return;
    if (IsFlashing()) ::SetTimer(m_hWnd, FLASH_TIMER, FLASH_PERIOD_MS, nullptr);
    else ::KillTimer(m_hWnd, FLASH_TIMER);
    Redraw();
}

void CLabel::DrawLabel(HDC dc)
{
    RECT r;
    ::GetClientRect(m_hWnd, &r);
    // The background is skipped when the label is transparent or background flashing is in its off
    // phase.
    bool showBk = !m_transparent && !(m_flashBk && !m_flashOn);
    if (showBk) {
        CBrushHandle b(CreateSolidBrush(m_bkColor));
        FillRect(dc, &r, b);
    } else {
        // The parent's face shows through: it paints itself into our context, shifted to our place.
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        vltui::PaintParentBackground(m_hWnd, dc);
    }
    // A sunken edge takes precedence over the plain border; both shrink r so the text sits inside
    // the frame.
    if (m_sunken) DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    else if (m_border) {
        FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        InflateRect(&r, -1, -1);
    }
    // In the off phase of text flashing, the background and frame are still drawn but the text is
    // not.
    if (m_flashText && !m_flashOn) return;

    CString text = GetWindowText();
    LONG style = GetWindowLongA(m_hWnd, GWL_STYLE);
    UINT format = DT_NOPREFIX;
    // Any static type other than centered or right-aligned is drawn left-aligned.
    switch (style & SS_TYPEMASK) {
    case SS_CENTER: format |= DT_CENTER; break;
    case SS_RIGHT: format |= DT_RIGHT; break;
    default: format |= DT_LEFT; break;
    }
    // SS_CENTERIMAGE draws a single vertically centered line; otherwise the text wraps.
    if (style & SS_CENTERIMAGE) format |= DT_VCENTER | DT_SINGLELINE;
    else format |= DT_WORDBREAK;
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    // The previous font, background mode and text color are put back afterwards, so the caller's
    // context is left unchanged.
    HGDIOBJ oldFont = SelectObject(dc, GetFont());
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldColor = ::SetTextColor(dc, ::IsWindowEnabled(m_hWnd) ? m_textColor : GetSysColor(COLOR_GRAYTEXT));
    DrawTextA(dc, text, -1, &r, format);
    ::SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}

BOOL CLabel::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result)
{
    switch (msg) {
    case WM_PAINT:
    case WM_PRINTCLIENT:
    case WM_ERASEBKGND:
        return HandleSelfPaint(m_hWnd, msg, w, result, [this](HDC dc) { DrawLabel(dc); });
    case WM_SETTEXT:
        // The default procedure stores the new text first, and then the label repaints it in its
        // own way.
        result = DefaultProc(msg, w, l);
        Redraw();
        return TRUE;
    case WM_TIMER:
        if (w != FLASH_TIMER) return FALSE;
        // Each tick flips the phase, so one full on/off cycle takes two FLASH_PERIOD_MS periods.
        m_flashOn = !m_flashOn;
        Redraw();
        result = 0;
        return TRUE;
    case WM_NCHITTEST:
        if (!m_link) return FALSE;
        result = HTCLIENT;  // a static is otherwise transparent to the mouse
        return TRUE;
    case WM_SETCURSOR:
        if (!m_link) return FALSE;
        {
            // The custom cursor is used first, then the system hand, and the arrow if loading the
            // hand fails.
            HCURSOR c = m_linkCursor ? m_linkCursor : LoadCursor(nullptr, IDC_HAND);
            SetCursor(c ? c : LoadCursor(nullptr, IDC_ARROW));
        }
        result = TRUE;
        return TRUE;
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK:
        if (!m_link) return FALSE;
        // Presses are swallowed so that only the button-up acts on a link.
        result = 0;
        return TRUE;
    case WM_LBUTTONUP:
        if (!m_link) return FALSE;
        // With notifyParent set, the parent gets STN_CLICKED with this control's id; otherwise the
        // URL is opened, or the label's own text when no URL is set, and nothing happens if both
        // are empty.
        if (m_notifyParent) {
            int id = GetDlgCtrlID(m_hWnd);
            ::SendMessageA(GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(id, STN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
        } else {
            CString target = m_url.IsEmpty() ? GetWindowText() : m_url;
            if (!target.IsEmpty()) ShellExecuteA(nullptr, "open", target, nullptr, nullptr, SW_SHOWNORMAL);
        }
        result = 0;
        return TRUE;
    case WM_DESTROY:
        ::KillTimer(m_hWnd, FLASH_TIMER);
        return FALSE;
    default:
        return FALSE;
    }
}
