/*
 * Turns a static control into a clickable link that opens its address through a replaceable hook,
 * which calls ShellExecuteA by default. While the pointer is over the control, the mouse is
 * captured, so leaving can be detected and the hover colour dropped. A button release inside the
 * client area follows the link, and a successful open switches it to the visited colour. The
 * underline is produced by a font derived from the window's font and rebuilt whenever the
 * underline setting changes.
 */
#include "hyperlink.h"

#include "mem_dc.h"
#include <shellapi.h>

namespace {

BOOL ShellOpenUrl(const char* url)
{
    // The address goes to the shell as a file name, never through a command line.
    HINSTANCE h = ::ShellExecuteA(nullptr, "open", url, nullptr, nullptr, SW_SHOWNORMAL);
    // ShellExecuteA reports success with a value greater than 32.
    return reinterpret_cast<INT_PTR>(h) > 32;
}

CHyperLink::OpenUrlFn g_openUrl = &ShellOpenUrl;

}  // namespace

CHyperLink::OpenUrlFn CHyperLink::SetOpenUrlHook(OpenUrlFn fn)
{
    OpenUrlFn old = g_openUrl;
    // Passing nullptr restores the shell handler, and the previous hook is returned so the caller
    // can put it back.
    g_openUrl = fn ? fn : &ShellOpenUrl;
    return old;
}

BOOL CHyperLink::OpenUrl(const char* url)
{
    // Null and empty addresses are refused before the hook is called.
    if (!url || !*url) return FALSE;
    return g_openUrl(url);
}

CHyperLink::CHyperLink()
{
    // A shared system cursor, loaded without an instance handle.
    m_hHand = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32649) /* IDC_HAND */);
}

CHyperLink::~CHyperLink()
{
    if (m_hWnd) DestroyWindow();
}

void CHyperLink::PreSubclassWindow()
{
    LONG style = ::GetWindowLongA(m_hWnd, GWL_STYLE);
    ::SetWindowLongA(m_hWnd, GWL_STYLE, style | SS_NOTIFY);
    // Without an address of its own the link opens its text.
    if (m_strURL.IsEmpty()) m_strURL = GetWindowText();
    MakeFont();
}

void CHyperLink::MakeFont()
{
    m_font.Delete();
    HFONT base = m_hWnd ? reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)) : nullptr;
    LOGFONTA lf{};
    ::GetObjectA(base ? static_cast<HGDIOBJ>(base) : ::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
    lf.lfUnderline = m_bUnderline ? TRUE : FALSE;
    m_font.Attach(::CreateFontIndirectA(&lf));
}

void CHyperLink::SetColours(COLORREF crLink, COLORREF crVisited, COLORREF crHover)
{
    m_crLink = crLink;
    m_crVisited = crVisited;
    m_crHover = crHover;
    if (m_hWnd) Invalidate();
}

void CHyperLink::SetVisited(BOOL bVisited)
{
    m_bVisited = bVisited;
    if (m_hWnd) Invalidate();
}

void CHyperLink::SetUnderline(BOOL bUnderline)
{
    m_bUnderline = bUnderline;
    MakeFont();
    if (m_hWnd) Invalidate();
}

BOOL CHyperLink::Follow()
{
    BOOL ok = OpenUrl(m_strURL);
    // A failed open leaves the visited state as it was and only beeps.
    if (ok) SetVisited(TRUE);
    else ::MessageBeep(MB_ICONEXCLAMATION);
    return ok;
}

void CHyperLink::Draw(HDC dc)
{
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    HWND parent = ::GetParent(m_hWnd);
    // The parent chooses the background, as for any static text.
    HBRUSH back = parent ? reinterpret_cast<HBRUSH>(::SendMessageA(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                                    reinterpret_cast<LPARAM>(m_hWnd)))
                         : nullptr;
    ::FillRect(dc, &rc, back ? back : ::GetSysColorBrush(COLOR_BTNFACE));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, m_bOver ? m_crHover : (m_bVisited ? m_crVisited : m_crLink));
    HGDIOBJ old = ::SelectObject(dc, m_font ? m_font.Get() : ::GetStockObject(DEFAULT_GUI_FONT));
    CString text = GetWindowText();
    LONG style = ::GetWindowLongA(m_hWnd, GWL_STYLE);
    // SS_CENTER is tested first, then SS_RIGHT; any other alignment draws left.
    UINT align = (style & SS_CENTER) ? DT_CENTER : ((style & SS_RIGHT) ? DT_RIGHT : DT_LEFT);
    ::DrawTextA(dc, text, text.GetLength(), &rc, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    ::SelectObject(dc, old);
}

BOOL CHyperLink::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result)
{
    switch (msg) {
    case WM_PAINT:
    case WM_PRINTCLIENT:
        return HandleSelfPaint(m_hWnd, msg, w, result, [this](HDC dc) { Draw(dc); }, false);
    case WM_NCHITTEST:
        // Answering HTCLIENT makes the control receive mouse messages over its whole client area.
        result = HTCLIENT;
        return TRUE;
    case WM_SETCURSOR:
        if (!m_hHand) return FALSE;
        ::SetCursor(m_hHand);
        result = TRUE;
        return TRUE;
    case WM_MOUSEMOVE: {
        RECT rc;
        ::GetClientRect(m_hWnd, &rc);
        // Casting to short keeps negative coordinates, which arrive while the mouse is captured
        // and the pointer is left of or above the window.
        POINT pt{static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))};
        BOOL over = ::PtInRect(&rc, pt);
        // Capture is taken when the pointer enters, so the move that leaves the control still
        // arrives here and capture is released.
        if (over && !m_bOver) ::SetCapture(m_hWnd);
        if (!over && m_bOver) ::ReleaseCapture();
        if (over != m_bOver) {
            m_bOver = over;
            Invalidate();
        }
        result = 0;
        return TRUE;
    }
    case WM_CAPTURECHANGED:
        // lParam names the window gaining capture; if another window takes it, the hover state is
        // dropped.
        if (m_bOver && reinterpret_cast<HWND>(l) != m_hWnd) {
            m_bOver = FALSE;
            Invalidate();
        }
        return FALSE;
    case WM_LBUTTONUP: {
        if (m_bOver) ::ReleaseCapture();
        m_bOver = FALSE;
        RECT rc;
        ::GetClientRect(m_hWnd, &rc);
        POINT pt{static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))};
        // Only a release inside the client area follows the link, so pressing and then dragging
        // off the control cancels it.
        if (::PtInRect(&rc, pt)) Follow();
        result = 0;
        return TRUE;
    }
    case WM_SETTEXT:
        // The default procedure stores the new text first, so the repaint shows it.
        result = DefaultProc(msg, w, l);
        Invalidate();
        return TRUE;
    default:
        return CStatic::OnMessage(msg, w, l, result);
    }
}
