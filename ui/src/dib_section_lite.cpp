/*
 * Wraps one 32-bit GDI DIB section, together with an optional palette, so pixels can be filled
 * from another bitmap, a packed DIB, a decoded BMP file or a computed gradient, and then drawn or
 * saved. Each way of filling goes through Create32, which drops the old section and makes a new
 * bottom-up one whose pixel pointer, header and size are kept in members. Draw and Stretch blit
 * the section with the palette selected into the target DC. The palette lives apart from the
 * section, so re-creating the bitmap keeps it until SetLogPalette replaces it or the object is
 * destroyed.
 */
#include "dib_section_lite.h"
#include "ximage.h"

#include "fw/app.h"
#include "fw/file.h"
#include "fw/handles.h"
#include <vector>

CDIBSectionLite::CDIBSectionLite() = default;

// The palette is freed here because DeleteObject() deliberately leaves m_palette alone.
CDIBSectionLite::~CDIBSectionLite()
{
    DeleteObject();
    if (m_palette) ::DeleteObject(m_palette);
}

// Resets the pointer, size and header along with the handle, so every later call sees an empty
// object; m_palette survives, so a palette set earlier still applies to the next section.
void CDIBSectionLite::DeleteObject()
{
    if (m_bitmap) ::DeleteObject(m_bitmap);
    m_bitmap = nullptr;
    m_bits = nullptr;
    m_width = m_height = 0;
    m_info = BITMAPINFOHEADER{};
}

// Any current section is released first, so a failed call leaves the object empty. Sizes outside
// 1..32768 are refused, and a positive biHeight makes the section bottom-up: row 0 in memory is
// the bottom of the picture.
BOOL CDIBSectionLite::Create32(int width, int height)
{
    DeleteObject();
    if (width <= 0 || height <= 0 || width > 32768 || height > 32768) return FALSE;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    // The pixel memory belongs to the section and stays valid until DeleteObject() releases it.
    m_bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!m_bitmap) return FALSE;
    m_bits = bits;
    m_info = bi.bmiHeader;
    m_width = width;
    m_height = height;
    return TRUE;
}

BOOL CDIBSectionLite::Create32BitFromPicture(HBITMAP picture, int width, int height)
{
    if (!Create32(width, height)) return FALSE;
    // Zero-filling leaves a black section when picture is null or unreadable, and the call still
    // returns TRUE in that case.
    memset(m_bits, 0, static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    BITMAP bm{};
    if (picture && GetObjectA(picture, sizeof bm, &bm)) {
        HDC src = CreateCompatibleDC(nullptr), dst = CreateCompatibleDC(nullptr);
        HGDIOBJ oldSrc = SelectObject(src, picture), oldDst = SelectObject(dst, m_bitmap);
        int mode = SetStretchBltMode(dst, COLORONCOLOR);
        // The whole source picture is scaled to width by height; COLORONCOLOR drops rows and
        // columns rather than blending them.
        StretchBlt(dst, 0, 0, width, height, src, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
        SetStretchBltMode(dst, mode);
        SelectObject(src, oldSrc);
        SelectObject(dst, oldDst);
        DeleteDC(src);
        DeleteDC(dst);
        // Flushing makes sure the blit has finished before anyone reads m_bits directly.
        GdiFlush();
    }
    return TRUE;
}

BOOL CDIBSectionLite::Draw(HDC dc, POINT topLeft, BOOL forceBackground)
{
    return Stretch(dc, topLeft, SIZE{m_width, m_height}, forceBackground);
}

BOOL CDIBSectionLite::Stretch(HDC dc, POINT topLeft, SIZE size, BOOL forceBackground)
{
    if (!dc || !m_bitmap) return FALSE;
    // Flushing completes batched GDI work on the section before it is used as the blit source.
    GdiFlush();
    HPALETTE oldPal = nullptr;
    if (m_palette) {
        // forceBackground is passed straight to SelectPalette, and the previous palette is put
        // back after the blit.
        oldPal = SelectPalette(dc, m_palette, forceBackground);
        RealizePalette(dc);
    }
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, m_bitmap);
    // m_dither picks HALFTONE, which blends pixels when scaling; otherwise the faster COLORONCOLOR
    // is used.
    int mode = SetStretchBltMode(dc, m_dither ? HALFTONE : COLORONCOLOR);
    BOOL ok = StretchBlt(dc, topLeft.x, topLeft.y, size.cx, size.cy, mem, 0, 0, m_width, m_height, SRCCOPY);
    SetStretchBltMode(dc, mode);
    SelectObject(mem, old);
    DeleteDC(mem);
    if (oldPal) SelectPalette(dc, oldPal, forceBackground);
    return ok;
}

BOOL CDIBSectionLite::Load(const char* path)
{
    std::string bytes;
    // The object is untouched until the file has been read and decoded, so a bad path or file
    // leaves the current section in place.
    if (!path || ReadWholeFile(path, bytes) != ERROR_SUCCESS) return FALSE;
    CxImage image;
    const BYTE* data = reinterpret_cast<const BYTE*>(bytes.data());
    if (bytes.empty() || !image.Decode(data, static_cast<DWORD>(bytes.size()), CXIMAGE_FORMAT_BMP)) return FALSE;
    int w = static_cast<int>(image.GetWidth()), h = static_cast<int>(image.GetHeight());
    if (!Create32(w, h)) return FALSE;
    const DWORD* src = image.GetFrameBits(0);
    DWORD* dst = static_cast<DWORD*>(m_bits);
    // Decoded row y is written to section row h-1-y, which reverses the row order; with h = 3, row
    // 0 goes to 2 and row 2 to 0. The top byte of each pixel is cleared.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            dst[static_cast<size_t>(h - 1 - y) * w + x] = src[static_cast<size_t>(y) * w + x] & 0x00FFFFFF;
    return TRUE;
}

BOOL CDIBSectionLite::Save(const char* path) const
{
    if (!path || !m_bitmap) return FALSE;
    GdiFlush();
    // 32-bit rows need no padding, so the size is width*height*4; a 10 by 2 section gives 80
    // bytes.
    DWORD imageSize = static_cast<DWORD>(m_width) * static_cast<DWORD>(m_height) * 4;
    BITMAPFILEHEADER fh{};
    fh.bfType = 0x4D42;
    // No colour table is written, so the pixels start right after the two headers.
    fh.bfOffBits = sizeof fh + sizeof(BITMAPINFOHEADER);
    fh.bfSize = fh.bfOffBits + imageSize;
    // m_info still has its positive height, so the file stores rows bottom-up, exactly as they lie
    // in memory.
    BITMAPINFOHEADER ih = m_info;
    ih.biSizeImage = imageSize;
    CHandle file(CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) return FALSE;
    DWORD n1 = 0, n2 = 0, n3 = 0;
    // Succeeds only if all three writes succeed and every pixel byte was written; a failed write
    // leaves a partial file behind.
    return WriteFile(file, &fh, sizeof fh, &n1, nullptr) && WriteFile(file, &ih, sizeof ih, &n2, nullptr) &&
           WriteFile(file, m_bits, imageSize, &n3, nullptr) && n3 == imageSize;
}

BOOL CDIBSectionLite::SetBitmap(UINT resourceId)
{
    // The resource bitmap only serves as the source that the overload below copies into a new
    // 32-bit section.
    CBitmapHandle bitmap(static_cast<HBITMAP>(
        LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(resourceId), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    if (!bitmap) return FALSE;
    return SetBitmap(bitmap.Get());
}

BOOL CDIBSectionLite::SetBitmap(const BITMAPINFO* info, const void* bits)
{
    if (!info || !bits || info->bmiHeader.biWidth <= 0 || info->bmiHeader.biHeight == 0) return FALSE;
    // A negative biHeight marks top-down bits; the section is sized from its absolute value, and
    // SetDIBits takes the orientation from info.
    int h = info->bmiHeader.biHeight < 0 ? -info->bmiHeader.biHeight : info->bmiHeader.biHeight;
    if (!Create32(info->bmiHeader.biWidth, h)) return FALSE;
    HDC dc = CreateCompatibleDC(nullptr);
    int lines = SetDIBits(dc, m_bitmap, 0, static_cast<UINT>(h), bits, info, DIB_RGB_COLORS);
    DeleteDC(dc);
    // TRUE only when SetDIBits converted every row.
    return lines == h;
}

BOOL CDIBSectionLite::SetBitmap(HBITMAP bitmap, HPALETTE palette)
{
    BITMAP bm{};
    if (!bitmap || !GetObjectA(bitmap, sizeof bm, &bm) || !Create32(bm.bmWidth, bm.bmHeight)) return FALSE;
    BITMAPINFO bi{};
    // The section's own 32-bit bottom-up header is the target format, so GetDIBits converts any
    // source bitmap straight into m_bits.
    bi.bmiHeader = m_info;
    HDC dc = CreateCompatibleDC(nullptr);
    int lines = ::GetDIBits(dc, bitmap, 0, static_cast<UINT>(bm.bmHeight), m_bits, &bi, DIB_RGB_COLORS);
    DeleteDC(dc);
    // The palette is copied, so the caller keeps its own handle; it is set even when fewer rows
    // than expected were copied.
    if (palette) SetPalette(palette);
    return lines == bm.bmHeight;
}

BOOL CDIBSectionLite::CreateGradientBmp(int width, int height, COLORREF from, COLORREF to, BOOL vertical)
{
    if (!Create32(width, height)) return FALSE;
    DWORD* px = static_cast<DWORD*>(m_bits);
    int steps = vertical ? height : width;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Rows are stored bottom-up: the top of the picture is the last row in memory.
            int i = vertical ? y : x;
            // Divisor example: with width 256 and a horizontal red ramp from 0 to 255, d is 255
            // and x = 128 gives 255*128/255 = 128. With a single step, d is 1 and i stays 0, so
            // the whole bitmap is the from colour.
            int d = steps > 1 ? steps - 1 : 1;
            int r = GetRValue(from) + (GetRValue(to) - GetRValue(from)) * i / d;
            int g = GetGValue(from) + (GetGValue(to) - GetGValue(from)) * i / d;
            int b = GetBValue(from) + (GetBValue(to) - GetBValue(from)) * i / d;
            // Red goes in bits 16-23 and blue in bits 0-7, the channel order of a 32-bit DIB
            // pixel, which is the reverse of COLORREF.
            px[static_cast<size_t>(height - 1 - y) * width + x] = (DWORD(r) << 16) | (DWORD(g) << 8) | DWORD(b);
        }
    return TRUE;
}

BOOL CDIBSectionLite::SetPalette(HPALETTE palette)
{
    if (!palette) return FALSE;
    WORD n = 0;
    // For a palette, GetObjectA fills a WORD with its entry count; a palette with no entries is
    // refused.
    if (!GetObjectA(palette, sizeof n, &n) || !n) return FALSE;
    std::vector<BYTE> mem(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * n);
    LOGPALETTE* lp = reinterpret_cast<LOGPALETTE*>(mem.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = n;
    // The entries are copied into a new palette, so the caller's handle is neither kept nor freed.
    GetPaletteEntries(palette, 0, n, lp->palPalEntry);
    return SetLogPalette(lp);
}

BOOL CDIBSectionLite::SetLogPalette(const LOGPALETTE* palette)
{
    if (!palette || !palette->palNumEntries) return FALSE;
    HPALETTE p = CreatePalette(palette);
    if (!p) return FALSE;
    // The old palette is freed only once the new one exists, so a failed CreatePalette keeps the
    // current one.
    if (m_palette) ::DeleteObject(m_palette);
    m_palette = p;
    return TRUE;
}

HPALETTE CDIBSectionLite::CreateHalftonePalette()
{
    // The returned palette is not stored in the object; the caller owns it and must delete it.
    HDC screen = GetDC(nullptr);
    HPALETTE p = ::CreateHalftonePalette(screen);
    ReleaseDC(nullptr, screen);
    return p;
}
