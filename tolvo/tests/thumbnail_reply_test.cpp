/*
 * Makes replies for files on disk and reads their fields back at the protocol's offsets. Pictures
 * must give their full size, flags and a fitted bitmap, while files that cannot be decoded must
 * give the path field alone. Each reply is released with RasFree by the test that asked for it.
 */
#include "tolvo/thumbnail_reply.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "testsupport/test_support.h"
#include "tolvo/tests/bmp_fixture.h"
#include "tolvo/tolvo_protocol.h"

namespace {

// Copies the bytes out, so the offset need not be aligned for an int32_t.
int32_t NumberAt(const unsigned char* bytes, int at) {
    int32_t value;
    memcpy(&value, bytes + at, 4);
    return value;
}

TEST(ThumbnailReply, PictureGivesItsSizeTypeAndAFittedBitmap) {
    TempDir dir;
    std::string path = dir.Child("wide.bmp");
    ASSERT_TRUE(WriteFileBytes(path, MakeBmpFile(300, 120)));
    size_t length = 0;
    unsigned char* reply = MakeReplyForFile(path.c_str(), kTolvoRequestSmooth, 96, nullptr, &length);
    ASSERT_NE(reply, nullptr);
    // The bitmap header takes 40 bytes, so this must hold before its width and height are read at
    // offsets 4 and 8.
    ASSERT_GT(length, static_cast<size_t>(kTolvoReplyBitmapOffset + 40));
    EXPECT_STREQ(reinterpret_cast<const char*>(reply), path.c_str());
    EXPECT_EQ(NumberAt(reply, kTolvoReplyWidthOffset), 300);
    EXPECT_EQ(NumberAt(reply, kTolvoReplyHeightOffset), 120);
    EXPECT_EQ(NumberAt(reply, kTolvoReplyTypeOffset), BITMILL_TYPE_BMP);
    unsigned flags = static_cast<unsigned>(NumberAt(reply, kTolvoReplyFlagsOffset));
    EXPECT_EQ(flags, kTolvoReplySmoothed | kTolvoReplyLzwKnown);
    const unsigned char* bitmap = reply + kTolvoReplyBitmapOffset;
    // A smooth thumbnail is made at twice the size asked for.
    EXPECT_EQ(NumberAt(bitmap, 4), 192);
    // The box is 192 wide, and 192 * 120 / 300 = 76.8, which rounds to 77.
    EXPECT_EQ(NumberAt(bitmap, 8), 77);
    // The bitmap is the last part of the reply, with nothing after it.
    EXPECT_EQ(length, kTolvoReplyBitmapOffset + RasGetBMIFSize(bitmap));
    RasFree(reply);
}

TEST(ThumbnailReply, ThumbnailsFitTheSizeOrTwiceItWhenSmooth) {
    struct Case {
        int width, height;
        unsigned flags;
        int thumbWidth, thumbHeight;
    };
    // In a box of 96, 300 x 120 gives 96 * 120 / 300 = 38.4, so 38. A picture of 50 x 30 is
    // smaller than its box of 192 and is not enlarged. For 1000 x 1 the height would be 0.096, but
    // it stays at one row.
    const Case cases[] = {
        {300, 120, kTolvoRequestSmooth, 192, 77}, {300, 120, 0, 96, 38}, {120, 300, 0, 38, 96},
        {50, 30, kTolvoRequestSmooth, 50, 30},    {1000, 1, 0, 96, 1},
    };
    TempDir dir;
    for (const Case& c : cases) {
        std::string path = dir.Child("p.bmp");
        ASSERT_TRUE(WriteFileBytes(path, MakeBmpFile(c.width, c.height)));
        size_t length = 0;
        unsigned char* reply = MakeReplyForFile(path.c_str(), c.flags, 96, nullptr, &length);
        ASSERT_NE(reply, nullptr);
        ASSERT_GT(length, static_cast<size_t>(kTolvoReplyBitmapOffset + 40));
        EXPECT_EQ(NumberAt(reply + kTolvoReplyBitmapOffset, 4), c.thumbWidth) << c.width << "x" << c.height;
        EXPECT_EQ(NumberAt(reply + kTolvoReplyBitmapOffset, 8), c.thumbHeight) << c.width << "x" << c.height;
        // The cases use either no flags or the smooth flag, so a nonzero value here means smooth.
        EXPECT_EQ((NumberAt(reply, kTolvoReplyFlagsOffset) & kTolvoReplySmoothed) != 0, c.flags != 0);
        RasFree(reply);
    }
}

TEST(ThumbnailReply, NoPictureOrADamagedOneGivesThePathAlone) {
    TempDir dir;
    std::string text = dir.Child("notes.txt");
    ASSERT_TRUE(WriteFileBytes(text, "not a picture at all\n"));
    // Damaged pictures that were once met are kept as files.
    const std::string paths[] = {text, dir.Child("missing.bmp"), SourcePath("tolvo/tests/fixtures/truncated.bmp"),
                                 SourcePath("tolvo/tests/fixtures/huge-header.bmp")};
    for (const std::string& path : paths) {
        size_t length = 0;
        unsigned char* reply = MakeReplyForFile(path.c_str(), kTolvoRequestSmooth, 96, nullptr, &length);
        ASSERT_NE(reply, nullptr) << path;
        // A decode that fails still gets an answer, so the asker can tell which file is done.
        EXPECT_EQ(length, static_cast<size_t>(kTolvoReplyPathSize)) << path;
        EXPECT_STREQ(reinterpret_cast<const char*>(reply), path.c_str());
        RasFree(reply);
    }
}

TEST(ThumbnailReply, PathTooLongForTheReplyGivesNone) {
    std::string path(kTolvoReplyPathSize, 'a');
    // Starts at a nonzero value to show that a failure sets the length to zero.
    size_t length = 7;
    EXPECT_EQ(MakePathReply(path.c_str(), &length), nullptr);
    EXPECT_EQ(length, 0u);
    unsigned char* reply = MakePathReply(path.substr(1).c_str(), &length);
    ASSERT_NE(reply, nullptr);
    // The path is one character shorter than the field, so the last byte is its terminator.
    EXPECT_EQ(reply[kTolvoReplyPathSize - 1], 0);
    RasFree(reply);
}

}  // namespace
