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
    // resource module when module is null. FALSE leaves the control empty.
    BOOL Load(HINSTANCE module, const char* name, const char* type);
    BOOL Load(const BYTE* data, DWORD size);
    void UnLoad();
    void SetBkColor(COLORREF c);
    COLORREF GetBkColor() const { return m_bk; }

    // Starts playing from the current frame (still images are just shown); Stop keeps the frame shown.
    BOOL Draw();
    void Stop();
    BOOL IsPlaying() const { return m_playing; }
    BOOL IsLoaded() const { return m_image.IsValid(); }

    long GetFrameCount() const { return m_image.GetNumFrames(); }
    long GetFrame() const { return m_image.GetFrame(); }
    // The delay before the next frame, as the timer uses it.
    UINT GetFrameDelay(long frame) const;
    SIZE GetImageSize() const;
    // Shows the next frame (the timer's step) and returns its index.
    long NextFrame();

    void Paint(HDC dc);

protected:
    BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result) override;

    CxImage m_image;
    COLORREF m_bk = RGB(255, 255, 255);
    BOOL m_playing = FALSE;
};
