// CWebBrowser2: a child window that hosts the system's web browser control ("Shell.Explorer") to
// show a page, such as a local HTML file. Where the system has no browser control or no HTML engine
// the window says so ("El explorador web no está disponible.") instead of failing.
#pragma once

#include "ui_api.h"
#include "fw/wnd.h"

struct IWebBrowser2;
class CBrowserSite;

class VLT_UI_API CWebBrowser2 : public CWnd {
public:
    CWebBrowser2();
    ~CWebBrowser2() override;

    // Creates the window at r in parent and the browser in it; FALSE only when the window itself
    // could not be made (a missing browser leaves the window with its notice).
    BOOL Create(const RECT& r, CWnd* pParent, UINT nID);
    // Takes the place of a control of a dialog template (same position, size and id).
    BOOL CreateFromControl(CWnd* pParent, UINT nID);
    BOOL IsAvailable() const { return m_pBrowser != nullptr; }
    // Shows the address or file; FALSE without a browser.
    BOOL Navigate(const char* pszURL);
    CString GetLocationURL() const;
    const CString& GetNotice() const { return m_strNotice; }

    BOOL DestroyWindow() override;
    BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result) override;

private:
    void StartBrowser();
    void StopBrowser();
    void Paint(HDC dc);

    IWebBrowser2* m_pBrowser = nullptr;
    CBrowserSite* m_pSite = nullptr;
    BOOL m_bOleStarted = FALSE;
    CString m_strNotice;
};
