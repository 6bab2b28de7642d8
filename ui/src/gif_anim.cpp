/*
 * Shows a decoded image, possibly animated, in a subclassed STATIC child window. Loading from a
 * resource only checks the format and remembers the bytes; Image() decodes them on first use, even
 * from const methods, and applies the background colour. Draw starts a timer when the image has
 * more than one frame, and each WM_TIMER advances to the next frame and re-arms the timer with
 * that frame's delay. Stop and UnLoad kill the timer, and painting fills the client area with the
 * background colour before drawing the current frame.
 */
#include "gif_anim.h"
#include "mem_dc.h"

#include "fw/app.h"
#include "fw/handles.h"

CGifAnimCtrl::CGifAnimCtrl() = default;

CGifAnimCtrl::~CGifAnimCtrl()
{
    if (m_hWnd) DestroyWindow();
}

BOOL CGifAnimCtrl::Create(const RECT& r, CWnd* parent, UINT id, DWORD style)
{
    if (m_hWnd || !parent || !parent->m_hWnd) return FALSE;
    HWND h = CreateWindowExA(0, "STATIC", "", style | WS_CHILD, r.left, r.top, r.right - r.left, r.bottom - r.top,
                             parent->m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                             GetModuleHandleA(nullptr), nullptr);
    if (!h) return FALSE;
    // If subclassing fails, the new window is destroyed and m_hWnd cleared, so a later Create can
    // try again.
    if (!SubclassWindow(h)) {
        ::DestroyWindow(h);
        m_hWnd = nullptr;
        return FALSE;
    }
    return TRUE;
}

BOOL CGifAnimCtrl::Load(HINSTANCE module, const char* name, const char* type)
{
    UnLoad();
    if (!module) module = AfxGetResourceHandle();
    size_t size = 0;
    // Only a pointer into the resource data is kept, and the bytes are decoded later by Image().
    const BYTE* data = VltResourceBytes(module, name, type, size);
    if (!data || CxDetectImageType(data, size) == CXIMAGE_FORMAT_UNKNOWN) return FALSE;
    m_pending = data;
    m_pendingSize = size;
    if (m_hWnd) Invalidate(FALSE);
    return TRUE;
}

CxImage& CGifAnimCtrl::Image() const
{
    // m_pending is cleared before decoding, so a decode that fails is not retried on the next call
    // and leaves an invalid image.
    if (m_pending) {
        const BYTE* data = m_pending;
        m_pending = nullptr;
        m_image.Decode(data, m_pendingSize, CXIMAGE_FORMAT_UNKNOWN);
        m_image.SetBkColor(m_bk);
    }
    return m_image;
}

BOOL CGifAnimCtrl::Load(const BYTE* data, DWORD size)
{
    UnLoad();
    // Unlike the resource overload, this decodes at once and reports a bad image right away.
    if (!m_image.Decode(data, size, CXIMAGE_FORMAT_UNKNOWN)) return FALSE;
    if (m_hWnd) Invalidate(FALSE);
    return TRUE;
}

void CGifAnimCtrl::UnLoad()
{
    // The timer is stopped first so no frame advance runs against the destroyed image.
    Stop();
    m_pending = nullptr;
    m_image.Destroy();
    if (m_hWnd) Invalidate(FALSE);
}

void CGifAnimCtrl::SetBkColor(COLORREF c)
{
    m_bk = c;
    m_image.SetBkColor(c);
    if (m_hWnd) Invalidate(FALSE);
}

UINT CGifAnimCtrl::GetFrameDelay(long frame) const
{
    DWORD d = Image().GetFrameDelay(frame);
    // Files that give no delay are shown at the pace browsers use; very short ones are slowed down.
    if (d == 0) return DEFAULT_DELAY_MS;
    // Delays below MIN_DELAY_MS are raised to it, and other values are returned unchanged.
    return d < static_cast<DWORD>(MIN_DELAY_MS) ? static_cast<UINT>(MIN_DELAY_MS) : d;
}

SIZE CGifAnimCtrl::GetImageSize() const
{
    const CxImage& image = Image();
    return SIZE{static_cast<LONG>(image.GetWidth()), static_cast<LONG>(image.GetHeight())};
}

BOOL CGifAnimCtrl::Draw()
{
    CxImage& image = Image();
    if (!image.IsValid() || !m_hWnd) return FALSE;
    // A single-frame image is only painted; no timer is started for it.
    m_playing = image.GetNumFrames() > 1;
    if (m_playing) ::SetTimer(m_hWnd, FRAME_TIMER, GetFrameDelay(image.GetFrame()), nullptr);
    Invalidate(FALSE);
    return TRUE;
}

void CGifAnimCtrl::Stop()
{
    if (m_hWnd) ::KillTimer(m_hWnd, FRAME_TIMER);
    m_playing = FALSE;
}

long CGifAnimCtrl::NextFrame()
{
    CxImage& image = Image();
    long n = image.GetNumFrames();
    // Frames wrap around: with 3 frames, frame 2 is followed by frame 0.
    if (n > 0) image.SetFrame((image.GetFrame() + 1) % n);
    if (m_hWnd) Invalidate(FALSE);
    return image.GetFrame();
}

void CGifAnimCtrl::Paint(HDC dc)
{
    RECT r;
    ::GetClientRect(m_hWnd, &r);
    CBrushHandle b(CreateSolidBrush(m_bk));
    FillRect(dc, &r, b);
    // The image is drawn at the client origin at its own size; the fill covers any part of the
    // client area it leaves.
    Image().Draw(dc, 0, 0);
}

BOOL CGifAnimCtrl::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result)
{
    switch (msg) {
    case WM_PAINT:
    case WM_PRINTCLIENT:
    case WM_ERASEBKGND:
        return HandleSelfPaint(m_hWnd, msg, w, result, [this](HDC dc) { Paint(dc); });
    case WM_TIMER:
        if (w != FRAME_TIMER) return FALSE;
        ::KillTimer(m_hWnd, FRAME_TIMER);
        if (m_playing) {
            long f = NextFrame();
            ::SetTimer(m_hWnd, FRAME_TIMER, GetFrameDelay(f), nullptr);
        }
        result = 0;
        return TRUE;
    case WM_DESTROY:
        Stop();
        // Returning FALSE lets the default handling of WM_DESTROY go on.
        return FALSE;
    default:
        return FALSE;
    }
}
