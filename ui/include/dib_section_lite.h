// CDIBSectionLite: a 32-bit device-independent bitmap the program paints into directly.
#pragma once

#include "ui_api.h"

class VLT_UI_API CDIBSectionLite {
public:
    CDIBSectionLite();
    ~CDIBSectionLite();
    CDIBSectionLite(const CDIBSectionLite&) = delete;
    CDIBSectionLite& operator=(const CDIBSectionLite&) = delete;

    // A 32-bit bitmap of width × height (bottom-up rows) with the picture stretched into it (black
    // when picture is null).
    BOOL Create32BitFromPicture(HBITMAP picture, int width, int height);
    // The pixels: rows of GetWidth() 32-bit values, the bottom row first.
    void* GetDIBits() { return m_bits; }
    HBITMAP GetSafeHandle() const { return m_bitmap; }
    BOOL Draw(HDC dc, POINT topLeft, BOOL forceBackground = FALSE);
    BOOL Stretch(HDC dc, POINT topLeft, SIZE size, BOOL forceBackground = FALSE);
    void DeleteObject();

    // Bitmap files: Load decodes any uncompressed bitmap file; Save writes 32 bits per pixel.
    BOOL Load(const char* path);
    BOOL Save(const char* path) const;
    BOOL SetBitmap(UINT resourceId);
    BOOL SetBitmap(const BITMAPINFO* info, const void* bits);
    BOOL SetBitmap(HBITMAP bitmap, HPALETTE palette = nullptr);
    BOOL CreateGradientBmp(int width, int height, COLORREF from, COLORREF to, BOOL vertical = TRUE);

    SIZE GetSize() const { return SIZE{m_width, m_height}; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int NumColorEntries() const { return 0; }  // 32-bit pixels carry no colour table

    BOOL SetPalette(HPALETTE palette);
    BOOL SetLogPalette(const LOGPALETTE* palette);
    HPALETTE GetPalette() const { return m_palette; }
    void SetDither(BOOL dither) { m_dither = dither; }
    BOOL GetDither() const { return m_dither; }
    // A 256-colour halftone palette (for 8-bit displays); owned by the caller.
    static HPALETTE CreateHalftonePalette();

private:
    BOOL Create32(int width, int height);
    HBITMAP m_bitmap = nullptr;
    BITMAPINFOHEADER m_info{};
    void* m_bits = nullptr;
    HPALETTE m_palette = nullptr;
    BOOL m_dither = FALSE;
    int m_width = 0;
    int m_height = 0;
};
