// CVeltraMainDlg: the program's main window, a dialog of class "VLT6_APP" titled "Veltra 2008".
#pragma once

#include "fw/wnd.h"
#include "program_options.h"

class CVeltraMainDlg : public CDialog {
public:
    explicit CVeltraMainDlg(CProgramOptions* options, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    // Enter and Escape never close the main window; only its close command does.
    void OnOK() override {}
    void OnCancel() override {}
    BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result) override;

private:
    CProgramOptions* m_pOptions;
};
