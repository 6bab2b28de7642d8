// CLabel: a static text control with its own colours and font, an optional transparent background
// (the parent's face shows through), link behaviour and flashing. Setters return the label so they
// can be chained.
#pragma once

#include "ui_api.h"
#include "fw/handles.h"
#include "fw/wnd.h"

class VLT_UI_API CLabel : public CWnd {
public:
    enum { FLASH_TIMER = 1, FLASH_PERIOD_MS = 500 };

    CLabel();
    ~CLabel() override;

    BOOL Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id);

    CLabel& SetText(const char* text);
    CLabel& SetTextColor(COLORREF c);
    CLabel& SetBkColor(COLORREF c);
    CLabel& SetTransparent(bool on);
    CLabel& SetFontName(const char* face);
    CLabel& SetFontSize(int points);
    CLabel& SetFontBold(bool on);
    CLabel& SetFontItalic(bool on);
    CLabel& SetFontUnderline(bool on);
    // A link opens its URL (the text when no URL is set) on click, or, with notifyParent, sends the
    // parent WM_COMMAND with STN_CLICKED instead.
    CLabel& SetLink(bool on, bool notifyParent = false);
    CLabel& SetLinkURL(const char* url);
    CLabel& SetLinkCursor(HCURSOR cursor);
    CLabel& FlashText(bool on);
    CLabel& FlashBackground(bool on);
    CLabel& SetBorder(bool on);
    CLabel& SetSunken(bool on);

    COLORREF GetTextColor() const { return m_textColor; }
    COLORREF GetBkColor() const { return m_bkColor; }
    bool IsTransparent() const { return m_transparent; }
    bool IsLink() const { return m_link; }
    bool IsFlashing() const { return m_flashText || m_flashBk; }
    // The visible phase of flashing (true: text and background shown as set).
    bool GetFlashPhase() const { return m_flashOn; }
    CString GetLinkURL() const { return m_url; }
    // The font is made when first needed (a label's look is set several times before it shows).
    HFONT GetFont() const;
    LOGFONTA GetLogFont() const { return m_lf; }

    void DrawLabel(HDC dc);

protected:
    BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result) override;
    void RebuildFont();
    void Redraw();
    void UpdateFlashTimer();

    COLORREF m_textColor;
    COLORREF m_bkColor;
    bool m_transparent = false;
    bool m_link = false;
    bool m_notifyParent = false;
    bool m_flashText = false;
    bool m_flashBk = false;
    bool m_flashOn = true;
    bool m_border = false;
    bool m_sunken = false;
    CString m_url;
    HCURSOR m_linkCursor = nullptr;
    LOGFONTA m_lf{};
    mutable CFontHandle m_font;
    mutable bool m_fontStale = true;
};
