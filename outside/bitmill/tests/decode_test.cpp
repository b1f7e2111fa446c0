#include <stdint.h>
#include <string.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <string>
#include <thread>

#include "gtest/gtest.h"
#include "outside/bitmill/bitmill.h"
#include "outside/bitmill/tests/test_pictures.h"
#include "testsupport/test_support.h"

namespace {

struct Fixture {
    const char* name;
    int type;
    int largest;  // largest channel difference allowed against the reference
    double mean;  // mean channel difference allowed
};

// Lossless formats must match the reference decoder exactly, up to rounding
// where alpha is composed or 16 bits are scaled; lossy ones within what two
// inverse transforms may differ by.
const Fixture kFixtures[] = {
    {"jpeg-baseline.jpg", BITMILL_TYPE_JPEG, 12, 1.0}, {"jpeg-progressive.jpg", BITMILL_TYPE_JPEG, 12, 1.0},
    {"jpeg-grey.jpg", BITMILL_TYPE_JPEG, 12, 1.0},     {"jpeg-cmyk.jpg", BITMILL_TYPE_JPEG, 12, 1.5},
    {"jpeg-smooth.jpg", BITMILL_TYPE_JPEG, 12, 1.0},   {"png-palette.png", BITMILL_TYPE_PNG, 0, 0},
    {"png-grey2.png", BITMILL_TYPE_PNG, 0, 0},         {"png-grey-alpha.png", BITMILL_TYPE_PNG, 1, 0.5},
    {"png-rgba.png", BITMILL_TYPE_PNG, 1, 0.5},        {"png-16bit.png", BITMILL_TYPE_PNG, 1, 0.5},
    {"png-interlaced.png", BITMILL_TYPE_PNG, 0, 0},    {"png-palette-trns.png", BITMILL_TYPE_PNG, 1, 0.5},
    {"gif-plain.gif", BITMILL_TYPE_GIF, 0, 0},         {"gif-transparent.gif", BITMILL_TYPE_GIF, 0, 0},
    {"bmp-1bit.bmp", BITMILL_TYPE_BMP, 0, 0},          {"bmp-4bit.bmp", BITMILL_TYPE_BMP, 0, 0},
    {"bmp-8bit.bmp", BITMILL_TYPE_BMP, 0, 0},          {"bmp-rle8.bmp", BITMILL_TYPE_BMP, 0, 0},
    {"bmp-565.bmp", BITMILL_TYPE_BMP, 4, 1.0},         {"bmp-24bit.bmp", BITMILL_TYPE_BMP, 0, 0},
    {"bmp-32bit-alpha.bmp", BITMILL_TYPE_BMP, 1, 0.5}, {"bmp-core.bmp", BITMILL_TYPE_BMP, 0, 0},
    {"tiff-none.tif", BITMILL_TYPE_TIFF, 0, 0},        {"tiff-lzw.tif", BITMILL_TYPE_TIFF, 0, 0},
    {"tiff-msb-lzw.tif", BITMILL_TYPE_TIFF, 0, 0},     {"tiff-16bit.tif", BITMILL_TYPE_TIFF, 1, 0.5},
    {"tiff-palette.tif", BITMILL_TYPE_TIFF, 0, 0},     {"tiff-alpha.tif", BITMILL_TYPE_TIFF, 1, 0.5},
    {"webp-lossless.webp", BITMILL_TYPE_WEBP, 0, 0},   {"webp-lossy.webp", BITMILL_TYPE_WEBP, 3, 0.5},
    {"webp-alpha.webp", BITMILL_TYPE_WEBP, 1, 0.5},    {"heif-photo.heic", BITMILL_TYPE_HEIF, 12, 1.5},
    {"avif-photo.avif", BITMILL_TYPE_AVIF, 12, 1.5},
};

// HEIF and AVIF come from a codec of the system's where there is one: WIC's
// on Windows (Wine has none), libheif natively where it is installed, which
// the filter text tells. Such fixtures are skipped where there is no codec;
// every other format decodes with the same libraries in both builds.
//
// Under Wine 8, a test program in which WIC searched its codecs in vain (the
// HEIF and AVIF cases) now and then dies of a segmentation fault in Wine
// itself on its way out, after the case has run and printed its result: 4
// of 700 runs of the HEIF case, 14 at a time. It is Wine's: the WebP cases,
// through libwebp and the layer's own code, ran 1,000 times in processes of
// their own and 9,600 times within one, under the same load, without a fault.
bool SystemDecodes(int type) {
    if (type == BITMILL_TYPE_HEIF || type == BITMILL_TYPE_AVIF) {
#ifdef _WIN32
        return false;
#else
        return strstr(BitMillFileSpecEnd(), "*.heic") != nullptr;
#endif
    }
    return true;
}

void PrintTo(const Fixture& fixture, std::ostream* out) {
    *out << fixture.name;
}

std::string ReferenceOf(const std::string& name) {
    return FixturePath("fixtures/" + name.substr(0, name.rfind('.')) + ".ppm");
}

class DecodeFixture : public ::testing::TestWithParam<Fixture> {};

TEST_P(DecodeFixture, MatchesTheSecondDecoder) {
    const Fixture& fixture = GetParam();
    RgbPicture reference;
    ASSERT_TRUE(ReadPpm(ReferenceOf(fixture.name), &reference));
    int type = -1, flagA = -1, flagB = -1;
    void* block = RasFileLoadFirstData(FixturePath(std::string("fixtures/") + fixture.name).c_str(), nullptr, &type,
                                       &flagA, &flagB);
    ASSERT_NE(block, nullptr);
    if (type == 0 && !SystemDecodes(fixture.type)) {
        RasFree(block);
        GTEST_SKIP() << "the system has no codec for " << fixture.name;
    }
    EXPECT_EQ(type, fixture.type);
    EXPECT_EQ(flagB, 0);
    Difference d = Compare(PictureOfBlock(block), reference);
    EXPECT_TRUE(d.sameSize);
    EXPECT_LE(d.largest, fixture.largest);
    EXPECT_LE(d.mean, fixture.mean);
    RasFree(block);
}

// A block of the reference decoder's pixels.
void* BlockOfPicture(const RgbPicture& picture) {
    return MakeBlock(picture.width, picture.height, [&](int x, int y) { return ColorAt(picture, x, y); });
}

TEST_P(DecodeFixture, ReducedDecodeMatchesTheSecondDecoderReduced) {
    // The layer's reduction of the rows as they are decoded against the area reduction
    // of the reference decoder's pixels: within the decoders' difference
    // and a step of rounding. 13 x 9 splits the fixtures' pixels between
    // target pixels in both directions.
    const Fixture& fixture = GetParam();
    RgbPicture reference;
    ASSERT_TRUE(ReadPpm(ReferenceOf(fixture.name), &reference));
    std::string path = FixturePath(std::string("fixtures/") + fixture.name);
    int type = -1, fullWidth = 0, fullHeight = 0;
    void* reduced = RasFileLoadFirstDataReducedTo(path.c_str(), nullptr, 13, 9, &type, &fullWidth, &fullHeight);
    ASSERT_NE(reduced, nullptr);
    if (type == 0 && !SystemDecodes(fixture.type)) {
        RasFree(reduced);
        GTEST_SKIP() << "the system has no codec for " << fixture.name;
    }
    EXPECT_EQ(type, fixture.type);
    EXPECT_EQ(fullWidth, reference.width);
    EXPECT_EQ(fullHeight, reference.height);
    void* referenceBlock = BlockOfPicture(reference);
    void* expected = RasConvOneDataMagSize(referenceBlock, 13, 9, 2, 0);
    Difference d = Compare(PictureOfBlock(reduced), PictureOfBlock(expected));
    EXPECT_TRUE(d.sameSize);
    EXPECT_LE(d.largest, fixture.largest + 1);
    EXPECT_LE(d.mean, fixture.mean + 0.5);
    // The layer's own full decode, reduced afterwards, gives the very same
    // pixels: both go through one reduction (the fixtures are too small for
    // a scaled decode).
    void* full = RasFileLoadFirstData(path.c_str(), nullptr, nullptr, nullptr, nullptr);
    void* fullReduced = RasConvOneDataMagSize(full, 13, 9, 2, 0);
    EXPECT_EQ(PictureOfBlock(reduced).rgb, PictureOfBlock(fullReduced).rgb);
    for (void* block : {reduced, expected, referenceBlock, fullReduced, full})
        RasFree(block);
}

INSTANTIATE_TEST_SUITE_P(Formats,
                         DecodeFixture,
                         ::testing::ValuesIn(kFixtures),
                         [](const ::testing::TestParamInfo<Fixture>& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

TEST(Decode, PaletteFilesGivePaletteBlocks) {
    for (const char* name : {"gif-plain.gif", "bmp-1bit.bmp", "bmp-4bit.bmp", "bmp-8bit.bmp", "bmp-rle8.bmp"}) {
        int type = 0;
        void* block = RasFileLoadFirstData(FixturePath(std::string("fixtures/") + name).c_str(), nullptr, &type,
                                           nullptr, nullptr);
        ASSERT_NE(block, nullptr) << name;
        EXPECT_GT(RasGetColorCntFromBMIF(block), 0) << name;
        RasFree(block);
    }
}

TEST(Decode, TransparencyIsComposedOverTheBackgroundColour) {
    // Top right of the alpha picture is fully transparent.
    for (const char* name :
         {"png-rgba.png", "gif-transparent.gif", "webp-alpha.webp", "tiff-alpha.tif", "bmp-32bit-alpha.bmp"}) {
        BitMillSetBackgroundColor(0x00FF8000);  // 0x00BBGGRR: blue 0xFF, green 0x80, red 0
        int type = 0, flagA = 0;
        void* block =
            RasFileLoadFirstData(FixturePath(std::string("fixtures/") + name).c_str(), nullptr, &type, &flagA, nullptr);
        BitMillSetBackgroundColor(0x00FFFFFF);
        ASSERT_NE(block, nullptr) << name;
        if (type == 0 && !SystemDecodes(GetRasFileType(name, 0))) {
            RasFree(block);
            continue;
        }
        RgbPicture picture = PictureOfBlock(block);
        EXPECT_EQ(ColorAt(picture, 35, 3), 0x0080FFu) << name;
        EXPECT_EQ(ColorAt(picture, 5, 3), 0xE02020u) << name;
        EXPECT_EQ(flagA, 1) << name;
        RasFree(block);
    }
}

class RefusedFile : public ::testing::TestWithParam<const char*> {};

TEST_P(RefusedFile, GivesAPlaceholderWithTypeZero) {
    int type = -1, flagA = -1, flagB = -1;
    void* block = RasFileLoadFirstData(FixturePath(std::string("fixtures/bad/") + GetParam()).c_str(), nullptr, &type,
                                       &flagA, &flagB);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(type, 0);
    EXPECT_EQ(flagA, 0);
    EXPECT_EQ(flagB, 0);
    EXPECT_GT(RasGetBMIFSize(block), 40u);
    RasFree(block);
}

INSTANTIATE_TEST_SUITE_P(BadFiles,
                         RefusedFile,
                         ::testing::Values("text.jpg",
                                           "empty.jpg",
                                           "truncated.jpg",
                                           "truncated.png",
                                           "truncated.gif",
                                           "huge-header.bmp",
                                           "huge-header.png",
                                           "huge-header.jpg",
                                           "huge-header.gif",
                                           "huge-header.tif"));

TEST(Decode, MissingFilesAndFoldersGivePlaceholders) {
    TempDir dir;
    for (const std::string& path : {dir.Child("absent.png"), dir.MakeDir("folder.jpg"), std::string()}) {
        int type = -1;
        void* block = RasFileLoadFirstData(path.c_str(), nullptr, &type, nullptr, nullptr);
        ASSERT_NE(block, nullptr) << path;
        EXPECT_EQ(type, 0) << path;
        RasFree(block);
    }
    EXPECT_EQ(GetRasFileType(dir.Child("absent.png").c_str(), 1), 0);
    EXPECT_EQ(GetRasFileUseLZW(dir.Child("absent.tif").c_str()), 0);
}

TEST(Decode, MalformedExifIsIgnored) {
    int type = 0, flagB = -1;
    void* block =
        RasFileLoadFirstData(FixturePath("fixtures/bad/bad-exif.jpg").c_str(), nullptr, &type, nullptr, &flagB);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(type, BITMILL_TYPE_JPEG);
    EXPECT_EQ(flagB, 0);
    RasFree(block);
}

TEST(Decode, FormatComesFromContentNotName) {
    TempDir dir;
    std::string path = dir.Child("LK1234.tmp");
    ASSERT_TRUE(WriteFileBytes(path, ReadFileBytes(FixturePath("fixtures/bmp-24bit.bmp"))));
    int type = 0;
    void* block = RasFileLoadFirstData(path.c_str(), nullptr, &type, nullptr, nullptr);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(type, BITMILL_TYPE_BMP);
    RasFree(block);
    EXPECT_EQ(GetRasFileType(path.c_str(), 1), BITMILL_TYPE_BMP);
    std::string png = dir.Child("really.jpg");
    ASSERT_TRUE(WriteFileBytes(png, ReadFileBytes(FixturePath("fixtures/png-rgba.png"))));
    EXPECT_EQ(GetRasFileType(png.c_str(), 1), BITMILL_TYPE_PNG);
}

TEST(Decode, TypeCodesOfPatterns) {
    EXPECT_EQ(GetRasFileType("*.GIF", 0), BITMILL_TYPE_GIF);
    EXPECT_EQ(GetRasFileType("*.TIF", 0), BITMILL_TYPE_TIFF);
    EXPECT_EQ(GetRasFileType("*.ZRSN", 0), BITMILL_TYPE_THUMBNAIL_CACHE);
    EXPECT_EQ(GetRasFileType("photo.JPEG", 0), BITMILL_TYPE_JPEG);
    EXPECT_EQ(GetRasFileType("notes.txt", 0), 0);
    EXPECT_EQ(GetRasFileType("noextension", 0), 0);
    EXPECT_EQ(RasIsLibraryVector(GetRasFileType(FixturePath("fixtures/png-rgba.png").c_str(), 1)), 0);
}

TEST(Decode, LzwIsReported) {
    EXPECT_EQ(GetRasFileUseLZW(FixturePath("fixtures/tiff-lzw.tif").c_str()), 1);
    EXPECT_EQ(GetRasFileUseLZW(FixturePath("fixtures/tiff-msb-lzw.tif").c_str()), 1);
    EXPECT_EQ(GetRasFileUseLZW(FixturePath("fixtures/tiff-16bit.tif").c_str()), 0);
    EXPECT_EQ(GetRasFileUseLZW(FixturePath("fixtures/bad/huge-header.tif").c_str()), 0);
    EXPECT_EQ(GetRasFileUseLZW(FixturePath("fixtures/tiff-none.tif").c_str()), 0);
    EXPECT_EQ(GetRasFileUseLZW(FixturePath("fixtures/gif-plain.gif").c_str()), 1);
    EXPECT_EQ(GetRasFileUseLZW(FixturePath("fixtures/png-rgba.png").c_str()), 0);
    int lzw = -1;
    void* block = RasFileLoadFirstData3(FixturePath("fixtures/tiff-lzw.tif").c_str(), nullptr, nullptr, nullptr,
                                        nullptr, nullptr, nullptr, &lzw);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(lzw, 1);
    RasFree(block);
}

// The quarter colours of the fixtures: red, green over blue, yellow.
constexpr uint32_t kRed = 0xE02020, kGreen = 0x20A040, kBlue = 0x2040E0, kYellow = 0xF0C020;

// The colour at the centre of each displayed quarter: top left, top right,
// bottom left, bottom right.
void ExpectQuarters(const RgbPicture& picture, const uint32_t (&expected)[4], int tolerance, const char* what) {
    int w = picture.width, h = picture.height;
    const int points[4][2] = {{w / 4, h / 4}, {3 * w / 4, h / 4}, {w / 4, 3 * h / 4}, {3 * w / 4, 3 * h / 4}};
    for (int i = 0; i < 4; ++i) {
        uint32_t got = ColorAt(picture, points[i][0], points[i][1]);
        for (int shift = 0; shift <= 16; shift += 8) {
            int a = int((got >> shift) & 255), b = int((expected[i] >> shift) & 255);
            EXPECT_LE(abs(a - b), tolerance) << what << " quarter " << i << " got " << std::hex << got;
        }
    }
}

// A JPEG with an EXIF block naming the orientation, built from the baseline fixture.
std::string JpegWithOrientation(int orientation) {
    std::string jpeg = ReadFileBytes(FixturePath("fixtures/jpeg-baseline.jpg"));
    std::string tiff("MM\0*\0\0\0\x08\0\x01", 10);
    tiff += std::string("\x01\x12\0\x03\0\0\0\x01", 8);
    tiff += char(0);
    tiff += char(orientation);
    tiff += std::string("\0\0\0\0\0\0", 6);
    std::string app1 = std::string("Exif\0\0", 6) + tiff;
    size_t length = app1.size() + 2;
    std::string segment = std::string("\xFF\xE1", 2) + char(length >> 8) + char(length & 255) + app1;
    return jpeg.substr(0, 2) + segment + jpeg.substr(2);
}

TEST(Decode, ExifOrientationTurnsThePictureUpright) {
    struct Case {
        int orientation;
        uint32_t quarters[4];
    };
    const Case cases[] = {
        {1, {kRed, kGreen, kBlue, kYellow}}, {2, {kGreen, kRed, kYellow, kBlue}}, {3, {kYellow, kBlue, kGreen, kRed}},
        {4, {kBlue, kYellow, kRed, kGreen}}, {5, {kRed, kBlue, kGreen, kYellow}}, {6, {kBlue, kRed, kYellow, kGreen}},
        {7, {kYellow, kGreen, kBlue, kRed}}, {8, {kGreen, kYellow, kRed, kBlue}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        std::string path = dir.Child("turned" + std::to_string(c.orientation) + ".jpg");
        ASSERT_TRUE(WriteFileBytes(path, JpegWithOrientation(c.orientation)));
        int type = 0, flagB = -1;
        void* block = RasFileLoadFirstData(path.c_str(), nullptr, &type, nullptr, &flagB);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(type, BITMILL_TYPE_JPEG);
        EXPECT_EQ(flagB, c.orientation == 1 ? 0 : 1);
        RgbPicture picture = PictureOfBlock(block);
        bool swaps = c.orientation >= 5;
        EXPECT_EQ(picture.width, swaps ? 30 : 40);
        EXPECT_EQ(picture.height, swaps ? 40 : 30);
        ExpectQuarters(picture, c.quarters, 12, ("orientation " + std::to_string(c.orientation)).c_str());
        RasFree(block);
    }
}

int gPollCalls = 0;
int QUENBY_CALL StopAtOnce() {
    ++gPollCalls;
    return 0;
}
int QUENBY_CALL GoOnAlways() {
    ++gPollCalls;
    return 1;
}

TEST(Decode, APollThatAnswersZeroStopsWithNull) {
    for (const char* name : {"jpeg-progressive.jpg", "png-interlaced.png", "bmp-24bit.bmp", "gif-plain.gif",
                             "tiff-lzw.tif", "webp-lossy.webp", "bad/text.jpg"}) {
        gPollCalls = 0;
        int type = -1;
        void* block = RasFileLoadFirstData(FixturePath(std::string("fixtures/") + name).c_str(), StopAtOnce, &type,
                                           nullptr, nullptr);
        EXPECT_EQ(block, nullptr) << name;
        EXPECT_EQ(gPollCalls, 1) << name;
        RasFree(block);
    }
}

TEST(Decode, APollThatGoesOnIsCalled) {
    gPollCalls = 0;
    void* block =
        RasFileLoadFirstData(FixturePath("fixtures/jpeg-baseline.jpg").c_str(), GoOnAlways, nullptr, nullptr, nullptr);
    ASSERT_NE(block, nullptr);
    EXPECT_GE(gPollCalls, 1);
    RasFree(block);
}

// Takes longer than the layer's polling interval, so that every check of the
// decoder reaches it, and stops at the third call: the first comes before the
// file is read, the second after, the third from inside the decoder.
int gSlowCalls = 0;
int QUENBY_CALL SlowStopAtThirdCall() {
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    return ++gSlowCalls < 3;
}

TEST(Decode, EveryDecoderSeesAStopWhileItWorks) {
    for (const char* name :
         {"jpeg-large.jpg", "jpeg-progressive.jpg", "png-interlaced.png", "png-rgba.png", "gif-plain.gif",
          "bmp-24bit.bmp", "bmp-rle8.bmp", "tiff-lzw.tif", "webp-lossy.webp", "webp-alpha.webp", "heif-photo.heic"}) {
        if (!SystemDecodes(GetRasFileType(name, 0)))
            continue;
        gSlowCalls = 0;
        int type = -1;
        void* block = RasFileLoadFirstData(FixturePath(std::string("fixtures/") + name).c_str(), SlowStopAtThirdCall,
                                           &type, nullptr, nullptr);
        EXPECT_EQ(block, nullptr) << name;
        EXPECT_EQ(gSlowCalls, 3) << name;
        RasFree(block);
    }
}

TEST(Decode, ReducedDecodeIsAtLeastTheAskedSize) {
    struct Case {
        int minWidth, minHeight;
        int width, height;  // the smallest size of the picture's 4:3 that holds the asked size
    };
    const Case cases[] = {
        {32, 32, 43, 32}, {32, 24, 32, 24}, {100, 10, 100, 75}, {200, 200, 267, 200}, {1000, 1000, 320, 240},
    };
    for (const Case& c : cases) {
        int fullWidth = 0, fullHeight = 0, type = 0;
        void* block = RasFileLoadFirstDataReduced(FixturePath("fixtures/jpeg-large.jpg").c_str(), nullptr, c.minWidth,
                                                  c.minHeight, &type, &fullWidth, &fullHeight);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(type, BITMILL_TYPE_JPEG);
        EXPECT_EQ(fullWidth, 320);
        EXPECT_EQ(fullHeight, 240);
        RgbPicture reduced = PictureOfBlock(block);
        std::string what = std::to_string(c.minWidth) + "x" + std::to_string(c.minHeight);
        EXPECT_GE(reduced.width, std::min(c.minWidth, 320)) << what;
        EXPECT_GE(reduced.height, std::min(c.minHeight, 240)) << what;
        EXPECT_LE(abs(reduced.width * 240 - reduced.height * 320), 320) << what;  // aspect within a pixel
        EXPECT_EQ(reduced.width, c.width) << what;
        EXPECT_EQ(reduced.height, c.height) << what;
        RasFree(block);
    }
    // Formats without scaled decoding are reduced while they are decoded.
    int type = 0;
    void* block = RasFileLoadFirstDataReduced(FixturePath("fixtures/png-rgba.png").c_str(), nullptr, 8, 8, &type,
                                              nullptr, nullptr);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(PictureOfBlock(block).width, 11);
    EXPECT_EQ(PictureOfBlock(block).height, 8);
    RasFree(block);
}

TEST(Decode, ReducedDecodeGivesTheSameSmallPicture) {
    // A full decode reduced to 32 x 32 and the decode reduced to 32 x 32
    // while it streams nearly agree, also where the JPEG decodes DCT-scaled
    // (natively): the scale keeps a margin over the size asked.
    std::string path = FixturePath("fixtures/jpeg-large.jpg");
    void* full = RasFileLoadFirstData(path.c_str(), nullptr, nullptr, nullptr, nullptr);
    int fullWidth = 0, fullHeight = 0;
    void* reduced = RasFileLoadFirstDataReducedTo(path.c_str(), nullptr, 32, 32, nullptr, &fullWidth, &fullHeight);
    ASSERT_NE(full, nullptr);
    ASSERT_NE(reduced, nullptr);
    EXPECT_EQ(fullWidth, 320);
    EXPECT_EQ(fullHeight, 240);
    void* a = RasConvOneDataMagSize(full, 32, 32, 2, 0);
    ASSERT_EQ(RasConvOneDataMagSize(reduced, 32, 32, 2, 0), reduced);
    Difference d = Compare(PictureOfBlock(a), PictureOfBlock(reduced));
    EXPECT_LE(d.mean, 0.6);
    EXPECT_LE(d.largest, 4);
    for (void* p : {a, full, reduced})
        RasFree(p);
}

TEST(Decode, ExactReductionOfTurnedAndSmallPictures) {
    TempDir dir;
    // A picture turned upright by its EXIF orientation is reduced to the
    // size asked in its upright form.
    std::string turned = dir.Child("turned.jpg");
    ASSERT_TRUE(WriteFileBytes(turned, JpegWithOrientation(6)));
    int fullWidth = 0, fullHeight = 0, type = 0;
    void* block = RasFileLoadFirstDataReducedTo(turned.c_str(), nullptr, 9, 13, &type, &fullWidth, &fullHeight);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(type, BITMILL_TYPE_JPEG);
    EXPECT_EQ(fullWidth, 30);
    EXPECT_EQ(fullHeight, 40);
    EXPECT_EQ(PictureOfBlock(block).width, 9);
    EXPECT_EQ(PictureOfBlock(block).height, 13);
    void* full = RasFileLoadFirstData(turned.c_str(), nullptr, nullptr, nullptr, nullptr);
    void* expected = RasConvOneDataMagSize(full, 9, 13, 2, 0);
    EXPECT_EQ(PictureOfBlock(block).rgb, PictureOfBlock(expected).rgb);
    for (void* p : {block, expected, full})
        RasFree(p);
    // Larger than the picture: enlarged as RasConvOneDataMagSize enlarges.
    std::string bmp = FixturePath("fixtures/bmp-8bit.bmp");
    block = RasFileLoadFirstDataReducedTo(bmp.c_str(), nullptr, 64, 20, &type, nullptr, nullptr);
    full = RasFileLoadFirstData(bmp.c_str(), nullptr, nullptr, nullptr, nullptr);
    expected = RasConvOneDataMagSize(full, 64, 20, 2, 0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(PictureOfBlock(block).rgb, PictureOfBlock(expected).rgb);
    for (void* p : {block, expected, full})
        RasFree(p);
    // A file that is no picture gives the placeholder; a size that is not
    // positive, nothing.
    block = RasFileLoadFirstDataReducedTo(FixturePath("fixtures/bad/text.jpg").c_str(), nullptr, 32, 32, &type, nullptr,
                                          nullptr);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(type, 0);
    RasFree(block);
    EXPECT_EQ(RasFileLoadFirstDataReducedTo(bmp.c_str(), nullptr, 0, 32, &type, nullptr, nullptr), nullptr);
}

TEST(Decode, VectorLoaderFitsRasterPicturesIntoTheBox) {
    int width = 0, height = 0, type = 0;
    void* block = RasFileLoadFirstDataFromVec(FixturePath("fixtures/png-rgba.png").c_str(), nullptr, 20, 20, 0, &width,
                                              &height, &type, nullptr, nullptr);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(width, 40);
    EXPECT_EQ(height, 30);
    EXPECT_EQ(type, BITMILL_TYPE_PNG);
    RgbPicture fitted = PictureOfBlock(block);
    EXPECT_EQ(fitted.width, 20);
    EXPECT_EQ(fitted.height, 15);
    RasFree(block);
}

// An RLE4 BMP built byte by byte: ImageMagick does not write them.
std::string Rle4Bmp() {
    std::string pixels;
    // 6 x 2 pixels, bottom row first: a run of 6 of index 1/2 alternating,
    // then a literal run of 6 indices, then the end of the picture.
    pixels += std::string("\x06\x12", 2) + std::string("\x00\x00", 2);
    pixels += std::string("\x00\x06\x01\x23\x45\x00", 6) + std::string("\x00\x00", 2);
    pixels += std::string("\x00\x01", 2);
    std::string palette;
    const uint32_t colors[6] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x808080};
    for (uint32_t c : colors) {
        palette += char(c & 255);
        palette += char((c >> 8) & 255);
        palette += char((c >> 16) & 255);
        palette += char(0);
    }
    auto le32 = [](uint32_t v) {
        std::string s(4, '\0');
        for (int i = 0; i < 4; ++i)
            s[size_t(i)] = char((v >> (8 * i)) & 255);
        return s;
    };
    auto le16 = [](uint32_t v) { return std::string{char(v & 255), char((v >> 8) & 255)}; };
    std::string info = le32(40) + le32(6) + le32(2) + le16(1) + le16(4) + le32(2) + le32(uint32_t(pixels.size())) +
                       le32(0) + le32(0) + le32(6) + le32(0);
    uint32_t offset = uint32_t(14 + info.size() + palette.size());
    std::string file = "BM" + le32(uint32_t(offset + pixels.size())) + le32(0) + le32(offset);
    return file + info + palette + pixels;
}

TEST(Decode, Rle4Bitmap) {
    TempDir dir;
    std::string path = dir.Child("rle4.bmp");
    ASSERT_TRUE(WriteFileBytes(path, Rle4Bmp()));
    int type = 0;
    void* block = RasFileLoadFirstData(path.c_str(), nullptr, &type, nullptr, nullptr);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(type, BITMILL_TYPE_BMP);
    RgbPicture picture = PictureOfBlock(block);
    ASSERT_EQ(picture.width, 6);
    // Bottom row: 1 2 1 2 1 2 -> red green red green...
    EXPECT_EQ(ColorAt(picture, 0, 1), 0xFF0000u);
    EXPECT_EQ(ColorAt(picture, 1, 1), 0x00FF00u);
    // Top row: 0 1 2 3 4 5.
    EXPECT_EQ(ColorAt(picture, 3, 0), 0x0000FFu);
    EXPECT_EQ(ColorAt(picture, 4, 0), 0xFFFFFFu);
    EXPECT_EQ(ColorAt(picture, 5, 0), 0x808080u);
    RasFree(block);
    // The same file cut inside its runs is refused.
    std::string cut = Rle4Bmp();
    cut.resize(cut.size() - 6);
    ASSERT_TRUE(WriteFileBytes(path, cut));
    block = RasFileLoadFirstData(path.c_str(), nullptr, &type, nullptr, nullptr);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(type, 0);
    RasFree(block);
}

}  // namespace
