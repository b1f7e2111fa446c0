/*
 * Checks that a GDI bitmap put into an image pool is stored as a reduced 24-bit block, and that a
 * missing pool or bitmap is refused. The fixture starts the store and sets the banding mode before
 * each test and destroys the pools afterwards, so ids start from 1 each time.
 */
#include "quenby/commands/image_store_bitmap.h"

#include <gtest/gtest.h>

#include "common/bmif_header.h"
#include "quenby/commands/image_store.h"
#include "quenby/commands/stretch_draw.h"

namespace {

// The bitmap is made compatible with the screen, since a new memory DC holds a monochrome one. It
// is taken out of the DC before the DC goes, and the caller must delete it.
HBITMAP MakeBitmap(int w, int h, COLORREF colour) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = SelectObject(dc, bitmap);
    HBRUSH brush = CreateSolidBrush(colour);
    RECT r = {0, 0, w, h};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

class ImageStoreBitmapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitImageStore(GetModuleHandleA(nullptr));
        SetBandingMode(1);
    }
    void TearDown() override { DestroyAllImagePools(); }
};

TEST_F(ImageStoreBitmapTest, BitmapIsStoredReducedToTheBox) {
    int pool = CreateImagePool("ToolCommandStack", 24, 24);
    HBITMAP bitmap = MakeBitmap(47, 20, RGB(200, 40, 10));
    ASSERT_NE(bitmap, nullptr);
    int w = 0, h = 0;
    int id = AddImageFromBitmap(pool, bitmap, &w, &h);
    // The block is read only after this, so the pool must hold its own pixels.
    DeleteObject(bitmap);
    ASSERT_EQ(id, 1);
    EXPECT_EQ(w, 23);
    EXPECT_EQ(h, 10);
    int bw = 0, bh = 0;
    void* block = GetPoolImage(pool, id, &bw, &bh);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(BmifWidth(block), 23);
    EXPECT_EQ(BmifHeight(block), 10);
    ASSERT_EQ(BmifBitCount(block), 24);
    // Skips the 40-byte header and five pixels of 3 bytes. Bytes run blue, green, red, so RGB(200,
    // 40, 10) reads 10, 40, 200.
    const unsigned char* p = static_cast<unsigned char*>(block) + 40 + 3 * 5;
    EXPECT_EQ(p[0], 10);
    EXPECT_EQ(p[1], 40);
    EXPECT_EQ(p[2], 200);
}

TEST_F(ImageStoreBitmapTest, RefusesMissingPoolOrBitmap) {
    HBITMAP bitmap = MakeBitmap(4, 4, RGB(1, 2, 3));
    int w = 7, h = 7;
    EXPECT_EQ(AddImageFromBitmap(1, bitmap, &w, &h), 0);
    EXPECT_EQ(w, 0);
    int pool = CreateImagePool("P", 8, 8);
    EXPECT_EQ(AddImageFromBitmap(pool, nullptr, &w, &h), 0);
    // The refused calls took no slot, so the first success still gets id 1.
    EXPECT_EQ(AddImageFromBitmap(pool, bitmap, &w, &h), 1);
    DeleteObject(bitmap);
}

}  // namespace
