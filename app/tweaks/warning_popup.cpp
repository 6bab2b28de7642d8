/*
 * Gates an advanced tweak page behind a warning and a checkbox, as a child dialog standing over
 * its topic's title page. CreatePopup makes it hidden at a fixed place; Ask stores the requested
 * page with the main window, builds the content on first use, disables the page's enabled controls
 * and raises the popup; Hide enables exactly those again. Proceed works only while the box is
 * checked: it reads the stored request back, clears it and shows that page. The other buttons hide
 * the popup and send the main window elsewhere. One face brush, made in OnInitDialog, paints the
 * background and the static and button controls.
 */
#include "warning_popup.h"
#include "resource.h"
#include "page_rules.h"

#include "fw/app.h"

namespace {

const COLORREF kFace = RGB(0xF9, 0xF9, 0xF9);
const COLORREF kFrame = RGB(0x7A, 0x9C, 0xC6);
// Under the page's banner, centred: (100, 212) of the main window, whose pages stand at (18, 112).
const int kPopupX = 100 - 18, kPopupY = 212 - 112, kPopupW = 480, kPopupH = 250;

struct CPopupButton {
    UINT id;
    UINT bitmaps[4];   // normal, hover, pressed, disabled
    const char* tip;
    int x, y;
};
// The order matters: index 0 must stay "Proceed", because the code enables and disables m_btn[0]
// as the Proceed button.
const CPopupButton kButtons[4] = {
    {IDC_POPUP_PROCEED,
     {IDB_BTN_POPUP_PROCEED_NORMAL, IDB_BTN_POPUP_PROCEED_HOVER, IDB_BTN_POPUP_PROCEED_PRESSED,
      IDB_BTN_POPUP_PROCEED_DISABLED},
     "Proceed", 30, 160},
    {IDC_POPUP_BACKUP,
     {IDB_BTN_POPUP_BACKUP_NORMAL, IDB_BTN_POPUP_BACKUP_HOVER, IDB_BTN_POPUP_BACKUP_PRESSED,
      IDB_BTN_POPUP_BACKUP_DISABLED},
     "Backup Now", 250, 160},
    {IDC_POPUP_AUTOTUNE,
     {IDB_BTN_POPUP_AUTOTUNE_NORMAL, IDB_BTN_POPUP_AUTOTUNE_HOVER, IDB_BTN_POPUP_AUTOTUNE_PRESSED,
      IDB_BTN_POPUP_AUTOTUNE_DISABLED},
     "Go to AutoTune", 30, 200},
    {IDC_POPUP_BACK,
     {IDB_BTN_POPUP_BACK_NORMAL, IDB_BTN_POPUP_BACK_HOVER, IDB_BTN_POPUP_BACK_PRESSED, IDB_BTN_POPUP_BACK_DISABLED},
     "Back to Topic", 250, 200},
};

}  // namespace

CCommonDlg_WarningPopup::CCommonDlg_WarningPopup(IVeltraMainWindow* mainWnd, int topic, CWnd* titlePage)
    : CDialog(IDD_WARNING_POPUP, titlePage), m_pMainWnd(mainWnd), m_nTopic(topic)
{
}

CCommonDlg_WarningPopup::~CCommonDlg_WarningPopup()
{
    // A popup still on screen is destroyed with its object, so no window outlives the members it
    // uses.
    if (m_hWnd) DestroyWindow();
}

BOOL CCommonDlg_WarningPopup::CreatePopup()
{
    if (!Create(IDD_WARNING_POPUP, m_pParent)) return FALSE;
    // SWP_HIDEWINDOW keeps the freshly created popup invisible until Ask shows it.
    SetWindowPos(m_hWnd, nullptr, kPopupX, kPopupY, kPopupW, kPopupH, SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    return TRUE;
}

BOOL CCommonDlg_WarningPopup::OnInitDialog()
{
    // The brush is made here, before any paint, because WM_ERASEBKGND and the colour messages hand
    // it out from the first paint on.
    m_face.Attach(CreateSolidBrush(kFace));
    return TRUE;
}

// The texts, the box and the bitmap buttons are made when the popup first shows, so that start-up
// decodes none of its pictures.
void CCommonDlg_WarningPopup::EnsureContent()
{
    // The flag is set before anything is created, so a control whose creation fails is not retried
    // on later calls; without a window nothing is built.
    if (m_bContent || !m_hWnd) return;
    m_bContent = true;
    m_font.Attach(CreateFontA(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Tahoma"));
    RECT warning{20, 16, kPopupW - 20, 56};
    if (m_lblWarning.Create(LoadStringText(IDS_POPUP_WARNING), WS_CHILD | WS_VISIBLE, warning, this, IDC_POPUP_WARNING))
        m_lblWarning.SetFontName("Tahoma").SetFontSize(9).SetFontBold(true).SetTextColor(RGB(0xB0, 0x10, 0x10))
            .SetTransparent(true);
    RECT cont{20, 60, kPopupW - 20, 84};
    if (m_lblContinue.Create(LoadStringText(IDS_POPUP_CONTINUE), WS_CHILD | WS_VISIBLE, cont, this, IDC_POPUP_CONTINUE))
        m_lblContinue.SetFontName("Tahoma").SetFontSize(9).SetTextColor(RGB(0x1E, 0x2A, 0x3A)).SetTransparent(true);
    HWND box = CreateWindowExA(0, "BUTTON", LoadStringText(IDS_POPUP_UNDERSTAND), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX |
                                                                     BS_MULTILINE | BS_TOP,
                               20, 92, kPopupW - 40, 56, m_hWnd,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(IDC_POPUP_UNDERSTAND)),
                               GetModuleHandleA(nullptr), nullptr);
    // Only the checkbox gets this font; the labels carry their own font settings.
    if (box && m_font) ::SendMessageA(box, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.Get()), FALSE);
    for (int i = 0; i < 4; ++i) {
        const CPopupButton& b = kButtons[i];
        // A button that cannot be created is skipped and the rest are still built.
        if (!m_btn[i].Create("", WS_CHILD, b.bitmaps[0], b.bitmaps[1], b.bitmaps[2], b.bitmaps[3], RGB(0xFF, 0x00, 0xFF),
                             this, b.id, 0x080808))
            continue;
        m_btn[i].SetToolTipText(b.tip);
        SetWindowPos(m_btn[i].m_hWnd, nullptr, b.x, b.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    }
    // "Proceed" waits for the box.
    m_btn[0].EnableWindow(FALSE);
}

bool CCommonDlg_WarningPopup::IsUnderstood() const
{
    return ::SendMessageA(GetDlgItem(IDC_POPUP_UNDERSTAND), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void CCommonDlg_WarningPopup::Ask(int page)
{
    if (m_pMainWnd) m_pMainWnd->SetTweakPageRequest(m_nTopic, page);
    if (!m_hWnd) return;
    EnsureContent();
    // The checkbox keeps its state across Hide, so a box left checked from an earlier Ask unlocks
    // Proceed at once.
    m_btn[0].EnableWindow(IsUnderstood() ? TRUE : FALSE);
    // The popup stands in front of its page: the page's items under it take no clicks or hovers
    // (a hovered item would paint over it) until it is answered.
    if (m_locked.empty())
        for (HWND c = ::GetWindow(::GetParent(m_hWnd), GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
            if (c != m_hWnd && ::IsWindowEnabled(c)) {
                // Repainted, a control under the popup leaves the popup's area alone.
                ::SetWindowLongA(c, GWL_STYLE, ::GetWindowLongA(c, GWL_STYLE) | WS_CLIPSIBLINGS);
                ::EnableWindow(c, FALSE);
                m_locked.push_back(c);
            }
    SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
}

void CCommonDlg_WarningPopup::Hide()
{
    // Controls destroyed while the popup was up are skipped.
    for (HWND c : m_locked)
        if (::IsWindow(c)) ::EnableWindow(c, TRUE);
    m_locked.clear();
    if (m_hWnd) ShowWindow(SW_HIDE);
}

void CCommonDlg_WarningPopup::OnProceed()
{
    if (!IsUnderstood()) return;
    Hide();
    // The request is read before it is cleared. Hide runs first, so the page's controls are
    // enabled again before the switch; without a main window the page is -1.
    const int page = m_pMainWnd ? m_pMainWnd->GetTweakPageRequest(m_nTopic) : -1;
    if (m_pMainWnd) m_pMainWnd->SetTweakPageRequest(m_nTopic, -1);
    if (m_pMainWnd) m_pMainWnd->ShowItemPage(m_nTopic, page);
}

BOOL CCommonDlg_WarningPopup::OnCommand(WPARAM w, LPARAM)
{
    const UINT id = LOWORD(w), code = HIWORD(w);
    // Only clicks are handled here; any other notification returns FALSE and is left to default
    // handling.
    if (code != BN_CLICKED) return FALSE;
    switch (id) {
    case IDC_POPUP_UNDERSTAND:
        m_btn[0].EnableWindow(IsUnderstood() ? TRUE : FALSE);
        return TRUE;
    case IDC_POPUP_PROCEED:
        OnProceed();
        return TRUE;
    case IDC_POPUP_BACKUP:
        Hide();
        if (m_pMainWnd) m_pMainWnd->ShowSystemLogBackup();
        return TRUE;
    case IDC_POPUP_AUTOTUNE:
        Hide();
        if (m_pMainWnd) m_pMainWnd->ShowTopic(TOPIC_AUTOTUNE);
        return TRUE;
    case IDC_POPUP_BACK:
        ::SendMessageA(GetDlgItem(IDC_POPUP_UNDERSTAND), BM_SETCHECK, BST_UNCHECKED, 0);
        m_btn[0].EnableWindow(FALSE);
        Hide();
        if (m_pMainWnd) {
            m_pMainWnd->SetTweakPageRequest(m_nTopic, -1);
            m_pMainWnd->ShowTopic(m_nTopic);
        }
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CCommonDlg_WarningPopup::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result)
{
    switch (msg) {
    case WM_ERASEBKGND: {
        HDC dc = reinterpret_cast<HDC>(w);
        RECT r;
        ::GetClientRect(m_hWnd, &r);
        // The background is filled with the face colour and outlined with a one-pixel frame;
        // result 1 reports the background as erased.
        FillRect(dc, &r, m_face);
        CBrushHandle frame(CreateSolidBrush(kFrame));
        FrameRect(dc, &r, frame);
        result = 1;
        return TRUE;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        // Returning the face brush paints the labels and the checkbox on the popup's own colour.
        SetBkColor(reinterpret_cast<HDC>(w), kFace);
        result = reinterpret_cast<LRESULT>(m_face.Get());
        return TRUE;
    default:
        (void)l;
        return CDialog::OnMessage(msg, w, l, result);
    }
}
