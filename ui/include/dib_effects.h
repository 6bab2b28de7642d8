// Images and effects of the UI library: the skin image, the 32-bit DIB, decoded images and the fire
// effect rendered into a 32-bit pixel buffer.
#pragma once

#include "ui_api.h"
#include "isl_dib.h"
#include "dib_section_lite.h"
#include "ximage.h"

// new = ((colour − old) × factor + old × 256) >> 8 for one byte: factor 256 gives the colour, 0 keeps old.
inline BYTE FireBlendByte(int colour, int old, int factor)
{
    return static_cast<BYTE>((((colour - old) * factor) + (old << 8)) >> 8);
}

// A fire: a heat buffer of one byte per cell fed by random hot spots in its spark row, each frame
// averaging the heat upward, shown through a black-red-yellow-white palette blended onto the pixels.
class VLT_UI_API CDIB_Routine_Fire {
public:
    CDIB_Routine_Fire();
    ~CDIB_Routine_Fire();
    CDIB_Routine_Fire(const CDIB_Routine_Fire&) = delete;
    CDIB_Routine_Fire& operator=(const CDIB_Routine_Fire&) = delete;

    // Sets the fire's size and calls InitFire.
    void SetSize(int width, int height);
    void InitFire();
    void InitPallette();
    void SetHotSpots();
    void ClrHotSpots();
    void MakeLines();
    BYTE Average(int x, int y) const;
    void Render(DWORD* pixels, int pixelWidth, int pixelHeight);

    // The heat of a cell (0 outside the buffer) and a way to set one.
    BYTE Cell(int x, int y) const;
    void SetCell(int x, int y, BYTE heat);
    DWORD PaletteEntry(int i) const { return i >= 0 && i < 256 ? m_Palette[i] : 0; }

    int m_nColdCount = 50;
    int m_nWidth = 0;
    int m_nHeight = 0;       // buffer rows: the height asked for + 3 after InitFire
    int m_nSparkRow = 2;
    int m_nChance = 10;      // percent per position
    int m_nMaxBurn = 35;     // longest run of new hot cells
    int m_nBlend = 255;      // out of 256
    COLORREF m_Colors[4] = {0x000000, 0x0000FF, 0x00FFFF, 0xFFFFFF};
    // Use the SSE2 loops where the processor has them (false: the plain loops everywhere; both give
    // the same frames).
    bool m_bVector = true;

private:
    void Release();
    BYTE CellAt(long index) const;
    BYTE* m_pFireBits = nullptr;
    DWORD m_Palette[256] = {};
    int* m_pYIndexes = nullptr;
    long m_nCells = 0;
    BYTE* m_pScratch = nullptr;  // three rows of old heat for MakeLines
    int m_nScratchWidth = 0;
};
