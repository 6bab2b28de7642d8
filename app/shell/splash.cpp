/*
 * Splash dialog: after the base setup it loads the splash bitmap.
 */
#include "splash.h"
#include "resource.h"


CVLTSplashDlg::CVLTSplashDlg() : CSkinableDialog(IDD_SPLASH, nullptr) {}

BOOL CVLTSplashDlg::OnInitDialog()
{
    CSkinableDialog::OnInitDialog();
    LoadBitmap(IDB_SPLASH, RGB(0xFF, 0x00, 0xFF), 0);
    return TRUE;
}
