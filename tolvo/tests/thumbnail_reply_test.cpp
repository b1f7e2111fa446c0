#include "tolvo/thumbnail_reply.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "quenby/lists/tolvo_link.h"
#include "testsupport/test_support.h"
#include "tolvo/tests/bmp_fixture.h"

namespace {

int32_t NumberAt(const unsigned char* bytes, int at) {
    int32_t value;
    memcpy(&value, bytes + at, 4);
    return value;
}

TEST(FitIntoBox, KeepsTheAspectAndNeverEnlarges) {
    struct Case {
        int width, height, box, fitWidth, fitHeight;
    };
    const Case cases[] = {
        {200, 100, 96, 96, 48}, {100, 200, 96, 48, 96}, {96, 96, 96, 96, 96},
        {50, 30, 96, 50, 30},   {1000, 1, 96, 96, 1},   {1, 1000, 96, 1, 96},
        {97, 96, 96, 96, 95},   {300, 299, 96, 96, 96}, {60000, 40000, 96, 96, 64},
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        FitIntoBox(c.width, c.height, c.box, &w, &h);
        EXPECT_EQ(w, c.fitWidth) << c.width << "x" << c.height;
        EXPECT_EQ(h, c.fitHeight) << c.width << "x" << c.height;
    }
}

TEST(ThumbnailReply, PictureGivesItsSizeTypeAndAFittedBitmap) {
    TempDir dir;
    std::string path = dir.Child("wide.bmp");
    ASSERT_TRUE(WriteFileBytes(path, MakeBmpFile(300, 120)));
    size_t length = 0;
    unsigned char* reply = MakeReplyForFile(path.c_str(), kTolvoRequestSmooth, 96, nullptr, &length);
    ASSERT_NE(reply, nullptr);
    ASSERT_GT(length, static_cast<size_t>(kTolvoReplyBitmapOffset + 40));
    EXPECT_STREQ(reinterpret_cast<const char*>(reply), path.c_str());
    EXPECT_EQ(NumberAt(reply, kTolvoReplyWidthOffset), 300);
    EXPECT_EQ(NumberAt(reply, kTolvoReplyHeightOffset), 120);
    EXPECT_EQ(NumberAt(reply, kTolvoReplyTypeOffset), BITMILL_TYPE_BMP);
    unsigned flags = static_cast<unsigned>(NumberAt(reply, kTolvoReplyFlagsOffset));
    EXPECT_EQ(flags, kTolvoReplySmoothed | kTolvoReplyLzwKnown);
    const unsigned char* bitmap = reply + kTolvoReplyBitmapOffset;
    EXPECT_EQ(NumberAt(bitmap, 4), 96);
    EXPECT_EQ(NumberAt(bitmap, 8), 38);
    EXPECT_EQ(length, kTolvoReplyBitmapOffset + RasGetBMIFSize(bitmap));
    RasFree(reply);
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
        EXPECT_EQ(length, static_cast<size_t>(kTolvoReplyPathSize)) << path;
        EXPECT_STREQ(reinterpret_cast<const char*>(reply), path.c_str());
        RasFree(reply);
    }
}

TEST(ThumbnailReply, PathTooLongForTheReplyGivesNone) {
    std::string path(kTolvoReplyPathSize, 'a');
    size_t length = 7;
    EXPECT_EQ(MakePathReply(path.c_str(), &length), nullptr);
    EXPECT_EQ(length, 0u);
    unsigned char* reply = MakePathReply(path.substr(1).c_str(), &length);
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply[kTolvoReplyPathSize - 1], 0);
    RasFree(reply);
}

}  // namespace
