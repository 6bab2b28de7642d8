// Gallery slots of the image layer and the skinned-dialog controls: the fire effect, the sliding
// panel, bitmap buttons, labels and the animated GIF.
#include "gallery.h"

#include "bmp_button.h"
#include "dib_effects.h"
#include "gif_anim.h"
#include "label.h"
#include "skinable_dialog.h"

namespace {

// Makes an empty STATIC child of the gallery covering r, with the next control id. CFirePanel
// takes it over with SubclassWindow, so the panel's messages pass through its OnMessage.
HWND MakeStatic(CGalleryHost& host, const RECT& r)
{
    return CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, r.left, r.top, r.right - r.left, r.bottom - r.top,
                           host.Window().m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(host.NextId())),
                           GetModuleHandleA(nullptr), nullptr);
}

// The fire of the burn-in page: rendered every 30 ms into a 32-bit DIB and copied to the screen.
class CFirePanel : public CWnd {
public:
    // Fails if the static or the DIB can't be made. The DIB and the fire both get the panel's
    // size, so Render fills w × h 32-bit pixels. Timer 1 then drives a frame every 30 ms.
    bool Create(CGalleryHost& host, const RECT& r)
    {
        int w = r.right - r.left, h = r.bottom - r.top;
        if (!SubclassWindow(MakeStatic(host, r)) || !m_dib.Create32BitFromPicture(nullptr, w, h)) return false;
        m_fire.SetSize(w, h);
        // A head start, so the first frame on the screen already burns.
        for (int i = 0; i < 40; ++i) m_fire.Render(static_cast<DWORD*>(m_dib.GetDIBits()), w, h);
        SetTimer(1, 30);
        return true;
    }
    // If the window still exists, it is destroyed here, so WM_DESTROY kills timer 1 while the
    // object is still alive.
    ~CFirePanel() override
    {
        if (m_hWnd) DestroyWindow();
    }

protected:
    // Each tick of timer 1 renders one frame into the DIB and invalidates without erasing.
    // Painting copies the DIB to the top-left. WM_PRINTCLIENT draws into the DC passed in w, so a
    // printed copy of the window shows the same frame. Other messages are left unhandled here.
    BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result) override
    {
        if (msg == WM_TIMER && w == 1) {
            m_fire.Render(static_cast<DWORD*>(m_dib.GetDIBits()), m_dib.GetWidth(), m_dib.GetHeight());
            Invalidate(FALSE);
            result = 0;
            return TRUE;
        }
        if (msg == WM_PAINT || msg == WM_PRINTCLIENT) {
            PAINTSTRUCT ps;
            HDC dc = msg == WM_PAINT ? BeginPaint(m_hWnd, &ps) : reinterpret_cast<HDC>(w);
            m_dib.Draw(dc, POINT{0, 0});
            if (msg == WM_PAINT) EndPaint(m_hWnd, &ps);
            result = 0;
            return TRUE;
        }
        // Reports the background as erased, so each frame is drawn straight over the last one and
        // no erased background comes between them.
        if (msg == WM_ERASEBKGND) {
            result = 1;
            return TRUE;
        }
        if (msg == WM_DESTROY) KillTimer(1);
        return FALSE;
    }

private:
    CDIB_Routine_Fire m_fire;
    CDIBSectionLite m_dib;
};

std::unique_ptr<CWnd> MakeFire(CGalleryHost& host, const RECT& r)
{
    auto fire = std::make_unique<CFirePanel>();
    if (!fire->Create(host, r)) return nullptr;
    return fire;
}

// The help panel of the main window in small: slides out to the right when the gallery comes up.
const UINT WM_PANEL_SLIDE = WM_APP + 10;

// OnInitDialog skins the dialog, adds a label and sets a rightward slide. The slide itself waits
// for WM_PANEL_SLIDE.
class CGalleryPanel : public CSkinableSlideDialog {
public:
    explicit CGalleryPanel(CWnd* parent) : CSkinableSlideDialog(IDD_GALLERY_PANEL, parent) {}
    BOOL OnInitDialog() override
    {
        CSkinableSlideDialog::OnInitDialog();
        LoadBitmap(IDB_GALLERY_PANEL, RGB(0, 255, 0), 0x080808);
        m_text.Create("Panel deslizante\n\nSale por debajo de la ventana y vuelve, como el panel de ayuda.",
                      WS_CHILD | WS_VISIBLE, RECT{14, 14, 146, 186}, this, 1100);
        m_text.SetFontName("Tahoma").SetFontSize(8).SetTextColor(RGB(0, 0, 255)).SetTransparent(true);
        SetSlideSpeed(3);
        SetSlideDirection(SLIDE_RIGHT);
        return TRUE;
    }

protected:
    // Starts the slide and raises the panel into the topmost band, where the gallery window also
    // sits, without activating it.
    BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result) override
    {
        if (msg == WM_PANEL_SLIDE) {
            StartSlide();
            SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            result = 0;
            return TRUE;
        }
        return CSkinableSlideDialog::OnMessage(msg, w, l, result);
    }

private:
    CLabel m_text;
};

// The rectangle is unused because the panel is a window of its own. The slide is posted, not
// started here, so it begins from the message loop. That comes ahead of the gallery's ready
// message, which is posted after every slot is made.
std::unique_ptr<CWnd> MakePanel(CGalleryHost& host, const RECT&)
{
    auto panel = std::make_unique<CGalleryPanel>(&host.Window());
    if (!panel->Create(IDD_GALLERY_PANEL, &host.Window())) return nullptr;
    panel->PostMessage(WM_PANEL_SLIDE);
    return panel;
}

// Only r's top-left is used. The button keeps the size Create gave it. The two buttons differ only
// in their tooltip, and one is disabled afterwards.
std::unique_ptr<CWnd> MakeButton(CGalleryHost& host, const RECT& r, const char* tip)
{
    auto b = std::make_unique<CBMPButton>();
    if (!b->Create("", WS_CHILD | WS_VISIBLE, IDB_GALLERY_BUTTON0, IDB_GALLERY_BUTTON1, IDB_GALLERY_BUTTON2,
                   IDB_GALLERY_BUTTON3, RGB(255, 0, 255), &host.Window(), host.NextId(), 0x080808))
        return nullptr;
    SetWindowPos(b->m_hWnd, nullptr, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    b->SetToolTipText(tip);
    return b;
}

std::unique_ptr<CWnd> MakeButtonApply(CGalleryHost& host, const RECT& r) { return MakeButton(host, r, "Aplicar"); }

std::unique_ptr<CWnd> MakeButtonDisabled(CGalleryHost& host, const RECT& r)
{
    auto b = MakeButton(host, r, "Deshacer");
    if (b) b->EnableWindow(FALSE);
    return b;
}

// Returns the concrete CLabel so the callers below can chain its setters. Each caller hands it
// back as a CWnd, and a null label passes through unchanged.
std::unique_ptr<CLabel> MakeLabel(CGalleryHost& host, const RECT& r, const char* text)
{
    auto l = std::make_unique<CLabel>();
    if (!l->Create(text, WS_CHILD | WS_VISIBLE, r, &host.Window(), host.NextId())) return nullptr;
    return l;
}

std::unique_ptr<CWnd> MakeTitle(CGalleryHost& host, const RECT& r)
{
    auto l = MakeLabel(host, r, "Galería de controles: imágenes, efectos y diálogos");
    if (l) l->SetFontName("Verdana").SetFontSize(12).SetFontBold(true).SetTextColor(RGB(255, 255, 255)).SetTransparent(true);
    return l;
}

std::unique_ptr<CWnd> MakePlainLabel(CGalleryHost& host, const RECT& r)
{
    auto l = MakeLabel(host, r, "Etiqueta con color de fondo y fuente Tahoma");
    if (l) l->SetFontName("Tahoma").SetFontSize(9).SetTextColor(RGB(0x10, 0x30, 0x60)).SetBkColor(RGB(0xF4, 0xE3, 0xB2));
    return l;
}

std::unique_ptr<CWnd> MakeLinkLabel(CGalleryHost& host, const RECT& r)
{
    auto l = MakeLabel(host, r, "Volver");
    if (l)
        l->SetFontName("Tahoma").SetFontSize(10).SetFontUnderline(true).SetTextColor(RGB(0x7E, 0xE0, 0x4A))
            .SetTransparent(true).SetLink(true, true).SetLinkCursor(LoadCursor(nullptr, IDC_HAND));
    return l;
}

std::unique_ptr<CWnd> MakeFlashLabel(CGalleryHost& host, const RECT& r)
{
    auto l = MakeLabel(host, r, "Aviso intermitente");
    if (l) l->SetFontName("Tahoma").SetFontSize(9).SetTextColor(RGB(0xA0, 0x10, 0x10)).SetBkColor(RGB(0xFF, 0xE0, 0x40))
               .FlashBackground(true);
    return l;
}

// Draw is called only when the GIF loads. After a failed load the control is still returned.
std::unique_ptr<CWnd> MakeGif(CGalleryHost& host, const RECT& r)
{
    auto g = std::make_unique<CGifAnimCtrl>();
    if (!g->Create(r, &host.Window(), host.NextId())) return nullptr;
    g->SetBkColor(RGB(0xF9, 0xF9, 0xF9));
    if (g->Load(nullptr, MAKEINTRESOURCEA(IDR_GALLERY_SPINNER), "GIF")) g->Draw();
    return g;
}

}  // namespace

// Client coordinates of the upper area: the title band, the fire with the GIF and buttons to its
// right, two labels under the buttons, and the plain label under the fire. The lower area starts
// at y = 258.
VLT_GALLERY_SLOT("title", 24, 14, 616, 44, MakeTitle);
VLT_GALLERY_SLOT("fire", 24, 56, 344, 196, MakeFire);
VLT_GALLERY_SLOT("gif", 368, 56, 432, 120, MakeGif);
VLT_GALLERY_SLOT("button_apply", 368, 136, 464, 164, MakeButtonApply);
VLT_GALLERY_SLOT("button_disabled", 480, 136, 576, 164, MakeButtonDisabled);
VLT_GALLERY_SLOT("label_plain", 24, 210, 344, 236, MakePlainLabel);
VLT_GALLERY_SLOT("label_link", 368, 180, 440, 204, MakeLinkLabel);
VLT_GALLERY_SLOT("label_flash", 456, 180, 600, 204, MakeFlashLabel);
// The empty rectangle goes unused. The manifest records the panel's own window rectangle instead.
VLT_GALLERY_SLOT("slide_panel", 0, 0, 0, 0, MakePanel);
