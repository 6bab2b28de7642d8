#include "dib_effects.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// CDIB_Routine_Fire

CDIB_Routine_Fire::CDIB_Routine_Fire() = default;

CDIB_Routine_Fire::~CDIB_Routine_Fire() { Release(); }

void CDIB_Routine_Fire::Release()
{
    delete[] m_pFireBits;
    delete[] m_pYIndexes;
    m_pFireBits = nullptr;
    m_pYIndexes = nullptr;
    m_nCells = 0;
}

void CDIB_Routine_Fire::SetSize(int width, int height)
{
    m_nWidth = std::max(0, width);
    m_nHeight = std::max(0, height);
    InitFire();
}

void CDIB_Routine_Fire::InitFire()
{
    Release();
    m_nHeight += 3;
    if (m_nWidth < 0) m_nWidth = 0;
    m_nCells = static_cast<long>(m_nWidth) * m_nHeight;
    m_pYIndexes = new int[static_cast<size_t>(m_nHeight)];
    m_pFireBits = new BYTE[static_cast<size_t>(std::max(1L, m_nCells))];
    memset(m_pFireBits, 0, static_cast<size_t>(std::max(1L, m_nCells)));
    for (int y = 0; y < m_nHeight; ++y) m_pYIndexes[y] = y * m_nWidth;
    InitPallette();
    ClrHotSpots();
}

void CDIB_Routine_Fire::InitPallette()
{
    struct Rgb { int r, g, b; };
    auto split = [](COLORREF c) { return Rgb{GetRValue(c), GetGValue(c), GetBValue(c)}; };
    auto pixel = [](int r, int g, int b) {
        return (DWORD(r & 0xFF) << 16) | (DWORD(g & 0xFF) << 8) | DWORD(b & 0xFF);
    };

    int firstN = 0;
    for (int s = 1; s <= 3; ++s) {
        Rgb from = split(m_Colors[s - 1]), to = split(m_Colors[s]);
        int dr = to.r - from.r, dg = to.g - from.g, db = to.b - from.b;
        int n = std::max(std::abs(dr), std::max(std::abs(dg), std::abs(db)));
        if (s == 1) firstN = n;
        for (int i = 0; i < n; ++i) {
            int index = (s - 1) * 85 + i * 85 / n;
            if (index < 255)
                m_Palette[index] = pixel(from.r + i * dr / n, from.g + i * dg / n, from.b + i * db / n);
        }
    }
    for (int i = 0; i < m_nColdCount && i < 256; ++i) m_Palette[i] = 0;

    // The first segment again, squeezed into the entries above the cold ones.
    Rgb from = split(m_Colors[0]), to = split(m_Colors[1]);
    int dr = to.r - from.r, dg = to.g - from.g, db = to.b - from.b;
    int c = 85 - m_nColdCount;
    for (int i = 0; i < firstN && c > 0; ++i) {
        int index = c + i * c / firstN;
        if (index >= 0 && index < 256)
            m_Palette[index] = pixel(from.r + i * dr / firstN, from.g + i * dg / firstN, from.b + i * db / firstN);
    }
}

BYTE CDIB_Routine_Fire::CellAt(long index) const
{
    return m_pFireBits && index >= 0 && index < m_nCells ? m_pFireBits[index] : 0;
}

BYTE CDIB_Routine_Fire::Cell(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return 0;
    return CellAt(static_cast<long>(y) * m_nWidth + x);
}

void CDIB_Routine_Fire::SetCell(int x, int y, BYTE heat)
{
    if (m_pFireBits && x >= 0 && y >= 0 && x < m_nWidth && y < m_nHeight) m_pFireBits[m_pYIndexes[y] + x] = heat;
}

void CDIB_Routine_Fire::ClrHotSpots()
{
    if (m_pFireBits && m_nSparkRow >= 0 && m_nSparkRow < m_nHeight)
        memset(m_pFireBits + m_pYIndexes[m_nSparkRow], 0, static_cast<size_t>(m_nWidth));
}

void CDIB_Routine_Fire::SetHotSpots()
{
    if (!m_pFireBits || m_nSparkRow < 0 || m_nSparkRow >= m_nHeight) return;
    ClrHotSpots();
    BYTE* row = m_pFireBits + m_pYIndexes[m_nSparkRow];
    int longest = std::max(1, m_nMaxBurn);
    int x = 0;
    while (x < m_nWidth) {
        if (rand() % 101 < m_nChance) {
            int run = rand() % longest + 1;
            while (run-- > 0 && x < m_nWidth) row[x++] = 254;
        }
        x += 1;
    }
}

// Neighbours are taken in the buffer's own order, so the ends of a row see the next and previous rows;
// a neighbour outside the buffer counts as cold.
BYTE CDIB_Routine_Fire::Average(int x, int y) const
{
    long i = static_cast<long>(y) * m_nWidth + x;
    long below = y == m_nHeight - 1 ? i - m_nWidth : i + m_nWidth;
    int sum = CellAt(below) + CellAt(i - m_nWidth) + CellAt(i + 1) + CellAt(i - 1) + CellAt(i + 2) + CellAt(i - 2) +
              CellAt(i);
    return static_cast<BYTE>(sum / 7);
}

void CDIB_Routine_Fire::MakeLines()
{
    if (!m_pFireBits) return;
    for (int x = 0; x < m_nWidth; ++x)
        for (int y = std::max(0, m_nSparkRow); y <= m_nHeight - 2; ++y)
            m_pFireBits[m_pYIndexes[y + 1] + x] = Average(x, y);
}

void CDIB_Routine_Fire::Render(DWORD* pixels, int pixelWidth, int pixelHeight)
{
    if (!pixels || !m_pFireBits || m_nWidth <= 0 || pixelWidth <= 0 || pixelHeight <= 0) return;
    SetHotSpots();
    MakeLines();
    // The output never leaves the caller's buffer, whatever the fire's size.
    int rows = std::min(m_nHeight - 3, pixelHeight);
    int cols = std::min(m_nWidth, pixelWidth);
    const int blend = m_nBlend;
    for (int y = 0; y < rows; ++y) {
        const BYTE* heat = m_pFireBits + m_pYIndexes[y + 3];
        BYTE* out = reinterpret_cast<BYTE*>(pixels + static_cast<ptrdiff_t>(y) * pixelWidth);
        for (int x = 0; x < cols; ++x, out += 4) {
            DWORD colour = m_Palette[heat[x]];
            out[0] = FireBlendByte(static_cast<int>(colour & 0xFF), out[0], blend);
            out[1] = FireBlendByte(static_cast<int>((colour >> 8) & 0xFF), out[1], blend);
            out[2] = FireBlendByte(static_cast<int>((colour >> 16) & 0xFF), out[2], blend);
        }
    }
}
