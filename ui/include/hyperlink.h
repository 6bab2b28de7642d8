// CHyperLink: a static text that opens a web address when clicked, drawn as a link (underlined,
// in the link colour, the visited colour once used) with the hand cursor over it.
#pragma once

#include "ui_api.h"
#include "fw/controls.h"
#include "fw/handles.h"

class VLT_UI_API CHyperLink : public CStatic {
public:
    // How a link is opened; replaceable so that tests and tools see the address instead.
    typedef BOOL (*OpenUrlFn)(const char* url);
    static OpenUrlFn SetOpenUrlHook(OpenUrlFn fn);
    // Opens the address with the system's handler for it; TRUE when the system accepted it.
    static BOOL OpenUrl(const char* url);

    CHyperLink();
    ~CHyperLink() override;

    void SetURL(const char* pszURL) { m_strURL = pszURL; }
    const CString& GetURL() const { return m_strURL; }
    void SetColours(COLORREF crLink, COLORREF crVisited, COLORREF crHover);
    void SetVisited(BOOL bVisited = TRUE);
    BOOL GetVisited() const { return m_bVisited; }
    void SetUnderline(BOOL bUnderline = TRUE);
    // Opens the link (as a click does); TRUE when it was opened.
    BOOL Follow();

    void Draw(HDC dc);
    BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result) override;

protected:
    void PreSubclassWindow() override;
    void MakeFont();

    CString m_strURL;
    COLORREF m_crLink = RGB(0, 0, 238);
    COLORREF m_crVisited = RGB(85, 26, 139);
    COLORREF m_crHover = RGB(0, 0x66, 0xCC);
    BOOL m_bVisited = FALSE;
    BOOL m_bOver = FALSE;
    BOOL m_bUnderline = TRUE;
    CFontHandle m_font;
    HCURSOR m_hHand = nullptr;
};
