// The warning popup in front of the advanced tweak pages: a child of its topic's title page (so it
// always paints above it), created with that page and kept hidden until the page asks for a tweak
// page while Option6 is 0.
// Two texts, the checkbox that unlocks "Proceed", and four buttons: "Proceed" shows the
// requested page, "Backup Now" the system-log page, "Go to AutoTune" the AutoTune topic, "Back to
// Topic" the topic that asked. The request itself is kept by the main window.
#pragma once

#include "page_base.h"
#include "fw/handles.h"

#include <vector>

class CCommonDlg_WarningPopup : public CDialog {
public:
    CCommonDlg_WarningPopup(IVeltraMainWindow* mainWnd, int topic, CWnd* titlePage);
    ~CCommonDlg_WarningPopup() override;

    // Creates the popup (hidden) at its place in the main window.
    BOOL CreatePopup();
    // Records that page (of this popup's topic's title page) was asked for and shows the popup.
    void Ask(int page);
    void Hide();

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

protected:
    BOOL OnCommand(WPARAM w, LPARAM l) override;
    BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result) override;

private:
    void EnsureContent();
    void OnProceed();
    bool IsUnderstood() const;

    IVeltraMainWindow* m_pMainWnd;
    int m_nTopic;
    CLabel m_lblWarning;
    CLabel m_lblContinue;
    CBMPButton m_btn[4];
    CFontHandle m_font;
    CBrushHandle m_face;
    bool m_bContent = false;
    std::vector<HWND> m_locked;  // the page's controls locked while the popup shows
};
