/*
 * Hosts the system web browser control as an in-place OLE object inside a child window, and paints
 * a grey notice there when the control cannot run. Create registers the host class, makes and
 * subclasses the child window, then calls StartBrowser. CreateFromControl puts that window where a
 * dialog placeholder was. StartBrowser starts OLE, checks for the HTML engine, creates the browser
 * object, attaches a CBrowserSite and activates it in place, keeping only its IWebBrowser2.
 * StopBrowser reverses those steps and runs from both WM_DESTROY and DestroyWindow. m_strNotice is
 * cleared only when the browser starts, so Paint shows the notice exactly while no browser runs.
 */
#include "web_browser.h"

#include "mem_dc.h"

#include "fw/sysdll.h"
#include <exdisp.h>
#include <mshtml.h>
#include <oleidl.h>

namespace {

// The string calls of "oleaut32.dll", loaded when a browser first needs them, not with the program.
struct COleAutApi {
    // Both pointers stay null when the module or an export cannot be resolved, which is what Ready
    // reports.
    BSTR(WINAPI* SysAllocStringLen)(const OLECHAR*, UINT) = nullptr;
    void(WINAPI* SysFreeString)(BSTR) = nullptr;
    COleAutApi()
    {
        HMODULE m = LoadSystemLibrary("oleaut32.dll");
        SysAllocStringLen = GetSystemProc<decltype(SysAllocStringLen)>(m, "SysAllocStringLen");
        SysFreeString = GetSystemProc<decltype(SysFreeString)>(m, "SysFreeString");
    }
    bool Ready() const { return SysAllocStringLen && SysFreeString; }
};

// A function-local static, so the library is loaded on the first call only and then shared by
// every browser in the process.
const COleAutApi& OleAut()
{
    static COleAutApi api;
    return api;
}
// Registered on every Create; the result of RegisterClassA is ignored, so a later Create that
// finds the class already registered still goes on to create its window.
const char kHostClass[] = "VltWebBrowserHost";
// Kept in m_strNotice until the browser starts and drawn with DrawTextA, so its bytes are read in
// the process's ANSI code page.
const char kNotice[] = "El explorador web no está disponible.";
// The HTML document class of the system's HTML engine (mshtml).
const CLSID kClsidHtmlDocument = {0x25336920, 0x03F9, 0x11CF, {0x8F, 0xD0, 0x00, 0xAA, 0x00, 0x68, 0x6F, 0x13}};

// Finds the module that contains this function's code, which may be a DLL rather than the process
// image, so the window class is registered under the module whose code uses it; the
// unchanged-refcount flag means no FreeLibrary is owed.
HINSTANCE ThisModule()
{
    HMODULE m = nullptr;
    ::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCSTR>(&ThisModule), &m);
    return m;
}

// The HTML engine the browser control needs to show a page; absent on systems (and Wine set-ups)
// without one, where the browser object may still be created but can show nothing.
bool HtmlEngineAvailable()
{
    // A throwaway document instance is created and released at once; only whether creation
    // succeeds matters.
    IUnknown* doc = nullptr;
    HRESULT hr = ::CoCreateInstance(kClsidHtmlDocument, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                    reinterpret_cast<void**>(&doc));
    if (FAILED(hr) || !doc) return false;
    doc->Release();
    return true;
}
}  // namespace

// The in-place site the browser control lives in: the host window is its frame and its document.
class CBrowserSite : public IOleClientSite, public IOleInPlaceSite, public IOleInPlaceFrame {
public:
    // The host window is borrowed, not owned; the site never destroys it.
    explicit CBrowserSite(HWND host) : m_host(host) {}
    virtual ~CBrowserSite() = default;

    // IUnknown: the site lives as long as the control that owns it.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv) return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IOleClientSite) *ppv = static_cast<IOleClientSite*>(this);
        else if (riid == IID_IOleInPlaceSite || riid == IID_IOleWindow) *ppv = static_cast<IOleInPlaceSite*>(this);
        else if (riid == IID_IOleInPlaceFrame || riid == IID_IOleInPlaceUIWindow) *ppv = static_cast<IOleInPlaceFrame*>(this);
        else {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    // No reference counting: CWebBrowser2 deletes the site itself after detaching it with
    // SetClientSite(nullptr), so the AddRef calls in QueryInterface and GetWindowContext have no
    // effect.
    STDMETHODIMP_(ULONG) AddRef() override { return 1; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }

    // IOleClientSite
    STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    // There is no container object, so callers get a null pointer together with the error.
    STDMETHODIMP GetContainer(IOleContainer** pp) override
    {
        *pp = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP ShowObject() override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
    STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleWindow (shared by the site and the frame)
    STDMETHODIMP GetWindow(HWND* ph) override
    {
        *ph = m_host;
        return S_OK;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IOleInPlaceSite
    STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnUIActivate() override { return S_OK; }
    // The site also acts as the frame, there is no separate document window, and both the position
    // and the clip rectangle are the host's whole client area in host coordinates.
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDoc, LPRECT pos, LPRECT clip,
                                  LPOLEINPLACEFRAMEINFO info) override
    {
        *ppFrame = static_cast<IOleInPlaceFrame*>(this);
        AddRef();
        *ppDoc = nullptr;
        ::GetClientRect(m_host, pos);
        ::GetClientRect(m_host, clip);
        // The frame-info structure is optional; when it is given, it reports no MDI and no
        // accelerator table.
        if (info) {
            info->fMDIApp = FALSE;
            info->hwndFrame = m_host;
            info->haccel = nullptr;
            info->cAccelEntries = 0;
        }
        return S_OK;
    }
    STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
    STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
    STDMETHODIMP DiscardUndoState() override { return E_NOTIMPL; }
    STDMETHODIMP DeactivateAndUndo() override { return E_NOTIMPL; }
    STDMETHODIMP OnPosRectChange(LPCRECT) override { return S_OK; }

    // IOleInPlaceUIWindow / IOleInPlaceFrame: no menus or tool bars of our own.
    STDMETHODIMP GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
    STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }
    STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
    STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    STDMETHODIMP RemoveMenus(HMENU) override { return E_NOTIMPL; }
    STDMETHODIMP SetStatusText(LPCOLESTR) override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
    // S_FALSE means the frame did not use the keystroke, so the control handles it itself.
    STDMETHODIMP TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

private:
    HWND m_host;
};

CWebBrowser2::CWebBrowser2() = default;

CWebBrowser2::~CWebBrowser2()
{
    // Goes through this class's own DestroyWindow, so the browser is stopped before the window
    // goes.
    DestroyWindow();
}

BOOL CWebBrowser2::Create(const RECT& r, CWnd* pParent, UINT nID)
{
    // A second Create on the same object is refused, and the parent must already have a window.
    if (m_hWnd || !pParent || !pParent->m_hWnd) return FALSE;
    WNDCLASSA wc{};
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = ThisModule();
    wc.hCursor = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512) /* IDC_ARROW */);
    // The usual "system colour index plus one" form of a class background brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kHostClass;
    ::RegisterClassA(&wc);
    // WS_CLIPCHILDREN keeps the host's own painting from drawing over the browser's child window.
    HWND h = ::CreateWindowExA(0, kHostClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, r.left, r.top, r.right - r.left,
                               r.bottom - r.top, pParent->m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)),
                               wc.hInstance, nullptr);
    if (!h) return FALSE;
    // Attaches the window to this object so OnMessage receives its messages; if that fails, the
    // bare window is destroyed so no stray child is left behind.
    if (!SubclassWindow(h)) {
        ::DestroyWindow(h);
        return FALSE;
    }
    // A failed browser start is not reported: Create still returns TRUE and the window shows the
    // notice instead.
    StartBrowser();
    return TRUE;
}

BOOL CWebBrowser2::CreateFromControl(CWnd* pParent, UINT nID)
{
    if (!pParent || !pParent->m_hWnd) return FALSE;
    // The placeholder's screen rectangle is converted to the parent's client coordinates by
    // mapping its two corners; for example, a corner at screen (300,200) with the parent's client
    // origin at screen (100,50) becomes (200,150).
    HWND placeholder = ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID));
    if (!placeholder) return FALSE;
    RECT r;
    ::GetWindowRect(placeholder, &r);
    ::MapWindowPoints(nullptr, pParent->m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    ::DestroyWindow(placeholder);
    // The placeholder is already destroyed at this point, so the new window can take over the same
    // control ID.
    return Create(r, pParent, nID);
}

void CWebBrowser2::StartBrowser()
{
    // The notice is set first so that every early return below leaves it on screen.
    m_strNotice = kNotice;
    HRESULT init = ::OleInitialize(nullptr);
    // S_FALSE (OLE already started on this thread) also counts as success and is balanced later by
    // OleUninitialize in StopBrowser.
    m_bOleStarted = SUCCEEDED(init);
    // RPC_E_CHANGED_MODE means the thread already uses another COM mode; setup continues, but OLE
    // will not be uninitialised later.
    if (!m_bOleStarted && init != RPC_E_CHANGED_MODE) return;
    if (!HtmlEngineAvailable()) return;

    IOleObject* ole = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                  reinterpret_cast<void**>(&ole))) ||
        !ole)
        return;
    // The site is made only once the browser object exists; if attaching fails it is deleted
    // below.
    m_pSite = new CBrowserSite(m_hWnd);
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    IWebBrowser2* browser = nullptr;
    // Order matters: the site is attached, the object is activated in place in the host at rc, and
    // only then is IWebBrowser2 requested; the chain stops at the first failure.
    bool ok = SUCCEEDED(ole->SetClientSite(static_cast<IOleClientSite*>(m_pSite))) &&
              SUCCEEDED(ole->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, static_cast<IOleClientSite*>(m_pSite), 0, m_hWnd, &rc)) &&
              SUCCEEDED(ole->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&browser))) && browser;
    if (ok) {
        // m_pBrowser keeps the reference from QueryInterface; the IOleObject reference is released
        // below whichever path is taken.
        m_pBrowser = browser;
        // GetClientRect gives a rectangle at the origin, so right and bottom are the width and
        // height.
        m_pBrowser->put_Left(0);
        m_pBrowser->put_Top(0);
        m_pBrowser->put_Width(rc.right);
        m_pBrowser->put_Height(rc.bottom);
        m_strNotice.Empty();
    } else {
        if (browser) browser->Release();
        // On failure the object is closed without saving and detached from the site before the
        // site is deleted.
        ole->Close(OLECLOSE_NOSAVE);
        ole->SetClientSite(nullptr);
    }
    ole->Release();
    if (!ok) {
        // Deleted only after the object has let go of it.
        delete m_pSite;
        m_pSite = nullptr;
    }
}

void CWebBrowser2::StopBrowser()
{
    if (m_pBrowser) {
        IOleObject* ole = nullptr;
        // The browser is reached through IOleObject to close it and detach the site before the
        // last reference is dropped.
        if (SUCCEEDED(m_pBrowser->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&ole))) && ole) {
            ole->Close(OLECLOSE_NOSAVE);
            ole->SetClientSite(nullptr);
            ole->Release();
        }
        m_pBrowser->Release();
        m_pBrowser = nullptr;
    }
    delete m_pSite;
    m_pSite = nullptr;
    // Balances OleInitialize only when this object's call succeeded; after the flag is cleared, a
    // second StopBrowser call does nothing.
    if (m_bOleStarted) ::OleUninitialize();
    m_bOleStarted = FALSE;
}

BOOL CWebBrowser2::DestroyWindow()
{
    // The control is shut down while the host window still exists; the WM_DESTROY that follows
    // finds nothing left to stop.
    StopBrowser();
    return CWnd::DestroyWindow();
}

BOOL CWebBrowser2::Navigate(const char* pszURL)
{
    if (!m_pBrowser || !pszURL || !OleAut().Ready()) return FALSE;
    // n counts the terminator: "about:blank" gives n = 12, a BSTR of 11 characters is allocated,
    // and the second conversion writes all 12 into it.
    int n = ::MultiByteToWideChar(CP_ACP, 0, pszURL, -1, nullptr, 0);
    if (n <= 0) return FALSE;
    BSTR url = OleAut().SysAllocStringLen(nullptr, static_cast<UINT>(n - 1));
    if (!url) return FALSE;
    ::MultiByteToWideChar(CP_ACP, 0, pszURL, -1, url, n);
    // An empty variant leaves the flags, target frame, post data and headers unset.
    VARIANT empty{};
    V_VT(&empty) = VT_EMPTY;
    HRESULT hr = m_pBrowser->Navigate(url, &empty, &empty, &empty, &empty);
    OleAut().SysFreeString(url);
    return SUCCEEDED(hr);
}

CString CWebBrowser2::GetLocationURL() const
{
    CString out;
    BSTR url = nullptr;
    if (m_pBrowser && SUCCEEDED(m_pBrowser->get_LocationURL(&url)) && url) {
        // n includes the terminator, so n > 1 means the URL is non-empty; ReleaseBuffer then finds
        // the length from the terminator.
        int n = ::WideCharToMultiByte(CP_ACP, 0, url, -1, nullptr, 0, nullptr, nullptr);
        if (n > 1) {
            ::WideCharToMultiByte(CP_ACP, 0, url, -1, out.GetBuffer(n), n, nullptr, nullptr);
            out.ReleaseBuffer();
        }
        if (OleAut().Ready()) OleAut().SysFreeString(url);
    }
    return out;
}

void CWebBrowser2::Paint(HDC dc)
{
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    ::FillRect(dc, &rc, ::GetSysColorBrush(COLOR_WINDOW));
    // The background is always filled; the sunken edge and the centred grey text are drawn only
    // while the notice is set, with the old font restored afterwards.
    if (m_strNotice.IsEmpty()) return;
    ::DrawEdge(dc, &rc, EDGE_SUNKEN, BF_RECT);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_GRAYTEXT));
    HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    ::DrawTextA(dc, m_strNotice, m_strNotice.GetLength(), &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(dc, old);
}

BOOL CWebBrowser2::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result)
{
    // Returning FALSE lets default processing continue for every message this function does not
    // paint.
    switch (msg) {
    case WM_PAINT:
    case WM_PRINTCLIENT:
        return HandleSelfPaint(m_hWnd, msg, w, result, [this](HDC dc) { Paint(dc); }, false);
    case WM_SIZE:
        if (m_pBrowser) {
            // For WM_SIZE the low and high words of lParam are the new client width and height, so
            // the browser keeps filling the host.
            m_pBrowser->put_Width(LOWORD(l));
            m_pBrowser->put_Height(HIWORD(l));
        }
        return FALSE;
    case WM_DESTROY:
        // Stops the browser while the host window is still valid.
        StopBrowser();
        return FALSE;
    default:
        return FALSE;
    }
}
