#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "gtest/gtest.h"
#include "outside/bitmill/bitmill.h"
#include "outside/bitmill/tests/bomb_files.h"
#include "outside/bitmill/tests/test_pictures.h"
#include "testsupport/test_support.h"

#ifdef __SANITIZE_ADDRESS__
// Under AddressSanitizer every test of the layer fails at any single
// allocation beyond what one decode may hold, instead of the allocation
// being made and the test passing on its outcome.
extern "C" const char* __asan_default_options() {
    return "max_allocation_size_mb=300";
}
#endif

// Small files that claim huge pictures or endless work: a full decode that
// would exceed the memory budget of one decode is refused before anything is
// allocated; a reduced decode, which needs only a few rows at a time, still
// gives the small picture where the file holds one.

namespace {

void PutBig16(std::string* bytes, size_t at, uint32_t value) {
    (*bytes)[at] = char(value >> 8);
    (*bytes)[at + 1] = char(value & 255);
}

std::string Little32(uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[size_t(i)] = char((v >> (8 * i)) & 255);
    return s;
}

std::string Little16(uint32_t v) {
    return std::string{char(v & 255), char((v >> 8) & 255)};
}

// The progressive fixture with its frame header claiming side x side.
std::string ProgressiveJpegClaiming(int side) {
    std::string jpeg = ReadFileBytes(FixturePath("fixtures/jpeg-progressive.jpg"));
    size_t frame = jpeg.find("\xFF\xC2");
    PutBig16(&jpeg, frame + 5, uint32_t(side));
    PutBig16(&jpeg, frame + 7, uint32_t(side));
    return jpeg;
}

// The progressive fixture with its last scan repeated: thousands of scans,
// each one more pass over the whole picture.
std::string ProgressiveJpegWithScans(int extraScans) {
    std::string jpeg = ReadFileBytes(FixturePath("fixtures/jpeg-progressive.jpg"));
    size_t last = jpeg.rfind("\xFF\xDA");
    size_t end = jpeg.rfind("\xFF\xD9");
    std::string scan = jpeg.substr(last, end - last);
    std::string out = jpeg.substr(0, end);
    for (int i = 0; i < extraScans; ++i)
        out += scan;
    return out + "\xFF\xD9";
}

// A GIF whose logical screen is side x side, with one 1 x 1 frame.
std::string GifScreen(int side) {
    std::string gif = "GIF89a" + Little16(uint32_t(side)) + Little16(uint32_t(side));
    gif += std::string("\x80\x00\x00", 3);              // global table of 2 entries
    gif += std::string("\x20\x40\x60\xFF\xFF\xFF", 6);  // the entries
    gif += "," + Little16(0) + Little16(0) + Little16(1) + Little16(1) + std::string(1, '\0');
    gif += std::string("\x02\x02\x44\x01\x00", 5);  // LZW data of one pixel
    return gif + ";";
}

// An RLE8 BMP of side x side whose runs end at once: every pixel index 0.
std::string Rle8BmpClaiming(int side) {
    std::string palette = std::string("\x60\x40\x20\x00", 4) + std::string("\xFF\xFF\xFF\x00", 4);
    std::string pixels = std::string("\x00\x01", 2);  // end of picture
    std::string info = Little32(40) + Little32(uint32_t(side)) + Little32(uint32_t(side)) + Little16(1) + Little16(8) +
                       Little32(1) + Little32(uint32_t(pixels.size())) + Little32(0) + Little32(0) + Little32(2) +
                       Little32(0);
    uint32_t offset = uint32_t(14 + info.size() + palette.size());
    return "BM" + Little32(uint32_t(offset + pixels.size())) + Little32(0) + Little32(offset) + info + palette + pixels;
}

// A PNG header claiming an interlaced RGBA picture of side x side, with a
// few bytes of picture data.
std::string InterlacedPngClaiming(int side) {
    std::string png = ReadFileBytes(FixturePath("fixtures/png-rgba.png"));
    // Signature, then the IHDR chunk: length, "IHDR", width, height, depth,
    // colour type, compression, filter, interlace, CRC (not checked).
    std::string ihdr = png.substr(8, 25);
    for (int i = 0; i < 4; ++i) {
        ihdr[size_t(8 + i)] = char((uint32_t(side) >> (24 - 8 * i)) & 255);
        ihdr[size_t(12 + i)] = char((uint32_t(side) >> (24 - 8 * i)) & 255);
    }
    ihdr[20] = 1;
    return png.substr(0, 8) + ihdr + png.substr(33);
}

// A file of size bytes that takes no disk space, starting with head.
bool WriteSparseFile(const std::string& path, const std::string& head, long size) {
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool ok = fwrite(head.data(), 1, head.size(), file) == head.size() && fseek(file, long(size - 1), SEEK_SET) == 0 &&
              fputc(0, file) == 0;
    return fclose(file) == 0 && ok;
}

struct Loaded {
    int type = -1;
    int width = 0;
    int height = 0;
    RgbPicture picture;
};

Loaded Load(const std::string& path, bool reduced) {
    Loaded loaded;
    void* block = reduced ? RasFileLoadFirstDataReducedTo(path.c_str(), nullptr, 32, 32, &loaded.type, &loaded.width,
                                                          &loaded.height)
                          : RasFileLoadFirstData(path.c_str(), nullptr, &loaded.type, nullptr, nullptr);
    EXPECT_NE(block, nullptr) << path;
    if (block) {
        loaded.picture = PictureOfBlock(block);
        RasFree(block);
    }
    return loaded;
}

TEST(DecodeBudget, HugeProgressiveJpegIsRefusedBeforeItsCoefficientsAreAllocated) {
    TempDir dir;
    std::string path = dir.Child("huge.jpg");
    ASSERT_TRUE(WriteFileBytes(path, ProgressiveJpegClaiming(16384)));
    for (bool reduced : {false, true}) {
        Loaded loaded = Load(path, reduced);
        EXPECT_EQ(loaded.type, 0) << reduced;
        EXPECT_EQ(loaded.picture.width, 32) << reduced;
    }
}

TEST(DecodeBudget, JpegWithEndlessScansIsRefused) {
    TempDir dir;
    std::string path = dir.Child("scans.jpg");
    ASSERT_TRUE(WriteFileBytes(path, ProgressiveJpegWithScans(2000)));
    EXPECT_EQ(Load(path, true).type, 0);
    // A handful of repeated scans is still a picture.
    ASSERT_TRUE(WriteFileBytes(path, ProgressiveJpegWithScans(20)));
    EXPECT_EQ(Load(path, true).type, BITMILL_TYPE_JPEG);
}

TEST(DecodeBudget, HugePaletteScreensDecodeReducedOnly) {
    TempDir dir;
    std::string bmp = dir.Child("rle.bmp");
    ASSERT_TRUE(WriteFileBytes(bmp, Rle8BmpClaiming(16384)));
    EXPECT_EQ(Load(bmp, false).type, 0);
    Loaded reduced = Load(bmp, true);
    EXPECT_EQ(reduced.type, BITMILL_TYPE_BMP);
    EXPECT_EQ(reduced.width, 16384);
    ASSERT_EQ(reduced.picture.width, 32);
    EXPECT_EQ(ColorAt(reduced.picture, 31, 31), 0x204060u);
    std::string gif = dir.Child("screen.gif");
    ASSERT_TRUE(WriteFileBytes(gif, GifScreen(16384)));
    EXPECT_EQ(Load(gif, false).type, 0);
    reduced = Load(gif, true);
    EXPECT_EQ(reduced.type, BITMILL_TYPE_GIF);
    ASSERT_EQ(reduced.picture.width, 32);
    // The screen the frame leaves uncovered shows the background colour.
    EXPECT_EQ(ColorAt(reduced.picture, 16, 16), 0xFFFFFFu);
}

// Refused in full by its size before any row is read; its data, cut short,
// refuses the reduced decode too.
TEST(DecodeBudget, HugeInterlacedPngIsRefusedInFull) {
    TempDir dir;
    std::string path = dir.Child("interlaced.png");
    ASSERT_TRUE(WriteFileBytes(path, InterlacedPngClaiming(16384)));
    for (bool reduced : {false, true})
        EXPECT_EQ(Load(path, reduced).type, 0) << reduced;
}

// One row of 768 MB in a file of 780 KB: refused before libpng or the
// decoder holds a row of it, or the reduction its tables for every column.
TEST(DecodeBudget, AWidePngIsRefusedBeforeAnyRowIsAllocated) {
    TempDir dir;
    std::string path = dir.Child("wide.png");
    ASSERT_TRUE(WriteFileBytes(path, ZeroPng(1u << 28, 1, 2, 8)));
    for (bool reduced : {false, true}) {
        Loaded loaded = Load(path, reduced);
        EXPECT_EQ(loaded.type, 0) << reduced;
        EXPECT_EQ(loaded.picture.width, 32) << reduced;
    }
    // As wide a picture as a decode's buffers allow still decodes, reduced.
    ASSERT_TRUE(WriteFileBytes(path, ZeroPng(1u << 22, 2, 2, 8)));
    Loaded wide = Load(path, true);
    EXPECT_EQ(wide.type, BITMILL_TYPE_PNG);
    EXPECT_EQ(wide.width, 1 << 22);
    EXPECT_EQ(ColorAt(wide.picture, 16, 16), 0u);
}

// Files of a few megabytes whose data claims 2^28 pixels would keep the
// codec busy for seconds: refused before it starts. A file as small whose
// picture is not that large still decodes.
TEST(DecodeBudget, SmallFilesClaimingMuchMoreWorkThanTheyHoldAreRefused) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case bombs[] = {
        {"rgba16.png", ZeroPng(16384, 16383, 6, 16)},
        {"interlaced.png", ZeroPng(16384, 16383, 6, 16, true)},
        {"rgb16.tif", ZeroTiff(16384, 16383, 16, 16)},
        {"frame.gif", ConstantGif(16384, 16384, 1)},
    };
    for (const Case& bomb : bombs) {
        std::string path = dir.Child(bomb.name);
        ASSERT_LT(bomb.bytes.size(), 3u << 20) << bomb.name;
        ASSERT_TRUE(WriteFileBytes(path, bomb.bytes));
        Loaded loaded = Load(path, true);
        EXPECT_EQ(loaded.type, 0) << bomb.name;
        EXPECT_EQ(loaded.picture.width, 32) << bomb.name;
    }
    const Case pictures[] = {
        {"rgba16.png", ZeroPng(2048, 2048, 6, 16)},
        {"rgb16.tif", ZeroTiff(2048, 2048, 16, 16)},
        {"frame.gif", ConstantGif(2048, 2048, 1)},
    };
    for (const Case& picture : pictures) {
        std::string path = dir.Child(picture.name);
        ASSERT_TRUE(WriteFileBytes(path, picture.bytes));
        Loaded loaded = Load(path, true);
        EXPECT_NE(loaded.type, 0) << picture.name;
        EXPECT_EQ(loaded.width, 2048) << picture.name;
    }
}

// Only the first frame of a GIF is read: thousands of frames cost no more
// than one, and frames after the first may be damaged.
TEST(DecodeBudget, FramesAfterTheFirstAreNeverRead) {
    TempDir dir;
    std::string path = dir.Child("frames.gif");
    std::string frames = ConstantGif(200, 100, 5000);
    ASSERT_TRUE(WriteFileBytes(path, frames));
    for (bool reduced : {false, true}) {
        Loaded loaded = Load(path, reduced);
        EXPECT_EQ(loaded.type, BITMILL_TYPE_GIF) << reduced;
        EXPECT_EQ(ColorAt(loaded.picture, 1, 1), 0x204060u) << reduced;
    }
    // Cut in the middle of the second frame's data.
    std::string cut = ConstantGif(200, 100, 2);
    cut.resize(cut.size() - ConstantGifFrameBytes(200, 100) / 2);
    ASSERT_TRUE(WriteFileBytes(path, cut));
    EXPECT_EQ(Load(path, false).type, BITMILL_TYPE_GIF);
}

TEST(DecodeBudget, LargeFilesAreJudgedByTheirFirstBytes) {
    TempDir dir;
    // A gigabyte that is no picture, and one that starts like a JPEG: both
    // placeholders, the first without being read, the second refused by its
    // size.
    std::string text = dir.Child("big.jpg"), jpeg = dir.Child("big2.jpg");
    ASSERT_TRUE(WriteSparseFile(text, "just words", 1L << 30));
    ASSERT_TRUE(WriteSparseFile(jpeg, ReadFileBytes(FixturePath("fixtures/jpeg-baseline.jpg")), 1L << 30));
    for (const std::string& path : {text, jpeg}) {
        EXPECT_EQ(Load(path, false).type, 0) << path;
        EXPECT_EQ(Load(path, true).type, 0) << path;
        EXPECT_EQ(GetRasFileUseLZW(path.c_str()), 0) << path;
    }
    EXPECT_EQ(GetRasFileType(jpeg.c_str(), 1), BITMILL_TYPE_JPEG);
    remove(text.c_str());
    remove(jpeg.c_str());
}

}  // namespace
