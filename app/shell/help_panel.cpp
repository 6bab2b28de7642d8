/*
 * Runs the help panel that slides out from the main window. When the panel opens, it takes its
 * skin, then makes a transparent blue Tahoma text label and a bitmap close button. The main window
 * sets and reads the text. The close button slides the panel shut and gives the foreground back to
 * the main window.
 */
#include "help_panel.h"
#include "resource.h"

CHelpSlideDlg::CHelpSlideDlg(CWnd* mainWnd) : CSkinableSlideDialog(IDD_HELP_PANEL, mainWnd) {}

BOOL CHelpSlideDlg::OnInitDialog()
{
    CSkinableSlideDialog::OnInitDialog();
    LoadBitmap(IDB_SKIN_HELP, RGB(0x00, 0xFF, 0x00), 0x080808);
    RECT r{36, 26, 226, 370};
    if (m_lblText.Create("", WS_CHILD | WS_VISIBLE, r, this, IDC_HELP_TEXT)) {
        m_lblText.SetFontName("Tahoma").SetFontSize(8).SetTextColor(RGB(0x00, 0x00, 0xFF)).SetTransparent(true);
        HDC screen = ::GetDC(nullptr);
        int dpi = GetDeviceCaps(screen, LOGPIXELSY);
        ::ReleaseDC(nullptr, screen);
        // When the screen is not at 96 DPI, the label is moved to the panel's top-left corner and
        // keeps its size.
        if (dpi != 96) SetWindowPos(m_lblText.m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    if (m_btnClose.Create("", WS_CHILD | WS_VISIBLE, IDB_BTN_CLOSE, IDB_BTN_CLOSE, IDB_BTN_CLOSE, IDB_BTN_CLOSE,
                          RGB(0x00, 0xFF, 0x00), this, IDC_BTN_HELP_CLOSE))
        SetWindowPos(m_btnClose.m_hWnd, nullptr, 200, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    return TRUE;
}

void CHelpSlideDlg::SetHelpText(const char* text) { m_lblText.SetText(text); }

CString CHelpSlideDlg::GetHelpText() const { return m_lblText.GetWindowText(); }

BOOL CHelpSlideDlg::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result)
{
    // The panel stays beside the main window: it is not dragged by its face.
    if (msg == WM_LBUTTONDOWN) return FALSE;
    return CSkinableSlideDialog::OnMessage(msg, w, l, result);
}

BOOL CHelpSlideDlg::OnCommand(WPARAM w, LPARAM)
{
    // Only the close button's command is handled here.
    if (LOWORD(w) != IDC_BTN_HELP_CLOSE) return FALSE;
    CloseSlide();
    // This gives the foreground back to the main window after the slide closes, but only while
    // that window exists.
    if (m_pParentWnd && m_pParentWnd->m_hWnd) ::SetForegroundWindow(m_pParentWnd->m_hWnd);
    return TRUE;
}
