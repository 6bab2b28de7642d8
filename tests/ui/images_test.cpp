// The image layer: regions from pixels, the fire effect, decoding from memory, the skin image and the
// 32-bit DIB.
#include "dib_effects.h"
#include "test_support.h"

#include "fw/app.h"
#include <gtest/gtest.h>
#include <vector>

using namespace vlttest;

namespace {

// The key colour most region tests cut away; as a stored pixel it is Px(0, 255, 0), since Px puts
// red in bits 16–23 while RGB puts red in the low byte.
const COLORREF kGreen = RGB(0, 255, 0);

// Pixels as a 32-bit DIB stores them.
DWORD Px(int r, int g, int b) { return (DWORD(r) << 16) | (DWORD(g) << 8) | DWORD(b); }

// Makes a w × h 32-bit DIB section and copies topDown into it, first row first; topDown is
// expected to hold w × h pixels, since memcpy copies its whole size. The caller owns the returned
// bitmap and deletes it with DeleteObject.
HBITMAP MakeDib(int w, int h, const std::vector<DWORD>& topDown)
{
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    // A negative height makes the section top-down, so pixel (x, y) sits at index y × w + x, the
    // same layout as the vectors passed to ScanOpaqueRuns.
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP b = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    memcpy(bits, topDown.data(), topDown.size() * 4);
    // Completes any batched GDI work before the bitmap reaches GDI calls that read these bytes.
    GdiFlush();
    return b;
}

// Reads a file from the test data folder into a string of raw bytes; the decoding test asserts it
// is non-empty before use.
std::string Data(const char* name) { return ReadFileBytes(TestDataPath(name)); }

// The pointer borrows the string's storage, so it is valid only while that string lives unchanged.
const BYTE* Bytes(const std::string& s) { return reinterpret_cast<const BYTE*>(s.data()); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Regions

TEST(RegionScan, AllTransparentGivesNoRectanglesAndAnEmptyBox)
{
    std::vector<DWORD> px(20 * 10, Px(0, 255, 0));
    std::vector<RECT> runs;
    // ScanOpaqueRuns appends one rectangle per opaque run to runs and returns their bounding box;
    // with tolerance 0 only exact matches of kGreen are transparent, here every pixel, so no run
    // is found and the box stays empty.
    RECT box = ScanOpaqueRuns(px.data(), 20, 10, 20, kGreen, 0, runs);
    EXPECT_TRUE(runs.empty());
    EXPECT_TRUE(IsRectEmpty(&box));
}

// One row of the tolerance table: a pixel's channels, the key, a per-channel tolerance packed one
// byte per channel (0x080808 allows 8 on each), and whether the pixel is expected to be cut.
struct ToleranceCase {
    int r, g, b;
    COLORREF transparent, tolerance;
    bool cut;
};

class RegionTolerance : public ::testing::TestWithParam<ToleranceCase> {};

TEST_P(RegionTolerance, PixelIsCutOnlyWithinTheRangeOfEveryChannel)
{
    const ToleranceCase& c = GetParam();
    // A pixel is cut only when each of its three channels lies within key ± tolerance; the key is
    // an RGB value and the pixel a stored Px value, and the last table row, with a key that is not
    // symmetric, would not match if red and blue were swapped.
    CTransparentRange range(c.transparent, c.tolerance);
    EXPECT_EQ(c.cut, range.IsTransparent(Px(c.r, c.g, c.b))) << c.r << "," << c.g << "," << c.b;
}

// Worked last row: key (250, 5, 0) with 16 per channel gives red 234..266 clamped to 255, green
// −11..21 clamped to 0, blue 0..16; (252, 3, 0) lies inside all three, so it is cut. Bounds are
// inclusive: 8 off is still cut, 9 off is kept.
INSTANTIATE_TEST_SUITE_P(Table, RegionTolerance, ::testing::Values(
    ToleranceCase{0, 255, 0, kGreen, 0, true},
    ToleranceCase{1, 255, 0, kGreen, 0, false},
    ToleranceCase{8, 247, 8, kGreen, 0x080808, true},       // 8 off on every channel: still cut
    ToleranceCase{9, 255, 0, kGreen, 0x080808, false},      // 9 off on red alone: kept
    ToleranceCase{0, 246, 0, kGreen, 0x080808, false},      // 9 off on green alone: kept
    ToleranceCase{0, 255, 9, kGreen, 0x080808, false},      // 9 off on blue alone: kept
    ToleranceCase{255, 0, 255, RGB(255, 0, 255), 0x080808, true},
    ToleranceCase{247, 8, 247, RGB(255, 0, 255), 0x080808, true},
    ToleranceCase{255, 9, 255, RGB(255, 0, 255), 0x080808, false},
    ToleranceCase{252, 3, 0, RGB(250, 5, 0), 0x101010, true}   // ranges clamp at 0 and 255
));

TEST(RegionScan, RunsOfOpaquePixelsBecomeOneRectanglePerRow)
{
    // T matches the key exactly and O is an arbitrary opaque colour.
    const DWORD T = Px(0, 255, 0), O = Px(10, 20, 30);
    std::vector<DWORD> px = {
        T, O, O, T, O,
        T, T, T, T, T,
        O, O, O, O, O,
    };
    std::vector<RECT> runs;
    // Runs are right- and bottom-exclusive: row 0 yields x 1..2 as {1, 0, 3, 1} and x 4 as {4, 0,
    // 5, 1}, the all-transparent row 1 yields none, row 2 one full-width run; the box is their
    // union {0, 0, 5, 3}.
    RECT box = ScanOpaqueRuns(px.data(), 5, 3, 5, kGreen, 0, runs);
    ASSERT_EQ(3u, runs.size());
    // The braced vector is a temporary whose data pointer stays valid until the end of the full
    // expression, long enough for EqualRect.
    EXPECT_TRUE(EqualRect(&runs[0], std::vector<RECT>{{1, 0, 3, 1}}.data()));
    EXPECT_TRUE(EqualRect(&runs[1], std::vector<RECT>{{4, 0, 5, 1}}.data()));
    EXPECT_TRUE(EqualRect(&runs[2], std::vector<RECT>{{0, 2, 5, 3}}.data()));
    RECT expectBox{0, 0, 5, 3};
    EXPECT_TRUE(EqualRect(&box, &expectBox));
}

TEST(RegionFromBitmap, AllTransparentBitmapGivesAnEmptyRegionNotAFailure)
{
    HBITMAP b = MakeDib(40, 30, std::vector<DWORD>(40 * 30, Px(0, 255, 0)));
    // With no opaque pixel the result is an empty region the caller must delete, not null; null is
    // left for failure, as the next test shows.
    HRGN r = CISLDIB::BitmapToRegion(b, kGreen, 0x080808);
    ASSERT_NE(nullptr, r);
    RECT box;
    EXPECT_EQ(NULLREGION, GetRgnBox(r, &box));
    DeleteObject(r);
    DeleteObject(b);
}

TEST(RegionFromBitmap, NullBitmapFails)
{
    // A null bitmap is the failure case: null comes back and there is nothing to delete.
    EXPECT_EQ(nullptr, CISLDIB::BitmapToRegion(nullptr, kGreen, 0));
}

TEST(RegionFromBitmap, ManyRectanglesAreJoinedInBatchesOf2000)
{
    // A checkerboard of 100 × 50: every opaque pixel is its own run, 2500 rectangles.
    const int w = 100, h = 50;
    // Odd (x + y) is opaque red and even is the green key, so no two opaque pixels touch in a row:
    // 50 single-pixel runs per row × 50 rows = 2500.
    std::vector<DWORD> px(w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px[y * w + x] = (x + y) % 2 ? Px(200, 0, 0) : Px(0, 255, 0);
    std::vector<RECT> runs;
    RECT box = ScanOpaqueRuns(px.data(), w, h, w, kGreen, 0, runs);
    ASSERT_EQ(2500u, runs.size());
    int batches = 0;
    // The third argument receives how many batches RegionFromRects joined: 2500 rectangles at 2000
    // per batch make one full batch and a remainder of 500, so 2.
    HRGN r = RegionFromRects(runs, box, &batches);
    ASSERT_NE(nullptr, r);
    EXPECT_EQ(2, batches);
    // Every pixel is checked against the pattern, so a rectangle lost at the seam between the two
    // batches would show up here.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ((x + y) % 2 == 1, PtInRegion(r, x, y) != 0) << x << "," << y;
    DeleteObject(r);

    HBITMAP b = MakeDib(w, h, px);
    // Built from the bitmap with tolerance 0, the region must equal the one joined from the
    // scanned runs, tying BitmapToRegion to ScanOpaqueRuns and RegionFromRects.
    HRGN fromBitmap = CISLDIB::BitmapToRegion(b, kGreen, 0);
    ASSERT_NE(nullptr, fromBitmap);
    // Called without the counter, RegionFromRects joins the same runs; each region here is deleted
    // by the test.
    HRGN same = RegionFromRects(runs, box);
    EXPECT_TRUE(EqualRgn(fromBitmap, same));
    DeleteObject(same);
    DeleteObject(fromBitmap);
    DeleteObject(b);
}

// ---------------------------------------------------------------------------------------------
// Fire

TEST(Fire, ConstructionGivesTheDocumentedSettings)
{
    // A default-built fire has a 0 × 0 buffer; the tests below give it a size with SetSize, or
    // with m_nWidth and m_nHeight followed by InitFire, before touching cells.
    CDIB_Routine_Fire f;
    EXPECT_EQ(50, f.m_nColdCount);
    EXPECT_EQ(0, f.m_nWidth);
    EXPECT_EQ(0, f.m_nHeight);
    EXPECT_EQ(2, f.m_nSparkRow);
    EXPECT_EQ(10, f.m_nChance);
    EXPECT_EQ(35, f.m_nMaxBurn);
    EXPECT_EQ(255, f.m_nBlend);
    EXPECT_EQ(0x000000u, f.m_Colors[0]);
    EXPECT_EQ(0x0000FFu, f.m_Colors[1]);
    EXPECT_EQ(0x00FFFFu, f.m_Colors[2]);
    EXPECT_EQ(0xFFFFFFu, f.m_Colors[3]);
}

TEST(Fire, InitFireAddsThreeRowsAndStartsCold)
{
    CDIB_Routine_Fire f;
    f.m_nWidth = 16;
    f.m_nHeight = 10;
    // InitFire sizes the buffer from the current fields, three rows taller than asked (10 → 13),
    // with every cell at 0.
    f.InitFire();
    EXPECT_EQ(13, f.m_nHeight);
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(0, f.Cell(x, y));
}

TEST(Fire, PaletteFollowsTheThreeSegmentsAndTheCompressedFirstOne)
{
    CDIB_Routine_Fire f;
    // The listed values fit 3 × k + 2 for the k-th entry of each 85-entry segment: entry 100 is k
    // = 15 of the second, 47 = 0x2F in the green byte with red full; entry 70 keeps k = 70 of the
    // first, 212 = 0xD4. The segments run black → red → yellow → white in 0x00RRGGBB order.
    f.InitPallette();
    struct { int index; DWORD pixel; } rows[] = {
        {0, 0x000000}, {34, 0x000000},       // cold entries stay black
        {35, 0x070000}, {49, 0x6D0000},      // the compressed first segment starts at 85 − 50
        {50, 0x740000}, {60, 0xBD0000}, {69, 0xFE0000},
        {70, 0xD40000}, {84, 0xFE0000},      // untouched tail of the first segment
        {85, 0xFF0200}, {100, 0xFF2F00}, {169, 0xFFFE00},
        {170, 0xFFFF02}, {200, 0xFFFF5C}, {254, 0xFFFFFE},
        {255, 0x000000},                     // never written
    };
    for (const auto& r : rows) EXPECT_EQ(r.pixel, f.PaletteEntry(r.index)) << "entry " << r.index;
}

TEST(Fire, AverageIsTheIntegerMeanOfSevenCells)
{
    CDIB_Routine_Fire f;
    // Ten columns and 5 + 3 = 8 rows, so row 7 is the last.
    f.SetSize(10, 5);  // 8 rows in the buffer
    f.SetCell(4, 3, 70);   // the cell itself
    f.SetCell(4, 4, 10);   // below
    f.SetCell(4, 2, 20);   // above
    f.SetCell(5, 3, 30);
    f.SetCell(3, 3, 40);
    f.SetCell(6, 3, 50);
    f.SetCell(2, 3, 61);
    // The seven cells are the cell, those at y − 1 and y + 1, and those at x ± 1 and x ± 2 on its
    // row: 281 / 7 = 40 after truncation.
    EXPECT_EQ((70 + 10 + 20 + 30 + 40 + 50 + 61) / 7, f.Average(4, 3));
    // On the last row the cell above stands in for the missing one below.
    f.SetCell(4, 7, 7);
    f.SetCell(4, 6, 100);
    // On row 7 the y − 1 cell (100) counts twice, the cell itself adds 7 and its row neighbours
    // are 0: 207 / 7 = 29.
    EXPECT_EQ((100 + 100 + 7) / 7, f.Average(4, 7));
    // At the corners of the buffer the missing neighbours are cold, never read from outside.
    f.SetCell(0, 0, 140);
    // Only the cell itself is hot: 140 / 7 = 20.
    EXPECT_EQ(140 / 7, f.Average(0, 0));
}

TEST(Fire, HotSpotsFillRunsOfTheSparkRow)
{
    CDIB_Routine_Fire f;
    f.SetSize(12, 4);
    f.m_nChance = 101;   // every position starts a run
    f.m_nMaxBurn = 1;    // of one cell, then one cell is skipped
    // Row 2 is the spark row (m_nSparkRow); a burning cell is set to 254, so even columns read 254
    // and odd ones 0.
    f.SetHotSpots();
    for (int x = 0; x < 12; ++x) EXPECT_EQ(x % 2 == 0 ? 254 : 0, f.Cell(x, 2)) << x;
    f.m_nChance = 0;
    // With m_nChance 0 no run starts, and the cells set by the first call read 0 again, so each
    // call resets the spark row rather than adding to it.
    f.SetHotSpots();
    for (int x = 0; x < 12; ++x) EXPECT_EQ(0, f.Cell(x, 2)) << x;
}

TEST(Fire, MakeLinesCarriesHeatUpwardFromTheSparkRow)
{
    CDIB_Routine_Fire f;
    f.SetSize(9, 4);
    for (int x = 0; x < 9; ++x) f.SetCell(x, 2, 210);
    // The spark row keeps its 210; row 4 only gets the diluted heat of row 3, so it lands strictly
    // between 0 and 150.
    f.MakeLines();
    // Row 3 of a middle column takes the mean around (4, 2): below 0, above 0, four neighbours and
    // itself at 210 → 1050 / 7; row 4 then the mean around (4, 3).
    EXPECT_EQ(150, f.Cell(4, 3));
    EXPECT_EQ(210, f.Cell(4, 2));
    EXPECT_GT(f.Cell(4, 4), 0);
    EXPECT_LT(f.Cell(4, 4), 150);
}

TEST(Fire, BlendFactor256GivesThePaletteColourAndZeroKeepsThePixels)
{
    for (int factor : {256, 0}) {
        CDIB_Routine_Fire f;
        f.SetSize(8, 4);
        f.m_nBlend = factor;
        f.m_nChance = 101;
        f.m_nMaxBurn = 100;
        std::vector<DWORD> px(8 * 4, 0x00123456);
        // Three frames let the fire spread before the pixels are checked; a chance of 101 and runs
        // of up to 100 keep the spark row burning.
        for (int i = 0; i < 3; ++i) f.Render(px.data(), 8, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x) {
                // Target row y shows fire row y + 3, so the first three buffer rows never reach
                // the pixels; only the low 24 bits are compared.
                DWORD expected = factor == 256 ? f.PaletteEntry(f.Cell(x, y + 3)) : 0x00123456u;
                ASSERT_EQ(expected, px[y * 8 + x] & 0x00FFFFFF) << "factor " << factor << " at " << x << "," << y;
            }
    }
    // At factor 128 of 256, a byte of 0x80 against 0x00 lands on the midpoint 0x40 whichever side
    // it is on.
    EXPECT_EQ(0x40, FireBlendByte(0x80, 0x00, 128));
    EXPECT_EQ(0x40, FireBlendByte(0x00, 0x80, 128));
}

TEST(Fire, WidthZeroDrawsNothingAndASmallTargetIsNeverOverrun)
{
    CDIB_Routine_Fire empty;
    empty.SetSize(0, 10);
    std::vector<DWORD> px(16, 0xABCDEF);
    // With width 0 Render writes nothing, so all 16 pixels keep 0xABCDEF.
    empty.Render(px.data(), 4, 4);
    for (DWORD p : px) EXPECT_EQ(0xABCDEFu, p);

    CDIB_Routine_Fire big;
    big.SetSize(32, 32);
    big.m_nBlend = 256;
    big.m_nChance = 101;
    // A 4 × 4 target inside a guarded buffer.
    std::vector<DWORD> guarded(4 * 4 + 8, 0xDEADBEEF);
    // The target starts 4 pixels into the buffer and covers 16, so indices 0–3 and 20–23 are
    // guards; they keep 0xDEADBEEF only if Render clips the 32 × 32 fire to 4 × 4.
    big.Render(guarded.data() + 4, 4, 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(0xDEADBEEFu, guarded[i]);
    for (int i = 20; i < 24; ++i) EXPECT_EQ(0xDEADBEEFu, guarded[i]);
}

// ---------------------------------------------------------------------------------------------
// Decoding

struct DecodeCase {
    // Path of the sample under the test data folder, the format constant it must decode as, and
    // its expected size and frame count.
    const char* file;
    DWORD type;
    DWORD width, height;
    long frames;
};

class Decoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Decoding, DecodesFromMemoryAndFailsCleanlyWhenCutOrDamaged)
{
    const DecodeCase& c = GetParam();
    std::string bytes = Data(c.file);
    ASSERT_FALSE(bytes.empty()) << c.file;

    CxImageEx img;
    // LoadFromBuffer returns 1 on success and 0 on failure; on failure GetLastError's text is
    // printed with the assertion.
    ASSERT_EQ(1, img.LoadFromBuffer(Bytes(bytes), static_cast<DWORD>(bytes.size()), c.type)) << img.GetLastError();
    EXPECT_EQ(c.width, img.GetWidth());
    EXPECT_EQ(c.height, img.GetHeight());
    EXPECT_EQ(c.frames, img.GetNumFrames());
    EXPECT_EQ(c.type, img.GetType());
    // The format found by signature gives the same image.
    CxImageEx any;
    // CXIMAGE_FORMAT_UNKNOWN has the decoder pick the format from the leading bytes.
    EXPECT_EQ(1, any.LoadFromBuffer(Bytes(bytes), static_cast<DWORD>(bytes.size()), CXIMAGE_FORMAT_UNKNOWN));

    // Cut anywhere: header, middle, one byte short.
    for (size_t cut : {size_t(1), size_t(10), bytes.size() / 2, bytes.size() - 1}) {
        CxImageEx t;
        // Each cut must return 0 and leave the image invalid, never a partly filled picture.
        EXPECT_EQ(0, t.LoadFromBuffer(Bytes(bytes), static_cast<DWORD>(cut), c.type)) << c.file << " cut at " << cut;
        EXPECT_FALSE(t.IsValid());
    }
    // Damaged after the signature: every byte from 6 to 40 inverted in turn must not crash; a header
    // overwritten with 0xFF fails.
    for (size_t i = 6; i < 40 && i < bytes.size(); ++i) {
        std::string bad = bytes;
        bad[i] = static_cast<char>(~bad[i]);
        CxImageEx t;
        // The result may go either way; the loop requires that nothing crashes and that a flipped
        // byte which still decodes gives a nonzero width.
        t.LoadFromBuffer(Bytes(bad), static_cast<DWORD>(bad.size()), c.type);
        if (t.IsValid()) {
            EXPECT_GT(t.GetWidth(), 0u);
        }
    }
    // Keeps the first four bytes so the signature check can pass, then fills the rest with 0xFF.
    std::string garbage = bytes.substr(0, 4) + std::string(bytes.size() - 4, '\xFF');
    CxImageEx g;
    EXPECT_EQ(0, g.LoadFromBuffer(Bytes(garbage), static_cast<DWORD>(garbage.size()), c.type));
    // Data of another format than the one asked for.
    CxImageEx wrong;
    // The PNG is asked to decode as BMP and every other sample as PNG; both must fail.
    EXPECT_EQ(0, wrong.LoadFromBuffer(Bytes(bytes), static_cast<DWORD>(bytes.size()),
                                      c.type == CXIMAGE_FORMAT_PNG ? CXIMAGE_FORMAT_BMP : CXIMAGE_FORMAT_PNG));
}

// sample8.bmp is the palette BMP, as the IsPaletteLoaded check in SkinImage shows; the GIF carries
// three frames.
INSTANTIATE_TEST_SUITE_P(Formats, Decoding, ::testing::Values(
    DecodeCase{"ui\\sample.bmp", CXIMAGE_FORMAT_BMP, 8, 6, 1},
    DecodeCase{"ui\\sample8.bmp", CXIMAGE_FORMAT_BMP, 8, 6, 1},
    DecodeCase{"ui\\sample.gif", CXIMAGE_FORMAT_GIF, 10, 10, 3},
    DecodeCase{"ui\\sample.jpg", CXIMAGE_FORMAT_JPG, 16, 16, 1},
    DecodeCase{"ui\\sample.png", CXIMAGE_FORMAT_PNG, 8, 8, 1}));

TEST(DecodedPixels, EachFormatGivesItsColours)
{
    std::string bmp = Data("ui\\sample.bmp"), png = Data("ui\\sample.png"), jpg = Data("ui\\sample.jpg");
    CxImageEx a;
    ASSERT_EQ(1, a.LoadFromBuffer(Bytes(bmp), static_cast<DWORD>(bmp.size()), CXIMAGE_FORMAT_BMP));
    // GetPixelARGB returns 0xAARRGGBB, so 0xFFFF0000 is opaque red; x = 8 lies past the 8-pixel
    // width and reads 0.
    EXPECT_EQ(0xFFFFFFFFu, a.GetPixelARGB(0, 0));
    EXPECT_EQ(0xFFFF0000u, a.GetPixelARGB(1, 3));
    EXPECT_EQ(0xFF0000FFu, a.GetPixelARGB(6, 3));
    EXPECT_EQ(0u, a.GetPixelARGB(8, 0));  // outside

    CxImageEx p;
    ASSERT_EQ(1, p.LoadFromBuffer(Bytes(png), static_cast<DWORD>(png.size()), CXIMAGE_FORMAT_PNG));
    // The PNG carries alpha: (1, 1) is opaque yellow and (6, 1) is fully transparent.
    EXPECT_TRUE(p.HasAlpha());
    EXPECT_EQ(0xFFFFFF00u, p.GetPixelARGB(1, 1));
    EXPECT_EQ(0u, p.GetPixelARGB(6, 1) >> 24);

    CxImageEx j;
    ASSERT_EQ(1, j.LoadFromBuffer(Bytes(jpg), static_cast<DWORD>(jpg.size()), CXIMAGE_FORMAT_JPG));
    // JPEG is lossy, so each channel at the centre is checked within ±6 of (0x00, 0xC0, 0x00).
    DWORD c = j.GetPixelARGB(8, 8);
    EXPECT_NEAR(0x00, int((c >> 16) & 0xFF), 6);
    EXPECT_NEAR(0xC0, int((c >> 8) & 0xFF), 6);
    EXPECT_NEAR(0x00, int(c & 0xFF), 6);
}

TEST(DecodedPixels, AnimatedGifKeepsEveryFrameWithItsDelay)
{
    std::string gif = Data("ui\\sample.gif");
    CxImageEx g;
    ASSERT_EQ(1, g.LoadFromBuffer(Bytes(gif), static_cast<DWORD>(gif.size()), CXIMAGE_FORMAT_GIF));
    ASSERT_EQ(3, g.GetNumFrames());
    const DWORD colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    const DWORD delays[] = {100, 200, 300};
    // SetFrame selects which frame GetPixelARGB reads, while GetFrameDelay takes the frame index
    // directly.
    for (long i = 0; i < 3; ++i) {
        g.SetFrame(i);
        EXPECT_EQ(colours[i], g.GetPixelARGB(5, 5)) << "frame " << i;
        EXPECT_EQ(delays[i], g.GetFrameDelay(i)) << "frame " << i;
    }
    g.SetFrame(7);  // out of range: ignored
    // After the ignored call the current frame stays at 2, the last one the loop set; frame
    // indices run 0–2, so GetFrameBits(3) is null.
    EXPECT_EQ(2, g.GetFrame());
    EXPECT_EQ(nullptr, g.GetFrameBits(3));
}

TEST(DecodedPixels, EmptyOrMissingDataFails)
{
    CxImageEx e;
    // Null data fails even with a nonzero length, zero length fails, and a single byte is too
    // short for any signature.
    EXPECT_EQ(0, e.LoadFromBuffer(nullptr, 100, CXIMAGE_FORMAT_PNG));
    const BYTE one[] = {'B'};
    EXPECT_EQ(0, e.LoadFromBuffer(one, 0, CXIMAGE_FORMAT_BMP));
    EXPECT_EQ(0, e.LoadFromBuffer(one, 1, CXIMAGE_FORMAT_UNKNOWN));
    // A BMP header that claims a huge picture over a few bytes.
    BYTE huge[64] = {'B', 'M'};
    huge[10] = 54;
    huge[14] = 40;
    huge[18] = 0xFF; huge[19] = 0xFF; huge[20] = 0x00;  // width 65535
    huge[22] = 0xFF; huge[23] = 0xFF;                   // height 65535
    huge[26] = 1;
    huge[28] = 24;
    // In the BMP layout byte 10 is the pixel offset, 14 the info header size, 18 and 22 width and
    // height, 26 planes and 28 bits per pixel; 65535 × 65535 at 24 bits claims about 12.9 GB over
    // 64 bytes, and the load must fail instead.
    EXPECT_EQ(0, e.LoadFromBuffer(huge, sizeof huge, CXIMAGE_FORMAT_BMP));
}

TEST(MemFile, ReadsWritesAndSeeksWithinItsBytes)
{
    CxMemFile f;
    // Opened with no buffer, the file can grow; Write counts whole items, so 3 items of 1 byte
    // return 3.
    ASSERT_TRUE(f.Open());
    EXPECT_EQ(3u, f.Write("abc", 1, 3));
    EXPECT_TRUE(f.PutC('d'));
    EXPECT_EQ(4, f.Size());
    EXPECT_TRUE(f.Seek(1, SEEK_SET));
    EXPECT_EQ('b', f.GetC());
    char buf[8] = {};
    // Only 2 bytes remain after position 2, so Read returns 2 of the 8 items asked; buf was
    // zeroed, so it stays a terminated string.
    EXPECT_EQ(2u, f.Read(buf, 1, 8));
    EXPECT_STREQ("cd", buf);
    EXPECT_TRUE(f.Eof());
    EXPECT_EQ(EOF, f.GetC());
    // Seeks past the end or before the start fail and leave the position at 4.
    EXPECT_FALSE(f.Seek(5, SEEK_SET));
    EXPECT_FALSE(f.Seek(-5, SEEK_END));
    EXPECT_EQ(4, f.Tell());

    BYTE fixed[4] = {1, 2, 3, 4};
    // Wrapping the caller's 4-byte array gives a file that cannot grow.
    CxMemFile g(fixed, 4);
    EXPECT_TRUE(g.Seek(2, SEEK_SET));
    EXPECT_EQ(0u, g.Write("xyz", 1, 3));  // would run past the caller's buffer
    // The write is refused whole, 0 rather than the 2 bytes that would fit, and Error reports 1.
    EXPECT_EQ(1, g.Error());
}

// ---------------------------------------------------------------------------------------------
// Skin image and DIB section

namespace {
// Texts of the message boxes caught by RecordMessage; each test that reads them clears it first.
std::vector<std::string> g_messages;
// Answering IDOK lets the code under test carry on as if the box had been closed.
int RecordMessage(const char* text, UINT) { g_messages.push_back(text); return IDOK; }
}  // namespace

TEST(SkinImage, LoadFromFileReadsABitmapAndItsPalette)
{
    CISLDIB dib;
    // LoadFromFile returns non-null on success, and the size comes from the bitmap's header.
    ASSERT_NE(nullptr, dib.LoadFromFile(TestDataPath("ui\\sample.bmp")));
    EXPECT_EQ(8, dib.GetSize().cx);
    EXPECT_EQ(6, dib.GetSize().cy);
    // sample.bmp brings no palette, while the 8-bit sample does.
    EXPECT_FALSE(dib.IsPaletteLoaded());
    CISLDIB eight;
    ASSERT_NE(nullptr, eight.LoadFromFile(TestDataPath("ui\\sample8.bmp")));
    EXPECT_TRUE(eight.IsPaletteLoaded());
}

TEST(SkinImage, MissingOrTruncatedFileGivesNullAndReportsIt)
{
    g_messages.clear();
    // AfxSetMessageBoxHook returns the previous hook, restored below.
    AfxMessageBoxHook old = AfxSetMessageBoxHook(RecordMessage);
    CString folder = FreshFolder("skinimage");
    std::string bmp = Data("ui\\sample.bmp");
    // The copy lacks its last 20 bytes: the header is intact but the pixel data is short.
    WriteFileBytes(folder + "\\cut.bmp", bmp.substr(0, bmp.size() - 20));
    CISLDIB dib;
    EXPECT_EQ(nullptr, dib.LoadFromFile(folder + "\\missing.bmp"));
    EXPECT_EQ(nullptr, dib.LoadFromFile(folder + "\\cut.bmp"));
    // After the failed loads no bitmap is held.
    EXPECT_EQ(nullptr, dib.GetBitmap());
    // The hook is put back before the ASSERT below, since a failing ASSERT returns at once and
    // would leave RecordMessage installed for later tests.
    AfxSetMessageBoxHook(old);
    // One message per failed load; the first, for the missing file, carries the text checked.
    ASSERT_EQ(2u, g_messages.size());
    EXPECT_EQ("can not open file", g_messages[0]);
}

TEST(SkinImage, PaintDialogCopiesTheBitmapAndDrawButtonLeavesTransparentPixels)
{
    const DWORD T = Px(255, 0, 255), O = Px(10, 200, 30);
    // A 2 × 1 face: the left pixel is the magenta key, the right one opaque.
    HBITMAP face = MakeDib(2, 1, {T, O});
    HBITMAP target = MakeDib(4, 2, std::vector<DWORD>(8, Px(1, 2, 3)));
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, target);
    // Drawn at (1, 1) with tolerance 0x080808, the face's two pixels land at (1, 1) and (2, 1).
    EXPECT_TRUE(CISLDIB::DrawButton(dc, face, 1, 1, RGB(255, 0, 255), 0x080808));
    EXPECT_EQ(RGB(1, 2, 3), GetPixel(dc, 1, 1));    // transparent: background kept
    EXPECT_EQ(RGB(10, 200, 30), GetPixel(dc, 2, 1));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(target);
    DeleteObject(face);
    EXPECT_TRUE(CISLDIB::test_alphablend());  // Wine ships msimg32
}

TEST(DibSection, PictureRenderedIntoA32BitBitmapThatSavesAndLoads)
{
    HBITMAP pic = MakeDib(2, 2, {Px(255, 0, 0), Px(255, 0, 0), Px(0, 0, 255), Px(0, 0, 255)});
    CDIBSectionLite dib;
    // The 2 × 2 picture is scaled into a 20 × 10 bitmap: its top row (red) fills the upper half
    // and its bottom row (blue) the lower half.
    ASSERT_TRUE(dib.Create32BitFromPicture(pic, 20, 10));
    ASSERT_NE(nullptr, dib.GetDIBits());
    EXPECT_EQ(20, dib.GetSize().cx);
    DWORD* px = static_cast<DWORD*>(dib.GetDIBits());
    // Bottom-up: the first row in memory is the bottom of the picture (blue).
    EXPECT_EQ(Px(0, 0, 255), px[0] & 0xFFFFFF);
    // Row 9 from the start of memory is the top of the picture, red.
    EXPECT_EQ(Px(255, 0, 0), px[9 * 20] & 0xFFFFFF);

    CString folder = FreshFolder("dibsection");
    // Save writes a BMP file and Load reads it back; the 20 × 10 × 4 pixel bytes must match
    // exactly.
    ASSERT_TRUE(dib.Save(folder + "\\out.bmp"));
    CDIBSectionLite back;
    ASSERT_TRUE(back.Load(folder + "\\out.bmp"));
    EXPECT_EQ(20, back.GetWidth());
    EXPECT_EQ(10, back.GetHeight());
    EXPECT_EQ(0, memcmp(back.GetDIBits(), dib.GetDIBits(), 20 * 10 * 4));
    EXPECT_FALSE(back.Load(folder + "\\missing.bmp"));

    HBITMAP target = MakeDib(20, 10, std::vector<DWORD>(200, 0));
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, target);
    // Drawn at (0, 0) onto a top-down 20 × 10 target, (3, 1) lies in the red upper half and (3, 8)
    // in the blue lower half.
    EXPECT_TRUE(dib.Draw(dc, POINT{0, 0}));
    EXPECT_EQ(RGB(255, 0, 0), GetPixel(dc, 3, 1));
    EXPECT_EQ(RGB(0, 0, 255), GetPixel(dc, 3, 8));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(target);
    DeleteObject(pic);
    // DeleteObject releases the section, after which GetDIBits is null; a null picture fails to
    // create.
    dib.DeleteObject();
    EXPECT_EQ(nullptr, dib.GetDIBits());
    EXPECT_FALSE(dib.Create32BitFromPicture(nullptr, 0, 10));
}
