// The fire gives the very frames of its first, plain implementation, kept here as the reference:
// for the same random seed both draw the same pixels, byte for byte, frame after frame, for the
// burn-in page's size, the benchmark's, narrow fires whose rows end inside a vector step, other
// spark rows and blend factors, with the SSE2 loops and without.
#include "dib_effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The first implementation: one column at a time, every neighbour read through a bounds check.
class CReferenceFire {
public:
    ~CReferenceFire() { Release(); }
    // Negative sizes become 0 before the buffers are built.
    void SetSize(int width, int height)
    {
        m_nWidth = std::max(0, width);
        m_nHeight = std::max(0, height);
        InitFire();
    }
    // Allocates three rows beyond the visible height, and Render draws heat row y + 3 into pixel
    // row y. Each call adds the three rows to m_nHeight again, so SetSize sets the height before
    // calling it.
    void InitFire()
    {
        Release();
        m_nHeight += 3;
        m_nCells = static_cast<long>(m_nWidth) * m_nHeight;
        m_pYIndexes = new int[static_cast<size_t>(m_nHeight)];
        // At least one byte is allocated, so a zero-width fire still has a buffer.
        m_pFireBits = new BYTE[static_cast<size_t>(std::max(1L, m_nCells))];
        memset(m_pFireBits, 0, static_cast<size_t>(std::max(1L, m_nCells)));
        for (int y = 0; y < m_nHeight; ++y) m_pYIndexes[y] = y * m_nWidth;
        InitPallette();
        ClrHotSpots();
    }
    // Fills three 85-entry segments between the four colours, stepping as many times as the
    // largest channel difference. From m_Colors[0] to m_Colors[1] only red changes, by 255, so n =
    // 255 and step i lands on entry i·85/255. The first m_nColdCount entries are then blackened,
    // and that first ramp is squeezed into entries 35 to 69 (c = 85 − 50 = 35, index 35 +
    // i·35/255). Entry 255 is never written.
    void InitPallette()
    {
        struct Rgb { int r, g, b; };
        auto split = [](COLORREF c) { return Rgb{GetRValue(c), GetGValue(c), GetBValue(c)}; };
        // Pixels hold red in bits 16–23 and blue in the low byte, so in memory byte 0 is blue and
        // byte 2 red.
        auto pixel = [](int r, int g, int b) { return (DWORD(r & 0xFF) << 16) | (DWORD(g & 0xFF) << 8) | DWORD(b & 0xFF); };
        int firstN = 0;
        for (int s = 1; s <= 3; ++s) {
            Rgb from = split(m_Colors[s - 1]), to = split(m_Colors[s]);
            int dr = to.r - from.r, dg = to.g - from.g, db = to.b - from.b;
            int n = std::max(std::abs(dr), std::max(std::abs(dg), std::abs(db)));
            if (s == 1) firstN = n;
            for (int i = 0; i < n; ++i) {
                int index = (s - 1) * 85 + i * 85 / n;
                if (index < 255) m_Palette[index] = pixel(from.r + i * dr / n, from.g + i * dg / n, from.b + i * db / n);
            }
        }
        for (int i = 0; i < m_nColdCount && i < 256; ++i) m_Palette[i] = 0;
        Rgb from = split(m_Colors[0]), to = split(m_Colors[1]);
        int dr = to.r - from.r, dg = to.g - from.g, db = to.b - from.b;
        int c = 85 - m_nColdCount;
        for (int i = 0; i < firstN && c > 0; ++i) {
            int index = c + i * c / firstN;
            if (index >= 0 && index < 256)
                m_Palette[index] = pixel(from.r + i * dr / firstN, from.g + i * dg / firstN, from.b + i * db / firstN);
        }
    }
    // Reads by flat index and returns 0 only outside the whole buffer, so x ± 1 and x ± 2 at a
    // row's end read the neighbouring row rather than 0.
    BYTE CellAt(long index) const { return m_pFireBits && index >= 0 && index < m_nCells ? m_pFireBits[index] : 0; }
    BYTE Cell(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return 0;
        return CellAt(static_cast<long>(y) * m_nWidth + x);
    }
    void ClrHotSpots()
    {
        if (m_pFireBits && m_nSparkRow >= 0 && m_nSparkRow < m_nHeight)
            memset(m_pFireBits + m_pYIndexes[m_nSparkRow], 0, static_cast<size_t>(m_nWidth));
    }
    // At each column, a draw of rand() % 101 below m_nChance starts a run of 1 to m_nMaxBurn cells
    // at 254, and one more column is always skipped after it. The fire under test has to call rand
    // in this same order for the frames to match.
    void SetHotSpots()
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
    // Mean of seven cells, truncated: the cell, the one below (above on the last row), the one
    // above, and two on each side by flat index. Seven cells at 254 sum to 1778, giving 254.
    BYTE Average(int x, int y) const
    {
        long i = static_cast<long>(y) * m_nWidth + x;
        long below = y == m_nHeight - 1 ? i - m_nWidth : i + m_nWidth;
        int sum = CellAt(below) + CellAt(i - m_nWidth) + CellAt(i + 1) + CellAt(i - 1) + CellAt(i + 2) + CellAt(i - 2) + CellAt(i);
        return static_cast<BYTE>(sum / 7);
    }
    // Goes column by column, each from the spark row up, writing row y + 1 from row y. Columns to
    // the left already hold this frame's values when a cell reads them and those to the right
    // still hold the last frame's, an order the vector loops must reproduce.
    void MakeLines()
    {
        if (!m_pFireBits) return;
        for (int x = 0; x < m_nWidth; ++x)
            for (int y = std::max(0, m_nSparkRow); y <= m_nHeight - 2; ++y) m_pFireBits[m_pYIndexes[y + 1] + x] = Average(x, y);
    }
    // Each call sparks, advances the heat, then blends. Only rows and columns present in both fire
    // and output are drawn, and byte 3 of every pixel is left as it was.
    void Render(DWORD* pixels, int pixelWidth, int pixelHeight)
    {
        if (!pixels || !m_pFireBits || m_nWidth <= 0 || pixelWidth <= 0 || pixelHeight <= 0) return;
        SetHotSpots();
        MakeLines();
        int rows = std::min(m_nHeight - 3, pixelHeight);
        int cols = std::min(m_nWidth, pixelWidth);
        const int blend = m_nBlend;
        for (int y = 0; y < rows; ++y) {
            const BYTE* heat = m_pFireBits + m_pYIndexes[y + 3];
            BYTE* out = reinterpret_cast<BYTE*>(pixels + static_cast<ptrdiff_t>(y) * pixelWidth);
            for (int x = 0; x < cols; ++x, out += 4) {
                DWORD colour = m_Palette[heat[x]];
                // Computes out + (colour − out)·blend/256 with a shift: out 100, colour 200 and
                // blend 128 give (100·128 + 25600) >> 8 = 150. Blend 256 gives the colour and 0
                // leaves out, while other values are cut to the low byte by the cast.
                out[0] = static_cast<BYTE>((((static_cast<int>(colour & 0xFF) - out[0]) * blend) + (out[0] << 8)) >> 8);
                out[1] = static_cast<BYTE>((((static_cast<int>((colour >> 8) & 0xFF) - out[1]) * blend) + (out[1] << 8)) >> 8);
                out[2] = static_cast<BYTE>((((static_cast<int>((colour >> 16) & 0xFF) - out[2]) * blend) + (out[2] << 8)) >> 8);
            }
        }
    }

    // Public so the test can set the same spark row, blend and chance on both fires before
    // SetSize.
    int m_nColdCount = 50, m_nWidth = 0, m_nHeight = 0, m_nSparkRow = 2, m_nChance = 10, m_nMaxBurn = 35, m_nBlend = 255;
    COLORREF m_Colors[4] = {0x000000, 0x0000FF, 0x00FFFF, 0xFFFFFF};

private:
    void Release()
    {
        delete[] m_pFireBits;
        delete[] m_pYIndexes;
        m_pFireBits = nullptr;
        m_pYIndexes = nullptr;
        m_nCells = 0;
    }
    BYTE* m_pFireBits = nullptr;
    DWORD m_Palette[256] = {};
    int* m_pYIndexes = nullptr;
    long m_nCells = 0;
};

// One comparison: fire and output sizes, spark row, blend factor, spark chance, random seed, and
// how many frames to compare.
struct CFireCase {
    int width, height;      // the fire's
    int pixelWidth, pixelHeight;
    int sparkRow, blend, chance;
    unsigned seed;
    int frames;
};

// A background with every byte in use, the fourth included, so the blend and the kept byte show.
std::vector<DWORD> Background(int w, int h, unsigned seed)
{
    std::vector<DWORD> px(static_cast<size_t>(w) * h);
    DWORD x = seed * 2654435761u + 1;
    // Each pixel takes the next value of a linear congruential sequence started from the seed, so
    // both passes of a case get the same background.
    for (DWORD& p : px) p = x = x * 1664525u + 1013904223u;
    return px;
}

// The reference renders every frame first and keeps each frame's pixels and heat, the three hidden
// rows included. The fire under test then renders over an identical background from the same srand
// seed, so both draw the same sparks. An ASSERT failure leaves this helper at the first differing
// frame, and the calling loop goes on with the next case.
void CompareFrames(const CFireCase& c, bool vector)
{
    CReferenceFire ref;
    ref.m_nSparkRow = c.sparkRow;
    ref.m_nBlend = c.blend;
    ref.m_nChance = c.chance;
    ref.SetSize(c.width, c.height);
    CDIB_Routine_Fire fire;
    fire.m_nSparkRow = c.sparkRow;
    fire.m_nBlend = c.blend;
    fire.m_nChance = c.chance;
    fire.m_bVector = vector;
    fire.SetSize(c.width, c.height);

    // The reference draws all its frames first, then the fire from the same seed.
    std::vector<DWORD> px = Background(c.pixelWidth, c.pixelHeight, c.seed);
    std::vector<std::vector<DWORD>> frames;
    std::vector<std::vector<BYTE>> heats;
    srand(c.seed);
    for (int f = 0; f < c.frames; ++f) {
        ref.Render(px.data(), c.pixelWidth, c.pixelHeight);
        frames.push_back(px);
        std::vector<BYTE> heat;
        for (int y = 0; y < c.height + 3; ++y)
            for (int x = 0; x < c.width; ++x) heat.push_back(ref.Cell(x, y));
        heats.push_back(heat);
    }
    px = Background(c.pixelWidth, c.pixelHeight, c.seed);
    srand(c.seed);
    for (int f = 0; f < c.frames; ++f) {
        fire.Render(px.data(), c.pixelWidth, c.pixelHeight);
        std::vector<BYTE> heat;
        for (int y = 0; y < c.height + 3; ++y)
            for (int x = 0; x < c.width; ++x) heat.push_back(fire.Cell(x, y));
        // Heat is compared before pixels, so a difference in the simulation is reported as such
        // rather than as a colour difference.
        ASSERT_TRUE(heats[static_cast<size_t>(f)] == heat) << "heat differs at frame " << f;
        ASSERT_EQ(0, memcmp(frames[static_cast<size_t>(f)].data(), px.data(), px.size() * sizeof(DWORD)))
            << "pixels differ at frame " << f;
    }
}

// Fields in CFireCase order: fire width and height, output width and height, spark row, blend,
// chance, seed, frames.
const CFireCase kCases[] = {
    {480, 200, 480, 200, 2, 255, 10, 1, 120},   // the benchmark's frame
    {480, 200, 480, 200, 2, 255, 10, 77, 60},
    {200, 120, 200, 120, 2, 255, 10, 5, 120},   // the burn-in page's
    {200, 120, 200, 120, 2, 255, 60, 9, 80},    // many sparks
    {17, 40, 17, 40, 2, 255, 30, 3, 200},       // one vector step and a tail
    {18, 30, 18, 30, 2, 255, 30, 4, 200},       // a row of exactly one step
    {33, 30, 33, 30, 2, 255, 30, 6, 200},
    {4, 20, 4, 20, 2, 255, 50, 8, 200},         // the narrowest row-by-row shape
    {5, 20, 7, 25, 2, 200, 50, 2, 150},         // output wider and taller than the fire
    {64, 50, 40, 30, 2, 128, 25, 11, 150},      // output smaller than the fire
    {96, 60, 96, 60, 1, 256, 20, 12, 150},      // spark row 1; blend 256 gives the colours
    {96, 60, 96, 60, 5, 0, 20, 13, 100},        // blend 0 leaves the pixels
    {96, 60, 96, 60, 0, 255, 20, 14, 100},      // spark row 0: the plain column loop
    {3, 20, 3, 20, 2, 255, 50, 15, 100},        // too narrow for the row pass
    {96, 60, 96, 60, 2, 300, 20, 16, 100},      // a blend beyond 256 wraps each byte
    {96, 60, 96, 60, 2, -40, 20, 17, 100},
};

}  // namespace

TEST(FireFrames, EqualTheFirstImplementationsFramesWithTheVectorLoops)
{
    for (const CFireCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " spark row " << c.sparkRow << " blend " << c.blend
                                        << " seed " << c.seed);
        CompareFrames(c, true);
    }
}

TEST(FireFrames, EqualTheFirstImplementationsFramesWithThePlainLoops)
{
    for (const CFireCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " spark row " << c.sparkRow << " blend " << c.blend
                                        << " seed " << c.seed);
        CompareFrames(c, false);
    }
}

// Thirty seeds, 100 to 129, over 40 frames each at the burn-in page's 200 by 120, with the vector
// loops.
TEST(FireFrames, ManySeedsAtThePagesSize)
{
    for (unsigned seed = 100; seed < 130; ++seed) {
        SCOPED_TRACE(seed);
        CompareFrames(CFireCase{200, 120, 200, 120, 2, 255, 10, seed, 40}, true);
    }
}
