/*
 * Gives dialogs a bitmap skin and slide animations. VltSlide turns window and work-area rectangles
 * into the lists of screen points that the animations step through. CSkinableDialog cuts its
 * window to the region of a skin's non-transparent pixels and keeps that region and size pending
 * until the window exists; it paints the skin and lets the user drag the window by its client
 * area. CSkinableSlideDialog slides a panel out of and back into its parent window.
 * CSkinableSlideDesktopDialog slides a topmost bar in from a work-area edge, using the shared
 * m_bOpened flag and recording each slide's anchor for Initialize to snap to.
 */
#include "skinable_dialog.h"
#include "mem_dc.h"

#include "fw/clock.h"
#include <algorithm>
#include <windowsx.h>

// ---------------------------------------------------------------------------------------------
// Slide geometry

namespace VltSlide {

namespace {
int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }
// Gives the number of positions in a panel slide: one per kPanelStep of the panel's width, plus
// the starting one. For a width of 95 and a step of 10 this is 95/10 + 1 = 10 positions; a
// negative width gives none.
int PanelSteps(const RECT& own) { return Width(own) >= 0 ? Width(own) / kPanelStep + 1 : 0; }
}  // namespace

// Builds the opening path, with PanelSteps(own) points. SLIDE_LEFT starts at the parent's left
// edge, 50 below its top, and steps left. The other direction centres the panel vertically on the
// parent, 37 lower, puts its right edge 3 pixels past the parent's right edge, and steps right.
std::vector<POINT> PanelOpenPath(const RECT& parent, const RECT& own, int direction)
{
    std::vector<POINT> path;
    int n = PanelSteps(own);
    if (direction == SLIDE_LEFT) {
        for (int i = 0, x = parent.left; i < n; ++i, x -= kPanelStep) path.push_back(POINT{x, parent.top + 50});
    } else {
        int y = parent.top + Height(parent) / 2 - Height(own) / 2 + 37;
        for (int i = 0, x = parent.right - Width(own) + 3; i < n; ++i, x += kPanelStep) path.push_back(POINT{x, y});
    }
    return path;
}

SIZE PanelOpenSize(const RECT& parent, const RECT& own, int direction)
{
    // A SLIDE_LEFT panel takes the parent's height less 8. Other directions keep their own size,
    // and StartSlide moves them with SWP_NOSIZE anyway.
    if (direction == SLIDE_LEFT) return SIZE{Width(own), Height(parent) - 8};
    return SIZE{Width(own), Height(own)};
}

// Closing has as many points as opening, all at the panel's current top. SLIDE_LEFT moves right
// from the panel's left edge; the other direction moves left from the parent's right edge.
std::vector<POINT> PanelClosePath(const RECT& parent, const RECT& own, int direction)
{
    std::vector<POINT> path;
    int n = PanelSteps(own);
    if (direction == SLIDE_LEFT) {
        for (int i = 0, x = own.left; i < n; ++i, x += kPanelStep) path.push_back(POINT{x, own.top});
    } else {
        for (int i = 0, x = parent.right; i < n; ++i, x -= kPanelStep) path.push_back(POINT{x, own.top});
    }
    return path;
}

POINT DesktopAnchor(const RECT& workArea, int ownWidth, int offsetX, int offsetY, int direction)
{
    POINT pt;
    // The closed bar's top edge sits offsetY above the bottom of the work area.
    pt.y = workArea.bottom - offsetY;
    // Closed, offsetX pixels of the bar stay on the work area: at its right edge (direction 1) or at
    // its left edge (direction 0).
    pt.x = direction == SLIDE_RIGHT ? workArea.right - offsetX : workArea.left + offsetX - ownWidth;
    return pt;
}

// Turns the bar's present place into the closed-bar anchor. An open bar sits hiddenWidth further
// inwards, so that width is added back: rightwards for SLIDE_RIGHT, leftwards otherwise. For
// example, an open SLIDE_RIGHT bar at left 700 with hidden width 200 gives anchor 900.
POINT CurrentAnchor(const RECT& own, int hiddenWidth, int direction, bool barIsOpen)
{
    POINT pt{own.left, own.top};
    if (barIsOpen) pt.x += direction == SLIDE_RIGHT ? hiddenWidth : -hiddenWidth;
    return pt;
}

// Inverse of CurrentAnchor: an opened bar rests hiddenWidth inwards of the anchor, and a closed
// one rests at the anchor itself.
POINT DesktopRestPosition(POINT anchor, int hiddenWidth, int direction, bool opened)
{
    if (opened) anchor.x += direction == SLIDE_RIGHT ? -hiddenWidth : hiddenWidth;
    return anchor;
}

// Starts at the rest position of the state being left and takes hiddenWidth / kDesktopStep steps,
// not counting the start. Example: hidden width 200, step 20, SLIDE_RIGHT opening from anchor x
// 900 gives 880, 860, … 700. Any remainder is not walked; Slide's call to Initialize then puts the
// bar exactly at rest.
std::vector<POINT> DesktopPath(POINT anchor, int hiddenWidth, int direction, bool opening)
{
    std::vector<POINT> path;
    POINT from = DesktopRestPosition(anchor, hiddenWidth, direction, !opening);
    // Opening moves inwards: to the left for direction 1, to the right for direction 0.
    int sign = (direction == SLIDE_RIGHT) == opening ? -1 : 1;
    for (int k = 1; k <= hiddenWidth / kDesktopStep; ++k) path.push_back(POINT{from.x + sign * k * kDesktopStep, from.y});
    return path;
}

}  // namespace VltSlide

// ---------------------------------------------------------------------------------------------
// CSkinableDialog

CSkinableDialog::CSkinableDialog(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent) {}

CSkinableDialog::~CSkinableDialog()
{
    delete m_pSkin;
}

// Takes ownership of skin in every case. With no bitmap or no region it deletes skin and returns
// 0, keeping the previous skin and region. On success it replaces the old skin and parks region
// and size in the pending fields, so a skin may be loaded before the window is created.
int CSkinableDialog::InstallSkin(CISLDIB* skin, COLORREF transparent, COLORREF tolerance, const SIZE* size)
{
    HRGN region = skin->GetBitmap() ? CISLDIB::BitmapToRegion(skin->GetBitmap(), transparent, tolerance) : nullptr;
    if (!region) {
        delete skin;
        return 0;
    }
    delete m_pSkin;
    m_pSkin = skin;
    skin->KeepResourceOnly();  // the region is made: the skin paints from the resource from here on
    m_pendingRegion.Attach(region);
    m_hRegion = region;
    RECT box{};
    GetRgnBox(region, &box);
    // The window reaches to the far edges of the region, measured from its own origin, so no part of
    // a skin with a transparent margin is cut off; an empty region leaves the size as it is.
    m_pendingSize = size ? *size : SIZE{box.right, box.bottom};
    if (m_hWnd) ApplyRegion();
    return 1;
}

// Works once per installed region: Detach empties m_pendingRegion, so a later call does nothing
// until InstallSkin sets a new one. A pending size that is zero or negative leaves the window size
// unchanged.
void CSkinableDialog::ApplyRegion()
{
    if (!m_pendingRegion || !m_hWnd) return;
    if (m_pendingSize.cx > 0 && m_pendingSize.cy > 0)
        SetWindowPos(m_hWnd, nullptr, 0, 0, m_pendingSize.cx, m_pendingSize.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowRgn(m_hWnd, m_pendingRegion.Detach(), TRUE);  // the window owns the region from here on
    Invalidate(TRUE);
}

int CSkinableDialog::LoadBitmap(UINT resourceId, COLORREF transparent, COLORREF tolerance)
{
    CISLDIB* skin = new CISLDIB;
    skin->LoadFromResource(resourceId);
    return InstallSkin(skin, transparent, tolerance, nullptr);
}

int CSkinableDialog::LoadBitmap(const char* fileName, COLORREF transparent, COLORREF tolerance)
{
    CISLDIB* skin = new CISLDIB;
    skin->LoadFromFile(fileName);
    return InstallSkin(skin, transparent, tolerance, nullptr);
}

// Sets the window to width x height instead of the region's box, and always uses the fixed
// tolerance below.
int CSkinableDialog::LoadBitmap(int width, int height, UINT resourceId, COLORREF transparent)
{
    CISLDIB* skin = new CISLDIB;
    skin->LoadFromResource(resourceId);
    SIZE size{width, height};
    return InstallSkin(skin, transparent, 0x080808, &size);
}

// Works only for a skin that loaded a palette. It selects the palette into a window DC, realizes
// it, restores the previous palette and repaints.
void CSkinableDialog::RealizePalette()
{
    if (!m_hWnd || !m_pSkin || !m_pSkin->IsPaletteLoaded()) return;
    HDC dc = GetDC(m_hWnd);
    HPALETTE old = SelectPalette(dc, m_pSkin->GetPalette(), FALSE);
    ::RealizePalette(dc);
    SelectPalette(dc, old, FALSE);
    ReleaseDC(m_hWnd, dc);
    Invalidate(TRUE);
}

BOOL CSkinableDialog::OnInitDialog()
{
    // A skinned window has no frame: its outline is the skin's.
    LONG style = GetWindowLongA(m_hWnd, GWL_STYLE);
    LONG frameless = style & ~(WS_CAPTION | WS_THICKFRAME | WS_BORDER | WS_DLGFRAME | DS_MODALFRAME);
    LONG ex = GetWindowLongA(m_hWnd, GWL_EXSTYLE);
    LONG exFrameless = ex & ~(WS_EX_DLGMODALFRAME | WS_EX_CLIENTEDGE | WS_EX_WINDOWEDGE | WS_EX_STATICEDGE);
    // Calls SetWindowPos with SWP_FRAMECHANGED only when a frame bit was actually removed, so
    // Windows recomputes the non-client area for the new styles.
    if (frameless != style || exFrameless != ex) {
        SetWindowLongA(m_hWnd, GWL_STYLE, frameless);
        SetWindowLongA(m_hWnd, GWL_EXSTYLE, exFrameless);
        SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    // Applies a skin that was installed before the window existed.
    ApplyRegion();
    return TRUE;
}

void CSkinableDialog::OnDraw(HDC dc)
{
    if (m_pSkin) m_pSkin->PaintDialog(dc, 0, 0);
}

// Takes screen coordinates. For a child window they are converted to the parent's client
// coordinates, which SetWindowPos expects for children.
void CSkinableDialog::MoveToScreen(HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    POINT pt{x, y};
    HWND parent = GetParent(m_hWnd);
    if (parent && (GetWindowLongA(m_hWnd, GWL_STYLE) & WS_CHILD)) ScreenToClient(parent, &pt);
    SetWindowPos(m_hWnd, insertAfter, pt.x, pt.y, cx, cy, flags);
}

BOOL CSkinableDialog::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result)
{
    switch (msg) {
    case WM_ERASEBKGND:
        // Without a skin, the default erase paints the background.
        if (!m_pSkin) return FALSE;
        result = 1;  // the face is painted whole in WM_PAINT
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(m_hWnd, &ps);
        // Draws through a memory DC covering only the update rectangle, and draws straight to the
        // screen when that rectangle is empty.
        if (m_bDoubleBuffer && !IsRectEmpty(&ps.rcPaint)) {
            CMemDC mem(dc, &ps.rcPaint);
            OnDraw(mem);
        } else {
            OnDraw(dc);
        }
        EndPaint(m_hWnd, &ps);
        result = 0;
        return TRUE;
    }
    case WM_PRINTCLIENT:
        // For WM_PRINTCLIENT, wParam is the DC to draw into.
        OnDraw(reinterpret_cast<HDC>(w));
        result = 0;
        return TRUE;
    case WM_LBUTTONDOWN:
        // A nonzero key-state wParam starts a drag. Capturing the mouse keeps moves arriving even
        // when the cursor outruns the window.
        if (w != 0) {
            m_bDialogMove = 1;
            m_ptMouseLast = POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
            SetCapture(m_hWnd);
        }
        result = 0;
        return TRUE;
    case WM_MOUSEMOVE:
        if (m_hMoveCursor) SetCursor(m_hMoveCursor);
        if (m_bDialogMove) {
            RECT r;
            GetWindowRect(&r);
            // m_ptMouseLast is never updated during the drag. The window follows the cursor, so
            // the cursor stays near that client point, and its offset from it is the distance to
            // move. Example: window left 100, pressed at client x 10, move to client x 15 gives a
            // new left of 105.
            MoveToScreen(nullptr, r.left + GET_X_LPARAM(l) - m_ptMouseLast.x, r.top + GET_Y_LPARAM(l) - m_ptMouseLast.y,
                         0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            result = 0;
            return TRUE;
        }
        return FALSE;
    case WM_LBUTTONUP:
        if (m_bDialogMove) {
            m_bDialogMove = 0;
            ReleaseCapture();
            result = 0;
            return TRUE;
        }
        return FALSE;
    case WM_CAPTURECHANGED:
        // Another window took the mouse (a menu, a message box): the drag ends there.
        if (reinterpret_cast<HWND>(l) != m_hWnd) m_bDialogMove = 0;
        return FALSE;
    case WM_SETCURSOR:
        // Only this window's own client area gets the move cursor; children and the frame keep
        // theirs.
        if (m_hMoveCursor && LOWORD(l) == HTCLIENT && reinterpret_cast<HWND>(w) == m_hWnd) {
            SetCursor(m_hMoveCursor);
            result = TRUE;
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

// ---------------------------------------------------------------------------------------------
// CSkinableSlideDialog

CSkinableSlideDialog::CSkinableSlideDialog(UINT nIDTemplate, CWnd* pParent)
    : CSkinableDialog(nIDTemplate, pParent), m_pParentWnd(pParent)
{
}

namespace {
// Repaints the window and its children at once, so each animation step shows before the next
// pause.
void RedrawNow(HWND h) { RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW); }
// A zero or negative speed means no pause between steps.
DWORD Pause(int speed) { return speed > 0 ? static_cast<DWORD>(speed) : 0; }
}  // namespace

void CSkinableSlideDialog::StartSlide()
{
    // With no parent window, the panel is just shown in place. m_rcParent, saved here, is reused
    // by CloseSlide, so closing follows where the parent was at opening.
    if (m_bOpened || !m_hWnd) return;
    HWND parent = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (parent) {
        ::GetWindowRect(parent, &m_rcParent);
        GetWindowRect(&m_rcOwn);
        SIZE size = VltSlide::PanelOpenSize(m_rcParent, m_rcOwn, m_nSlideDirection);
        for (const POINT& p : VltSlide::PanelOpenPath(m_rcParent, m_rcOwn, m_nSlideDirection)) {
            VltSleep(Pause(m_nSlideSpeed));
            if (m_nSlideDirection == SLIDE_LEFT) {
                // Passing the parent as insertAfter puts the SLIDE_LEFT panel just behind the
                // parent in Z-order at every step, while it is also resized to the open size.
                MoveToScreen(parent, p.x, p.y, size.cx, size.cy, SWP_SHOWWINDOW | SWP_NOACTIVATE);
            } else {
                MoveToScreen(nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW | SWP_NOACTIVATE);
                RedrawNow(m_hWnd);
            }
        }
    }
    m_bOpened = 1;
    ShowWindow(SW_SHOW);
}

void CSkinableSlideDialog::CloseSlide()
{
    // Mirrors StartSlide along PanelClosePath and ends with the panel hidden and marked closed.
    if (!m_bOpened || !m_hWnd) return;
    HWND parent = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (parent) {
        GetWindowRect(&m_rcOwn);
        for (const POINT& p : VltSlide::PanelClosePath(m_rcParent, m_rcOwn, m_nSlideDirection)) {
            VltSleep(Pause(m_nSlideSpeed));
            if (m_nSlideDirection == SLIDE_LEFT) {
                MoveToScreen(parent, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
            } else {
                MoveToScreen(nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW | SWP_NOACTIVATE);
                RedrawNow(m_hWnd);
            }
        }
    }
    m_bOpened = 0;
    ShowWindow(SW_HIDE);
}

void CSkinableSlideDialog::RePosition(int dx, int dy)
{
    // Keeps an open panel at (dx, dy) from the parent's top-right corner and brings it to the top;
    // a closed panel is left where it is.
    if (!m_hWnd || !m_pParentWnd || !m_pParentWnd->m_hWnd || !m_bOpened) return;
    ::GetWindowRect(m_pParentWnd->m_hWnd, &m_rcParent);
    MoveToScreen(HWND_TOP, m_rcParent.right + dx, m_rcParent.top + dy, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

// ---------------------------------------------------------------------------------------------
// CSkinableSlideDesktopDialog

CSkinableSlideDesktopDialog::CSkinableSlideDesktopDialog(UINT nIDTemplate, CWnd* pParent)
    : CSkinableSlideDialog(nIDTemplate, pParent)
{
}

// Returns the part of the bar that leaves the work area when closed: its width less the m_nOffsetX
// that stays visible. A bar 250 wide with offset 50 gives 200. Without a window the width is 0, so
// the result is -m_nOffsetX.
int CSkinableSlideDesktopDialog::GetHiddenWidth()
{
    RECT r{};
    if (m_hWnd) GetWindowRect(&r);
    return (r.right - r.left) - m_nOffsetX;
}

void CSkinableSlideDesktopDialog::GetNormalizedDesktopCoordinates(POINT& pt)
{
    RECT area{};
    // Builds the anchor from the work area and the configured offsets alone, whatever the bar's
    // present place.
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    RECT r{};
    if (m_hWnd) GetWindowRect(&r);
    pt = VltSlide::DesktopAnchor(area, r.right - r.left, m_nOffsetX, m_nOffsetY, m_nSlideDirection);
}

void CSkinableSlideDesktopDialog::GetNormalizedCurrentCoordinates(POINT& pt, BOOL opening)
{
    RECT r{};
    if (m_hWnd) GetWindowRect(&r);
    // About to open means the bar is closed now, and the other way round.
    pt = VltSlide::CurrentAnchor(r, GetHiddenWidth(), m_nSlideDirection, !opening);
}

POINT CSkinableSlideDesktopDialog::Anchor(bool opening)
{
    POINT pt;
    // m_bUseCurrentPosition chooses the bar's present place, so a bar dragged up or down slides
    // from there; otherwise the fixed desktop anchor is used.
    if (m_bUseCurrentPosition) GetNormalizedCurrentCoordinates(pt, opening);
    else GetNormalizedDesktopCoordinates(pt);
    return pt;
}

void CSkinableSlideDesktopDialog::Slide(bool opening)
{
    // The anchor is taken before any move, because the current-position anchor depends on where
    // the bar is now. Initialize then snaps the bar to the exact rest position of the new state.
    m_ptAnchor = Anchor(opening);
    m_anchorKnown = true;
    for (const POINT& p : VltSlide::DesktopPath(m_ptAnchor, GetHiddenWidth(), m_nSlideDirection, opening)) {
        VltSleep(Pause(m_nSlideSpeed));
        SetWindowPos(m_hWnd, HWND_TOPMOST, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
        RedrawNow(m_hWnd);
    }
    m_bOpened = opening ? 1 : 0;
    Initialize();
}

void CSkinableSlideDesktopDialog::StartSlide()
{
    if (m_bOpened || !m_hWnd) return;
    Slide(true);
}

void CSkinableSlideDesktopDialog::CloseSlide()
{
    if (!m_bOpened || !m_hWnd) return;
    Slide(false);
}

// Places the bar, topmost, at the rest position for its current state. Only a slide sets
// m_anchorKnown, so before the first slide the anchor is derived fresh.
void CSkinableSlideDesktopDialog::Initialize()
{
    if (!m_hWnd) return;
    POINT anchor;
    if (m_bUseCurrentPosition) {
        // The anchor of the last slide stays exact even when the hidden width is not a multiple of the
        // step; the bar keeps the height the user dragged it to.
        if (m_anchorKnown) {
            RECT r;
            GetWindowRect(&r);
            anchor = POINT{m_ptAnchor.x, r.top};
        } else {
            anchor = Anchor(!m_bOpened);
        }
    } else {
        anchor = Anchor(!m_bOpened);
    }
    POINT p = VltSlide::DesktopRestPosition(anchor, GetHiddenWidth(), m_nSlideDirection, m_bOpened != 0);
    SetWindowPos(m_hWnd, HWND_TOPMOST, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}

int CSkinableSlideDesktopDialog::IsExpanded()
{
    RECT area{}, r{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    if (m_hWnd) GetWindowRect(&r);
    // Returns 1 whenever the left edge is not m_nOffsetX inside the work area's right edge; only
    // that edge is compared.
    return (area.right - r.left) != m_nOffsetX ? 1 : 0;
}

BOOL CSkinableSlideDesktopDialog::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result)
{
    if (msg == WM_MOUSEMOVE) {
        // During a drag the desktop bar moves only vertically and keeps its edge. The base class
        // still starts and ends the drag, and without a move cursor the size-all cursor is shown.
        if (!m_bDialogMove) return FALSE;
        SetCursor(m_hMoveCursor ? m_hMoveCursor : LoadCursor(nullptr, IDC_SIZEALL));
        RECT r;
        GetWindowRect(&r);
        MoveToScreen(nullptr, r.left, r.top + GET_Y_LPARAM(l) - m_ptMouseLast.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        result = 0;
        return TRUE;
    }
    return CSkinableSlideDialog::OnMessage(msg, w, l, result);
}
