// CMemDC: an off-screen device context that copies to its target when it ends.
#pragma once

#include "ui_api.h"

class VLT_UI_API CMemDC {
public:
    // Draws into a bitmap the size of rect (the target's clip box when rect is null).
    explicit CMemDC(HDC target, const RECT* rect = nullptr);
    ~CMemDC();
    CMemDC(const CMemDC&) = delete;
    CMemDC& operator=(const CMemDC&) = delete;

    HDC GetSafeHdc() const { return m_dc; }
    operator HDC() const { return m_dc; }
    const RECT& GetRect() const { return m_rect; }

private:
    HDC m_target;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
    RECT m_rect{};
};
