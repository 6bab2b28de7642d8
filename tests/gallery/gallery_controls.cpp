// Gallery slots of the page, chart, traffic and web controls, in the lower area of the gallery: the
// banner and topic items of a title page, a tab control with two pages, the strip chart, the shaded
// progress bars, the traffic graph, a hyperlink and the browser host.
#include "gallery.h"

#include "charts.h"
#include "hyperlink.h"
#include "label.h"
#include "topic_controls.h"
#include "web_browser.h"

#include <cmath>
#include <cstdlib>

namespace {

const COLORREF kCaptionColour = RGB(0x1D, 0x4F, 0x91);

void EnsureCommonControls()
{
    static const bool done = [] {
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_TAB_CLASSES | ICC_PROGRESS_CLASS};
        return InitCommonControlsEx(&icc) != FALSE;
    }();
    (void)done;
}

HICON GalleryIcon(UINT id)
{
    return static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_ICON, 32, 32, LR_SHARED));
}

// Heading of the lower area, on the band above its panel.
std::unique_ptr<CWnd> MakeHeading(CGalleryHost& host, const RECT& r)
{
    auto l = std::make_unique<CLabel>();
    if (!l->Create("Páginas, pestañas, gráficos, tráfico y web", WS_CHILD | WS_VISIBLE, r, &host.Window(), host.NextId()))
        return nullptr;
    l->SetFontName("Verdana").SetFontSize(12).SetFontBold(true).SetTextColor(RGB(255, 255, 255)).SetTransparent(true);
    return l;
}

// A small caption over or beside a control.
std::unique_ptr<CWnd> MakeCaption(CGalleryHost& host, const RECT& r, const char* text)
{
    auto l = std::make_unique<CLabel>();
    if (!l->Create(text, WS_CHILD | WS_VISIBLE, r, &host.Window(), host.NextId())) return nullptr;
    l->SetFontName("Tahoma").SetFontSize(8).SetFontBold(true).SetTextColor(kCaptionColour).SetTransparent(true);
    return l;
}

std::unique_ptr<CWnd> MakeBanner(CGalleryHost& host, const RECT& r)
{
    auto t = std::make_unique<CTopicTitle>();
    if (!t->Create("", WS_CHILD | WS_VISIBLE, r, &host.Window(), host.NextId())) return nullptr;
    t->SetImage(IDR_GALLERY_BANNER, "GIF", 2)
        .SetTextInfo("MANTENIMIENTO", "Mantenga el rendimiento del PC")
        .SetTitleFont("Tahoma", -20, FW_BOLD, FALSE)
        .SetDescFont("Verdana", -12, FW_NORMAL, FALSE)
        .SetTextPosX(65, 120)
        .RedrawItem();
    return t;
}

std::unique_ptr<CTopicItem> MakeItem(CGalleryHost& host, const RECT& r, UINT icon, const char* title, const char* desc)
{
    auto item = std::make_unique<CTopicItem>();
    if (!item->Create("", WS_CHILD | WS_VISIBLE | SS_NOTIFY, r, &host.Window(), host.NextId())) return nullptr;
    item->SetIcon(GalleryIcon(icon))
        .SetTextInfo(title, desc)
        .SetTextColor(RGB(0x1D, 0x4F, 0x91), RGB(0x40, 0x40, 0x40))
        .SetFontTitle("Tahoma", -14, FW_BOLD, FALSE)
        .SetFontDesc("Tahoma", -11, FW_NORMAL, FALSE);
    return item;
}

std::unique_ptr<CWnd> MakeItemCleaner(CGalleryHost& host, const RECT& r)
{
    return MakeItem(host, r, IDI_GALLERY_CLEANER, "Limpieza de archivos",
                    "Elimine los archivos temporales y recupere espacio en el disco.");
}

std::unique_ptr<CWnd> MakeItemNetwork(CGalleryHost& host, const RECT& r)
{
    return MakeItem(host, r, IDI_GALLERY_NETWORK, "Red",
                    "Tráfico de las interfaces de red y estado de la conexión a Internet.");
}

// A dialog template in memory for the tab pages: a child page without controls of its own.
struct PageTemplate {
    DLGTEMPLATE dlg;
    WORD menu, cls, title;
};

const UINT WM_TAB_FOCUS = WM_APP + 20;

// The tab control and the pages it hosts (children of the gallery, laid over the tab's pane).
class CGalleryTab : public CXPTabCtrl {
public:
    bool Create(CGalleryHost& host, const RECT& r)
    {
        EnsureCommonControls();
        if (!CXPTabCtrl::Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP, r, &host.Window(), host.NextId())) return false;
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        static const char* const captions[] = {"Escritorio", "Menú Inicio"};
        static const char* const options[2][3] = {
            {"Mostrar el icono de Mi PC", "Alinear los iconos a la cuadrícula", "Animar las ventanas al minimizar"},
            {"Mostrar la orden «Ejecutar»", "Resaltar los programas nuevos", "Menús en cascada"},
        };
        PageTemplate t{};
        t.dlg.style = WS_CHILD | DS_CONTROL;
        for (int i = 0; i < 2; ++i)
            if (!m_pages[i].CreateIndirect(&t.dlg, &host.Window()) || !AddPage(i, &m_pages[i], captions[i], -1)) return false;
        // The pages fill the pane under the tabs, above the tab control in the Z order.
        RECT pane{0, 0, r.right - r.left, r.bottom - r.top};
        AdjustRect(FALSE, &pane);
        for (int i = 0; i < 2; ++i) {
            ::SetWindowPos(m_pages[i].m_hWnd, HWND_TOP, r.left + pane.left, r.top + pane.top, pane.right - pane.left,
                           pane.bottom - pane.top, SWP_NOACTIVATE);
            for (int k = 0; k < 3; ++k) {
                HWND box = CreateWindowExA(0, "BUTTON", options[i][k], WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX,
                                           8, 8 + k * 24, pane.right - pane.left - 16, 18, m_pages[i].m_hWnd,
                                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(100 + k)),
                                           GetModuleHandleA(nullptr), nullptr);
                ::SendMessageA(box, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
                if (k != 1) ::SendMessageA(box, BM_SETCHECK, BST_CHECKED, 0);
            }
        }
        SetExtended(TRUE);
        ShowPage(0);
        // The dialog gives the focus to the first check box when it comes up; the tab control takes it
        // back afterwards, so that no box shows a focus frame.
        PostMessage(WM_TAB_FOCUS);
        return true;
    }
    BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result) override
    {
        if (msg == WM_TAB_FOCUS) {
            ::SetFocus(m_hWnd);
            result = 0;
            return TRUE;
        }
        return CXPTabCtrl::OnMessage(msg, w, l, result);
    }
    ~CGalleryTab() override
    {
        for (CDialog& page : m_pages)
            if (page.m_hWnd) page.DestroyWindow();
    }

private:
    CDialog m_pages[2];
};

std::unique_ptr<CWnd> MakeTab(CGalleryHost& host, const RECT& r)
{
    auto tab = std::make_unique<CGalleryTab>();
    if (!tab->Create(host, r)) return nullptr;
    return tab;
}

// The strip chart of the memory page: a timer feeds its series, so the lines move.
class CGalleryChart : public CLineChartCtrl {
public:
    enum { IDT_FEED = 7, FEED_MS = 150 };

    bool Create(CGalleryHost& host, const RECT& r)
    {
        if (!CLineChartCtrl::Create("", WS_CHILD | WS_VISIBLE, r, &host.Window(), host.NextId())) return false;
        Add(RGB(255, 64, 64), 0, 100);    // limit
        Add(RGB(0, 224, 255), 0, 100);    // memory in use
        Add(RGB(255, 255, 0), 0, 100);    // processor
        // Enough steps to fill the chart before it first shows.
        for (int i = 0, steps = (r.right - r.left) / 4 + 1; i < steps; ++i) Feed();
        SetTimer(IDT_FEED, FEED_MS);
        return true;
    }

protected:
    BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result) override
    {
        if (msg == WM_TIMER && w == IDT_FEED) {
            Feed();
            result = 0;
            return TRUE;
        }
        if (msg == WM_DESTROY) KillTimer(IDT_FEED);
        return CLineChartCtrl::OnMessage(msg, w, l, result);
    }

private:
    void Feed()
    {
        ++m_step;
        m_memory += (rand() % 9) - 4;
        if (m_memory < 35) m_memory = 35;
        if (m_memory > 70) m_memory = 70;
        SetPos(0, 85);
        SetPos(1, static_cast<UINT>(m_memory));
        SetPos(2, static_cast<UINT>(30 + 20 * std::sin(m_step / 6.0) + rand() % 8));
        Go();
    }

    int m_step = 0;
    int m_memory = 50;
};

std::unique_ptr<CWnd> MakeChart(CGalleryHost& host, const RECT& r)
{
    auto chart = std::make_unique<CGalleryChart>();
    if (!chart->Create(host, r)) return nullptr;
    return chart;
}

std::unique_ptr<CMacProgressCtrl> MakeBar(CGalleryHost& host, const RECT& r)
{
    EnsureCommonControls();
    auto bar = std::make_unique<CMacProgressCtrl>();
    if (!bar->Create(WS_CHILD | WS_VISIBLE, r, &host.Window(), host.NextId())) return nullptr;
    return bar;
}

std::unique_ptr<CWnd> MakeProgress(CGalleryHost& host, const RECT& r)
{
    auto bar = MakeBar(host, r);
    if (!bar) return nullptr;
    bar->SetColor(RGB(0x33, 0x66, 0xCC));
    bar->SetRange32(0, 100);
    bar->SetPos(65);
    return bar;
}

std::unique_ptr<CWnd> MakeIndeterminate(CGalleryHost& host, const RECT& r)
{
    auto bar = MakeBar(host, r);
    if (!bar) return nullptr;
    bar->SetColor(RGB(0x33, 0x99, 0x33));
    bar->SetIndeterminate(TRUE);
    return bar;
}

// The traffic graph of the network page. Without performance data (Wine) it gets no samples and
// shows its grid alone.
std::unique_ptr<CWnd> MakeTraffic(CGalleryHost& host, const RECT& r)
{
    auto traffic = std::make_unique<CNetTrafficButton>();
    if (!traffic->Create("", WS_CHILD | WS_VISIBLE, r, &host.Window(), host.NextId())) return nullptr;
    traffic->SetInterfaceNumber(0);
    traffic->SelectTrafficType(0);
    traffic->SetUpdateSpeed(1000, 100);
    return traffic;
}

std::unique_ptr<CWnd> MakeHyperLink(CGalleryHost& host, const RECT& r)
{
    auto link = std::make_unique<CHyperLink>();
    if (!link->Create("Visite el sitio web de Veltra", WS_CHILD | WS_VISIBLE | SS_NOTIFY, r, &host.Window(),
                      host.NextId()))
        return nullptr;
    link->SetURL("http://www.example.com/veltra");
    return link;
}

std::unique_ptr<CWnd> MakeBrowser(CGalleryHost& host, const RECT& r)
{
    auto browser = std::make_unique<CWebBrowser2>();
    if (!browser->Create(r, &host.Window(), host.NextId())) return nullptr;
    if (browser->IsAvailable()) browser->Navigate("about:blank");
    return browser;
}

std::unique_ptr<CWnd> MakeCaptionChart(CGalleryHost& host, const RECT& r)
{
    return MakeCaption(host, r, "Uso de memoria y del procesador");
}
std::unique_ptr<CWnd> MakeCaptionProgress(CGalleryHost& host, const RECT& r) { return MakeCaption(host, r, "Progreso"); }
std::unique_ptr<CWnd> MakeCaptionIndeterminate(CGalleryHost& host, const RECT& r) { return MakeCaption(host, r, "En curso"); }
std::unique_ptr<CWnd> MakeCaptionTraffic(CGalleryHost& host, const RECT& r) { return MakeCaption(host, r, "Tráfico de red"); }

}  // namespace

// The lower area: the band heading, then a panel from y = 294 to 700 with two columns (x 24…316 and
// 324…616) under the full-width banner.
VLT_GALLERY_SLOT("heading_pages", 24, 258, 616, 288, MakeHeading);
VLT_GALLERY_SLOT("topic_title", 24, 302, 616, 362, MakeBanner);
VLT_GALLERY_SLOT("topic_item_cleaner", 24, 370, 316, 450, MakeItemCleaner);
VLT_GALLERY_SLOT("topic_item_network", 324, 370, 616, 450, MakeItemNetwork);
VLT_GALLERY_SLOT("tab_pages", 24, 458, 316, 598, MakeTab);
VLT_GALLERY_SLOT("caption_chart", 324, 458, 616, 474, MakeCaptionChart);
VLT_GALLERY_SLOT("line_chart", 324, 476, 616, 546, MakeChart);
VLT_GALLERY_SLOT("caption_progress", 324, 555, 404, 571, MakeCaptionProgress);
VLT_GALLERY_SLOT("progress", 408, 556, 616, 570, MakeProgress);
VLT_GALLERY_SLOT("caption_indeterminate", 324, 579, 404, 595, MakeCaptionIndeterminate);
VLT_GALLERY_SLOT("progress_indeterminate", 408, 580, 616, 594, MakeIndeterminate);
VLT_GALLERY_SLOT("caption_traffic", 24, 606, 316, 622, MakeCaptionTraffic);
VLT_GALLERY_SLOT("net_traffic", 24, 624, 316, 692, MakeTraffic);
VLT_GALLERY_SLOT("hyperlink", 324, 606, 616, 622, MakeHyperLink);
VLT_GALLERY_SLOT("web_browser", 324, 624, 616, 692, MakeBrowser);
