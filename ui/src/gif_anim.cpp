#include "gif_anim.h"
#include "mem_dc.h"

#include "fw/app.h"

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
    HRSRC res = FindResourceA(module, name, type);
    if (!res || !m_image.LoadResource(res, CXIMAGE_FORMAT_UNKNOWN, module)) return FALSE;
    if (m_hWnd) Invalidate(FALSE);
    return TRUE;
}

BOOL CGifAnimCtrl::Load(const BYTE* data, DWORD size)
{
    UnLoad();
    if (!m_image.Decode(data, size, CXIMAGE_FORMAT_UNKNOWN)) return FALSE;
    if (m_hWnd) Invalidate(FALSE);
    return TRUE;
}

void CGifAnimCtrl::UnLoad()
{
    Stop();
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
    DWORD d = m_image.GetFrameDelay(frame);
    // Files that give no delay are shown at the pace browsers use; very short ones are slowed down.
    if (d == 0) return DEFAULT_DELAY_MS;
    return d < static_cast<DWORD>(MIN_DELAY_MS) ? static_cast<UINT>(MIN_DELAY_MS) : d;
}

SIZE CGifAnimCtrl::GetImageSize() const
{
    return SIZE{static_cast<LONG>(m_image.GetWidth()), static_cast<LONG>(m_image.GetHeight())};
}

BOOL CGifAnimCtrl::Draw()
{
    if (!m_image.IsValid() || !m_hWnd) return FALSE;
    m_playing = m_image.GetNumFrames() > 1;
    if (m_playing) ::SetTimer(m_hWnd, FRAME_TIMER, GetFrameDelay(m_image.GetFrame()), nullptr);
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
    long n = m_image.GetNumFrames();
    if (n > 0) m_image.SetFrame((m_image.GetFrame() + 1) % n);
    if (m_hWnd) Invalidate(FALSE);
    return m_image.GetFrame();
}

void CGifAnimCtrl::Paint(HDC dc)
{
    RECT r;
    ::GetClientRect(m_hWnd, &r);
    HBRUSH b = CreateSolidBrush(m_bk);
    FillRect(dc, &r, b);
    DeleteObject(b);
    m_image.Draw(dc, 0, 0);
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
        return FALSE;
    default:
        return FALSE;
    }
}
