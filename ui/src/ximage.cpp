// Image decoding through Debian's stb_image (the one place its implementation is compiled).
#include "ximage.h"
#include "gdi_extras.h"

#include "fw/app.h"
#include "fw/handles.h"
#include "fw/startup_trace.h"
#include <cstdlib>
#include <cstring>

namespace {

// Decoded images are capped well below what a 32-bit process can hold, so a hostile header (a huge
// canvas, thousands of frames) fails cleanly instead of exhausting the address space.
const size_t kMaxImageBytes = 256u * 1024u * 1024u;
// Limit on each side, passed to stb through STBI_MAX_DIMENSIONS and checked again in Decode.
const int kMaxSide = 16384;
// Limit on the number of GIF frames Decode accepts.
const size_t kMaxFrames = 4096;

// Refusing a request above the cap makes stb's own allocation fail, so it reports an error; for
// example, 20000 by 20000 pixels at 4 bytes each is 1.6 billion bytes, far over the 268435456-byte
// cap.
void* CappedMalloc(size_t n) { return n <= kMaxImageBytes ? std::malloc(n) : nullptr; }
void* CappedRealloc(void* p, size_t n) { return n <= kMaxImageBytes ? std::realloc(p, n) : nullptr; }

}  // namespace

#define STBI_MALLOC(sz) CappedMalloc(sz)
#define STBI_REALLOC(p, newsz) CappedRealloc(p, newsz)
#define STBI_FREE(p) std::free(p)
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_ONLY_BMP
#define STBI_ONLY_GIF
#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#define STBI_MAX_DIMENSIONS kMaxSide
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wtype-limits"
#include <stb_image.h>
#pragma GCC diagnostic pop

// Chooses a format from leading magic bytes, each test guarded by the size it reads: "BM",
// "GIF87a" or "GIF89a", a JPEG start-of-image marker followed by 0xFF, or the standard eight-byte
// PNG signature.
DWORD CxDetectImageType(const BYTE* data, DWORD size)
{
    if (!data) return CXIMAGE_FORMAT_UNKNOWN;
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') return CXIMAGE_FORMAT_BMP;
    if (size >= 6 && !memcmp(data, "GIF8", 4) && (data[4] == '7' || data[4] == '9') && data[5] == 'a')
        return CXIMAGE_FORMAT_GIF;
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return CXIMAGE_FORMAT_JPG;
    if (size >= 8 && !memcmp(data, "\x89PNG\r\n\x1a\n", 8)) return CXIMAGE_FORMAT_PNG;
    return CXIMAGE_FORMAT_UNKNOWN;
}

// ---------------------------------------------------------------------------------------------
// CxMemFile

CxMemFile::CxMemFile(BYTE* buffer, DWORD size)
    : m_buffer(buffer), m_size(buffer ? static_cast<long>(size) : 0), m_capacity(m_size), m_owned(buffer == nullptr)
{
}

// Close frees the buffer only if this object owns it.
CxMemFile::~CxMemFile() { Close(); }

// Allowed only when there is no buffer yet; it starts an empty buffer owned by this object that
// Write can grow.
bool CxMemFile::Open()
{
    if (m_buffer) return false;
    m_owned = true;
    m_size = m_capacity = m_position = 0;
    m_error = false;
    return true;
}

bool CxMemFile::Close()
{
    // After this the object is empty and owns nothing, so Open can be called again.
    if (m_owned) std::free(m_buffer);
    m_buffer = nullptr;
    m_size = m_capacity = m_position = 0;
    m_owned = true;
    return true;
}

size_t CxMemFile::Read(void* buffer, size_t size, size_t count)
{
    // Only whole items are copied: with 10 bytes left, size 4 and count 5, two items (8 bytes) are
    // read and the position moves on by 8.
    if (!buffer || !size || !count || m_position >= m_size) return 0;
    size_t available = static_cast<size_t>(m_size - m_position);
    size_t items = available / size < count ? available / size : count;
    memcpy(buffer, m_buffer + m_position, items * size);
    m_position += static_cast<long>(items * size);
    return items;
}

// Capacity doubles from the current value, or from 4096 when it is zero: needing 10000 gives 4096,
// then 8192, then 16384; the check before each doubling keeps the long from overflowing.
bool CxMemFile::Grow(long needed)
{
    if (needed <= m_capacity) return true;
    if (!m_owned) return false;  // the caller's buffer has a fixed size
    long capacity = m_capacity ? m_capacity : 4096;
    while (capacity < needed) {
        if (capacity > 0x3FFFFFFF) return false;
        capacity *= 2;
    }
    BYTE* p = static_cast<BYTE*>(std::realloc(m_buffer, static_cast<size_t>(capacity)));
    if (!p) return false;
    m_buffer = p;
    m_capacity = capacity;
    return true;
}

size_t CxMemFile::Write(const void* buffer, size_t size, size_t count)
{
    if (!buffer || !size || !count) return 0;
    // Guards size * count against overflowing a signed 32-bit count; a write is either done in
    // full or not at all, and a failure sets m_error.
    if (count > 0x7FFFFFFFu / size) { m_error = true; return 0; }
    long bytes = static_cast<long>(size * count);
    if (m_position > 0x7FFFFFFF - bytes || !Grow(m_position + bytes)) { m_error = true; return 0; }
    memcpy(m_buffer + m_position, buffer, static_cast<size_t>(bytes));
    m_position += bytes;
    // Writing past the end extends the logical size to the new position.
    if (m_position > m_size) m_size = m_position;
    return count;
}

bool CxMemFile::Seek(long offset, int origin)
{
    // An unknown origin becomes -1 and the seek fails; the target is computed in long long and
    // must lie between 0 and the size, inclusive of the end.
    long base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? m_position : origin == SEEK_END ? m_size : -1;
    if (base < 0) return false;
    long long target = static_cast<long long>(base) + offset;
    if (target < 0 || target > m_size) return false;
    m_position = static_cast<long>(target);
    return true;
}

long CxMemFile::GetC()
{
    if (m_position >= m_size) return EOF;
    // Bytes come back as 0 to 255, so no data byte can be mistaken for EOF.
    return m_buffer[m_position++];
}

// ---------------------------------------------------------------------------------------------
// CxImage

namespace {

// Turns stb's byte order R, G, B, A into 0xAARRGGBB words; bytes 10, 20, 30, 128 give 0x800A141E.
// hasAlpha is only ever set to true here, and Destroy clears it.
void ToARGB(const stbi_uc* rgba, size_t pixels, std::vector<DWORD>& out, bool& hasAlpha)
{
    out.resize(pixels);
    for (size_t i = 0; i < pixels; ++i) {
        const stbi_uc* p = rgba + i * 4;
        if (p[3] != 255) hasAlpha = true;
        out[i] = (DWORD(p[3]) << 24) | (DWORD(p[0]) << 16) | (DWORD(p[1]) << 8) | p[2];
    }
}

// stb fills a cut BMP or JPEG with zeros and reports success; these checks make truncation an error.
bool WholeImagePresent(const BYTE* data, DWORD size, DWORD type)
{
    if (type == CXIMAGE_FORMAT_BMP) {
        // At least the 14-byte file header and a 12-byte core header are needed before any field
        // is read.
        if (size < 14 + 12) return false;
        // Pixel-data offset at byte 10 and info-header size at byte 14, both little-endian.
        DWORD offBits = data[10] | (data[11] << 8) | (data[12] << 16) | (DWORD(data[13]) << 24);
        DWORD headerSize = data[14] | (data[15] << 8) | (data[16] << 16) | (DWORD(data[17]) << 24);
        if (headerSize < 12 || headerSize > size - 14 || offBits > size) return false;
        long long w, h;
        int bpp;
        DWORD compression = 0;
        // A 12-byte header has 16-bit fields; larger headers have signed 32-bit width and height,
        // where a negative height marks a top-down image.
        if (headerSize == 12) {
            w = data[18] | (data[19] << 8);
            h = static_cast<short>(data[20] | (data[21] << 8));
            bpp = data[24] | (data[25] << 8);
        } else {
            if (headerSize < 40) return false;
            w = static_cast<LONG>(data[18] | (data[19] << 8) | (data[20] << 16) | (DWORD(data[21]) << 24));
            h = static_cast<LONG>(data[22] | (data[23] << 8) | (data[24] << 16) | (DWORD(data[25]) << 24));
            bpp = data[28] | (data[29] << 8);
            compression = data[30] | (data[31] << 8) | (data[32] << 16) | (DWORD(data[33]) << 24);
        }
        if (w <= 0 || h == 0 || bpp <= 0 || bpp > 32) return false;
        if (h < 0) h = -h;
        if (compression == BI_RLE8 || compression == BI_RLE4) return true;  // stb refuses these itself
        // Rows are padded to 4 bytes: width 3 at 24 bits is 72 bits, (72 + 31) / 32 = 3 words, 12
        // bytes per row, so two rows need offBits + 24 bytes to be present.
        long long stride = ((w * bpp + 31) / 32) * 4;
        return static_cast<long long>(offBits) + stride * h <= static_cast<long long>(size);
    }
    if (type == CXIMAGE_FORMAT_JPG) {
        // The end-of-image marker, allowing for padding some writers leave after it.
        DWORD scanFrom = size > 4096 ? size - 4096 : 2;
        for (DWORD i = size - 1; i > scanFrom; --i)
            if (data[i - 1] == 0xFF && data[i] == 0xD9) return true;
        return false;
    }
    // The search starts at size - 8 so that "IEND" and its 4-byte checksum both fit, and goes no
    // lower than offset 8, just past the signature.
    if (type == CXIMAGE_FORMAT_PNG) {
        // stb stops at the end chunk without reading its checksum: the whole end chunk must be there.
        for (DWORD i = size >= 8 ? size - 8 : 0; i >= 8; --i)
            if (!memcmp(data + i, "IEND", 4)) return true;
        return false;
    }
    return true;  // the GIF reader stops with an error at the end of the data
}

}  // namespace

CxImage::CxImage(DWORD imagetype) : m_type(imagetype) {}

CxImage::~CxImage() { Destroy(); }

void CxImage::Destroy()
{
    // m_type and m_lastError are left as they are, so the error set by a failed load outlives the
    // cleared image.
    m_frames.clear();
    m_delays.clear();
    m_width = m_height = 0;
    m_frame = 0;
    m_hasAlpha = false;
}

bool CxImage::Decode(CxFile* file, DWORD imagetype)
{
    if (!file) { m_lastError = "no file"; return false; }
    // Decoding starts at the file's current position: with Tell at 100 and Size 1100, 1000 bytes
    // are read, and a short read passes on only what was actually read.
    long start = file->Tell();
    long size = file->Size() - start;
    if (size <= 0) { Destroy(); m_lastError = "empty file"; return false; }
    std::vector<BYTE> bytes(static_cast<size_t>(size));
    size_t got = file->Read(bytes.data(), 1, bytes.size());
    return Decode(bytes.data(), static_cast<DWORD>(got), imagetype);
}

bool CxImage::Decode(const BYTE* data, DWORD size, DWORD imagetype)
{
    VltTrace::CImageSpan span;
    // Clearing first means every failure below leaves an empty image.
    Destroy();
    DWORD detected = CxDetectImageType(data, size);
    if (detected == CXIMAGE_FORMAT_UNKNOWN) { m_lastError = "unknown image format"; return false; }
    // CXIMAGE_FORMAT_UNKNOWN as the requested type accepts whatever format was detected.
    if (imagetype != CXIMAGE_FORMAT_UNKNOWN && imagetype != detected) {
        m_lastError = "data is not of the requested format";
        return false;
    }
    // stb takes the length as an int.
    if (size > 0x7FFFFFFF) { m_lastError = "too large"; return false; }
    if (!WholeImagePresent(data, size, detected)) { m_lastError = "truncated image data"; return false; }
    int len = static_cast<int>(size);
    int w = 0, h = 0, comp = 0;
    // Only the header is read here, so oversized images are refused before any pixels are decoded:
    // 8192 by 8192 at 4 bytes is exactly the cap and passes, while 8193 rows would not.
    if (!stbi_info_from_memory(data, len, &w, &h, &comp) || w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide ||
        static_cast<size_t>(w) * static_cast<size_t>(h) * 4 > kMaxImageBytes) {
        m_lastError = "corrupt or unsupported image";
        return false;
    }
    const size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);

    if (detected == CXIMAGE_FORMAT_GIF) {
        // Frames are collected one by one so that "restore to previous" always sees the frame two back
        // inside our own storage, and the total stays under the cap.
        std::vector<std::vector<stbi_uc>> raw;
        stbi__context ctx;
        stbi__start_mem(&ctx, data, len);
        stbi__gif g;
        memset(&g, 0, sizeof g);
        int c = 0;
        bool failed = false;
        for (;;) {
            // Stays null for the first two frames, then points at the frame two before the one
            // being decoded.
            stbi_uc* twoBack = raw.size() >= 2 ? raw[raw.size() - 2].data() : nullptr;
            stbi_uc* u = stbi__gif_load_next(&ctx, &g, &c, 4, twoBack);
            // stb returns the context's own address as its end marker, so the test compares
            // addresses.
            if (u == reinterpret_cast<stbi_uc*>(&ctx)) break;  // trailer: end of the animation
            // Damaged or cut data anywhere (stb reads zeros past the end) fails the whole image, so a
            // truncated file never shows as a shorter animation.
            if (!u || g.w != w || g.h != h || raw.size() >= kMaxFrames ||
                (raw.size() + 1) * pixels * 4 > kMaxImageBytes) {
                failed = true;
                break;
            }
            // The frame's pixels are copied out of stb's buffer into storage owned here.
            raw.emplace_back(u, u + pixels * 4);
            // Delays that are not positive are stored as 0, and exactly one delay is kept for each
            // frame.
            m_delays.push_back(g.delay > 0 ? static_cast<DWORD>(g.delay) : 0);
        }
        // stb's working buffers are freed whether decoding ended at the trailer or failed.
        STBI_FREE(g.out);
        STBI_FREE(g.history);
        STBI_FREE(g.background);
        // An empty list means the trailer came before any frame.
        if (failed || raw.empty()) {
            Destroy();
            m_lastError = "corrupt GIF data";
            return false;
        }
        // Conversion starts only after every frame has been accepted, so m_frames is filled only
        // on success.
        m_frames.resize(raw.size());
        for (size_t i = 0; i < raw.size(); ++i) ToARGB(raw[i].data(), pixels, m_frames[i], m_hasAlpha);
    } else {
        // Four channels are forced so that ToARGB can read 4 bytes per pixel.
        stbi_uc* rgba = stbi_load_from_memory(data, len, &w, &h, &comp, 4);
        if (!rgba) { m_lastError = "corrupt image data"; return false; }
        m_frames.resize(1);
        ToARGB(rgba, pixels, m_frames[0], m_hasAlpha);
        stbi_image_free(rgba);
        // The single delay of 0 keeps m_delays the same length as m_frames.
        m_delays.push_back(0);
    }
    m_width = static_cast<DWORD>(w);
    m_height = static_cast<DWORD>(h);
    // The stored type changes only on success.
    m_type = detected;
    m_lastError = "";
    return true;
}

bool CxImage::LoadResource(HRSRC resource, DWORD imagetype, HMODULE module)
{
    VltTrace::CImageSpan span;
    // Without a module, the application's resource module is used; the locked resource bytes are
    // decoded where they are, without a copy.
    if (!module) module = AfxGetResourceHandle();
    if (!resource) { Destroy(); m_lastError = "no resource"; return false; }
    HGLOBAL h = ::LoadResource(module, resource);
    DWORD size = ::SizeofResource(module, resource);
    const BYTE* p = h ? static_cast<const BYTE*>(::LockResource(h)) : nullptr;
    if (!p || !size) { Destroy(); m_lastError = "resource cannot be loaded"; return false; }
    return Decode(p, size, imagetype);
}

void CxImage::SetFrame(long frame)
{
    // A frame outside the range is ignored and the current frame stays as it was.
    if (frame >= 0 && frame < GetNumFrames()) m_frame = frame;
}

DWORD CxImage::GetFrameDelay(long frame) const
{
    return frame >= 0 && frame < GetNumFrames() ? m_delays[static_cast<size_t>(frame)] : 0;
}

const DWORD* CxImage::GetFrameBits(long frame) const
{
    return frame >= 0 && frame < GetNumFrames() ? m_frames[static_cast<size_t>(frame)].data() : nullptr;
}

DWORD CxImage::GetPixelARGB(long x, long y) const
{
    if (!IsValid() || x < 0 || y < 0 || x >= static_cast<long>(m_width) || y >= static_cast<long>(m_height)) return 0;
    // Pixels are stored row by row from the top: at width 100, pixel (5,2) is index 205.
    return m_frames[static_cast<size_t>(m_frame)][static_cast<size_t>(y) * m_width + static_cast<size_t>(x)];
}

long CxImage::Draw(HDC dc, long x, long y, long cx, long cy)
{
    if (!dc || !IsValid()) return 0;
    // A negative size means the image's own size; otherwise the frame is stretched to cx by cy.
    if (cx < 0) cx = static_cast<long>(m_width);
    if (cy < 0) cy = static_cast<long>(m_height);
    const std::vector<DWORD>& src = m_frames[static_cast<size_t>(m_frame)];

    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = static_cast<LONG>(m_width);
    // A negative height declares a top-down DIB, which matches the row order of the frames.
    bi.bmiHeader.biHeight = -static_cast<LONG>(m_height);
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;

    vltui::AlphaBlendFn alphaBlend = vltui::AlphaBlendEntry();
    // Per-pixel blending is used only when the image has transparency and AlphaBlend is available;
    // every other case falls through to the flattened copy.
    if (m_hasAlpha && alphaBlend) {
        void* bits = nullptr;
        CBitmapHandle dib(CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
        if (!dib) return 0;
        DWORD* dst = static_cast<DWORD*>(bits);
        for (size_t i = 0; i < src.size(); ++i) {
            DWORD p = src[i], a = p >> 24;
            // AlphaBlend with AC_SRC_ALPHA needs premultiplied colours: red 200 at alpha 128
            // becomes 200 * 128 / 255 = 100.
            DWORD r = ((p >> 16) & 0xFF) * a / 255, g = ((p >> 8) & 0xFF) * a / 255, b = (p & 0xFF) * a / 255;
            dst[i] = (a << 24) | (r << 16) | (g << 8) | b;
        }
        HDC mem = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(mem, dib);
        // A constant alpha of 255 leaves the blend to the per-pixel alpha alone.
        BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        BOOL ok = alphaBlend(dc, x, y, cx, cy, mem, 0, 0, static_cast<int>(m_width), static_cast<int>(m_height), bf);
        // The DIB is selected out before the memory DC is deleted, and its handle is released when
        // dib goes out of scope.
        SelectObject(mem, old);
        DeleteDC(mem);
        return ok ? 1 : 0;
    }

    // Without AlphaBlend (or without transparency) the frame is flattened onto the background colour.
    std::vector<DWORD> flat(src.size());
    // Each channel is mixed with the background by alpha: channel 200 at alpha 128 over 255 gives
    // (25600 + 255 * 127) / 255 = 227, while fully opaque pixels stay unchanged.
    DWORD br = GetRValue(m_bk), bg = GetGValue(m_bk), bb = GetBValue(m_bk);
    for (size_t i = 0; i < src.size(); ++i) {
        DWORD p = src[i], a = p >> 24;
        DWORD r = (((p >> 16) & 0xFF) * a + br * (255 - a)) / 255;
        DWORD g = (((p >> 8) & 0xFF) * a + bg * (255 - a)) / 255;
        DWORD b = ((p & 0xFF) * a + bb * (255 - a)) / 255;
        flat[i] = (r << 16) | (g << 8) | b;
    }
    // COLORONCOLOR drops rows and columns when shrinking instead of blending them; the caller's
    // mode is restored afterwards.
    int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
    int lines = StretchDIBits(dc, x, y, cx, cy, 0, 0, static_cast<int>(m_width), static_cast<int>(m_height),
                              flat.data(), &bi, DIB_RGB_COLORS, SRCCOPY);
    SetStretchBltMode(dc, oldMode);
    return lines > 0 ? 1 : 0;
}

int CxImageEx::LoadFromBuffer(const BYTE* data, DWORD size, DWORD imagetype)
{
    if (!data || !size) { Destroy(); m_lastError = "empty buffer"; return 0; }
    CxMemFile file;
    file.Open();
    // The caller's bytes are copied into a growable memory file, and a short write is reported as
    // out of memory.
    if (file.Write(data, 1, size) != size) { Destroy(); m_lastError = "out of memory"; return 0; }
    // The file is rewound so that Decode reads from the first byte.
    file.Seek(0, SEEK_SET);
    bool ok = Decode(&file, imagetype);
    file.Close();
    return ok ? 1 : 0;
}
