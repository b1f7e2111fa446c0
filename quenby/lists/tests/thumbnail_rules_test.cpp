// The portable rules behind thumbnail loading: request blocks and their
// growth, the same-file test on CD-ROM drives, the LZW state of cached GIF
// and TIFF pictures, and the matching of Tolvo's replies to items.

#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "outside/bitmill/bitmill.h"
#include "quenby/commands/image_store.h"
#include "quenby/lists/lzw_state.h"
#include "quenby/lists/reply_matching.h"
#include "quenby/lists/request_block.h"
#include "quenby/lists/same_file.h"
#include "testsupport/test_support.h"

namespace {

TEST(RequestBlock, ThreeFilesAreFifteenBytesAndTheirPaths) {
    const char* paths[] = {"C:\\a.jpg", "D:\\pictures\\b.png", "\\\\server\\c.gif"};
    RequestBlock block = {nullptr, 0, 0};
    for (const char* path : paths)
        ASSERT_TRUE(AppendRequestRecord(&block, 4, path));
    // Each record is four flag bytes, the path and its closing zero, so it takes 5 bytes beyond
    // the path and three records take 15.
    EXPECT_EQ(block.length, 15 + strlen(paths[0]) + strlen(paths[1]) + strlen(paths[2]));
    const unsigned char* at = block.bytes;
    for (const char* path : paths) {
        EXPECT_EQ(at[0] | at[1] << 8 | at[2] << 16 | at[3] << 24, 4);
        EXPECT_STREQ(reinterpret_cast<const char*>(at + 4), path);
        // A record stores no length, so the next one is found only by measuring the path up to its
        // zero.
        at += 5 + strlen(path);
    }
    FreeRequestBlock(&block);
}

// Growth is decided on the bytes used plus the path plus 9, although a record adds only the path
// plus 5. Three paths of 100 show it: the second needs 105 + 109 = 214 and fits 256, the third
// needs 210 + 109 = 319 and doubles the block to 512.
TEST(RequestBlock, GrowsTo256ThenDoublesUntilTheRecordFits) {
    struct Case {
        std::vector<size_t> pathLengths;
        size_t capacity;
    };
    const Case cases[] = {
        {{1}, 256},
        {{246}, 256},  // 0 + 246 + 9 = 255 fits the first 256
        {{247}, 256},  // 256: not beyond it
        {{248}, 512},  // 257 does not fit 256
        {{100, 100, 100}, 512},
        {{1000}, 1024},  // doubled twice at once
        {{2000}, 2048},
    };
    for (const Case& c : cases) {
        RequestBlock block = {nullptr, 0, 0};
        for (size_t length : c.pathLengths)
            ASSERT_TRUE(AppendRequestRecord(&block, 4, std::string(length, 'x').c_str()));
        EXPECT_EQ(block.capacity, c.capacity) << c.pathLengths.size() << " paths, first " << c.pathLengths[0];
        FreeRequestBlock(&block);
    }
}

unsigned AsCdRom(const char*) {
    return kCdRomDriveType;
}

unsigned AsFixed(const char*) {
    return 3;
}

// The last three rows report a CD-ROM for every path and still expect differing times to count, so
// the exemption also needs a path that begins with a drive letter.
TEST(SameFile, WriteTimesAreNotComparedOnCdRomDrives) {
    struct Case {
        const char* path;
        DriveTypeProc drive;
        int a, b;
        bool same;
    };
    const Case cases[] = {
        {"C:\\a.jpg", AsFixed, 5, 5, true}, {"C:\\a.jpg", AsFixed, 5, 6, false},
        {"D:\\a.jpg", AsCdRom, 5, 6, true}, {"\\\\srv\\a.jpg", AsCdRom, 5, 6, false},
        {"a.jpg", AsCdRom, 5, 6, false},    {"", AsCdRom, 5, 6, false},
    };
    for (const Case& c : cases) {
        SetDriveTypeProc(c.drive);
        EXPECT_EQ(WriteTimesMatch(c.path, c.a, c.b), c.same) << c.path;
    }
    // The replaced procedure is held outside this test, so it is cleared here to keep the last
    // stub from answering in later tests.
    SetDriveTypeProc(nullptr);
}

// Answers from the path alone, so lzw.tif and raw.tif need not exist on disk.
int UsesLzwOfTiff(const char* path) {
    return strstr(path, "lzw") != nullptr;
}

TEST(LzwState, GifsUseLzwTiffsAsTheirFileSaysOthersNot) {
    const int gif = 4, tiff = 5;
    struct Case {
        int type;
        const char* path;
        int known, uses;
    };
    const Case cases[] = {
        {gif, "C:\\a.png", 1, 1}, {0, "C:\\a.GIF", 1, 1},      {0, "C:\\a.gif", 1, 1},      {0, "GIF", 0, 0},
        {0, "C:\\a.jpg", 0, 0},   {tiff, "C:\\lzw.tif", 1, 1}, {tiff, "C:\\raw.tif", 1, 0}, {2, "C:\\a.gif", 1, 0},
    };
    for (const Case& c : cases) {
        // The start value of -1 makes a known answer that never wrote its result fail the
        // comparison below.
        int uses = -1;
        EXPECT_EQ(DecideLzwState(c.type, c.path, gif, tiff, UsesLzwOfTiff, &uses), c.known) << c.path;
        if (c.known) {
            EXPECT_EQ(uses, c.uses) << c.path;
        }
    }
}

class ReplyMatchingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitImageStore(nullptr);
        InitResultList(&list_, kResultListKind);
        list_.sortType = 3;  // by size, so a changed size moves an item
        list_.sortUp = 1;
    }
    void TearDown() override {
        ReleaseResultItems(&list_);
        DestroyAllImagePools();
    }
    // Writes a real file, because matching looks at the file on disk as well as at the list.
    // Sorting after each append keeps the list in size order, so files of 10, 20 and 30 bytes lie
    // at 0, 1 and 2.
    std::string Add(const std::string& name, size_t size) {
        std::string path = dir_.Child(name);
        EXPECT_TRUE(WriteFileBytes(path, std::string(size, 'x')));
        EXPECT_EQ(AppendResultItem(&list_, path.c_str(), 1.0), 1);
        SortResultList(&list_);
        return path;
    }
    TempDir dir_;
    ResultList list_;
};

TEST_F(ReplyMatchingTest, AnUnchangedFileIsFoundByTheListsOrder) {
    std::string a = Add("a", 10), b = Add("b", 20), c = Add("c", 30);
    // Starts as true so that the call itself has to write false.
    bool moved = true;
    EXPECT_EQ(MatchReplyToItem(&list_, b.c_str(), &moved), 1);
    EXPECT_FALSE(moved);
    EXPECT_EQ(MatchReplyToItem(&list_, dir_.Child("elsewhere").c_str(), &moved), -1);
}

TEST_F(ReplyMatchingTest, AChangedFileIsBroughtUpToDateAndSortedAgain) {
    std::string a = Add("a", 10), b = Add("b", 20), c = Add("c", 30);
    ASSERT_TRUE(WriteFileBytes(a, std::string(40, 'y')));
    bool moved = false;
    // The file grew from 10 to 40 bytes and now sorts behind the 30 of c, so its item goes from 0
    // to 2. The index returned is the one after sorting.
    EXPECT_EQ(MatchReplyToItem(&list_, a.c_str(), &moved), 2);
    EXPECT_TRUE(moved);
    EXPECT_EQ(list_.items[2].fileSize, 40u);
    EXPECT_EQ(std::string(list_.items[2].path), a);
}

TEST_F(ReplyMatchingTest, NoMatchForAnEmptyOrGoneFileOrAListWithoutOrder) {
    std::string a = Add("a", 10), b = Add("b", 20);
    bool moved = false;
    ASSERT_TRUE(WriteFileBytes(a, ""));
    EXPECT_EQ(MatchReplyToItem(&list_, a.c_str(), &moved), -1);
    remove(b.c_str());
    EXPECT_EQ(MatchReplyToItem(&list_, b.c_str(), &moved), -1);
    list_.kind = kGroupListKind;
    list_.sortType = 7;  // the group list has no score order
    // The file gets content again, so that its being empty cannot be what causes the -1.
    ASSERT_TRUE(WriteFileBytes(a, std::string(10, 'x')));
    EXPECT_EQ(MatchReplyToItem(&list_, a.c_str(), &moved), -1);
}

}  // namespace
