/*
 * Checks the image store through its whole cycle: a named pool is created with a box size,
 * pictures are added from blocks or files and reduced to fit that box, and they are then read back
 * or removed by id. Pool ids and picture ids both count from 1, and 0 means failure. Freed numbers
 * are used again, but by different rules: picture slots last freed first, pool records lowest
 * first. The fixture starts the store before each test and destroys all pools after it, which is
 * why tests can expect exact ids.
 */
#include "quenby/commands/image_store.h"

#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "common/bmif_header.h"
#include "outside/bitmill/bitmill.h"
#include "testsupport/test_support.h"

namespace {

// A 24-bit block of w x h filled with one grey value; freed with RasFree.
void* MakeBlock(int w, int h, unsigned char grey = 128) {
    void* block = RasCreateSameParamBMIF(nullptr, 0, w, h, 24);
    // The fill starts after the 40-byte header and covers whole rows with their padding. A failed
    // creation is passed on as null.
    if (block)
        memset(static_cast<unsigned char*>(block) + 40, grey, static_cast<size_t>(BmifRowStride(w, 24) * h));
    return block;
}

class ImageStoreTest : public ::testing::Test {
  protected:
    void SetUp() override { InitImageStore(nullptr); }
    void TearDown() override { DestroyAllImagePools(); }

    // Adds a w x h picture and answers its id.
    int Add(int pool, int w, int h, int* fw = nullptr, int* fh = nullptr) {
        void* block = MakeBlock(w, h);
        int width = 0, height = 0;
        int id = AddImageFromBlock(pool, 0, block, &width, &height);
        // Adding does not take the block over, so it is freed here whether or not the add
        // succeeded.
        RasFree(block);
        if (fw)
            *fw = width;
        if (fh)
            *fh = height;
        return id;
    }
};

TEST_F(ImageStoreTest, FitToBoxNeverEnlargesAndTruncates) {
    int pool = CreateImagePool("ToolCommandStack", 24, 24);
    ASSERT_EQ(pool, 1);
    // One scale serves both sides: the smaller of box / w and box / h, and at most 1. For 48 x 96
    // that is 24 / 96 = 0.25, giving 12 x 24. Results are cut down to whole numbers but never
    // below 1.
    struct {
        int w, h, fw, fh;
    } cases[] = {
        {47, 20, 23, 10},                     // 47 x (24 / 47) falls just below 24
        {10, 5, 10, 5},                       // smaller than the box: kept
        {24, 24, 24, 24},  {480, 24, 24, 1},  // 24 x 0.05 = 1.2
        {4800, 24, 24, 1},                    // 0.12 becomes 1
        {48, 96, 12, 24},
    };
    for (const auto& c : cases) {
        int fw = 0, fh = 0;
        FitToBox(pool, c.w, c.h, &fw, &fh);
        EXPECT_EQ(fw, c.fw) << c.w << "x" << c.h;
        EXPECT_EQ(fh, c.fh) << c.w << "x" << c.h;
    }
    int fw = 0, fh = 0;
    // There is no pool 99 and so no box to fit; the answer is 1 x 1, not zero.
    FitToBox(99, 47, 20, &fw, &fh);
    EXPECT_EQ(fw, 1);
    EXPECT_EQ(fh, 1);
}

TEST_F(ImageStoreTest, AddedBlockIsStoredReduced) {
    int pool = CreateImagePool("ToolCommandStack", 24, 24);
    int fw = 0, fh = 0;
    int id = Add(pool, 47, 20, &fw, &fh);
    ASSERT_EQ(id, 1);
    EXPECT_EQ(fw, 23);
    EXPECT_EQ(fh, 10);
    int bw = 0, bh = 0;
    void* stored = GetPoolImage(pool, id, &bw, &bh);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(BmifWidth(stored), 23);
    EXPECT_EQ(BmifHeight(stored), 10);
    // GetPoolImage reports the pool's box, 24 x 24, and not the picture's size, which has to be
    // read from the block.
    EXPECT_EQ(bw, 24);
    EXPECT_EQ(bh, 24);
}

TEST_F(ImageStoreTest, UnchangedBlockIsCopiedNotTaken) {
    int pool = CreateImagePool("QuenbyDstList", 104, 104);
    // At 10 x 10 the picture fits the box and needs no reduction, the one case where the store
    // could be tempted to keep the caller's block itself.
    void* block = MakeBlock(10, 10, 77);
    int fw = 0, fh = 0;
    int id = AddImageFromBlock(pool, 1, block, &fw, &fh);
    ASSERT_GT(id, 0);
    int bw = 0, bh = 0;
    void* stored = GetPoolImage(pool, id, &bw, &bh);
    ASSERT_NE(stored, nullptr);
    EXPECT_NE(stored, block);
    EXPECT_EQ(static_cast<unsigned char*>(stored)[40], 77);
    RasFree(block);  // the pool's copy stays valid
    EXPECT_EQ(static_cast<unsigned char*>(GetPoolImage(pool, id, &bw, &bh))[40], 77);
}

TEST_F(ImageStoreTest, RemovedSlotsAreReusedLastFreedFirst) {
    int pool = CreateImagePool("QuenbyDstList", 104, 104);
    for (int i = 1; i <= 6; ++i)
        ASSERT_EQ(Add(pool, 8, 8), i);
    EXPECT_EQ(RemovePoolImage(pool, 3), 1);
    EXPECT_EQ(RemovePoolImage(pool, 5), 1);
    // Freed slots work as a stack: 3 and then 5 were freed, so 5 comes back first, then 3. Only
    // when none is left does the table go on to 7.
    EXPECT_EQ(Add(pool, 8, 8), 5);
    EXPECT_EQ(Add(pool, 8, 8), 3);
    EXPECT_EQ(Add(pool, 8, 8), 7);
}

TEST_F(ImageStoreTest, RemoveRefusesBadIdsAndASecondRemoval) {
    int pool = CreateImagePool("QuenbyDstList", 104, 104);
    EXPECT_EQ(RemovePoolImage(pool, 1), 0);  // no slots yet
    ASSERT_EQ(Add(pool, 8, 8), 1);
    ASSERT_EQ(Add(pool, 8, 8), 2);
    EXPECT_EQ(RemovePoolImage(pool, 0), 0);
    EXPECT_EQ(RemovePoolImage(pool, 3), 0);
    EXPECT_EQ(RemovePoolImage(pool + 1, 1), 0);
    EXPECT_EQ(RemovePoolImage(pool, 1), 1);
    // If a second removal were accepted, slot 1 would be on the free list twice and two later
    // pictures would share one id.
    EXPECT_EQ(RemovePoolImage(pool, 1), 0);
    // Slot 1 is handed out once only.
    EXPECT_EQ(Add(pool, 8, 8), 1);
    EXPECT_EQ(Add(pool, 8, 8), 3);
}

TEST_F(ImageStoreTest, RemovedImageHasNoBlockButStillTheBox) {
    int pool = CreateImagePool("QuenbyDstList", 104, 90);
    ASSERT_EQ(Add(pool, 8, 8), 1);
    ASSERT_EQ(RemovePoolImage(pool, 1), 1);
    int bw = 0, bh = 0;
    // The box belongs to the pool, so it is still reported for a slot that has been emptied.
    EXPECT_EQ(GetPoolImage(pool, 1, &bw, &bh), nullptr);
    EXPECT_EQ(bw, 104);
    EXPECT_EQ(bh, 90);
    // Id 0 is no slot at all, and here the size is cleared as well.
    EXPECT_EQ(GetPoolImage(pool, 0, &bw, &bh), nullptr);
    EXPECT_EQ(bw, 0);
}

TEST_F(ImageStoreTest, ManyImagesGrowTheSlotTable) {
    int pool = CreateImagePool("QuenbyDstList", 104, 104);
    for (int i = 1; i <= 40; ++i)
        ASSERT_EQ(Add(pool, 3, 3), i);
    for (int i = 1; i <= 40; ++i)
        ASSERT_EQ(RemovePoolImage(pool, i), 1);
    // The slots were freed from 1 up to 40, so they come back from 40 down to 1. This shows that
    // the free list survives the table's growth.
    for (int i = 40; i >= 1; --i)
        ASSERT_EQ(Add(pool, 3, 3), i);
}

TEST_F(ImageStoreTest, PoolNamesAreFoundInAnyCase) {
    int dst = CreateImagePool("QuenbyDstList", 104, 104);
    int all = CreateImagePool("QuenbyAllList", 104, 104);
    EXPECT_NE(dst, all);
    // A name that already exists answers the existing pool, and the size given with it is ignored.
    EXPECT_EQ(CreateImagePool("QUENBYDSTLIST", 50, 50), dst);
    EXPECT_EQ(CreateImagePool("quenbyalllist", 10, 10), all);
    int fw = 0, fh = 0;
    // 208 x 208 halves to 104 in the first box; had the later call replaced it, the answer would
    // be 50.
    FitToBox(dst, 208, 208, &fw, &fh);  // the old box is kept
    EXPECT_EQ(fw, 104);
}

TEST_F(ImageStoreTest, CreateRefusesBadArguments) {
    EXPECT_EQ(CreateImagePool(nullptr, 10, 10), 0);
    EXPECT_EQ(CreateImagePool("", 10, 10), 0);
    // Both sides of the box must be above zero.
    EXPECT_EQ(CreateImagePool("A", 0, 10), 0);
    EXPECT_EQ(CreateImagePool("A", 10, -1), 0);
}

TEST_F(ImageStoreTest, DestroyedRecordsAreReusedLowestFirst) {
    int ids[10];
    for (int i = 0; i < 10; ++i)
        ids[i] = CreateImagePool(("Pool" + std::to_string(i)).c_str(), 8, 8);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(ids[i], i + 1);
    DestroyImagePool(3);
    DestroyImagePool(5);
    // Records 3 and 5 are empty now, and the lower one is taken first.
    EXPECT_EQ(CreateImagePool("Fresh", 8, 8), 3);
    // Destroying the highest pools lowers the count past the empty record 5.
    DestroyImagePool(10);
    DestroyImagePool(9);
    DestroyImagePool(8);
    DestroyImagePool(7);
    DestroyImagePool(6);
    // Only pools 1 to 4 are left, so the new ones go to 5 and then 6.
    EXPECT_EQ(CreateImagePool("Next", 8, 8), 5);
    EXPECT_EQ(CreateImagePool("Last", 8, 8), 6);
    // A pool made in a used record counts its picture ids from 1.
    EXPECT_EQ(Add(6, 4, 4), 1);
    DestroyImagePool(42);  // ignored
}

TEST_F(ImageStoreTest, OperationsOnMissingPoolsFail) {
    int fw = 5, fh = 5;
    void* block = MakeBlock(4, 4);
    // No pool exists yet. The failed add still writes its outputs, so the 5 in fw becomes 0.
    EXPECT_EQ(AddImageFromBlock(1, 0, block, &fw, &fh), 0);
    EXPECT_EQ(fw, 0);
    int pool = CreateImagePool("P", 8, 8);
    EXPECT_EQ(AddImageFromBlock(pool, 0, nullptr, &fw, &fh), 0);
    DestroyImagePool(pool);
    // The id of a destroyed pool is refused just like one that was never given out.
    EXPECT_EQ(AddImageFromBlock(pool, 0, block, &fw, &fh), 0);
    int bw = 0, bh = 0;
    EXPECT_EQ(GetPoolImage(pool, 1, &bw, &bh), nullptr);
    RasFree(block);
}

TEST_F(ImageStoreTest, NonSquarePixelsAreStretchedBeforeFitting) {
    int pool = CreateImagePool("P", 100, 100);
    void* block = MakeBlock(20, 20);
    int fw = 0, fh = 0;
    // At 72 across and 144 down, a pixel is twice as wide as it is high, so the width grows to 20
    // x 144 / 72 = 40 and the height stays.
    ASSERT_GT(AddImageFromBlockWithResolution(pool, 0, block, 72, 144, &fw, &fh), 0);
    EXPECT_EQ(fw, 40);
    EXPECT_EQ(fh, 20);
    // Here the pixels are three times as high as wide, so the height grows to 20 x 300 / 100 = 60.
    // Both results lie within the box of 100 and are not reduced again.
    ASSERT_GT(AddImageFromBlockWithResolution(pool, 0, block, 300, 100, &fw, &fh), 0);
    EXPECT_EQ(fw, 20);
    EXPECT_EQ(fh, 60);
    RasFree(block);
}

TEST_F(ImageStoreTest, AddFromFileReportsTheFullPicture) {
    TempDir dir;
    std::string path = dir.Child("wide.bmp");
    void* block = MakeBlock(300, 150, 200);
    ASSERT_EQ(RasFileSaveBmpData(path.c_str(), block), 1);
    RasFree(block);
    int pool = CreateImagePool("QuenbyDstList", 104, 104);
    int fw, fh, full_w, full_h, type, a, b, lzw;
    // Two sizes come back: fw x fh as stored, with 150 x 104 / 300 = 52 for the height, and full_w
    // x full_h as the picture is in the file.
    int id = AddImageFromFile(pool, 1, path.c_str(), &fw, &fh, &full_w, &full_h, &type, &a, &b, &lzw);
    ASSERT_GT(id, 0);
    EXPECT_EQ(fw, 104);
    EXPECT_EQ(fh, 52);
    EXPECT_EQ(full_w, 300);
    EXPECT_EQ(full_h, 150);
    EXPECT_EQ(type, BITMILL_TYPE_BMP);
    EXPECT_EQ(lzw, 0);
    int bw = 0, bh = 0;
    void* stored = GetPoolImage(pool, id, &bw, &bh);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(BmifWidth(stored), 104);
    EXPECT_EQ(BmifHeight(stored), 52);
}

TEST_F(ImageStoreTest, DamagedFilesNeverCrashTheAdd) {
    TempDir dir;
    void* block = MakeBlock(40, 30, 90);
    std::string good = dir.Child("good.bmp");
    ASSERT_EQ(RasFileSaveBmpData(good.c_str(), block), 1);
    RasFree(block);
    std::string bytes = ReadFileBytes(good);
    // Makes sure that the cuts at 60 and 14 bytes below really shorten the file.
    ASSERT_GT(bytes.size(), 100u);
    const std::string damaged[] = {bytes.substr(0, 60), bytes.substr(0, 14), std::string(500, '\xFF'), "",
                                   "BM" + std::string(200, '\0')};
    int pool = CreateImagePool("QuenbyDstList", 104, 104);
    for (size_t i = 0; i < sizeof(damaged) / sizeof(damaged[0]); ++i) {
        std::string path = dir.Child("damaged" + std::to_string(i) + ".bmp");
        ASSERT_TRUE(WriteFileBytes(path, damaged[i]));
        // The type starts at -1 so that the 0 expected below can only have been written by the
        // call.
        int fw, fh, full_w, full_h, type = -1, a, b, lzw;
        int id = AddImageFromFile(pool, 1, path.c_str(), &fw, &fh, &full_w, &full_h, &type, &a, &b, &lzw);
        // The raster library answers a placeholder picture of type 0 (or
        // nothing); either way the stored size fits the box.
        EXPECT_EQ(type, 0) << i;
        if (id) {
            EXPECT_GT(fw, 0);
            EXPECT_LE(fw, 104);
            EXPECT_LE(fh, 104);
        }
    }
}

TEST_F(ImageStoreTest, AddFromFileFailsWithoutPool) {
    TempDir dir;
    int fw = 9, fh = 9, full_w = 9, full_h = 9, type = 9, a = 9, b = 9, lzw = 9;
    EXPECT_EQ(AddImageFromFile(3, 0, dir.Child("none.bmp").c_str(), &fw, &fh, &full_w, &full_h, &type, &a, &b, &lzw),
              0);
    // Each output starts at 9, so one that the failed call left untouched would show in the sum.
    EXPECT_EQ(fw + fh + full_w + full_h + type + a + b + lzw, 0);
}

}  // namespace
