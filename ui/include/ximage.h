// Images decoded from memory: BMP, GIF (every frame of an animation), JPEG and PNG.
// CxMemFile is the memory file the decoder reads from; CxImage holds the decoded frames as 32-bit
// pixels and draws them; CxImageEx adds the one-call load from a byte buffer the pages use.
#pragma once

#include "ui_api.h"
#include <vector>

enum {
    CXIMAGE_FORMAT_UNKNOWN = 0,  // find the format from the data's signature
    CXIMAGE_FORMAT_BMP = 1,
    CXIMAGE_FORMAT_GIF = 2,
    CXIMAGE_FORMAT_JPG = 3,
    CXIMAGE_FORMAT_PNG = 4,
};

// The format named by the first bytes of the data, CXIMAGE_FORMAT_UNKNOWN when none matches.
VLT_UI_API DWORD CxDetectImageType(const BYTE* data, DWORD size);

class VLT_UI_API CxFile {
public:
    virtual ~CxFile() = default;
    virtual bool Close() = 0;
    virtual size_t Read(void* buffer, size_t size, size_t count) = 0;
    virtual size_t Write(const void* buffer, size_t size, size_t count) = 0;
    virtual bool Seek(long offset, int origin) = 0;
    virtual long Tell() = 0;
    virtual long Size() = 0;
    virtual bool Flush() = 0;
    virtual bool Eof() = 0;
    virtual long Error() = 0;
    virtual bool PutC(unsigned char c) = 0;
    virtual long GetC() = 0;
};

// A file in memory. Open(nullptr) starts an empty, growing buffer owned by the file; Open(buffer, size)
// reads and writes the caller's bytes in place (and never past size).
class VLT_UI_API CxMemFile : public CxFile {
public:
    CxMemFile(BYTE* buffer = nullptr, DWORD size = 0);
    ~CxMemFile() override;
    CxMemFile(const CxMemFile&) = delete;
    CxMemFile& operator=(const CxMemFile&) = delete;

    bool Open();
    bool Close() override;
    size_t Read(void* buffer, size_t size, size_t count) override;
    size_t Write(const void* buffer, size_t size, size_t count) override;
    bool Seek(long offset, int origin) override;   // SEEK_SET, SEEK_CUR, SEEK_END
    long Tell() override { return m_position; }
    long Size() override { return m_size; }
    bool Flush() override { return true; }
    bool Eof() override { return m_position >= m_size; }
    long Error() override { return m_error ? 1 : 0; }
    bool PutC(unsigned char c) override { return Write(&c, 1, 1) == 1; }
    long GetC() override;
    // The bytes (valid until the next write or Close).
    const BYTE* GetBuffer() const { return m_buffer; }

private:
    bool Grow(long needed);
    BYTE* m_buffer;
    long m_size;
    long m_capacity;
    long m_position = 0;
    bool m_owned;
    bool m_error = false;
};

class VLT_UI_API CxImage {
public:
    explicit CxImage(DWORD imagetype = CXIMAGE_FORMAT_UNKNOWN);
    virtual ~CxImage();
    CxImage(const CxImage&) = delete;
    CxImage& operator=(const CxImage&) = delete;

    // Decodes the rest of the file (or the bytes) as the given format; CXIMAGE_FORMAT_UNKNOWN takes
    // the format from the signature. On failure the image is left empty and GetLastError says why.
    bool Decode(CxFile* file, DWORD imagetype);
    bool Decode(const BYTE* data, DWORD size, DWORD imagetype);
    // Decodes a resource of the module (the resource module when null).
    bool LoadResource(HRSRC resource, DWORD imagetype, HMODULE module = nullptr);
    void Destroy();

    bool IsValid() const { return !m_frames.empty(); }
    DWORD GetWidth() const { return m_width; }
    DWORD GetHeight() const { return m_height; }
    DWORD GetType() const { return m_type; }
    const char* GetLastError() const { return m_lastError; }

    // Animation: frame count (1 for still images), the frame drawn by Draw and its delay in ms.
    long GetNumFrames() const { return static_cast<long>(m_frames.size()); }
    long GetFrame() const { return m_frame; }
    void SetFrame(long frame);
    DWORD GetFrameDelay(long frame) const;
    // Pixels of a frame, top-down rows, 0xAARRGGBB (alpha 0 = transparent); nullptr outside the range.
    const DWORD* GetFrameBits(long frame) const;
    // 0xAARRGGBB of a pixel of the current frame; 0 outside the image.
    DWORD GetPixelARGB(long x, long y) const;
    bool HasAlpha() const { return m_hasAlpha; }

    // Draws the current frame at (x, y), stretched to cx × cy when given; transparent pixels are
    // blended when the system offers AlphaBlend, otherwise drawn over the given background colour.
    long Draw(HDC dc, long x = 0, long y = 0, long cx = -1, long cy = -1);
    void SetBkColor(COLORREF c) { m_bk = c; }

protected:
    DWORD m_type;
    DWORD m_width = 0;
    DWORD m_height = 0;
    long m_frame = 0;
    bool m_hasAlpha = false;
    COLORREF m_bk = RGB(255, 255, 255);
    std::vector<std::vector<DWORD>> m_frames;
    std::vector<DWORD> m_delays;
    const char* m_lastError = "";
};

class VLT_UI_API CxImageEx : public CxImage {
public:
    explicit CxImageEx(DWORD imagetype = CXIMAGE_FORMAT_UNKNOWN) : CxImage(imagetype) {}
    // Decodes a copy of the bytes through a memory file; non-zero on success.
    int LoadFromBuffer(const BYTE* data, DWORD size, DWORD imagetype);
};
