#include "main_window.h"
#include "resource.h"
#include "system32.h"
#include "mem_dc.h"

CVeltraMainDlg::CVeltraMainDlg(CProgramOptions* options, CWnd* parent)
    : CDialog(IDD_VELTRA_MAIN, parent), m_pOptions(options)
{
}

BOOL CVeltraMainDlg::OnInitDialog()
{
    HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_VELTRA));
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));

    CString name, detail;
    OPERATESYSTEM family = OS_WINXP;
    CSystem32::GetStatusInfo_OS(name, detail, family);
    CString text = "Veltra 2008\n\n" + name + "\n" + detail;
    SetDlgItemText(IDC_MAIN_STATUS, text);
    return TRUE;
}

BOOL CVeltraMainDlg::OnMessage(UINT msg, WPARAM w, LPARAM, LRESULT& result)
{
    if (msg == WM_ERASEBKGND) {
        RECT r;
        GetClientRect(&r);
        CMemDC dc(reinterpret_cast<HDC>(w), &r);
        HBRUSH top = CreateSolidBrush(RGB(0x1d, 0x4f, 0x91));
        RECT band = {r.left, r.top, r.right, r.top + 4};
        FillRect(dc, &r, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        FillRect(dc, &band, top);
        DeleteObject(top);
        result = 1;
        return TRUE;
    }
    if (msg == WM_SYSCOMMAND && (w & 0xFFF0) == SC_CLOSE) {
        EndDialog(IDCANCEL);
        result = 0;
        return TRUE;
    }
    return FALSE;
}
