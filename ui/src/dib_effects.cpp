#include "dib_effects.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <emmintrin.h>

// ---------------------------------------------------------------------------------------------
// CDIB_Routine_Fire

CDIB_Routine_Fire::CDIB_Routine_Fire() = default;

CDIB_Routine_Fire::~CDIB_Routine_Fire() { Release(); }

void CDIB_Routine_Fire::Release()
{
    delete[] m_pFireBits;
    delete[] m_pYIndexes;
    delete[] m_pScratch;
    m_pScratch = nullptr;
    m_nScratchWidth = 0;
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

// ---------------------------------------------------------------------------------------------
// Vector forms of the two inner loops, for processors with SSE2 (looked up at run time; the library
// still runs on older ones through the plain loops). The stack is realigned on entry, as the fire is
// rendered on a worker thread whose stack Windows aligns to 4 bytes only.

namespace {

bool ProcessorHasSse2()
{
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("sse2") != 0;
    }();
    return has;
}

// Cells 2 … of one row of MakeLines, 16 at a time; returns the first column it left.
__attribute__((target("sse2"), force_align_arg_pointer, noinline)) int AverageRowSse2(
    BYTE* dst, const BYTE* row, const BYTE* above, const BYTE* oldCur, const BYTE* oldNext, int w)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i by7 = _mm_set1_epi16(9363);  // (s × 9363) >> 16 = s / 7 for every s up to 7 × 255
    int x = 2;
    for (; x + 18 <= w; x += 16) {
        __m128i v[7] = {
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(oldNext + x)),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(above + x)),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x)),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x - 1)),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x - 2)),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(oldCur + x + 1)),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(oldCur + x + 2)),
        };
        __m128i lo = zero, hi = zero;
        for (const __m128i& t : v) {
            lo = _mm_add_epi16(lo, _mm_unpacklo_epi8(t, zero));
            hi = _mm_add_epi16(hi, _mm_unpackhi_epi8(t, zero));
        }
        lo = _mm_mulhi_epu16(lo, by7);
        hi = _mm_mulhi_epu16(hi, by7);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_packus_epi16(lo, hi));
    }
    return x;
}

// Render's blend of one output row, 4 pixels at a time; returns the first column it left.
__attribute__((target("sse2"), force_align_arg_pointer, noinline)) int BlendRowSse2(
    DWORD* out, const BYTE* heat, const DWORD* palette, int cols, int blend)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i f = _mm_set1_epi16(static_cast<short>(blend));
    const __m128i k = _mm_set1_epi16(static_cast<short>(256 - blend));
    const __m128i low3 = _mm_set1_epi32(0x00FFFFFF), high = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int x = 0;
    for (; x + 4 <= cols; x += 4) {
        __m128i c = _mm_set_epi32(static_cast<int>(palette[heat[x + 3]]), static_cast<int>(palette[heat[x + 2]]),
                                  static_cast<int>(palette[heat[x + 1]]), static_cast<int>(palette[heat[x]]));
        __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
        // c × f + o × (256 − f) stays within 16 bits unsigned: at most 255 × 256.
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(c, zero), f), _mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), k));
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(c, zero), f), _mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), k));
        __m128i mixed = _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_or_si128(_mm_and_si128(mixed, low3), _mm_and_si128(p, high)));
    }
    return x;
}

}  // namespace

// Each cell from the spark row down takes the average of its neighbourhood, column by column, in
// place: a cell sees the new values of the columns to its left and of the rows above it in its own
// column, and the old values of the columns to its right and of the cell it replaces. The general
// loop does exactly that, one column at a time. For the usual shape (at least 4 columns, a spark row
// below the first) the same values come out of a row-by-row pass that keeps the old values of the
// three rows it still needs, which walks the buffer in memory order.
void CDIB_Routine_Fire::MakeLines()
{
    if (!m_pFireBits) return;
    const int w = m_nWidth, first = m_nSparkRow, last = m_nHeight - 2;
    if (w < 4 || first < 1 || first > last) {
        for (int x = 0; x < m_nWidth; ++x)
            for (int y = std::max(0, m_nSparkRow); y <= m_nHeight - 2; ++y)
                m_pFireBits[m_pYIndexes[y + 1] + x] = Average(x, y);
        return;
    }
    static const struct CDivideBy7 {
        BYTE q[7 * 255 + 1];
        CDivideBy7() { for (int i = 0; i <= 7 * 255; ++i) q[i] = static_cast<BYTE>(i / 7); }
    } div7;
    if (m_nScratchWidth != w) {
        delete[] m_pScratch;
        m_pScratch = new BYTE[static_cast<size_t>(w) * 3];
        m_nScratchWidth = w;
    }
    // The old values of row y − 1, row y and row y + 1.
    BYTE* oldPrev = m_pScratch;
    BYTE* oldCur = m_pScratch + w;
    BYTE* oldNext = m_pScratch + 2 * w;
    memcpy(oldPrev, m_pFireBits + m_pYIndexes[first - 1], static_cast<size_t>(w));
    memcpy(oldCur, m_pFireBits + m_pYIndexes[first], static_cast<size_t>(w));
    const bool vector = m_bVector && ProcessorHasSse2();
    for (int y = first; y <= last; ++y) {
        BYTE* dst = m_pFireBits + m_pYIndexes[y + 1];
        const BYTE* row = m_pFireBits + m_pYIndexes[y];      // new values (all of them by now)
        const BYTE* above = m_pFireBits + m_pYIndexes[y - 1];
        memcpy(oldNext, dst, static_cast<size_t>(w));
        // The first two columns reach back into the end of the previous row, still old there.
        dst[0] = div7.q[oldNext[0] + above[0] + row[0] + oldPrev[w - 1] + oldPrev[w - 2] + oldCur[1] + oldCur[2]];
        dst[1] = div7.q[oldNext[1] + above[1] + row[1] + row[0] + oldPrev[w - 1] + oldCur[2] + oldCur[3]];
        int x = vector ? AverageRowSse2(dst, row, above, oldCur, oldNext, w) : 2;
        int left = row[x - 2] + row[x - 1];
        for (; x < w - 2; ++x) {
            int three = left + row[x];
            dst[x] = div7.q[oldNext[x] + above[x] + three + oldCur[x + 1] + oldCur[x + 2]];
            left = three - row[x - 2];
        }
        // The last two reach into the start of the next row, already new there.
        dst[w - 2] = div7.q[oldNext[w - 2] + above[w - 2] + row[w - 2] + row[w - 3] + row[w - 4] + oldCur[w - 1] + dst[0]];
        dst[w - 1] = div7.q[oldNext[w - 1] + above[w - 1] + row[w - 1] + row[w - 2] + row[w - 3] + dst[0] + dst[1]];
        BYTE* t = oldPrev;
        oldPrev = oldCur;
        oldCur = oldNext;
        oldNext = t;
    }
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
    if (blend < 0 || blend > 256) {
        // Outside 0…256 each byte wraps on its own, as FireBlendByte gives it.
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
        return;
    }
    // Within 0…256, ((c − o) × f + o × 256) >> 8 = (c × f + o × (256 − f)) >> 8, which never leaves
    // 0…255: the first and third bytes are blended together in two 16-bit lanes of one word, the
    // second on its own, the fourth kept. The colour's share is worked out once per palette entry.
    const DWORD keep = static_cast<DWORD>(256 - blend);
    DWORD outerShare[256], middleShare[256];
    for (int i = 0; i < 256; ++i) {
        outerShare[i] = (m_Palette[i] & 0x00FF00FFu) * static_cast<DWORD>(blend);
        middleShare[i] = (m_Palette[i] & 0x0000FF00u) * static_cast<DWORD>(blend);
    }
    const bool vector = m_bVector && ProcessorHasSse2();
    for (int y = 0; y < rows; ++y) {
        const BYTE* heat = m_pFireBits + m_pYIndexes[y + 3];
        DWORD* out = pixels + static_cast<ptrdiff_t>(y) * pixelWidth;
        for (int x = vector ? BlendRowSse2(out, heat, m_Palette, cols, blend) : 0; x < cols; ++x) {
            const DWORD p = out[x];
            const BYTE h = heat[x];
            const DWORD outer = ((outerShare[h] + (p & 0x00FF00FFu) * keep) >> 8) & 0x00FF00FFu;
            const DWORD middle = ((middleShare[h] + (p & 0x0000FF00u) * keep) >> 8) & 0x0000FF00u;
            out[x] = outer | middle | (p & 0xFF000000u);
        }
    }
}
