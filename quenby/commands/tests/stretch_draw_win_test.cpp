/*
 * Draws through the stretch functions into off-screen DIB sections and reads single pixels back,
 * so placement can be checked without a window. DibCanvas is the readable target, and
 * MakeQuarteredBlock supplies a source whose colours reveal flipped or shifted rows.
 * StretchDrawTest repeats its cases with banding modes 0 and 1; the mode outlives a test, so tests
 * that change it set it back to 1. The last test covers the conversion of a palette block to 24
 * bits.
 */
#include "quenby/commands/stretch_draw.h"

#include <gtest/gtest.h>

#include <string.h>

#include "outside/bitmill/bitmill.h"
#include "quenby/commands/palette_map.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);

// A memory DC with a 24-bit top-down DIB section of w x h, cleared to black.
class DibCanvas {
  public:
    DibCanvas(int w, int h) : width_(w), height_(h) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = w;
        // A negative height makes the section top-down, so At can use y as the row number without
        // flipping it.
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
        old_ = SelectObject(dc_, bitmap_);
    }
    ~DibCanvas() {
        // The old bitmap goes back first, because a bitmap cannot be deleted properly while it is
        // selected into a DC.
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }
    bool ok() const { return dc_ && bitmap_ && bits_; }
    COLORREF At(int x, int y) const {
        // GDI may batch drawing calls, so they are flushed before the bits are read directly.
        GdiFlush();
        // Rows are padded to 4 bytes: a width of 10 takes (30 + 3) & ~3 = 32 bytes. The bytes of a
        // pixel are blue, green, red.
        const unsigned char* p = bits_ + y * ((width_ * 3 + 3) & ~3) + x * 3;
        return RGB(p[2], p[1], p[0]);
    }
    void Fill(int x, int y, int w, int h, COLORREF c) {
        HBRUSH brush = CreateSolidBrush(c);
        // FillRect leaves out the right and bottom edges, so these bounds cover exactly w x h
        // pixels.
        RECT r = {x, y, x + w, y + h};
        FillRect(dc_, &r, brush);
        DeleteObject(brush);
    }

  private:
    int width_, height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    unsigned char* bits_ = nullptr;
};

// A 10 x 10 24-bit block: the top 8 rows red, the bottom 2 blue; column 9
// green. Rows are stored bottom first.
void* MakeQuarteredBlock() {
    void* block = RasCreateSameParamBMIF(nullptr, 0, 10, 10, 24);
    // There is no palette in this block, so the pixels follow the 40-byte header.
    unsigned char* pixels = static_cast<unsigned char*>(block) + 40;
    for (int row = 0; row < 10; ++row) {
        int y = 9 - row;
        for (int x = 0; x < 10; ++x) {
            unsigned char* p = pixels + row * 32 + x * 3;  // stride 32
            // Column 9 is tested first, so it stays green through the two blue rows as well.
            COLORREF c = x == 9 ? RGB(0, 255, 0) : (y < 8 ? RGB(255, 0, 0) : RGB(0, 0, 255));
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    }
    return block;
}

class StretchDrawTest : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override { SetBandingMode(GetParam()); }
    // Puts mode 1 back so that later tests do not inherit the parameter.
    void TearDown() override { SetBandingMode(1); }
};

TEST_P(StretchDrawTest, BlockMagnifiedTwentyTimesLandsWhereTheSourceSays) {
    DibCanvas canvas(220, 220);
    ASSERT_TRUE(canvas.ok());
    void* block = MakeQuarteredBlock();
    BITMAPINFO* header = static_cast<BITMAPINFO*>(block);
    // COLORONCOLOR repeats or drops pixels without blending them, which keeps the colour edges
    // sharp enough to test at single pixels.
    int oldMode = SetStretchBltMode(canvas.dc(), COLORONCOLOR);
    int lines = StretchDib(canvas.dc(), 0, 0, 200, 200, 0, 0, 10, 10, static_cast<unsigned char*>(block) + 40, header,
                           DIB_RGB_COLORS, SRCCOPY);
    SetStretchBltMode(canvas.dc(), oldMode);
    EXPECT_GT(lines, 0);
    EXPECT_EQ(header->bmiHeader.biHeight, 10);  // restored after the bands
    // At a scale of 20, source row 8 starts at y 160 and source column 9 at x 180. The samples sit
    // on both sides of these edges.
    EXPECT_EQ(canvas.At(5, 5), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(159, 159), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(100, 160), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(100, 199), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(179, 100), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(180, 100), RGB(0, 255, 0));
    EXPECT_EQ(canvas.At(199, 199), RGB(0, 255, 0));
    // The first pixels beyond the 200 x 200 target must stay untouched.
    EXPECT_EQ(canvas.At(200, 100), kBlack);
    EXPECT_EQ(canvas.At(100, 200), kBlack);
    RasFree(block);
}

TEST_P(StretchDrawTest, BitmapStretchCopiesTheSource) {
    DibCanvas source(10, 10), target(100, 60);
    ASSERT_TRUE(source.ok() && target.ok());
    source.Fill(0, 0, 5, 10, RGB(255, 255, 0));
    source.Fill(5, 0, 5, 10, RGB(0, 255, 255));
    EXPECT_TRUE(StretchBitmap(target.dc(), 0, 0, 100, 50, source.dc(), 0, 0, 10, 10, SRCCOPY));
    // The source changes colour at column 5, which a scale of 10 puts at x 50.
    EXPECT_EQ(target.At(49, 10), RGB(255, 255, 0));
    EXPECT_EQ(target.At(50, 10), RGB(0, 255, 255));
    EXPECT_EQ(target.At(99, 49), RGB(0, 255, 255));
    EXPECT_EQ(target.At(50, 50), kBlack);
}

INSTANTIATE_TEST_SUITE_P(BandingModes, StretchDrawTest, ::testing::Values(0, 1));

TEST(StretchDraw, ZeroSizesDrawNothing) {
    DibCanvas canvas(20, 20);
    ASSERT_TRUE(canvas.ok());
    void* block = MakeQuarteredBlock();
    BITMAPINFO* header = static_cast<BITMAPINFO*>(block);
    const void* pixels = static_cast<unsigned char*>(block) + 40;
    // A zero size in the target or the source gives 0 lines, while a missing header is reported as
    // GDI_ERROR.
    EXPECT_EQ(StretchDibInBands(canvas.dc(), 0, 0, 0, 10, 0, 0, 10, 10, pixels, header, DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(StretchDibInBands(canvas.dc(), 0, 0, 10, 10, 0, 0, 10, 0, pixels, header, DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(StretchDibInBands(canvas.dc(), 0, 0, 10, 10, 0, 0, 10, 10, pixels, nullptr, DIB_RGB_COLORS, SRCCOPY),
              static_cast<int>(GDI_ERROR));
    EXPECT_FALSE(StretchBitmapInBands(canvas.dc(), 0, 0, 10, 0, canvas.dc(), 0, 0, 5, 5, SRCCOPY));
    EXPECT_EQ(canvas.At(5, 5), kBlack);
    RasFree(block);
}

TEST(StretchDraw, UnknownBandingModesAreIgnored) {
    // Starts from a known mode, so that ignoring 2 and -1 shows as an unchanged 1.
    SetBandingMode(1);
    SetBandingMode(2);
    SetBandingMode(-1);
    EXPECT_EQ(GetBandingMode(), 1);
    SetBandingMode(0);
    EXPECT_EQ(GetBandingMode(), 0);
    SetBandingMode(1);
}

TEST(PaletteMap, PaletteBlockBecomesA24BitCopy) {
    // 2 x 2, 8 bits per pixel, two palette colours.
    unsigned char table[2][4] = {{0, 0, 255, 0}, {255, 0, 0, 0}};  // red, blue
    void* block = RasCreateSameParamBMIF(table, 2, 2, 2, 8);
    ASSERT_NE(block, nullptr);
    // Skips the 40-byte header and two palette entries of 4 bytes each.
    unsigned char* pixels = static_cast<unsigned char*>(block) + 40 + 8;
    pixels[0] = 0;
    pixels[1] = 1;
    // A row of 2 bytes is padded to 4, so the second stored row starts at index 4.
    pixels[4] = 1;
    pixels[5] = 0;
    void* mapped = MapToSystemPalette(block);
    ASSERT_NE(mapped, nullptr);
    // The result is a separate block, which is why both are freed below.
    EXPECT_NE(mapped, block);
    EXPECT_EQ(reinterpret_cast<BITMAPINFOHEADER*>(mapped)->biBitCount, 24);
    EXPECT_EQ(reinterpret_cast<BITMAPINFOHEADER*>(mapped)->biWidth, 2);
    HDC screen = GetDC(GetDesktopWindow());
    PALETTEENTRY entries[1];
    // The count is 0 on a display without a system palette. On a palette display the mapped
    // colours may differ from the source, so exact values are checked only for 0.
    UINT systemEntries = screen ? GetSystemPaletteEntries(screen, 0, 1, entries) : 0;
    if (screen)
        ReleaseDC(GetDesktopWindow(), screen);
    if (systemEntries == 0) {
        // Not a palette display: the colours stay as they were.
        const unsigned char* p = static_cast<unsigned char*>(mapped) + 40;
        // Bytes run blue, green, red: p[2] is the red of the first pixel and p[3] the blue of the
        // second. A row of 6 bytes is padded to 8.
        EXPECT_EQ(p[2], 255);      // red at (0, bottom row)
        EXPECT_EQ(p[3], 255);      // blue next to it
        EXPECT_EQ(p[8 + 5], 255);  // second row, red second
    }
    RasFree(mapped);
    RasFree(block);
    EXPECT_EQ(MapToSystemPalette(nullptr), nullptr);
}

}  // namespace
