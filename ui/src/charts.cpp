/*
 * Draws three monitoring controls and reads network traffic for one of them. CLineChartCtrl keeps
 * an off-screen picture: each Go scrolls it four pixels left and adds one segment per series, and
 * painting only copies it. CMacProgressCtrl paints a progress control's value as lit, shaded bars
 * made with pens derived from one colour, and a timer steps the stripes of its indeterminate mode.
 * CNetTrafficReader turns two successive readings of the system performance data into a byte rate.
 * CNetTrafficButton runs that reader on a worker at each timer tick, receives the result as a
 * posted message and graphs the history.
 */
#include "charts.h"

#include "fw/messages.h"

#include "fw/app.h"
#include "fw/clock.h"
#include "fw/handles.h"
#include "fw/sysdll.h"
#include "gdi_extras.h"
#include "mem_dc.h"

#include <winperf.h>
#include <wininet.h>
#include <algorithm>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// CLineChartCtrl

int LineChartY(int height, UINT lower, UINT upper, UINT v)
{
    // An empty or reversed range puts every value on the bottom edge (y = height); otherwise the
    // lower bound maps to the bottom and the upper bound to the top.
    if (upper <= lower) return height;
    if (v < lower) v = lower;
    if (v > upper) v = upper;
    // Worked in double so that height times the range cannot overflow an int. Example: height 100,
    // range 0…200, v 50 gives 100 × (200 − 50) / 200 = 75.
    const double range = static_cast<double>(upper - lower);
    return static_cast<int>(height * (range - (v - lower)) / range);
}

CLineChartCtrl::CLineChartCtrl() = default;

// The window goes first, then the off-screen picture it paints from.
CLineChartCtrl::~CLineChartCtrl()
{
    if (m_hWnd) DestroyWindow();
    FreePicture();
}

// Appends a series whose index for SetPos is the count before the call; the result is 1 whatever
// happens.
int CLineChartCtrl::Add(COLORREF color, UINT lower, UINT upper)
{
    CLineChartItem item;
    item.m_crColor = color;
    item.m_nLower = lower;
    item.m_nUpper = upper;
    m_items.Add(item);
    return 1;
}

// An index outside the series list changes nothing and returns 0. The value is clamped to the
// upper bound first and then to the lower one, so with lower 10 and upper 5 any value ends as 10.
// Returns the position the series had before.
UINT CLineChartCtrl::SetPos(int index, UINT value)
{
    if (index < 0 || index >= m_items.GetSize()) return 0;
    CLineChartItem& item = m_items[index];
    if (value > item.m_nUpper) value = item.m_nUpper;
    if (value < item.m_nLower) value = item.m_nLower;
    UINT previous = item.m_nPos;
    // The previous position is kept so that the next spike runs from it to the new one; two SetPos
    // calls before one Go lose the first value.
    item.m_nOldPos = item.m_nPos;
    item.m_nPos = value;
    return previous;
}

// The original bitmap goes back into the DC before it is deleted, so the picture bitmap is never
// deleted while selected. A zero size marks "no picture", and calling this twice does no harm.
void CLineChartCtrl::FreePicture()
{
    if (m_dcPicture) {
        ::SelectObject(m_dcPicture, m_bmOld);
        ::DeleteDC(m_dcPicture);
    }
    m_bmPicture.Delete();
    m_dcPicture = nullptr;
    m_bmOld = nullptr;
    m_sizePicture = SIZE{0, 0};
}

// The picture is rebuilt only when the client size changes; a resize throws the history away and
// starts again from black. A client area of zero width or height leaves no picture at all.
void CLineChartCtrl::EnsurePicture()
{
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    if (m_dcPicture && m_sizePicture.cx == rc.right && m_sizePicture.cy == rc.bottom) return;
    FreePicture();
    if (rc.right <= 0 || rc.bottom <= 0) return;
    HDC screen = ::GetDC(m_hWnd);
    m_dcPicture = ::CreateCompatibleDC(screen);
    // Made compatible with the window's DC, because a bitmap compatible with a fresh memory DC
    // would be monochrome.
    m_bmPicture.Attach(::CreateCompatibleBitmap(screen, rc.right, rc.bottom));
    ::ReleaseDC(m_hWnd, screen);
    // The memory DC's own bitmap is kept for FreePicture to put back.
    m_bmOld = ::SelectObject(m_dcPicture, m_bmPicture);
    m_sizePicture = SIZE{rc.right, rc.bottom};
    ::FillRect(m_dcPicture, &rc, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
}

void CLineChartCtrl::DrawSpike()
{
    if (!m_hWnd) return;
    EnsurePicture();
    if (!m_dcPicture) return;
    HDC dc = m_dcPicture;
    // The picture moves four pixels left within itself. With width 100, columns 4…99 land on 0…95,
    // and the new strip is 96…99. The previous spike ended at right − 1 = 99 and now sits at 95 =
    // right − 5, where the new segment starts, so the segments join.
    const int right = m_sizePicture.cx, bottom = m_sizePicture.cy;

    ::BitBlt(dc, 0, 0, right - 4, bottom, dc, 4, 0, SRCCOPY);

    RECT strip{right - 4, 0, right, bottom};
    // Hatch lines drawn over an opaque black background give green horizontal lines on black in
    // the new strip.
    CBrushHandle hatch(::CreateHatchBrush(HS_HORIZONTAL, RGB(0, 0x80, 0)));
    ::SetBkColor(dc, RGB(0, 0, 0));
    ::SetBkMode(dc, OPAQUE);
    ::FillRect(dc, &strip, hatch);

    // Every second step draws a grid line; each chart keeps its own rhythm.
    m_bGridStep = !m_bGridStep;
    if (m_bGridStep) {
        CGdiObject<HPEN> grid(::CreatePen(PS_SOLID, 1, RGB(0, 0x80, 0)));
        HGDIOBJ old = ::SelectObject(dc, grid);
        ::MoveToEx(dc, right - 2, 0, nullptr);
        ::LineTo(dc, right - 2, bottom);
        ::SelectObject(dc, old);
    }

    // Series are drawn in the order they were added, so later ones cover earlier ones where they
    // cross.
    for (const CLineChartItem& item : m_items) {
        CGdiObject<HPEN> pen(::CreatePen(PS_SOLID, 1, item.m_crColor));
        HGDIOBJ old = ::SelectObject(dc, pen);
        ::MoveToEx(dc, right - 5, LineChartY(bottom, item.m_nLower, item.m_nUpper, item.m_nOldPos), nullptr);
        ::LineTo(dc, right - 1, LineChartY(bottom, item.m_nLower, item.m_nUpper, item.m_nPos));
        ::SelectObject(dc, old);
    }
}

// One time step: the picture changes only here, and Paint only copies it to the screen.
void CLineChartCtrl::Go()
{
    DrawSpike();
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// Before the first Go there is no picture and the client area is painted black. After a resize the
// old picture is shown at its old size until the next Go rebuilds it.
void CLineChartCtrl::Paint(HDC dc)
{
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    if (m_dcPicture) ::BitBlt(dc, 0, 0, m_sizePicture.cx, m_sizePicture.cy, m_dcPicture, 0, 0, SRCCOPY);
    else ::FillRect(dc, &rc, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
}

BOOL CLineChartCtrl::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result)
{
    switch (msg) {
    case WM_PAINT:
    case WM_PRINTCLIENT:
    case WM_ERASEBKGND:
        return HandleSelfPaint(m_hWnd, msg, w, result, [this](HDC dc) { Paint(dc); }, false);
    default:
        return CStatic::OnMessage(msg, w, l, result);
    }
}

// ---------------------------------------------------------------------------------------------
// CMacProgressCtrl

COLORREF MacLightenColor(COLORREF cr)
{
    // Adds 51 to each channel only when the result stays within 255; a channel that would overflow
    // keeps its value instead of being capped. Example: RGB(220, 100, 0) becomes RGB(220, 151,
    // 51).
    BYTE r = GetRValue(cr), g = GetGValue(cr), b = GetBValue(cr);
    if (r + 51 < 256) r = static_cast<BYTE>(r + 51);
    if (g + 51 < 256) g = static_cast<BYTE>(g + 51);
    if (b + 51 < 256) b = static_cast<BYTE>(b + 51);
    return RGB(r, g, b);
}

COLORREF MacDarkenColor(COLORREF cr)
{
    // Subtracts 51 from each channel only when it is at least 51, so RGB(30, 100, 200) becomes
    // RGB(30, 49, 149).
    BYTE r = GetRValue(cr), g = GetGValue(cr), b = GetBValue(cr);
    if (r >= 51) r = static_cast<BYTE>(r - 51);
    if (g >= 51) g = static_cast<BYTE>(g - 51);
    if (b >= 51) b = static_cast<BYTE>(b - 51);
    return RGB(r, g, b);
}

// Three lighter steps and two darker ones. Example: base RGB(0, 0, 128) gives light1 (51, 51,
// 179), light2 (102, 102, 230), light3 (153, 153, 230), because the blue channel can no longer
// rise, dark1 (0, 0, 77) and dark2 (0, 0, 26).
CMacShades MacShadesOf(COLORREF base)
{
    CMacShades s;
    s.crLight1 = MacLightenColor(base);
    s.crLight2 = MacLightenColor(s.crLight1);
    s.crLight3 = MacLightenColor(s.crLight2);
    s.crDark1 = MacDarkenColor(base);
    s.crDark2 = MacDarkenColor(s.crDark1);
    return s;
}

COLORREF MacMidColor(COLORREF a, COLORREF b)
{
    // Per-channel average, rounded down.
    return RGB((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2, (GetBValue(a) + GetBValue(b)) / 2);
}

// m_crBorderMid is computed from the two border colours. Members initialise in declaration order,
// so both must be declared before it in the class.
CMacProgressCtrl::CMacProgressCtrl()
    : m_crColor(::GetSysColor(COLOR_HIGHLIGHT)),
      m_crBorderDark(::GetSysColor(COLOR_3DDKSHADOW)),
      m_crBorderLight(::GetSysColor(COLOR_BTNSHADOW)),
      m_crBorderMid(MacMidColor(m_crBorderDark, m_crBorderLight))
{
    // The shades must exist before MakePens, which builds its pens from them.
    m_shades = MacShadesOf(m_crColor);
    MakePens();
}

CMacProgressCtrl::~CMacProgressCtrl()
{
    if (m_hWnd) DestroyWindow();
}

// Releases all eight pens. MakePens calls it first, so colour changes replace pens rather than add
// to them.
void CMacProgressCtrl::DeletePens()
{
    CGdiObject<HPEN>* pens[] = {&m_penColor, &m_penLight1, &m_penLight2,     &m_penLight3,
                                &m_penDark1, &m_penDark2,  &m_penBorderDark, &m_penBorderMid};
    for (CGdiObject<HPEN>* p : pens) p->Delete();
}

void CMacProgressCtrl::MakePens()
{
    DeletePens();
    m_penColor.Attach(::CreatePen(PS_SOLID, 1, m_crColor));
    m_penLight1.Attach(::CreatePen(PS_SOLID, 1, m_shades.crLight1));
    m_penLight2.Attach(::CreatePen(PS_SOLID, 1, m_shades.crLight2));
    m_penLight3.Attach(::CreatePen(PS_SOLID, 1, m_shades.crLight3));
    m_penDark1.Attach(::CreatePen(PS_SOLID, 1, m_shades.crDark1));
    m_penDark2.Attach(::CreatePen(PS_SOLID, 1, m_shades.crDark2));
    m_penBorderDark.Attach(::CreatePen(PS_SOLID, 1, m_crBorderDark));
    m_penBorderMid.Attach(::CreatePen(PS_SOLID, 1, m_crBorderMid));
}

// Only the bar colour, its shades and its pens change; the border keeps the system colours taken
// at construction.
void CMacProgressCtrl::SetColor(COLORREF crColor)
{
    m_crColor = crColor;
    m_shades = MacShadesOf(crColor);
    MakePens();
    if (m_hWnd) Invalidate(FALSE);
}

// Without a window only the flag is stored and no timer starts here. The tick interval is
// INDETERMINATE_MS plus m_nSleepFactor when that is positive; a negative factor adds nothing.
void CMacProgressCtrl::SetIndeterminate(BOOL bIndeterminate)
{
    m_bIndeterminate = bIndeterminate;
    if (!m_hWnd) return;
    if (m_bIndeterminate) {
        ::SetTimer(m_hWnd, IDT_INDETERMINATE, INDETERMINATE_MS + static_cast<UINT>(m_nSleepFactor > 0 ? m_nSleepFactor : 0), nullptr);
    } else {
        ::KillTimer(m_hWnd, IDT_INDETERMINATE);
        Invalidate(FALSE);
    }
}

// The timer is stopped and set again on each tick, so the next delay counts from the end of the
// synchronous repaint and takes up the current m_nSleepFactor. Turning the mode off stops the
// chain.
void CMacProgressCtrl::OnIndeterminateTick()
{
    ::KillTimer(m_hWnd, IDT_INDETERMINATE);
    // The offset cycles through 0…FRAME_COUNT − 1 and then wraps to 0.
    m_nIndOffset = m_nIndOffset >= FRAME_COUNT - 1 ? 0 : m_nIndOffset + 1;
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    ::UpdateWindow(m_hWnd);
    if (m_bIndeterminate)
        ::SetTimer(m_hWnd, IDT_INDETERMINATE, INDETERMINATE_MS + static_cast<UINT>(m_nSleepFactor > 0 ? m_nSleepFactor : 0), nullptr);
}

void CMacProgressCtrl::SetSmooth(BOOL bSmooth)
{
    m_bSmooth = bSmooth;
    if (m_hWnd) Invalidate(FALSE);
}

// ID 0 clears the bar bitmap, and a failed load also leaves none, so the shaded pens are used
// again.
void CMacProgressCtrl::SetBarBitmap(UINT nBitmapID)
{
    m_barBitmap.Attach(nBitmapID ? static_cast<HBITMAP>(::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nBitmapID),
                                                                      IMAGE_BITMAP, 0, 0, 0))
                                 : nullptr);
    if (m_hWnd) Invalidate(FALSE);
}

void CMacProgressCtrl::SetIntervalWidth(int nWidth)
{
    // Widths of zero or below become 1, so neighbouring blocks always keep a gap.
    m_nIntervalWidth = nWidth > 0 ? nWidth : 1;
    if (m_hWnd) Invalidate(FALSE);
}

void CMacProgressCtrl::SetBorder(BOOL bBorder)
{
    m_bBorder = bBorder;
    if (m_hWnd) Invalidate(FALSE);
}

void CMacProgressCtrl::EnableSmoothBitmap(BOOL bEnable)
{
    m_bSmoothBitmap = bEnable;
    if (m_hWnd) Invalidate(FALSE);
}

void CMacProgressCtrl::DrawBar(HDC dc, const RECT& bar, BOOL vertical)
{
    // An empty or inverted rectangle draws nothing.
    if (bar.right <= bar.left || bar.bottom <= bar.top) return;
    if (m_barBitmap) {
        // The bitmap is tiled across the bar (or stretched when smooth bitmaps are on).
        BITMAP bm{};
        ::GetObjectA(m_barBitmap, sizeof bm, &bm);
        HDC src = ::CreateCompatibleDC(dc);
        HGDIOBJ old = ::SelectObject(src, m_barBitmap);
        // A bitmap whose width is unknown (GetObject failed and left 0) is stretched too, since
        // tiling with a step of zero would never end.
        if (m_bSmoothBitmap || bm.bmWidth <= 0) {
            ::SetStretchBltMode(dc, HALFTONE);
            ::StretchBlt(dc, bar.left, bar.top, bar.right - bar.left, bar.bottom - bar.top, src, 0, 0, bm.bmWidth,
                         bm.bmHeight, SRCCOPY);
        } else {
            // Tiles are bitmap-wide and cropped at the end, not squeezed. With a bar 25 wide and a
            // bitmap 10 wide, the tiles start at 0, 10 and 20, and the last one copies only the
            // first 5 source columns.
            for (int x = bar.left; x < bar.right; x += bm.bmWidth)
                ::StretchBlt(dc, x, bar.top, std::min<int>(bm.bmWidth, bar.right - x), bar.bottom - bar.top, src, 0, 0,
                             std::min<int>(bm.bmWidth, bar.right - x), bm.bmHeight, SRCCOPY);
        }
        ::SelectObject(src, old);
        ::DeleteDC(src);
        return;
    }
    // A rounded, lit face: the shades run across the bar from its light edge to its dark edge.
    HPEN order[] = {m_penLight1, m_penLight2, m_penLight3, m_penLight2, m_penLight1, m_penColor, m_penDark1, m_penDark2};
    // The lines are drawn across the bar's thickness: one vertical line per pixel column for a
    // vertical bar, one horizontal line per pixel row otherwise.
    const int across = vertical ? bar.right - bar.left : bar.bottom - bar.top;
    HGDIOBJ old = ::SelectObject(dc, m_penColor);
    for (int i = 0; i < across; ++i) {
        int slot;
        if (i < 5) slot = i;
        else if (i >= across - 2) slot = 6 + (i - (across - 2));
        else slot = 5;
        // Thin bars sample the eight slots evenly instead: with 4 lines, i × 8 / 4 gives slots 0,
        // 2, 4 and 6, that is light1, light3, light1 and dark1.
        if (across <= 7) slot = i * 8 / (across > 0 ? across : 1);
        ::SelectObject(dc, order[slot]);
        if (vertical) {
            ::MoveToEx(dc, bar.left + i, bar.top, nullptr);
            ::LineTo(dc, bar.left + i, bar.bottom);
        } else {
            ::MoveToEx(dc, bar.left, bar.top + i, nullptr);
            ::LineTo(dc, bar.right, bar.top + i);
        }
    }
    ::SelectObject(dc, old);
}

namespace {
// The part of the bar from a to b pixels along it: from the left, or from the bottom when vertical.
RECT Stretch(const RECT& inner, int a, int b, BOOL vertical)
{
    // A vertical bar is measured up from the bottom: with inner.bottom 50, a = 0 and b = 20 give
    // top 30 and bottom 50.
    RECT bar = inner;
    if (vertical) {
        bar.bottom = inner.bottom - a;
        bar.top = inner.bottom - b;
    } else {
        bar.left = inner.left + a;
        bar.right = inner.left + b;
    }
    return bar;
}
}  // namespace

// The face is filled first, then the optional two-line rounded border, which takes 2 pixels from
// each side of the bar area.
void CMacProgressCtrl::Draw(HDC dc)
{
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    ::FillRect(dc, &rc, ::GetSysColorBrush(COLOR_BTNFACE));
    RECT inner = rc;
    if (m_bBorder) {
        HGDIOBJ oldPen = ::SelectObject(dc, m_penBorderDark);
        HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
        ::RoundRect(dc, rc.left, rc.top, rc.right, rc.bottom, 4, 4);
        ::SelectObject(dc, m_penBorderMid);
        ::RoundRect(dc, rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1, 2, 2);
        ::SelectObject(dc, oldBrush);
        ::SelectObject(dc, oldPen);
        ::InflateRect(&inner, -2, -2);
    }
    // A control too small to leave any bar area after the border shows only the face and the
    // border.
    if (inner.right <= inner.left || inner.bottom <= inner.top) return;
    const BOOL vertical = (::GetWindowLongA(m_hWnd, GWL_STYLE) & PBS_VERTICAL) != 0;
    const int length = vertical ? inner.bottom - inner.top : inner.right - inner.left;

    if (m_bIndeterminate) {
        // Stripes twenty frames apart that move one frame per tick.
        const int period = 20, stripe = 10;
        // Example with length 50 and offset 5: s = −15 gives an empty stretch and is skipped, s =
        // 5 gives 5…15, s = 25 gives 25…35, and s = 45 is cut to 45…50.
        for (int s = -period + m_nIndOffset; s < length; s += period) {
            int a = std::max(0, s), b = std::min(length, s + stripe);
            if (b <= a) continue;
            DrawBar(dc, Stretch(inner, a, b, vertical), vertical);
        }
        return;
    }

    int lower = 0, upper = 100;
    GetRange(lower, upper);
    int pos = GetPos();
    // An empty or reversed range shows no bar.
    if (upper <= lower) return;
    if (pos < lower) pos = lower;
    if (pos > upper) pos = upper;
    // Multiplied in 64 bits so that 32-bit ranges cannot overflow. Example: length 200, range
    // 0…100, position 37 gives 200 × 37 / 100 = 74 pixels.
    const int filled = static_cast<int>(static_cast<LONGLONG>(length) * (pos - lower) / (upper - lower));
    if (filled <= 0) return;
    if (m_bSmooth) {
        DrawBar(dc, Stretch(inner, 0, filled, vertical), vertical);
        return;
    }
    // Blocks as wide as two thirds of the bar's thickness, m_nIntervalWidth pixels apart.
    const int thick = vertical ? inner.right - inner.left : inner.bottom - inner.top;
    // Example: a bar 15 pixels thick gives blocks 10 long; with an interval of 1 they start at 0,
    // 11, 22 …, and the last one is cut at the filled length.
    const int block = std::max(2, thick * 2 / 3);
    for (int a = 0; a < filled; a += block + m_nIntervalWidth) {
        int b = std::min(filled, a + block);
        DrawBar(dc, Stretch(inner, a, b, vertical), vertical);
    }
}

BOOL CMacProgressCtrl::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result)
{
    switch (msg) {
    case WM_PAINT:
    case WM_PRINTCLIENT:
    case WM_ERASEBKGND:
        return HandleSelfPaint(m_hWnd, msg, w, result, [this](HDC dc) { Draw(dc); });
    case WM_TIMER:
        // Only the indeterminate timer is taken here; any other timer goes on to the usual
        // handling.
        if (w == IDT_INDETERMINATE) {
            OnIndeterminateTick();
            result = 0;
            return TRUE;
        }
        return FALSE;
    // These are the messages that change the value or the range.
    case PBM_SETPOS:
    case PBM_DELTAPOS:
    case PBM_STEPIT:
    case PBM_SETRANGE:
    case PBM_SETRANGE32:
        // The system control redraws its own face; ours follows the new value.
        result = DefaultProc(msg, w, l);
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        return TRUE;
    default:
        return CProgressCtrl::OnMessage(msg, w, l, result);
    }
}

// ---------------------------------------------------------------------------------------------
// Performance data

DWORD CNetTrafficReader::CounterOf(int type)
{
    // 1 selects received bytes, 2 sent bytes, and any other number the total.
    switch (type) {
    case 1: return PERF_COUNTER_BYTES_RECEIVED;
    case 2: return PERF_COUNTER_BYTES_SENT;
    default: return PERF_COUNTER_BYTES_TOTAL;
    }
}

// The buffer starts at 40960 bytes and grows by 40960 for each ERROR_MORE_DATA, up to 64 MiB. On
// success it is cut to the size returned; on any failure, including still too small at the cap, it
// is emptied. Returns the registry result.
LONG CNetTrafficReader::ReadBlock(CArray<BYTE, BYTE>& buf)
{
    // Closing the performance key lets the system free what it gathered for the query.
    CRegKey performance(HKEY_PERFORMANCE_DATA);
    DWORD capacity = 40960;
    LONG rc;
    for (;;) {
        buf.SetSize(static_cast<int>(capacity));
        // Reset on every try, because the call overwrites it with its own figure.
        DWORD size = capacity;
        DWORD type = 0;
        rc = ::RegQueryValueExA(performance, "510", nullptr, &type, buf.GetData(), &size);
        if (rc == ERROR_MORE_DATA && capacity < 64u * 1024 * 1024) {
            capacity += 40960;
            continue;
        }
        if (rc == ERROR_SUCCESS) buf.SetSize(static_cast<int>(size));
        break;
    }
    if (rc != ERROR_SUCCESS) buf.RemoveAll();
    return rc;
}

namespace {
// Replacement source of performance blocks, null for the registry. It is shared by every reader in
// the process and is read on the sampling worker too.
CNetTrafficReader::BLOCKSOURCEFN g_blockSource = nullptr;
// Replacement connection test, null for the system one; it is shared the same way and also read on
// the worker.
CNetTrafficButton::CONNECTEDFN g_connectedSource = nullptr;

LONG ReadTrafficBlock(CArray<BYTE, BYTE>& buf)
{
    return g_blockSource ? g_blockSource(buf) : CNetTrafficReader::ReadBlock(buf);
}

BOOL SystemConnected()
{
    // "wininet.dll" is loaded when the graph first samples, not with the program.
    typedef BOOL(WINAPI * ConnectedStateFn)(LPDWORD, LPSTR, DWORD, DWORD);
    // Looked up once, on the first call, which may come from the sampling worker. A missing
    // library or export makes every call report offline.
    static ConnectedStateFn connectedState =
        GetSystemProc<ConnectedStateFn>(LoadSystemLibrary("wininet.dll"), "InternetGetConnectedStateExA");
    DWORD flags = 0;
    return connectedState && connectedState(&flags, nullptr, 0, 0);
}
}  // namespace

// Returns the previous source so that the caller can put it back.
CNetTrafficReader::BLOCKSOURCEFN CNetTrafficReader::SetBlockSource(BLOCKSOURCEFN fn)
{
    BLOCKSOURCEFN prev = g_blockSource;
    g_blockSource = fn;
    return prev;
}

// The name list is cleared first, so a failed read leaves it empty and returns 0. Names follow the
// order of the instances in the block.
int CNetTrafficReader::GetInterfaces()
{
    m_names.RemoveAll();
    CArray<BYTE, BYTE> buf;
    if (ReadTrafficBlock(buf) != ERROR_SUCCESS) return 0;
    CArray<CPerfInstanceValue, const CPerfInstanceValue&> found;
    if (PerfReadInstances(buf.GetData(), static_cast<DWORD>(buf.GetSize()), PERF_OBJECT_NETWORK_INTERFACE,
                          PERF_COUNTER_BYTES_TOTAL, found))
        for (const CPerfInstanceValue& v : found) m_names.Add(v.strName);
    return m_names.GetSize();
}

// TRUE only when a rate was computed, which takes a second comparable reading.
BOOL CNetTrafficReader::GetTraffic(int n, int type, double& bytesPerSecond)
{
    return Read(n, type, bytesPerSecond) == TRAFFIC_RATE;
}

int CNetTrafficReader::Read(int n, int type, double& bytesPerSecond)
{
    CArray<BYTE, BYTE> buf;
    if (ReadTrafficBlock(buf) != ERROR_SUCCESS) return TRAFFIC_NO_DATA;
    CArray<CPerfInstanceValue, const CPerfInstanceValue&> found;
    LONGLONG time = 0, freq = 0;
    // A block without the network-interface object, or with no interface in it, is a system that
    // keeps no network performance data (Wine answers with an empty block).
    if (!PerfReadInstances(buf.GetData(), static_cast<DWORD>(buf.GetSize()), PERF_OBJECT_NETWORK_INTERFACE, CounterOf(type),
                           found, &time, &freq) ||
        found.IsEmpty())
        return TRAFFIC_NO_DATA;
    // The names are taken once, from the first good block. The index n keeps referring to that
    // list until GetInterfaces refreshes it or the reader is replaced.
    if (m_names.IsEmpty())
        for (const CPerfInstanceValue& v : found) m_names.Add(v.strName);
    // An index outside the list reports "first reading" rather than "no data", so the button keeps
    // its display.
    if (n < 0 || n >= m_names.GetSize()) return TRAFFIC_FIRST;
    const CString name = m_names[n];
    for (const CPerfInstanceValue& v : found) {
        if (v.strName != name || !v.bHasValue) continue;
        // The counters count bytes since start-up; the traffic is their rise per second.
        BOOL comparable = m_haveLast && m_lastName == name && m_lastType == type;
        if (comparable) bytesPerSecond = PerfRate(m_lastValue, m_lastTime, v.nValue, time, freq);
        // The reading is stored even when it could not be compared, so it primes the next call. A
        // missing interface or value returns before this point and leaves the stored reading as it
        // was.
        m_haveLast = TRUE;
        m_lastName = name;
        m_lastType = type;
        m_lastValue = v.nValue;
        m_lastTime = time;
        m_lastFreq = freq;
        return comparable ? TRAFFIC_RATE : TRAFFIC_FIRST;
    }
    return TRAFFIC_FIRST;
}

// ---------------------------------------------------------------------------------------------
// CNetTrafficButton

CNetTrafficButton::CNetTrafficButton()
{
    // Made once; if creation fails, Draw falls back to the default GUI font.
    m_font.Attach(::CreateFontA(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Times New Roman"));
}

// The worker uses this object and posts to its window, so it has to end before the timers stop and
// the window goes.
CNetTrafficButton::~CNetTrafficButton()
{
    WaitForWorker();
    if (m_hWnd) {
        MonitorNetwork_Stop();
        DestroyWindow();
    }
}

// The low four bits hold the button type; they are replaced by owner-draw and the other style bits
// are kept.
void CNetTrafficButton::PreSubclassWindow()
{
    // Owner-drawn, so the button's own state drawing never paints over the graph.
    LONG style = ::GetWindowLongA(m_hWnd, GWL_STYLE);
    ::SetWindowLongA(m_hWnd, GWL_STYLE, (style & ~0x0F) | BS_OWNERDRAW);
}

void CNetTrafficButton::SetInterfaceNumber(int n)
{
    // The same number is a no-op: no reset and no callback. Any other number resets the graph
    // before the callback is told.
    if (n == m_nInterface) return;
    m_nInterface = n;
    ReInit();
    if (m_pfnInterfaceChanged) m_pfnInterfaceChanged(n);
}

void CNetTrafficButton::SelectTrafficType(int type)
{
    // Types outside 0…2 become 0 (total traffic). The graph resets even when the type is
    // unchanged.
    m_nType = type >= 0 && type <= 2 ? type : 0;
    ReInit();
}

void CNetTrafficButton::SetUpdateSpeed(UINT sampleMs, UINT drawMs)
{
    m_nSampleMs = sampleMs;
    m_nDrawMs = drawMs;
    // Without a window only the intervals are stored. With one, both timers restart, which also
    // starts a button that had been stopped.
    if (!m_hWnd) return;
    ::KillTimer(m_hWnd, IDT_SAMPLE);
    ::SetTimer(m_hWnd, IDT_SAMPLE, m_nSampleMs, nullptr);
    ::KillTimer(m_hWnd, IDT_DRAW);
    ::SetTimer(m_hWnd, IDT_DRAW, m_nDrawMs, nullptr);
    m_bRunning = TRUE;
}

void CNetTrafficButton::MonitorNetwork_Start()
{
    // Without a window nothing starts and the running flag is left unchanged.
    if (!m_hWnd) return;
    ::SetTimer(m_hWnd, IDT_SAMPLE, m_nSampleMs, nullptr);
    ::SetTimer(m_hWnd, IDT_DRAW, m_nDrawMs, nullptr);
    m_bRunning = TRUE;
}

void CNetTrafficButton::MonitorNetwork_Stop()
{
    if (!m_hWnd) return;
    ::KillTimer(m_hWnd, IDT_SAMPLE);
    ::KillTimer(m_hWnd, IDT_DRAW);
    m_bRunning = FALSE;
}

void CNetTrafficButton::ReInit()
{
    // A reading still under way belongs to the old interface or type: let it end, and drop it.
    WaitForWorker();
    // A new generation makes the handler of WM_VLT_TRAFFIC_SAMPLED drop results posted before this
    // point.
    ++m_nGeneration;
    // Clearing the tick lets the next timer sample at once instead of waiting a full interval.
    m_bHaveSampleTick = FALSE;
    m_bUnavailable = FALSE;
    m_nSamples = 0;
    m_dMax = 0;
    m_dCurrent = 0;
    m_strCurrent.Empty();
    m_strMaximum.Empty();
    m_strAll.Empty();
    // A fresh reader forgets the interface names and the last counter value, so the next reading
    // only primes the rate.
    m_reader = CNetTrafficReader();
    if (m_hWnd) Invalidate(FALSE);
}

BOOL CNetTrafficButton::AddSample(BOOL connected, BOOL available, double bytesPerSecond)
{
    // Offline, or nothing to read: the graph stands still and the texts keep their last values.
    if (!connected || !available) return FALSE;
    m_bUnavailable = FALSE;
    m_dCurrent = bytesPerSecond;
    m_strCurrent.Format("Tráfico Actual: %.1f KB/sec", bytesPerSecond / 1024.0);
    // The history holds HISTORY samples; when it is full, the oldest one is dropped by shifting
    // the rest down one slot.
    if (m_nSamples == HISTORY) {
        for (int i = 1; i < HISTORY; ++i) m_history[i - 1] = m_history[i];
        --m_nSamples;
    }
    m_history[m_nSamples].value = bytesPerSecond;
    m_history[m_nSamples].connected = connected;
    ++m_nSamples;
    // In adaptive mode the maximum is taken again over the samples kept, so it falls once a peak
    // scrolls out. Otherwise it only rises until ReInit.
    if (m_bAdaptive) m_dMax = 0;
    for (int i = 0; i < m_nSamples; ++i)
        if (m_history[i].value > m_dMax) m_dMax = m_history[i].value;
    m_strMaximum.Format("Max Traffic:%.1f KB/sec", m_dMax / 1024.0);
    // Bytes are shown as KB with one decimal: 3072 bytes per second reads as 3.0.
    m_strAll.Format("Actual / Max: %.1f / %.1f KB/sec", bytesPerSecond / 1024.0, m_dMax / 1024.0);
    if (m_hWnd) Invalidate(FALSE);
    return TRUE;
}

CNetTrafficButton::CONNECTEDFN CNetTrafficButton::SetConnectedSource(CONNECTEDFN fn)
{
    CONNECTEDFN prev = g_connectedSource;
    g_connectedSource = fn;
    return prev;
}

BOOL CNetTrafficButton::AddReading(BOOL connected, int state, double bytesPerSecond)
{
    if (!connected) return FALSE;
    // The switch to "no data" happens once: the history and texts are cleared and the notice is
    // set. Later no-data readings repaint only if samples arrived since then.
    if (state == TRAFFIC_NO_DATA) {
        // No figure at all rather than "0.0 KB/sec", which would read as a measured silence.
        if (!m_bUnavailable || m_nSamples) {
            m_bUnavailable = TRUE;
            m_nSamples = 0;
            m_dMax = m_dCurrent = 0;
            m_strCurrent = "Tráfico: datos no disponibles";
            m_strMaximum.Empty();
            m_strAll.Empty();
            if (m_hWnd) Invalidate(FALSE);
        }
        return FALSE;
    }
    // A first reading has no rate yet, so AddSample leaves the graph as it is.
    return AddSample(connected, state == TRAFFIC_RATE, bytesPerSecond);
}

// Takes one reading on the calling thread, without the worker.
void CNetTrafficButton::Sample()
{
    BOOL connected = (g_connectedSource ? g_connectedSource : SystemConnected)();
    if (!connected) return;
    double value = 0;
    int state = m_reader.Read(m_nInterface, m_nType, value);
    AddReading(connected, state, value);
}

BOOL CNetTrafficButton::SampleDue()
{
    // Refuses while a worker is running, so m_job is never rewritten under it. A tick less than
    // m_nSampleMs after the last start is also refused.
    if (m_bSampling) return FALSE;
    const DWORD now = VltTickCount();
    if (m_bHaveSampleTick && now - m_nSampleTick < m_nSampleMs) return FALSE;
    m_bHaveSampleTick = TRUE;
    m_nSampleTick = now;
    return TRUE;
}

BOOL CNetTrafficButton::StartSample()
{
    if (!m_hWnd || !SampleDue()) return FALSE;
    // The worker gets a reference to this member and writes its results there. The UI thread reads
    // them only after WaitForWorker in the handler of the posted message. A failed start leaves
    // m_bSampling FALSE, so the next tick tries again.
    m_job = Job{this, m_nInterface, m_nType, TRAFFIC_FIRST, m_nGeneration, FALSE, 0};
    Job& job = m_job;
    m_bSampling = m_sampler.Start([&job](CStopToken&) {
        CNetTrafficButton& self = *job.self;
        job.connected = (g_connectedSource ? g_connectedSource : SystemConnected)();
        job.state = TRAFFIC_FIRST;
        job.value = 0;
        if (job.connected) job.state = self.m_reader.Read(job.nInterface, job.nType, job.value);
        ::PostMessageA(self.m_hWnd, WM_VLT_TRAFFIC_SAMPLED, static_cast<WPARAM>(job.generation), 0);
    });
    return m_bSampling;
}

void CNetTrafficButton::WaitForWorker()
{
    // Returns once no reading is under way. The UI thread calls it before touching m_reader or
    // m_job, which the worker also uses.
    m_sampler.Wait();
    m_bSampling = FALSE;
}

void CNetTrafficButton::Draw(HDC dc)
{
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    const int w = rc.right, h = rc.bottom;
    ::FillRect(dc, &rc, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));

    // Grid.
    CGdiObject<HPEN> grid(::CreatePen(PS_SOLID, 1, RGB(0, 0x60, 0)));
    HGDIOBJ oldPen = ::SelectObject(dc, grid);
    // The grid is 12-pixel cells anchored at the bottom-right corner.
    for (int x = w - 1; x >= 0; x -= 12) {
        ::MoveToEx(dc, x, 0, nullptr);
        ::LineTo(dc, x, h);
    }
    for (int y = h - 1; y >= 0; y -= 12) {
        ::MoveToEx(dc, 0, y, nullptr);
        ::LineTo(dc, w, y);
    }
    ::SelectObject(dc, oldPen);

    // Samples, newest at the right, scaled to the maximum with room for the texts on top.
    const int top = 14;
    CGdiObject<HPEN> on(::CreatePen(PS_SOLID, 1, RGB(0, 0xFF, 0)));
    CGdiObject<HPEN> off(::CreatePen(PS_SOLID, 1, RGB(0x80, 0, 0)));
    // Each sample takes one pixel column, the newest at x = w − 1. Drawing stops at the left edge
    // or when the samples run out.
    for (int i = m_nSamples - 1, x = w - 1; i >= 0 && x >= 0; --i, --x) {
        const CTrafficSample& s = m_history[i];
        // Example: height 64, maximum 2000 and value 500 give a bar of (64 − 14) × 0.25 = 12,
        // drawn as a line from y = 64 up to y = 51.
        int bar = m_dMax > 0 ? static_cast<int>((h - top) * (s.value / m_dMax)) : 0;
        ::SelectObject(dc, s.connected ? on.Get() : off.Get());
        ::MoveToEx(dc, x, h, nullptr);
        ::LineTo(dc, x, h - 1 - bar);
    }
    ::SelectObject(dc, oldPen);

    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(0xFF, 0xFF, 0));
    HGDIOBJ oldFont = ::SelectObject(dc, m_font ? m_font.Get() : ::GetStockObject(DEFAULT_GUI_FONT));
    RECT text{2, 1, w - 2, top + 2};
    // The combined line is shown when there is one; otherwise the current-traffic line, which also
    // carries the "no data" notice.
    const CString& shown = m_strAll.IsEmpty() ? m_strCurrent : m_strAll;
    ::DrawTextA(dc, shown, shown.GetLength(), &text, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    ::SelectObject(dc, oldFont);
}

void CNetTrafficButton::ShowInterfaceMenu(POINT screenPt)
{
    // GetInterfaces rebuilds the name list that the worker reads, so the worker must be finished
    // first.
    WaitForWorker();
    int count = m_reader.GetInterfaces();
    HMENU menu = ::CreatePopupMenu();
    if (!menu) return;
    // Commands are the index plus 1, because a menu dismissed without a choice returns 0.
    for (int i = 0; i < count; ++i)
        ::AppendMenuA(menu, MF_STRING | (i == m_nInterface ? MF_CHECKED : 0), static_cast<UINT_PTR>(i + 1),
                      m_reader.GetInterfaceName(i));
    // The placeholder is greyed and its command lies outside 1…count, so choosing it is ignored
    // below.
    if (count == 0) ::AppendMenuA(menu, MF_STRING | MF_GRAYED, 0xFFFF, "(sin interfaces de red)");
    int chosen = static_cast<int>(::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, screenPt.x, screenPt.y, 0, m_hWnd, nullptr));
    ::DestroyMenu(menu);
    if (chosen >= 1 && chosen <= count) SetInterfaceNumber(chosen - 1);
}

BOOL CNetTrafficButton::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result)
{
    switch (msg) {
    case WM_PAINT:
    case WM_PRINTCLIENT:
    case WM_ERASEBKGND:
        return HandleSelfPaint(m_hWnd, msg, w, result, [this](HDC dc) { Draw(dc); });
    case WM_TIMER:
        // Both timers go through SampleDue, so a sample starts at most once per interval whichever
        // timer fires.
        if (w == IDT_SAMPLE) StartSample();
        else if (w == IDT_DRAW) {
            // The drawing timer also asks the clock, so a sampling tick that came a little early
            // is made up for before the next one.
            StartSample();
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
        } else return FALSE;
        result = 0;
        return TRUE;
    case WM_VLT_TRAFFIC_SAMPLED:
        // The worker has ended (it posts as its last act); a reading of an older interface or type
        // is dropped.
        WaitForWorker();
        // The job's fields are read only after the wait above, when the worker has finished
        // writing them.
        if (static_cast<LONG>(w) == m_nGeneration) AddReading(m_job.connected, m_job.state, m_job.value);
        result = 0;
        return TRUE;
    case WM_CONTEXTMENU: {
        // The coordinates are sign-extended through short, so positions on monitors left of or
        // above the primary one stay negative.
        POINT pt{static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))};
        // (−1, −1) means the menu was asked for from the keyboard; it then opens at the control's
        // top-left corner.
        if (pt.x == -1 && pt.y == -1) {
            pt = POINT{0, 0};
            ::ClientToScreen(m_hWnd, &pt);
        }
        ShowInterfaceMenu(pt);
        result = 0;
        return TRUE;
    }
    default:
        return CButton::OnMessage(msg, w, l, result);
    }
}
