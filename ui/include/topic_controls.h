// The controls that give every page its look: the banner at the top of a page (CTopicTitle), the
// clickable entries of a title page (CTopicItem) and the tab control that hosts one dialog page per
// tab (CXPTabCtrl). Each is a static or tab control of a dialog template that the page subclasses,
// or one the page creates; the setters return the control so that calls can be chained.
#pragma once

#include "ui_api.h"
#include "fw/carray.h"
#include "fw/controls.h"
#include "fw/handles.h"

class CxImageEx;

enum BackFillMode {
    BFM_SOLID = 0,       // the background colour
    BFM_HORIZONTAL = 1,  // gradient colour 1 → 2 → 3 from left to right
    BFM_VERTICAL = 2,    // gradient colour 1 → 2 → 3 from top to bottom
    BFM_PARENT = 3,      // the parent's own background shows through
};

typedef BOOL(WINAPI* VltGradientFillFn)(HDC, PTRIVERTEX, ULONG, PVOID, ULONG, ULONG);

class VLT_UI_API CTopicTitle : public CStatic {
public:
    CTopicTitle();
    ~CTopicTitle() override;

    // Loads resource nID of type pszType from the program's resource module as the banner image
    // (bitmap resources, and BMP, GIF, JPEG and PNG data); a missing or undecodable resource leaves
    // the banner without image. nFormat names the image format (CXIMAGE_FORMAT_*; 0 lets the data's
    // signature decide).
    CTopicTitle& SetImage(UINT nID, const char* pszType, int nFormat = 0);
    CTopicTitle& SetTextInfo(const char* pszTitle, const char* pszDesc);
    CTopicTitle& SetTextColor(COLORREF crTitle, COLORREF crDesc);
    CTopicTitle& SetTitleFont(const char* pszFace, int nHeight, int nWeight = FW_BOLD, BOOL bItalic = FALSE);
    CTopicTitle& SetDescFont(const char* pszFace, int nHeight, int nWeight = FW_NORMAL, BOOL bItalic = FALSE);
    CTopicTitle& SetGridientParam(COLORREF cr1, COLORREF cr2, COLORREF cr3, BackFillMode mode);
    CTopicTitle& SetTextPosX(int nTitleX, int nDescX);
    void RedrawItem();

    // Paints the banner into dc (the size of the client area); used by WM_PAINT and WM_PRINTCLIENT.
    void Draw(HDC dc);
    BOOL HasImage() const { return m_pImage != nullptr || m_bitmap.Get() != nullptr; }
    const CString& GetTitle() const { return m_strTitle; }
    const CString& GetDesc() const { return m_strDesc; }

    BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result) override;

protected:
    void FreeImage();

    CxImageEx* m_pImage = nullptr;  // decoded image data
    CBitmapHandle m_bitmap;         // bitmap resources
    UINT m_nImageID = 0;
    BackFillMode m_BackFillMode = BFM_HORIZONTAL;
    COLORREF m_crBack;
    COLORREF m_crTitle = 0xFFD794;
    COLORREF m_crDesc = 0xFFFFFF;
    CFontHandle m_titleFont;
    CFontHandle m_descFont;
    COLORREF m_crGradient1 = 0x744A09;
    COLORREF m_crGradient2 = 0x8C7920;
    COLORREF m_crGradient3 = 0x5A6F05;
    CString m_strTitle;
    CString m_strDesc;
    int m_nTitleX = 65;
    int m_nDescX = 120;
    HMODULE m_hMsimg32 = nullptr;
    VltGradientFillFn m_pfnGradientFill = nullptr;   // null: gradients are left out
};

class VLT_UI_API CTopicItem : public CStatic {
public:
    CTopicItem();
    ~CTopicItem() override;

    // The item's icon. With destroyWithItem the item owns it (an icon made by LoadImage without
    // LR_SHARED, CopyIcon or CreateIconIndirect) and destroys it when it is replaced or the item goes;
    // shared icons (LoadIcon, LR_SHARED) are only used.
    CTopicItem& SetIcon(HICON hIcon, bool destroyWithItem = false);
    HICON GetIcon() const { return m_hIcon; }
    CTopicItem& SetTextInfo(const char* pszTitle, const char* pszDesc);
    CTopicItem& SetTextColor(COLORREF crTitle, COLORREF crDesc);
    CTopicItem& SetFontTitle(const char* pszFace, int nHeight, int nWeight = FW_BOLD, BOOL bItalic = FALSE);
    CTopicItem& SetFontDesc(const char* pszFace, int nHeight, int nWeight = FW_NORMAL, BOOL bItalic = FALSE);
    CTopicItem& SetBorderColor(COLORREF cr);
    CTopicItem& SetGradientColor(COLORREF crStart, COLORREF crEnd);

    void Draw(HDC dc);
    BOOL IsHovered() const { return m_bHover; }
    HCURSOR GetHandCursor() const { return m_hHand; }

    BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result) override;

protected:
    void PreSubclassWindow() override;
    void OnMouseMove(POINT pt);
    void ResetHover();
    void RepaintUnderneath();

    HICON m_hIcon = nullptr;
    CString m_strTitle = "Title";
    CString m_strDesc = "Description";
    COLORREF m_crTitle = 0x0000FF;
    COLORREF m_crDesc = 0xFF0000;
    CFontHandle m_titleFont;
    CFontHandle m_descFont;
    COLORREF m_crBorder = 0x006400;
    COLORREF m_crStart = 0xFFFFFF;
    COLORREF m_crEnd = 0x64C864;
    bool m_bOwnIcon = false;
    HCURSOR m_hHand = nullptr;
    bool m_bOwnHand = false;   // the hand cursor was copied from Windows Help (older systems)
    BOOL m_bHover = FALSE;
    BOOL m_bCaptured = FALSE;
    HMODULE m_hMsimg32 = nullptr;
    VltGradientFillFn m_pfnGradientFill = nullptr;
};

class VLT_UI_API CXPTabCtrl : public CTabCtrl {
public:
    CXPTabCtrl();
    ~CXPTabCtrl() override;

    // Inserts a tab at nIndex (0…count) showing pszCaption and image nImage and hosting pDlg;
    // 1 on success, 0 for an index outside that range.
    int AddPage(int nIndex, CDialog* pDlg, const char* pszCaption, int nImage = -1);
    // Selects tab nIndex and shows its page, hiding all others; 0 for an index outside 0…count−1.
    int ShowPage(int nIndex);
    // Creates the tab image list from bitmap nBitmapID once (only when the control exists and has none).
    void InitImageList(UINT nBitmapID, int cx, COLORREF crMask);
    // On: the control draws itself (with the visual style when one is active, its own look otherwise).
    void SetExtended(BOOL bExtended = TRUE);
    BOOL IsExtended() const { return m_bTabExtended; }
    int GetPageCount() const { return m_arrayPages.GetSize(); }
    CDialog* GetPage(int nIndex) const;
    // Non-zero when "UxTheme.dll" is present and reports an active visual style.
    static BOOL IsThemeActiveXP();

    void Draw(HDC dc);
    BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result) override;
    BOOL OnChildNotify(UINT msg, WPARAM w, LPARAM l, LRESULT& result) override;

protected:
    void PreSubclassWindow() override;
    void OnSelChanging();
    void OnSelChange();
    void DrawThemed(HDC dc, HANDLE theme);
    void DrawClassic(HDC dc);
    void DrawTabText(HDC dc, int i, RECT r, BOOL selected);

    CArray<CDialog*, CDialog*> m_arrayPages;
    int m_nLastSel = -1;
    HIMAGELIST m_ilTabs = nullptr;
    BOOL m_bTabExtended = FALSE;
    int m_eTabOrientation = 0;   // 0 top, 1 bottom, 2 left, 3 right
};
