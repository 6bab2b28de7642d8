// CISLDIB: the skin image behind skinned dialogs and bitmap buttons (bitmap, palette, painting,
// region from bitmap), and the plain region computation it is built on.
#pragma once

#include "ui_api.h"
#include <vector>

// Regions are made from at most this many rectangles per ExtCreateRegion call.
const int VLT_REGION_BATCH = 2000;

// The per-channel range of colours treated as transparent: the transparent colour ± the tolerance
// colour's channel, clamped to 0…255.
struct VLT_UI_API CTransparentRange {
    CTransparentRange(COLORREF transparent, COLORREF tolerance);
    // pixel as a 32-bit DIB stores it: 0x00RRGGBB.
    bool IsTransparent(DWORD pixel) const;
    BYTE loR, hiR, loG, hiG, loB, hiB;
};

// Runs of pixels that are not transparent, one rectangle (x0, y, x1, y + 1) per run, rows scanned top
// to bottom. rows points at the top row; pitch is the distance between rows in pixels (negative for
// bottom-up memory). Returns the bounding box (empty when every pixel is transparent).
VLT_UI_API RECT ScanOpaqueRuns(const DWORD* topRow, int width, int height, int pitch, COLORREF transparent,
                               COLORREF tolerance, std::vector<RECT>& runs);

// Builds a region from rectangles in batches of VLT_REGION_BATCH, ORed together. An empty list gives an
// empty region (not null); null only when the system cannot make one. batches (optional) receives the
// number of ExtCreateRegion calls.
VLT_UI_API HRGN RegionFromRects(const std::vector<RECT>& rects, const RECT& bounds, int* batches = nullptr);

class VLT_UI_API CISLDIB {
public:
    // Fill modes of PaintDialog(dc, area, mode).
    enum { FILL_NONE = 0, FILL_TILE = 1, FILL_STRETCH = 2, FILL_CENTER = 3 };

    CISLDIB();
    ~CISLDIB();
    CISLDIB(const CISLDIB&) = delete;
    CISLDIB& operator=(const CISLDIB&) = delete;

    // Loads a bitmap resource of the resource module as a DIB section (and a palette from its colour
    // table when it has one); null on failure. The image keeps the handle and deletes it.
    HBITMAP LoadFromResource(UINT id);
    // Reads a bitmap file; null (after reporting "can not open file") when it is missing or damaged.
    HBITMAP LoadFromFile(const char* path);
    void Release();

    // A skin keeps only what it paints from: after its region is made, an image loaded from a
    // resource frees its DIB section and paints straight from the resource (the module's mapped
    // image, shared, instead of a private copy). GetBitmap is null from then on; painting, size and
    // palette stay. An image read from a file keeps its bitmap.
    void KeepResourceOnly();
    bool IsLoaded() const { return m_bitmap || m_packed; }

    HBITMAP GetBitmap() const { return m_bitmap; }
    HPALETTE GetPalette() const { return m_palette; }
    BOOL IsPaletteLoaded() const { return m_palette != nullptr; }
    SIZE GetSize() const;

    // The region of the pixels that are not of the transparent colour (see CTransparentRange).
    static HRGN BitmapToRegion(HBITMAP bitmap, COLORREF transparent, COLORREF tolerance = 0x101010);

    // Copies the bitmap to the context at (x, y), with its palette selected and realised.
    void PaintDialog(HDC dc, int x, int y);
    // Fills the area: FILL_TILE repeats the bitmap, FILL_STRETCH stretches it, FILL_CENTER centres it
    // on the background colour; FILL_NONE fills the background colour only.
    void PaintDialog(HDC dc, const RECT& area, int fillMode, COLORREF background = RGB(255, 255, 255));
    // The bitmap at (x, y) with a text drawn over it (transparent background) in the given colour.
    void PaintDialog(HDC dc, int x, int y, const char* text, COLORREF textColor, const RECT* textRect = nullptr);

    // Drawing aids of the bitmap buttons.
    // Draws the bitmap at (x, y) leaving the transparent pixels (within the tolerance) untouched.
    static BOOL DrawButton(HDC dc, HBITMAP bitmap, int x, int y, COLORREF transparent, COLORREF tolerance = 0);
    // Fills the region (in the context's coordinates) with a colour; used for focus and disabled faces.
    static BOOL PaintButtonRgn(HDC dc, HRGN region, COLORREF color);
    // A copy of the bitmap with its transparent pixels turned black, and a monochrome mask that is
    // white where the bitmap is transparent; both owned by the caller.
    static BOOL PrepareBitmapForColorMask(HBITMAP bitmap, COLORREF transparent, COLORREF tolerance,
                                          HBITMAP* image, HBITMAP* mask);
    // Whether "msimg32.dll" offers "AlphaBlend"; AlphaBlendSafe calls it only then.
    static BOOL test_alphablend();
    static BOOL AlphaBlendSafe(HDC dst, int x, int y, int cx, int cy, HDC src, int sx, int sy, int scx, int scy,
                               BLENDFUNCTION blend);

private:
    BOOL BuildPalette();
    // Draws the whole image at (x, y) in cx × cy (stretched when that is not its size), from the
    // bitmap or, once only the resource is kept, from the resource's bits.
    void Draw(HDC dc, int x, int y, int cx, int cy) const;

    HBITMAP m_bitmap = nullptr;
    const BITMAPINFO* m_packed = nullptr;  // the resource's header, colour table and bits
    const void* m_packedBits = nullptr;
    HPALETTE m_palette = nullptr;
};

// Copies any bitmap into top-down 32-bit pixels (0x00RRGGBB); false when it cannot be read.
VLT_UI_API bool ReadBitmapPixels(HBITMAP bitmap, std::vector<DWORD>& pixels, int* width, int* height);
