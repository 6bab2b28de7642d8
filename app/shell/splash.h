// CVLTSplashDlg: the splash window shown at start-up when Option1 is 1.
#pragma once

#include "skinable_dialog.h"

class CVLTSplashDlg : public CSkinableDialog {
public:
    CVLTSplashDlg();
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
};
