// CGifAnimCtrl: a picture control that plays an animated GIF (from a resource or from memory) on a
// background colour, each frame shown for the delay the file gives it (window timer).
#pragma once

#include "ui_api.h"
#include "ximage.h"
#include "fw/wnd.h"

class VLT_UI_API CGifAnimCtrl : public CWnd {
public:
    enum { FRAME_TIMER = 1, DEFAULT_DELAY_MS = 100, MIN_DELAY_MS = 20 };

    CGifAnimCtrl();
    ~CGifAnimCtrl() override;

    // Creates the control (a static window); a control of a dialog template can be subclassed instead.
    BOOL Create(const RECT& rect, CWnd* parent, UINT id, DWORD style = WS_CHILD | WS_VISIBLE);

    // Loads a GIF (or any image) resource, e.g. Load(nullptr, MAKEINTRESOURCEA(612), "GIF"); the
    // resource module when module is null. FALSE (a missing resource, or data of no image format)
    // leaves the control empty. The frames are decoded when first needed (shown, played or asked
    // about), so an animation that stays hidden costs neither the time nor the memory of its frames;
    // data that then fails to decode leaves the control empty.
    BOOL Load(HINSTANCE module, const char* name, const char* type);
    BOOL Load(const BYTE* data, DWORD size);
    void UnLoad();
    void SetBkColor(COLORREF c);
    COLORREF GetBkColor() const { return m_bk; }

    // Starts playing from the current frame (still images are just shown); Stop keeps the frame shown.
    BOOL Draw();
    void Stop();
    BOOL IsPlaying() const { return m_playing; }
    BOOL IsLoaded() const { return m_pending != nullptr || m_image.IsValid(); }

    long GetFrameCount() const { return Image().GetNumFrames(); }
    long GetFrame() const { return Image().GetFrame(); }
    // The delay before the next frame, as the timer uses it.
    UINT GetFrameDelay(long frame) const;
    SIZE GetImageSize() const;
    // Shows the next frame (the timer's step) and returns its index.
    long NextFrame();

    void Paint(HDC dc);

protected:
    BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result) override;

    // The image, decoded from the pending resource first if there is one.
    CxImage& Image() const;

    mutable CxImage m_image;
    mutable const BYTE* m_pending = nullptr;  // resource data not decoded yet (lives with its module)
    mutable DWORD m_pendingSize = 0;
    COLORREF m_bk = RGB(255, 255, 255);
    BOOL m_playing = FALSE;
};
