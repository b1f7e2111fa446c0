/*
 * Exercises the handle-based file calls and the BMP writer on real files in a temporary folder.
 * The file tests write through a handle, close it and then check the content independently of that
 * handle. The BMP tests save a picture block and decode it again with the library's loader; the
 * last one also passes the decoded block through resizing and quantising.
 */
#include <string.h>

#include <string>

#include "common/bmif_header.h"
#include "gtest/gtest.h"
#include "outside/bitmill/bitmill.h"
#include "outside/bitmill/tests/test_pictures.h"
#include "testsupport/test_support.h"

namespace {

TEST(RasterFile, WriteThenReadBack) {
    TempDir dir;
    std::string path = dir.Child("ZR.ZRLK");
    int out = OpenRasFile(path.c_str(), 1);
    ASSERT_GE(out, 0);
    const char data[] = "0123456789";
    EXPECT_NE(WriteRasFile(out, data, 10), 0);
    // Writing no bytes counts as success, unlike a failed write, which answers zero.
    EXPECT_NE(WriteRasFile(out, data, 0), 0);
    EXPECT_NE(CloseRasFile(out), 0);
    EXPECT_EQ(ReadFileBytes(path), "0123456789");

    int in = OpenRasFile(path.c_str(), 0);
    ASSERT_GE(in, 0);
    char buffer[16] = {0};
    EXPECT_NE(ReadRasFile(in, buffer, 4), 0);
    EXPECT_EQ(memcmp(buffer, "0123", 4), 0);
    // Six bytes are left: asking for eight answers zero.
    EXPECT_EQ(ReadRasFile(in, buffer, 8), 0);
    // The short read above used up the last six bytes, so even one more byte is refused.
    EXPECT_EQ(ReadRasFile(in, buffer, 1), 0);
    EXPECT_NE(CloseRasFile(in), 0);
    EXPECT_EQ(CloseRasFile(in), 0);
}

TEST(RasterFile, CreateTruncates) {
    TempDir dir;
    std::string path = dir.Child("file.bin");
    ASSERT_TRUE(WriteFileBytes(path, "a long old content"));
    int out = OpenRasFile(path.c_str(), 1);
    ASSERT_GE(out, 0);
    // Without truncation the file would read "newong old content", the tail of the old text
    // surviving.
    EXPECT_NE(WriteRasFile(out, "new", 3), 0);
    CloseRasFile(out);
    EXPECT_EQ(ReadFileBytes(path), "new");
}

TEST(RasterFile, BadHandlesAndPaths) {
    TempDir dir;
    EXPECT_EQ(OpenRasFile(dir.Child("missing").c_str(), 0), -1);
    EXPECT_EQ(OpenRasFile(dir.Child("no/such/folder/file").c_str(), 1), -1);
    EXPECT_EQ(OpenRasFile("", 0), -1);
    EXPECT_EQ(OpenRasFile(nullptr, 0), -1);
    // Mode 2 is neither reading (0) nor creating (1) and is refused like a bad path.
    EXPECT_EQ(OpenRasFile(dir.Child("x").c_str(), 2), -1);
    char buffer[4];
    EXPECT_EQ(ReadRasFile(-1, buffer, 4), 0);
    EXPECT_EQ(WriteRasFile(12345, buffer, 4), 0);
    EXPECT_EQ(CloseRasFile(-1), 0);
}

TEST(RasterFile, ManyFilesAtOnceGetDistinctHandles) {
    TempDir dir;
    int handles[20];
    // The files stay open until the end of the test, so a handle cannot repeat merely because an
    // earlier one was released.
    for (int i = 0; i < 20; ++i) {
        handles[i] = OpenRasFile(dir.Child("f" + std::to_string(i)).c_str(), 1);
        ASSERT_GE(handles[i], 0);
        for (int j = 0; j < i; ++j)
            ASSERT_NE(handles[i], handles[j]);
    }
    for (int h : handles)
        EXPECT_NE(CloseRasFile(h), 0);
}

TEST(BmpFile, SavedPicturesDecodeAgain) {
    TempDir dir;
    // 24-bit, and an 8-bit palette picture from the quantiser.
    void* block = MakeBlock(13, 7, [](int x, int y) { return uint32_t(x * 19 << 16 | y * 31 << 8 | (x * y) % 256); });
    void* palette = RasConvOneDataBitPerPixel(block, 0, 0, 5);
    for (void* picture : {block, palette}) {
        std::string path = dir.Child("saved.bmp");
        ASSERT_EQ(RasFileSaveBmpData(path.c_str(), picture), 1);
        std::string bytes = ReadFileBytes(path);
        // A BMP file is a 14-byte file header followed by the picture block as it stands in
        // memory.
        EXPECT_EQ(bytes.size(), 14 + RasGetBMIFSize(picture));
        EXPECT_EQ(bytes.substr(0, 2), "BM");
        int type = 0;
        void* back = RasFileLoadFirstData(path.c_str(), nullptr, &type, nullptr, nullptr);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(type, BITMILL_TYPE_BMP);
        EXPECT_EQ(Compare(PictureOfBlock(back), PictureOfBlock(picture)).largest, 0);
        RasFree(back);
    }
    EXPECT_EQ(RasFileSaveBmpData(dir.Child("none.bmp").c_str(), nullptr), 0);
    EXPECT_EQ(RasFileSaveBmpData(dir.Child("no/folder/x.bmp").c_str(), block), 0);
    RasFree(palette);
    RasFree(block);
}

TEST(BmpFile, TheWhiteReferenceOfASearchAllRun) {
    // 32 x 32 white, saved under a temporary-file name, decodes as a BMP.
    TempDir dir;
    void* white = RasCreateSameParamBMIF(nullptr, 0, 32, 32, 24);
    ASSERT_NE(white, nullptr);
    // A row is 32 pixels of 3 bytes, 96 in all. That is already a multiple of four, so rows have
    // no padding and 96 * 32 bytes cover the whole picture.
    RasMemset(static_cast<char*>(white) + BmifPixelOffset(RasGetColorCntFromBMIF(white)), 0xFF, 96 * 32);
    std::string path = dir.Child("LK3A.tmp");
    ASSERT_EQ(RasFileSaveBmpData(path.c_str(), white), 1);
    RasFree(white);
    int type = 0;
    void* back = RasFileLoadFirstData(path.c_str(), nullptr, &type, nullptr, nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(type, BITMILL_TYPE_BMP);
    void* reduced = RasConvOneDataMagSize(back, 32, 32, 2, 0);
    // At an unchanged size the call hands back the block it was given. That is why reduced is not
    // freed below: it would free back twice.
    EXPECT_EQ(reduced, back);
    void* quantised = RasConvOneDataBitPerPixel(reduced, 0, 0, 5);
    ASSERT_NE(quantised, nullptr);
    // A picture of pure white needs a single palette entry.
    EXPECT_EQ(RasGetColorCntFromBMIF(quantised), 1);
    RasFree(quantised);
    RasFree(back);
}

}  // namespace
