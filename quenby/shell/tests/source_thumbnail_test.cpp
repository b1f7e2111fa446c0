// The source picture's thumbnail: its size rule, the decode of the file and
// the round trip through the folder's thumbnail cache.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <utime.h>

#include <string>

#include "common/bmif_header.h"
#include "common/path_separator.h"
#include "folderkit/folderkit.h"
#include "outside/bitmill/bitmill.h"
#include "quenby/shell/source_picture.h"
#include "quenby/shell/source_thumbnail.h"
#include "testsupport/bmp_bytes.h"
#include "testsupport/test_support.h"

#ifdef _WIN32
#include <direct.h>
#define ChangeFolder _chdir
#else
#include <unistd.h>
#define ChangeFolder chdir
#endif

namespace {

// One colour over the whole picture keeps the middle pixel's colour predictable after the picture
// has been reduced.
std::string Plain(int width, int height, Rgb colour) {
    return BmpBytes(width, height, [colour](int, int) { return colour; });
}

// The colour of the thumbnail's middle pixel (24-bit blocks).
Rgb MiddleColour(const void* thumbnail) {
    // The pixels follow the header and a colour table of 4 bytes per entry. Rows are stepped by
    // the padded stride, not by width times 3, and a pixel's bytes are stored blue, green, red,
    // hence the reversed indexes below. Row order does not matter here, as the pictures have one
    // colour.
    int width = BmifWidth(thumbnail), height = BmifHeight(thumbnail);
    const unsigned char* pixels =
        static_cast<const unsigned char*>(thumbnail) + kBmifHeaderSize + RasGetColorCntFromBMIF(thumbnail) * 4;
    const unsigned char* pixel = pixels + (height / 2) * BmifRowStride(width, 24) + (width / 2) * 3;
    return Rgb{pixel[2], pixel[1], pixel[0]};
}

// Sets both access and write time to a fixed stamp in seconds, so a test decides whether a
// rewritten file looks changed to the cache.
bool SetWriteTime(const std::string& path, long stamp) {
    utimbuf times = {static_cast<time_t>(stamp), static_cast<time_t>(stamp)};
    return utime(path.c_str(), &times) == 0;
}

class SourceThumbnail : public ::testing::Test {
  protected:
    // Runs even after a test that has already forgotten its picture, so ForgetSourcePicture must
    // accept an emptied one. The picture therefore starts zeroed too.
    void TearDown() override { ForgetSourcePicture(&picture); }
    TempDir dir;
    SourcePicture picture = {};
};

// The box is 104 by 104 and smaller pictures are not enlarged. 300 x 200 gives 200 * 104 / 300 =
// 69.3, so 69, while 105 x 10 gives 9.9 and becomes 10, which shows rounding instead of
// truncation. 2000 x 1 would give a height of 0 and is held at 1.
TEST(FitSourceThumbnail, ReducesToTheBoxKeepingTheShape) {
    const struct {
        int w, h, fitW, fitH;
    } cases[] = {
        {300, 200, 104, 69},  {50, 20, 50, 20},   {2000, 1, 104, 1},   {1, 2000, 1, 104},
        {104, 104, 104, 104}, {105, 10, 104, 10}, {200, 300, 69, 104},
    };
    for (const auto& c : cases) {
        int w = 0, h = 0;
        FitSourceThumbnail(c.w, c.h, &w, &h);
        EXPECT_EQ(c.fitW, w) << c.w << "x" << c.h;
        EXPECT_EQ(c.fitH, h) << c.w << "x" << c.h;
    }
}

TEST_F(SourceThumbnail, APictureGivesItsReducedThumbnailSizeAndTime) {
    const struct { int w, h, thumbW, thumbH; } cases[] = {{300, 200, 104, 69}, {50, 20, 50, 20}, {2000, 1, 104, 1}};
    for (const auto& c : cases) {
        std::string path = dir.Child("p" + std::to_string(c.w) + ".bmp");
        ASSERT_TRUE(WriteFileBytes(path, Plain(c.w, c.h, Rgb{10, 200, 30})));
        ASSERT_TRUE(SetWriteTime(path, 1023456789));
        LoadSourceThumbnail(path.c_str(), &picture);
        ASSERT_NE(nullptr, picture.thumbnail) << path;
        EXPECT_EQ(c.thumbW, BmifWidth(picture.thumbnail)) << path;
        EXPECT_EQ(c.thumbH, BmifHeight(picture.thumbnail)) << path;
        // Width and height are those of the file's picture, not of the reduced thumbnail.
        EXPECT_EQ(c.w, picture.width);
        EXPECT_EQ(c.h, picture.height);
        EXPECT_EQ(1023456789, picture.time);
        ForgetSourcePicture(&picture);
    }
}

// The same structure is used for each path, and the size must be 0 each time. The folder itself is
// tried as a path too, and a null path must give no thumbnail.
TEST_F(SourceThumbnail, AMissingFileOrOneThatIsNoPictureGivesNone) {
    ASSERT_TRUE(WriteFileBytes(dir.Child("notes.bmp"), "only words in here"));
    const std::string paths[] = {dir.Child("missing.bmp"), dir.Child("notes.bmp"), dir.path()};
    for (const std::string& path : paths) {
        LoadSourceThumbnail(path.c_str(), &picture);
        EXPECT_EQ(nullptr, picture.thumbnail) << path;
        EXPECT_EQ(0, picture.width) << path;
        EXPECT_EQ(0, picture.height) << path;
    }
    LoadSourceThumbnail(nullptr, &picture);
    EXPECT_EQ(nullptr, picture.thumbnail);
}

// The second showing takes the cached thumbnail: a file changed behind the
// cache's back (same size, same write time) still shows its first look,
// while a file with a new write time is decoded again.
TEST_F(SourceThumbnail, TheSecondShowingComesFromTheCache) {
    std::string path = dir.Child("source.bmp");
    ASSERT_TRUE(WriteFileBytes(path, Plain(300, 200, Rgb{200, 20, 20})));
    ASSERT_TRUE(SetWriteTime(path, 1100000000));
    LoadSourceThumbnail(path.c_str(), &picture);
    ASSERT_NE(nullptr, picture.thumbnail);
    EXPECT_EQ(200, MiddleColour(picture.thumbnail).red);
    ForgetSourcePicture(&picture);
    // The first showing has to leave the cache file in the picture's folder, or the second would
    // have nothing to read.
    EXPECT_TRUE(FileExists(dir.Child(RAS_SAMNAIR_FILE_NAME)));

    ASSERT_TRUE(WriteFileBytes(path, Plain(300, 200, Rgb{20, 20, 200})));
    ASSERT_TRUE(SetWriteTime(path, 1100000000));
    LoadSourceThumbnail(path.c_str(), &picture);
    ASSERT_NE(nullptr, picture.thumbnail);
    EXPECT_EQ(200, MiddleColour(picture.thumbnail).red) << "decoded again";
    EXPECT_EQ(104, BmifWidth(picture.thumbnail));
    // The full size must survive the trip through the cache as well, since the thumbnail alone
    // would only give 104 x 69.
    EXPECT_EQ(300, picture.width);
    EXPECT_EQ(200, picture.height);
    EXPECT_EQ(1100000000, picture.time);
    ForgetSourcePicture(&picture);

    // Only the write time changes here. The blue content has been in the file since the second
    // write, and now it must be seen.
    ASSERT_TRUE(SetWriteTime(path, 1200000000));
    LoadSourceThumbnail(path.c_str(), &picture);
    ASSERT_NE(nullptr, picture.thumbnail);
    EXPECT_EQ(200, MiddleColour(picture.thumbnail).blue);
    EXPECT_EQ(1200000000, picture.time);
}

// A path without a folder part has no cache to open; the picture is
// decoded all the same.
TEST_F(SourceThumbnail, APictureWithoutACacheIsStillShown) {
    ASSERT_TRUE(WriteFileBytes(dir.Child("here.bmp"), Plain(40, 30, Rgb{1, 2, 3})));
    // With a null buffer, getcwd allocates the result, which is why it is freed below.
    char* previous = getcwd(nullptr, 0);
    ASSERT_EQ(0, ChangeFolder(dir.path().c_str()));
    LoadSourceThumbnail("here.bmp", &picture);
    // The current folder belongs to the whole process, so it is put back before the assertion that
    // could end the test. Otherwise later tests would run inside a temporary folder that is about
    // to go away.
    EXPECT_EQ(0, ChangeFolder(previous));
    free(previous);
    ASSERT_NE(nullptr, picture.thumbnail);
    EXPECT_EQ(40, picture.width);
    EXPECT_EQ(30, picture.height);
}

TEST(FormatPixelSizeText, TheSizeOrQuestionMarks) {
    // A zeroed block is enough for a thumbnail here, as only the formatted text is checked.
    char block[64] = {};
    SourcePicture shown = {block, 300, 200, 1};
    SourcePicture none = {nullptr, 0, 0, 0};
    char text[32];
    FormatPixelSizeText(shown, 0, text, sizeof text);
    EXPECT_STREQ("300 x 200", text);
    FormatPixelSizeText(shown, 1, text, sizeof text);
    EXPECT_STREQ("300 × 200", text);
    FormatPixelSizeText(none, 0, text, sizeof text);
    EXPECT_STREQ("? x ?", text);
    FormatPixelSizeText(none, 1, text, sizeof text);
    // The Japanese form uses full-width question marks and a multiplication sign, which take
    // several bytes each in UTF-8, so the buffer must be sized in bytes, not characters.
    EXPECT_STREQ("？ × ？", text);
}

}  // namespace
