/*
 * Turns bitmaps into top-down 32-bit pixel arrays and builds from them regions and masks that
 * leave out a colour within a tolerance. CISLDIB holds one GDI bitmap and an optional palette,
 * loaded from a resource or a BMP file. For an uncompressed resource it can also keep a pointer to
 * the resource's own pixel data, so after KeepResourceOnly it draws from that data without the GDI
 * bitmap. The PaintDialog overloads select the palette and draw the image at its own size, tiled,
 * stretched or centred, with text optionally drawn on top. The static helpers build click regions
 * and draw transparent buttons through a black-and-white mask, and AlphaBlend is called only when
 * msimg32 provides it.
 */
#include "isl_dib.h"
#include "gdi_extras.h"
#include "ximage.h"

#include "fw/app.h"
#include "fw/file.h"
#include "fw/handles.h"
#include "fw/startup_trace.h"
#include "fw/sysdll.h"
#include <algorithm>
#include <cstdlib>

namespace {

// Clamps an int to 0..255, so channel sums and differences cannot wrap.
BYTE ClampChannel(int v) { return static_cast<BYTE>(v < 0 ? 0 : v > 255 ? 255 : v); }

BITMAPINFOHEADER TopDown32(int width, int height)
{
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = width;
    // A negative height makes the DIB top-down, so pixel (x, y) sits at index y*width + x.
    h.biHeight = -height;
    h.biPlanes = 1;
    h.biBitCount = 32;
    h.biCompression = BI_RGB;
    return h;
}

}  // namespace

CTransparentRange::CTransparentRange(COLORREF transparent, COLORREF tolerance)
{
    // Channels are bytes promoted to int, so the difference can drop below zero before it is
    // clamped. With R 250 and tolerance 10, the range is 240..255, because 260 clamps to 255.
    loR = ClampChannel(GetRValue(transparent) - GetRValue(tolerance));
    hiR = ClampChannel(GetRValue(transparent) + GetRValue(tolerance));
    loG = ClampChannel(GetGValue(transparent) - GetGValue(tolerance));
    hiG = ClampChannel(GetGValue(transparent) + GetGValue(tolerance));
    loB = ClampChannel(GetBValue(transparent) - GetBValue(tolerance));
    hiB = ClampChannel(GetBValue(transparent) + GetBValue(tolerance));
}

bool CTransparentRange::IsTransparent(DWORD pixel) const
{
    // The pixel is in DIB order (0x00RRGGBB), not COLORREF order, and the bounds are inclusive.
    BYTE r = static_cast<BYTE>(pixel >> 16), g = static_cast<BYTE>(pixel >> 8), b = static_cast<BYTE>(pixel);
    return r >= loR && r <= hiR && g >= loG && g <= hiG && b >= loB && b <= hiB;
}

// Appends to runs, without clearing it, one rectangle one pixel high for each maximal run of
// pixels outside the transparent range, and returns their bounding box. pitch is counted in
// DWORDs. For example, a row T T O O O T O gives the runs [2,5) and [6,7).
RECT ScanOpaqueRuns(const DWORD* topRow, int width, int height, int pitch, COLORREF transparent,
                    COLORREF tolerance, std::vector<RECT>& runs)
{
    RECT box{LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
    CTransparentRange range(transparent, tolerance);
    if (topRow && width > 0 && height > 0) {
        for (int y = 0; y < height; ++y) {
            const DWORD* row = topRow + static_cast<ptrdiff_t>(y) * pitch;
            int x = 0;
            while (x < width) {
                while (x < width && range.IsTransparent(row[x])) ++x;
                if (x == width) break;
                int x0 = x;
                while (x < width && !range.IsTransparent(row[x])) ++x;
                runs.push_back(RECT{x0, y, x, y + 1});
                box.left = std::min<LONG>(box.left, x0);
                box.right = std::max<LONG>(box.right, x);
                box.top = std::min<LONG>(box.top, y);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
        }
    }
    // A box still inverted means no run was found, so an image with no opaque pixels yields an
    // empty rectangle.
    if (box.left > box.right) box = RECT{0, 0, 0, 0};
    return box;
}

HRGN RegionFromRects(const std::vector<RECT>& rects, const RECT& bounds, int* batches)
{
    if (batches) *batches = 0;
    CRegionHandle result(CreateRectRgn(0, 0, 0, 0));
    if (!result) return nullptr;
    // The data block is reused for every batch: header then rectangles.
    std::vector<BYTE> block(sizeof(RGNDATAHEADER) + sizeof(RECT) * VLT_REGION_BATCH);
    // Rectangles go to ExtCreateRegion in groups of at most VLT_REGION_BATCH; the last group holds
    // whatever is left. Every part is ORed into result, so an empty list gives an empty region and
    // zero batches.
    for (size_t first = 0; first < rects.size(); first += VLT_REGION_BATCH) {
        size_t n = std::min<size_t>(VLT_REGION_BATCH, rects.size() - first);
        RGNDATA* data = reinterpret_cast<RGNDATA*>(block.data());
        data->rdh.dwSize = sizeof(RGNDATAHEADER);
        data->rdh.iType = RDH_RECTANGLES;
        data->rdh.nCount = static_cast<DWORD>(n);
        data->rdh.nRgnSize = static_cast<DWORD>(n * sizeof(RECT));
        // Each part carries the same overall bounds rather than the bounds of its own group.
        data->rdh.rcBound = bounds;
        memcpy(data->Buffer, &rects[first], n * sizeof(RECT));
        const DWORD bytes = static_cast<DWORD>(sizeof(RGNDATAHEADER) + n * sizeof(RECT));
        CRegionHandle part(ExtCreateRegion(nullptr, bytes, data));
        // A failed part makes the whole call return nullptr.
        if (!part) return nullptr;
        CombineRgn(result, result, part, RGN_OR);
        if (batches) ++*batches;
    }
    // On success the caller owns the region.
    return result.Detach();
}

bool ReadBitmapPixels(HBITMAP bitmap, std::vector<DWORD>& pixels, int* width, int* height)
{
    BITMAP bm{};
    if (!bitmap || !GetObjectA(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return false;
    BITMAPINFO bi{};
    bi.bmiHeader = TopDown32(bm.bmWidth, bm.bmHeight);
    pixels.assign(static_cast<size_t>(bm.bmWidth) * static_cast<size_t>(bm.bmHeight), 0);
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return false;
    // GetDIBits converts any source format into the top-down 32-bit layout, and fewer rows than
    // the height counts as failure.
    int lines = GetDIBits(dc, bitmap, 0, static_cast<UINT>(bm.bmHeight), pixels.data(), &bi, DIB_RGB_COLORS);
    DeleteDC(dc);
    if (lines != bm.bmHeight) return false;
    // The top byte is cleared so the byte-wise checks and copies see only colour.
    for (DWORD& p : pixels) p &= 0x00FFFFFF;
    *width = bm.bmWidth;
    *height = bm.bmHeight;
    return true;
}

// ---------------------------------------------------------------------------------------------

CISLDIB::CISLDIB() = default;

CISLDIB::~CISLDIB() { Release(); }

void CISLDIB::Release()
{
    if (m_bitmap) DeleteObject(m_bitmap);
    if (m_palette) DeleteObject(m_palette);
    m_bitmap = nullptr;
    m_palette = nullptr;
    // m_packed points into resource data that this object does not own, so it is only forgotten.
    m_packed = nullptr;
    m_packedBits = nullptr;
}

void CISLDIB::KeepResourceOnly()
{
    // Only when resource pixels are available is the GDI bitmap dropped; Draw then uses
    // StretchDIBits. The palette is kept.
    if (!m_packed || !m_bitmap) return;
    DeleteObject(m_bitmap);
    m_bitmap = nullptr;
}

SIZE CISLDIB::GetSize() const
{
    BITMAP bm{};
    if (m_bitmap && GetObjectA(m_bitmap, sizeof bm, &bm)) return SIZE{bm.bmWidth, bm.bmHeight};
    // The packed header may be top-down, so its height is taken as an absolute value.
    if (m_packed) return SIZE{m_packed->bmiHeader.biWidth, std::abs(m_packed->bmiHeader.biHeight)};
    return SIZE{0, 0};
}

void CISLDIB::Draw(HDC dc, int x, int y, int cx, int cy) const
{
    SIZE s = GetSize();
    int mode = SetStretchBltMode(dc, COLORONCOLOR);
    if (m_bitmap) {
        HDC mem = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(mem, m_bitmap);
        // BitBlt is used when no scaling is needed. No palette is selected here; the PaintDialog
        // overloads do that.
        if (cx == s.cx && cy == s.cy) BitBlt(dc, x, y, cx, cy, mem, 0, 0, SRCCOPY);
        else StretchBlt(dc, x, y, cx, cy, mem, 0, 0, s.cx, s.cy, SRCCOPY);
        SelectObject(mem, old);
        DeleteDC(mem);
    } else {
        StretchDIBits(dc, x, y, cx, cy, 0, 0, s.cx, s.cy, m_packedBits, m_packed, DIB_RGB_COLORS, SRCCOPY);
    }
    SetStretchBltMode(dc, mode);
}

BOOL CISLDIB::BuildPalette()
{
    DIBSECTION ds{};
    // GetObjectA returns the full DIBSECTION size only for DIB sections, and only sections with 8
    // bits per pixel or fewer have a colour table.
    if (!m_bitmap || GetObjectA(m_bitmap, sizeof ds, &ds) != sizeof ds || ds.dsBmih.biBitCount > 8) return FALSE;
    RGBQUAD table[256];
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, m_bitmap);
    UINT n = GetDIBColorTable(dc, 0, 256, table);
    SelectObject(dc, old);
    DeleteDC(dc);
    if (!n) return FALSE;
    std::vector<BYTE> mem(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * n);
    LOGPALETTE* lp = reinterpret_cast<LOGPALETTE*>(mem.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = static_cast<WORD>(n);
    for (UINT i = 0; i < n; ++i)
        lp->palPalEntry[i] = PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
    // This overwrites m_palette, which LoadFromResource has just cleared through Release.
    m_palette = CreatePalette(lp);
    return m_palette != nullptr;
}

HBITMAP CISLDIB::LoadFromResource(UINT id)
{
    VltTrace::CImageSpan span;
    Release();
    m_bitmap = static_cast<HBITMAP>(LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0,
                                               LR_CREATEDIBSECTION));
    if (!m_bitmap) return nullptr;
    BuildPalette();
    // Where the resource's own bits are, to paint from them later (uncompressed bitmaps only).
    size_t size = 0;
    const BYTE* data = VltResourceBytes(AfxGetResourceHandle(), MAKEINTRESOURCEA(id), RT_BITMAP, size);
    if (data && size >= sizeof(BITMAPINFOHEADER)) {
        const BITMAPINFOHEADER& h = *reinterpret_cast<const BITMAPINFOHEADER*>(data);
        // Offset example: an 8-bit resource with biClrUsed 0 has 256 colours, so the pixels start
        // at 40 + 256*4 = 1064. With BI_BITFIELDS, three masks follow a plain 40-byte header,
        // while larger headers hold the masks inside.
        DWORD colours = h.biBitCount <= 8 ? (h.biClrUsed ? h.biClrUsed : (1u << h.biBitCount)) : h.biClrUsed;
        DWORD masks = h.biCompression == BI_BITFIELDS && h.biSize == sizeof(BITMAPINFOHEADER) ? 3 : 0;
        DWORD offset = h.biSize + (colours + masks) * sizeof(RGBQUAD);
        // Rows are padded to 4 bytes; width 10 at 8 bits per pixel gives (80+31)/32*4 = 12.
        DWORD stride = ((static_cast<DWORD>(h.biWidth) * h.biBitCount + 31) / 32) * 4;
        DWORD rows = static_cast<DWORD>(std::abs(h.biHeight));
        bool plain = h.biSize >= sizeof(BITMAPINFOHEADER) && h.biWidth > 0 && rows > 0 && h.biBitCount <= 32 &&
                     (h.biCompression == BI_RGB || h.biCompression == BI_BITFIELDS);
        // The pixel pointer is kept only when the whole pixel block fits inside the resource.
        if (plain && offset < size && stride * rows <= size - offset) {
            m_packed = reinterpret_cast<const BITMAPINFO*>(data);
            m_packedBits = data + offset;
        }
    }
    return m_bitmap;
}

HBITMAP CISLDIB::LoadFromFile(const char* path)
{
    VltTrace::CImageSpan span;
    Release();
    std::string bytes;
    if (path) ReadWholeFile(path, bytes);  // a file that cannot be read leaves bytes empty
    // The file is decoded by our own reader, never handed to the system loader unchecked, so a cut or
    // damaged file fails here.
    CxImage image;
    const BYTE* data = reinterpret_cast<const BYTE*>(bytes.data());
    if (bytes.empty() || !image.Decode(data, static_cast<DWORD>(bytes.size()), CXIMAGE_FORMAT_BMP)) {
        AfxMessageBox("can not open file");
        return nullptr;
    }
    int w = static_cast<int>(image.GetWidth()), h = static_cast<int>(image.GetHeight());
    BITMAPINFO bi{};
    bi.bmiHeader = TopDown32(w, h);
    void* bits = nullptr;
    m_bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!m_bitmap) {
        AfxMessageBox("can not open file");
        return nullptr;
    }
    const DWORD* src = image.GetFrameBits(0);
    DWORD* dst = static_cast<DWORD*>(bits);
    // Decoded pixels are copied in their own row order into this top-down section, whereas
    // CDIBSectionLite::Load reverses the rows into a bottom-up one.
    for (size_t i = 0, n = static_cast<size_t>(w) * static_cast<size_t>(h); i < n; ++i) dst[i] = src[i] & 0x00FFFFFF;
    GdiFlush();

    // A palette from the file's colour table, when it has one (8 bits per pixel or fewer).
    if (bytes.size() >= 54 && data[14] >= 40) {
        DWORD headerSize = data[14] | (data[15] << 8);
        int bpp = data[28] | (data[29] << 8);
        // Bytes 14, 28 and 46 are where biSize, biBitCount and biClrUsed lie in a BMP file.
        DWORD used = data[46] | (data[47] << 8) | (data[48] << 16) | (DWORD(data[49]) << 24);
        if (bpp <= 8) {
            // An unset or oversized colour count falls back to the full table: 4 bits per pixel
            // with biClrUsed 0 gives 16 entries, and biClrUsed 300 at 8 bits gives 256.
            DWORD n = used && used <= (1u << bpp) ? used : (1u << bpp);
            size_t at = 14 + headerSize;
            // The palette is built only when the whole colour table lies inside the file.
            if (at + n * 4 <= bytes.size()) {
                std::vector<BYTE> mem(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * n);
                LOGPALETTE* lp = reinterpret_cast<LOGPALETTE*>(mem.data());
                lp->palVersion = 0x300;
                lp->palNumEntries = static_cast<WORD>(n);
                for (DWORD i = 0; i < n; ++i) {
                    const BYTE* q = &data[at + i * 4];
                    // Colour table entries are stored blue, green, red, reserved, so the order is
                    // reversed for PALETTEENTRY.
                    lp->palPalEntry[i] = PALETTEENTRY{q[2], q[1], q[0], 0};
                }
                m_palette = CreatePalette(lp);
            }
        }
    }
    return m_bitmap;
}

HRGN CISLDIB::BitmapToRegion(HBITMAP bitmap, COLORREF transparent, COLORREF tolerance)
{
    VltTrace::CImageSpan span;
    std::vector<DWORD> pixels;
    int w = 0, h = 0;
    if (!ReadBitmapPixels(bitmap, pixels, &w, &h)) return nullptr;
    std::vector<RECT> runs;
    runs.reserve(100);
    // The pixel array has no padding, so the pitch equals the width. The caller owns the returned
    // region, which is nullptr when the bitmap cannot be read.
    RECT box = ScanOpaqueRuns(pixels.data(), w, h, w, transparent, tolerance, runs);
    return RegionFromRects(runs, box);
}

void CISLDIB::PaintDialog(HDC dc, int x, int y)
{
    if (!dc || !IsLoaded()) return;
    SIZE s = GetSize();
    HPALETTE oldPal = nullptr;
    if (m_palette) {
        // FALSE selects the palette in the foreground, and the previous palette is restored after
        // drawing.
        oldPal = SelectPalette(dc, m_palette, FALSE);
        RealizePalette(dc);
    }
    Draw(dc, x, y, s.cx, s.cy);
    if (oldPal) SelectPalette(dc, oldPal, FALSE);
}

void CISLDIB::PaintDialog(HDC dc, const RECT& area, int fillMode, COLORREF background)
{
    if (!dc) return;
    SIZE s = GetSize();
    // Tiling and stretching cover the whole area, so only the other modes fill the background
    // first. FILL_NONE gives just the fill, with no image.
    if (fillMode != FILL_TILE && fillMode != FILL_STRETCH) {
        CBrushHandle brush(CreateSolidBrush(background));
        FillRect(dc, &area, brush);
    }
    if (!IsLoaded() || s.cx <= 0 || s.cy <= 0 || fillMode == FILL_NONE) return;
    HPALETTE oldPal = nullptr;
    if (m_palette) {
        oldPal = SelectPalette(dc, m_palette, FALSE);
        RealizePalette(dc);
    }
    int aw = area.right - area.left, ah = area.bottom - area.top;
    if (fillMode == FILL_TILE) {
        // Whole tiles, cut at the area's edges.
        int saved = SaveDC(dc);
        IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
        // Tiling starts at the top-left corner of the area, and the clip cuts the last row and
        // column of tiles at its edges.
        for (int y = area.top; y < area.bottom; y += s.cy)
            for (int x = area.left; x < area.right; x += s.cx) Draw(dc, x, y, s.cx, s.cy);
        RestoreDC(dc, saved);
    } else if (fillMode == FILL_STRETCH) {
        Draw(dc, area.left, area.top, aw, ah);
    } else {
        // Any other mode centres the image: a 50-pixel image in a 200-pixel area starts at left +
        // 75. An image larger than the area gets a negative offset and is not clipped.
        Draw(dc, area.left + (aw - s.cx) / 2, area.top + (ah - s.cy) / 2, s.cx, s.cy);
    }
    if (oldPal) SelectPalette(dc, oldPal, FALSE);
}

void CISLDIB::PaintDialog(HDC dc, int x, int y, const char* text, COLORREF textColor, const RECT* textRect)
{
    PaintDialog(dc, x, y);
    if (!dc || !text) return;
    SIZE s = GetSize();
    // Without textRect, the text is centred over the image's own bounds.
    RECT r = textRect ? *textRect : RECT{x, y, x + s.cx, y + s.cy};
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldColor = SetTextColor(dc, textColor);
    DrawTextA(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
}

BOOL CISLDIB::PrepareBitmapForColorMask(HBITMAP bitmap, COLORREF transparent, COLORREF tolerance, HBITMAP* image,
                                        HBITMAP* mask)
{
    if (!image || !mask) return FALSE;
    *image = *mask = nullptr;
    std::vector<DWORD> pixels;
    int w = 0, h = 0;
    if (!ReadBitmapPixels(bitmap, pixels, &w, &h)) return FALSE;
    CTransparentRange range(transparent, tolerance);
    // Monochrome rows are padded to 16 bits.
    int maskStride = ((w + 15) / 16) * 2;
    std::vector<BYTE> maskBits(static_cast<size_t>(maskStride) * static_cast<size_t>(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            DWORD& p = pixels[static_cast<size_t>(y) * w + x];
            if (range.IsTransparent(p)) {
                p = 0;
                // Transparent pixels turn black in the image and set their mask bit, with the
                // leftmost pixel in the high bit; x = 9 sets 0x40 in byte 1.
                maskBits[static_cast<size_t>(y) * maskStride + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
            }
        }
    BITMAPINFO bi{};
    bi.bmiHeader = TopDown32(w, h);
    void* bits = nullptr;
    CBitmapHandle madeImage(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    CBitmapHandle madeMask(CreateBitmap(w, h, 1, 1, maskBits.data()));
    if (!madeImage || !madeMask) return FALSE;
    memcpy(bits, pixels.data(), pixels.size() * sizeof(DWORD));
    GdiFlush();
    *image = madeImage.Detach();
    *mask = madeMask.Detach();
    return TRUE;
}

BOOL CISLDIB::DrawButton(HDC dc, HBITMAP bitmap, int x, int y, COLORREF transparent, COLORREF tolerance)
{
    HBITMAP madeImage = nullptr, madeMask = nullptr;
    if (!dc || !PrepareBitmapForColorMask(bitmap, transparent, tolerance, &madeImage, &madeMask)) return FALSE;
    // The image and mask made for this call are wrapped in CBitmapHandle for its length.
    CBitmapHandle image(madeImage), mask(madeMask);
    BITMAP bm{};
    GetObjectA(image, sizeof bm, &bm);
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, mask);
    COLORREF oldBk = SetBkColor(dc, RGB(255, 255, 255));
    COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
    // Keep the background where the mask is white, black it out where the button is; then OR the face in.
    BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCAND);
    SelectObject(mem, image);
    // The image is black wherever the mask is set, so the OR leaves the background there
    // unchanged.
    BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCPAINT);
    SetBkColor(dc, oldBk);
    SetTextColor(dc, oldText);
    SelectObject(mem, old);
    DeleteDC(mem);
    return TRUE;
}

BOOL CISLDIB::PaintButtonRgn(HDC dc, HRGN region, COLORREF color)
{
    if (!dc || !region) return FALSE;
    CBrushHandle brush(CreateSolidBrush(color));
    // The region is only filled; the caller keeps ownership of it.
    return FillRgn(dc, region, brush);
}

BOOL CISLDIB::test_alphablend() { return vltui::AlphaBlendEntry() != nullptr; }

BOOL CISLDIB::AlphaBlendSafe(HDC dst, int x, int y, int cx, int cy, HDC src, int sx, int sy, int scx, int scy,
                             BLENDFUNCTION blend)
{
    vltui::AlphaBlendFn fn = vltui::AlphaBlendEntry();
    // When msimg32 lacks AlphaBlend, FALSE is returned and nothing is drawn.
    return fn ? fn(dst, x, y, cx, cy, src, sx, sy, scx, scy, blend) : FALSE;
}
