// CHelpSlideDlg: the help panel that slides out at the right of the main window, with the help
// text of the current topic (or of the control a page explains) and a close button.
#pragma once

#include "bmp_button.h"
#include "label.h"
#include "skinable_dialog.h"

class CHelpSlideDlg : public CSkinableSlideDialog {
public:
    explicit CHelpSlideDlg(CWnd* mainWnd);

    BOOL OnInitDialog() override;
    void SetHelpText(const char* text);
    CString GetHelpText() const;

protected:
    BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result) override;
    BOOL OnCommand(WPARAM w, LPARAM l) override;

private:
    CLabel m_lblText;
    CBMPButton m_btnClose;
};
