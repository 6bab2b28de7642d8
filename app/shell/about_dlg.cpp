/*
 * Opens the maker's pages in the default browser and runs the about box. When the dialog opens, it
 * makes the title bold and half again as tall, and it turns two labels into blue, underlined links
 * with a hand cursor. A click on either link opens its page.
 */
#include "about_dlg.h"
#include "resource.h"

#include <shellapi.h>

const char* const kVeltraHomePage = "http://www.orvanti.com/veltra/";
const char* const kVeltraSupportPage = "http://www.orvanti.com/soporte/";

void OpenMakerPage(const char* url) { ShellExecuteA(nullptr, "open", url, nullptr, nullptr, SW_SHOWMAXIMIZED); }

CVeltraAboutDlg::CVeltraAboutDlg(CWnd* parent) : CDialog(IDD_ABOUT, parent) {}

CVeltraAboutDlg::~CVeltraAboutDlg() = default;

BOOL CVeltraAboutDlg::OnInitDialog()
{
    HFONT dialogFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    LOGFONTA lf{};
    if (dialogFont && GetObjectA(dialogFont, sizeof lf, &lf)) {
        lf.lfWeight = FW_BOLD;
        // The height keeps its sign, so a height of -12 becomes -18.
        lf.lfHeight = lf.lfHeight * 3 / 2;
        m_titleFont.Attach(CreateFontIndirectA(&lf));
        if (m_titleFont)
            ::SendMessageA(GetDlgItem(IDC_ABOUT_TITLE), WM_SETFONT, reinterpret_cast<WPARAM>(m_titleFont.Get()), TRUE);
    }
    if (m_lblSales.SubclassDlgItem(IDC_ABOUT_SALES, this))
        m_lblSales.SetTextColor(RGB(0, 0, 0xEE)).SetFontUnderline(true).SetLink(true, true).SetLinkCursor(LoadCursor(nullptr, IDC_HAND));
    if (m_lblSupport.SubclassDlgItem(IDC_ABOUT_SUPPORT, this))
        m_lblSupport.SetTextColor(RGB(0, 0, 0xEE)).SetFontUnderline(true).SetLink(true, true).SetLinkCursor(LoadCursor(nullptr, IDC_HAND));
    return TRUE;
}

BOOL CVeltraAboutDlg::OnCommand(WPARAM w, LPARAM)
{
    // Anything other than a click on one of the two links returns FALSE and is left to the
    // dialog's own handling.
    if (HIWORD(w) != STN_CLICKED) return FALSE;
    if (LOWORD(w) == IDC_ABOUT_SALES) OpenMakerPage(kVeltraHomePage);
    else if (LOWORD(w) == IDC_ABOUT_SUPPORT) OpenMakerPage(kVeltraSupportPage);
    else return FALSE;
    return TRUE;
}
