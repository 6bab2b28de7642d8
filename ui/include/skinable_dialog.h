// Skinned dialogs: a frameless dialog that takes the shape and face of a bitmap and is dragged by its
// face; a panel that slides out from under its parent window; a bar that slides in and out at an
// edge of the desktop work area.
#pragma once

#include "ui_api.h"
#include "isl_dib.h"
#include "fw/handles.h"
#include "fw/wnd.h"
#include <vector>

enum SlideOption { SLIDE_LEFT = 0, SLIDE_RIGHT = 1 };

// Slide geometry, kept apart from the windows so that it can be checked with plain rectangles.
namespace VltSlide {
const int kPanelStep = 5;     // pixels per step of a slide panel
const int kDesktopStep = 10;  // pixels per step of a desktop bar

// Panel: the screen positions of an opening motion (one per pause), and the size used while opening
// (direction 0 stretches the panel to the parent's height − 8; direction 1 keeps its own size).
VLT_UI_API std::vector<POINT> PanelOpenPath(const RECT& parent, const RECT& own, int direction);
VLT_UI_API SIZE PanelOpenSize(const RECT& parent, const RECT& own, int direction);
// Closing, from the parent's rectangle and the panel's present one: direction 1 runs from the parent's
// right edge to the left, direction 0 from the panel's left edge to the right, at the panel's own top.
VLT_UI_API std::vector<POINT> PanelClosePath(const RECT& parent, const RECT& own, int direction);

// Desktop bar. The anchor is where the closed bar stands; opened, it stands hiddenWidth further in.
VLT_UI_API POINT DesktopAnchor(const RECT& workArea, int ownWidth, int offsetX, int offsetY, int direction);
// The anchor read back from the bar's present rectangle, which is opened or closed.
VLT_UI_API POINT CurrentAnchor(const RECT& own, int hiddenWidth, int direction, bool barIsOpen);
VLT_UI_API POINT DesktopRestPosition(POINT anchor, int hiddenWidth, int direction, bool opened);
// Positions of a motion between the two rest positions, in steps of 10 (hiddenWidth / 10 of them).
VLT_UI_API std::vector<POINT> DesktopPath(POINT anchor, int hiddenWidth, int direction, bool opening);
}  // namespace VltSlide

class VLT_UI_API CSkinableDialog : public CDialog {
public:
    explicit CSkinableDialog(UINT nIDTemplate, CWnd* pParent = nullptr);
    ~CSkinableDialog() override;

    // Loads the skin from a bitmap resource (or file), cuts the transparent colour away (± tolerance
    // per channel) and installs the rest as the window's region, sized to the region's extent. 1 on
    // success; 0 leaves the window, its skin, size and region as they were.
    int LoadBitmap(UINT resourceId, COLORREF transparent, COLORREF tolerance);
    int LoadBitmap(const char* fileName, COLORREF transparent, COLORREF tolerance);
    // The same with tolerance 0x080808 and the window sized to width × height.
    int LoadBitmap(int width, int height, UINT resourceId, COLORREF transparent);

    void RealizePalette();
    void SetDialogMove(int dragging) { m_bDialogMove = dragging; }
    int GetDialogMove() const { return m_bDialogMove; }
    void SetMoveCursor(HICON cursor) { m_hMoveCursor = cursor; }
    HICON GetMoveCursorHandle() const { return m_hMoveCursor; }
    void SetMoveCursorHandle(HICON cursor) { m_hMoveCursor = cursor; }
    POINT GetMouseLastPoint() const { return m_ptMouseLast; }
    void SetMouseLastPoint(POINT pt) { m_ptMouseLast = pt; }
    void SetDoubleBuffer(int on) { m_bDoubleBuffer = on; }
    int GetDoubleBuffer() const { return m_bDoubleBuffer; }

    CISLDIB* GetSkin() const { return m_pSkin; }
    HRGN GetRegionHandle() const { return m_hRegion; }

    BOOL OnInitDialog() override;
    // Paints the face; pages override it to draw on top (after calling it).
    virtual void OnDraw(HDC dc);

protected:
    BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result) override;
    int InstallSkin(CISLDIB* skin, COLORREF transparent, COLORREF tolerance, const SIZE* size);
    void ApplyRegion();
    // Moves the window to a point given in screen coordinates (child windows are placed in their
    // parent's client coordinates).
    void MoveToScreen(HWND insertAfter, int x, int y, int cx, int cy, UINT flags);

    CISLDIB* m_pSkin = nullptr;
    int m_bDialogMove = 0;
    POINT m_ptMouseLast{0, 0};
    HICON m_hMoveCursor = nullptr;
    HRGN m_hRegion = nullptr;  // the skin's region; the window owns it once installed
    int m_bDoubleBuffer = 1;

private:
    CRegionHandle m_pendingRegion;  // loaded before the window existed: ours until installed
    SIZE m_pendingSize{0, 0};
};

class VLT_UI_API CSkinableSlideDialog : public CSkinableDialog {
public:
    explicit CSkinableSlideDialog(UINT nIDTemplate, CWnd* pParent = nullptr);

    void SetSlideSpeed(int ms) { m_nSlideSpeed = ms; }
    int GetSlideSpeed() const { return m_nSlideSpeed; }
    void SetSlideDirection(SlideOption d) { m_nSlideDirection = d; }
    SlideOption GetSlideDirection() const { return m_nSlideDirection; }
    void SetOpened(int opened) { m_bOpened = opened; }
    int GetOpened() const { return m_bOpened; }

    virtual void StartSlide();
    virtual void CloseSlide();
    void RePosition(int dx, int dy);

    // Enter and Escape never close the panel.
    void OnOK() override {}
    void OnCancel() override {}

protected:
    SlideOption m_nSlideDirection = SLIDE_RIGHT;
    RECT m_rcParent{};
    RECT m_rcOwn{};
    CWnd* m_pParentWnd;
    int m_nSlideSpeed = 12;
    int m_bOpened = 0;
};

class VLT_UI_API CSkinableSlideDesktopDialog : public CSkinableSlideDialog {
public:
    explicit CSkinableSlideDesktopDialog(UINT nIDTemplate, CWnd* pParent = nullptr);

    void SetOffsetX(int x) { m_nOffsetX = x; }
    int GetOffsetX() const { return m_nOffsetX; }
    void SetOffsetY(int y) { m_nOffsetY = y; }
    int GetOffsetY() const { return m_nOffsetY; }
    void SetUseCurrentPosition(int use) { m_bUseCurrentPosition = use; }
    int GetUseCurrentPosition() const { return m_bUseCurrentPosition; }

    void StartSlide() override;
    void CloseSlide() override;
    void Initialize();
    int IsExpanded();
    int GetHiddenWidth();
    void GetNormalizedDesktopCoordinates(POINT& pt);
    void GetNormalizedCurrentCoordinates(POINT& pt, BOOL opening);

protected:
    BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result) override;
    POINT Anchor(bool opening);
    void Slide(bool opening);

    int m_nOffsetX = 0;
    int m_nOffsetY = 0;
    int m_bUseCurrentPosition = 1;

private:
    POINT m_ptAnchor{0, 0};
    bool m_anchorKnown = false;
};
