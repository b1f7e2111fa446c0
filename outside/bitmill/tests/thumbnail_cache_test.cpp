/*
 * Drives the thumbnail cache through its handles: open a folder, put, get or delete records, then
 * close with or without saving. What was really stored is judged by opening the folder again, or
 * by reading and damaging the bytes of the cache file. The fixture gives each test its own picture
 * folder and, outside Windows, its own data area, so no test sees another's cache. A put that
 * answers 1 with the take-over flag set passes the thumbnail to the cache; after a 0 the test
 * still owns it.
 */
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <string>
#include <vector>

#include "common/path_separator.h"
#include "gtest/gtest.h"
#include "outside/bitmill/bitmill.h"
#include "outside/bitmill/tests/test_pictures.h"
#include "testsupport/test_support.h"

namespace {

const int kCacheKind = BITMILL_TYPE_THUMBNAIL_CACHE;

// Reads by byte offset instead of by member name, so the tests pin the record's layout and not
// just its declaration.
int32_t FieldAt(const RasSamnairRecord* record, size_t offset) {
    int32_t value;
    memcpy(&value, reinterpret_cast<const uint8_t*>(record) + offset, 4);
    return value;
}

// A small thumbnail whose pixels tell which one it is.
void* Thumbnail(int width, int height, uint32_t seed) {
    // SetPixel keeps the low 24 bits of this value. With seed 0 the pixel at (2, 1) is 2 * 131 + 1
    // = 263, or 0x000107; another seed changes the bits of the whole picture.
    return MakeBlock(width, height, [seed](int x, int y) { return (seed * 2654435761u) ^ uint32_t(x * 131 + y); });
}

bool SameBlock(const void* a, const void* b) {
    // A size of zero never counts as a match, so two blocks whose size cannot be told are not
    // taken for equal.
    size_t size = RasGetBMIFSize(a);
    return size && size == RasGetBMIFSize(b) && memcmp(a, b, size) == 0;
}

// Derives the file size from the write time, so write time 3 goes with 1003 bytes. The 1 before
// the thumbnail is the take-over flag: on success the block must not be freed or used by the
// caller again.
int Put(void* cache, const char* name, int writeTime, void* thumbnail) {
    return RasSamnairPut2(0, cache, name, writeTime, 1000u + uint32_t(writeTime), 640, 480, BITMILL_TYPE_JPEG, 1, 0, 1,
                          0, 1, thumbnail);
}

// The last argument asks for the changes to be saved; with 0 they are dropped.
int CloseSaving(void* cache, const std::string& folder) {
    return RasSamnairClose(cache, folder.c_str(), kCacheKind, 1);
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // With the error code, a folder that cannot be listed gives an empty result instead of an
    // exception. The order of the names is unspecified.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    return names;
}

class ThumbnailCache : public ::testing::Test {
  protected:
    void SetUp() override {
#ifndef _WIN32
        // The data area of these tests lies in a folder of their own.
        setenv("XDG_CACHE_HOME", dataRoot_.path().c_str(), 1);
#endif
        // The folder is kept without a trailing separator of the test's own; some tests add one to
        // check that both spellings mean the same folder.
        folder_ = pictures_.path();
        cacheFile_ = JoinPath(folder_, RAS_SAMNAIR_FILE_NAME);
    }
    void TearDown() override {
#ifndef _WIN32
        unsetenv("XDG_CACHE_HOME");
#endif
    }

    // Saves a cache of the given names (write times 1, 2, ...) in the folder.
    void SaveNames(const std::string& folder, const std::vector<std::string>& names) {
        void* cache = RasSamnairOpen(folder.c_str(), 1);
        ASSERT_NE(cache, nullptr);
        // The index sets every property: the third name gets write time 3, a thumbnail 10 pixels
        // wide and seed 2. An ASSERT that fails here leaves this helper, not the test that called
        // it.
        for (size_t i = 0; i < names.size(); ++i)
            ASSERT_EQ(Put(cache, names[i].c_str(), int(i + 1), Thumbnail(8 + int(i), 6, uint32_t(i))), 1);
        ASSERT_EQ(CloseSaving(cache, folder), 1);
    }

    // The names a fresh handle finds among the candidates.
    std::vector<std::string> NamesFound(const std::vector<std::string>& candidates) {
        std::vector<std::string> found;
        void* cache = RasSamnairOpen(folder_.c_str(), 0);
        // EXPECT is used because ASSERT works only in functions that return void.
        EXPECT_NE(cache, nullptr);
        // The result follows the order of the candidates, not the order in the file, so callers
        // can compare it with a fixed list.
        for (const std::string& name : candidates)
            if (RasSamnairGet(cache, name.c_str()))
                found.push_back(name);
        RasSamnairClose(cache, folder_.c_str(), kCacheKind, 0);
        return found;
    }

    TempDir dataRoot_;
    TempDir pictures_;
    std::string folder_;
    std::string cacheFile_;
};

TEST_F(ThumbnailCache, AFolderWithoutCacheOpensEmptyAndWritesNothingUnchanged) {
    void* cache = RasSamnairOpen(folder_.c_str(), 1);
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(RasSamnairGet(cache, "a.jpg"), nullptr);
    // Closing with the save flag answers 1 even when there was nothing to write.
    EXPECT_EQ(CloseSaving(cache, folder_), 1);
    EXPECT_TRUE(FilesIn(folder_).empty());
}

TEST_F(ThumbnailCache, RecordsComeBackAfterSavingWithTheirFieldsAtTheirOffsets) {
    void* thumbnail = Thumbnail(20, 15, 7);
    // The first block goes to the cache with the put below, so an equal second one is made for the
    // comparisons.
    void* expected = Thumbnail(20, 15, 7);
    void* cache = RasSamnairOpen((folder_ + kPathSeparator).c_str(), 1);
    ASSERT_EQ(
        RasSamnairPut2(0, cache, "sea.jpg", 123456, 98765u, 4000, 3000, BITMILL_TYPE_GIF, 0, 1, 1, 1, 1, thumbnail), 1);
    ASSERT_EQ(CloseSaving(cache, folder_), 1);
    EXPECT_TRUE(FileExists(cacheFile_));

    // A new handle is opened after the first was closed, so the values checked below have come
    // back from the file.
    cache = RasSamnairOpen(folder_.c_str(), 1);
    const RasSamnairRecord* record = RasSamnairGet(cache, "sea.jpg");
    ASSERT_NE(record, nullptr);
    // Offset 12 holds the write time, 20 and 24 the size of the picture, 52 and 56 the size of its
    // thumbnail, and 76 the thumbnail block's length in bytes.
    EXPECT_EQ(FieldAt(record, 12), 123456);
    EXPECT_EQ(FieldAt(record, 20), 4000);
    EXPECT_EQ(FieldAt(record, 24), 3000);
    EXPECT_EQ(FieldAt(record, 52), 20);
    EXPECT_EQ(FieldAt(record, 56), 15);
    EXPECT_EQ(uint32_t(FieldAt(record, 76)), RasGetBMIFSize(expected));
    EXPECT_EQ(record->fileSize, 98765u);
    EXPECT_EQ(record->fileType, BITMILL_TYPE_GIF);
    // The flags are compared whole, so a bit set for the argument that was passed as 0 would fail
    // here as well.
    EXPECT_EQ(record->flags, RAS_SAMNAIR_LOADER_FLAG_B | RAS_SAMNAIR_LZW_KNOWN | RAS_SAMNAIR_USES_LZW);
    // The block handed out belongs to the caller, who frees it apart from the cache.
    void* copy = RasSamnairGetBMIF(0, cache, record);
    EXPECT_TRUE(SameBlock(copy, expected));
    RasFree(copy);
    RasSamnairClose(cache, folder_.c_str(), kCacheKind, 1);
    RasFree(expected);
}

TEST_F(ThumbnailCache, RecordsAreKeyedByNameNotByPath) {
    void* cache = RasSamnairOpen(folder_.c_str(), 1);
    std::string path = JoinPath(folder_, "a.jpg");
    void* thumbnail = Thumbnail(4, 4, 1);
    EXPECT_EQ(Put(cache, path.c_str(), 1, thumbnail), 0);  // the caller keeps the block
    // The same block can be offered again because the refused put did not take it.
    EXPECT_EQ(Put(cache, "a.jpg", 1, thumbnail), 1);
    EXPECT_EQ(RasSamnairGet(cache, path.c_str()), nullptr);
    EXPECT_EQ(RasSamnairDelete(cache, path.c_str()), 0);
    EXPECT_EQ(RasSamnairResetUseLZW(cache, path.c_str(), 1), 0);
    EXPECT_NE(RasSamnairGet(cache, "a.jpg"), nullptr);
#ifdef _WIN32
    // Names are told apart as the file system tells them.
    EXPECT_NE(RasSamnairGet(cache, "A.JPG"), nullptr);
#else
    EXPECT_EQ(RasSamnairGet(cache, "A.JPG"), nullptr);
#endif
    RasSamnairClose(cache, folder_.c_str(), kCacheKind, 0);
}

TEST_F(ThumbnailCache, ChangesLzwAndDeletesOnlyTheNamedRecord) {
    SaveNames(folder_, {"a.gif", "b.gif"});
    void* cache = RasSamnairOpen(folder_.c_str(), 1);
    const RasSamnairRecord* a = RasSamnairGet(cache, "a.gif");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(RasSamnairResetUseLZW(cache, "a.gif", 1), 1);
    // The record pointer fetched before the change shows the new bits, so the flags were changed
    // in place.
    EXPECT_EQ(a->flags & (RAS_SAMNAIR_LZW_KNOWN | RAS_SAMNAIR_USES_LZW), RAS_SAMNAIR_LZW_KNOWN | RAS_SAMNAIR_USES_LZW);
    EXPECT_EQ(RasSamnairDelete(cache, "b.gif"), 1);
    // The second delete finds nothing and answers 0.
    EXPECT_EQ(RasSamnairDelete(cache, "b.gif"), 0);
    EXPECT_EQ(RasSamnairResetUseLZW(cache, "missing.gif", 1), 0);
    ASSERT_EQ(CloseSaving(cache, folder_), 1);
    EXPECT_EQ(NamesFound({"a.gif", "b.gif"}), std::vector<std::string>{"a.gif"});
    cache = RasSamnairOpen(folder_.c_str(), 0);
    // Read through a new handle, this shows that a change of flags alone is enough to have the
    // file saved.
    EXPECT_TRUE(RasSamnairGet(cache, "a.gif")->flags & RAS_SAMNAIR_USES_LZW);
    RasSamnairClose(cache, folder_.c_str(), kCacheKind, 0);
}

TEST_F(ThumbnailCache, ACacheLeftEmptyRemovesItsFile) {
    SaveNames(folder_, {"a.jpg"});
    ASSERT_TRUE(FileExists(cacheFile_));
    void* cache = RasSamnairOpen(folder_.c_str(), 1);
    // This was the only record, so the save has nothing left to hold and must take the old file
    // away.
    ASSERT_EQ(RasSamnairDelete(cache, "a.jpg"), 1);
    EXPECT_EQ(CloseSaving(cache, folder_), 1);
    EXPECT_FALSE(FileExists(cacheFile_));
}

TEST_F(ThumbnailCache, ReadOnlyHandlesAndBadThumbnailsChangeNothing) {
    void* cache = RasSamnairOpen(folder_.c_str(), 0);
    void* thumbnail = Thumbnail(4, 4, 1);
    // A handle opened with 0 refuses puts; the thumbnail stays with the test and is used again
    // below.
    EXPECT_EQ(Put(cache, "a.jpg", 1, thumbnail), 0);
    RasSamnairClose(cache, folder_.c_str(), kCacheKind, 1);
    cache = RasSamnairOpen(folder_.c_str(), 1);
    // A width of 1025 pixels is refused, and so are the zero bytes that form no block further
    // down.
    void* huge = Thumbnail(1025, 2, 1);
    EXPECT_EQ(Put(cache, "b.jpg", 1, huge), 0);
    uint8_t notABlock[64] = {};
    EXPECT_EQ(Put(cache, "c.jpg", 1, notABlock), 0);
    // Without the take-over flag the cache keeps a copy.
    EXPECT_EQ(RasSamnairPut2(0, cache, "d.jpg", 1, 1, 4, 4, BITMILL_TYPE_PNG, 0, 0, 0, 0, 0, thumbnail), 1);
    EXPECT_EQ(CloseSaving(cache, folder_), 1);
    RasFree(huge);
    // This free is right only because the last put copied the block instead of taking it.
    RasFree(thumbnail);
    EXPECT_EQ(NamesFound({"a.jpg", "b.jpg", "c.jpg", "d.jpg"}), std::vector<std::string>{"d.jpg"});
}

TEST_F(ThumbnailCache, TwoHandlesOnOneFolderKeepEachOthersRecords) {
    void* first = RasSamnairOpen(folder_.c_str(), 1);
    void* second = RasSamnairOpen((folder_ + kPathSeparator).c_str(), 1);
    ASSERT_EQ(Put(first, "a.jpg", 1, Thumbnail(4, 4, 1)), 1);
    ASSERT_EQ(Put(second, "b.jpg", 2, Thumbnail(4, 4, 2)), 1);
    // The second handle sees the first one's record before anything is saved, so handles on one
    // folder share their records while open.
    EXPECT_NE(RasSamnairGet(second, "a.jpg"), nullptr);
    EXPECT_EQ(CloseSaving(first, folder_), 1);
    // The shared records must outlive the first handle, which has just been closed, for this put
    // and the save after it to work.
    ASSERT_EQ(Put(second, "c.jpg", 3, Thumbnail(4, 4, 3)), 1);
    EXPECT_EQ(CloseSaving(second, folder_), 1);
    EXPECT_EQ(NamesFound({"a.jpg", "b.jpg", "c.jpg"}), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg"}));
}

// Another process that saves the same folder's cache while it is open here
// is stood in for by a file copied over the cache file.
TEST_F(ThumbnailCache, ASaveKeepsWhatAnotherWriterSavedButNotWhatWasDeletedHere) {
    TempDir elsewhere;
    SaveNames(elsewhere.path(), {"kept.jpg", "other.jpg", "gone.jpg"});
    // The other writer's file is read into memory now so that it can be dropped in at the chosen
    // moment.
    std::string othersFile = ReadFileBytes(JoinPath(elsewhere.path(), RAS_SAMNAIR_FILE_NAME));
    SaveNames(folder_, {"gone.jpg", "mine.jpg"});

    void* cache = RasSamnairOpen(folder_.c_str(), 1);
    ASSERT_EQ(RasSamnairDelete(cache, "gone.jpg"), 1);
    ASSERT_EQ(Put(cache, "new.jpg", 9, Thumbnail(4, 4, 9)), 1);
    // This must come after the open and before the close, so that the handle has not read these
    // records when it saves.
    ASSERT_TRUE(WriteFileBytes(cacheFile_, othersFile));
    EXPECT_EQ(CloseSaving(cache, folder_), 1);
    // The file brings kept, other and gone; the handle adds mine and new. The delete made through
    // the handle outweighs the gone.jpg in the file, which leaves four names.
    EXPECT_EQ(NamesFound({"gone.jpg", "kept.jpg", "mine.jpg", "new.jpg", "other.jpg"}),
              (std::vector<std::string>{"kept.jpg", "mine.jpg", "new.jpg", "other.jpg"}));
}

TEST_F(ThumbnailCache, AFailedSaveAnswersZeroAndLeavesNoTemporaryFile) {
    // A directory under the cache file's own name blocks the save while the folder itself stays
    // writable.
    std::filesystem::create_directory(cacheFile_);  // the file cannot be replaced
    void* cache = RasSamnairOpen(folder_.c_str(), 1);
    ASSERT_EQ(Put(cache, "a.jpg", 1, Thumbnail(4, 4, 1)), 1);
    EXPECT_EQ(CloseSaving(cache, folder_), 0);
    // The blocking directory is the sole entry left, so a temporary file would show up here.
    EXPECT_EQ(FilesIn(folder_), std::vector<std::string>{RAS_SAMNAIR_FILE_NAME});
}

TEST_F(ThumbnailCache, UnknownHandlesAndForeignRecordsAreRefused) {
    SaveNames(folder_, {"a.jpg"});
    TempDir other;
    void* cache = RasSamnairOpen(folder_.c_str(), 1);
    void* otherCache = RasSamnairOpen(other.path().c_str(), 1);
    const RasSamnairRecord* record = RasSamnairGet(cache, "a.jpg");
    // A record is accepted only together with the cache it came from.
    EXPECT_EQ(RasSamnairGetBMIF(0, otherCache, record), nullptr);
    // The address of a plain int stands for a pointer that was never handed out as a handle.
    int notAHandle = 0;
    EXPECT_EQ(RasSamnairGet(&notAHandle, "a.jpg"), nullptr);
    EXPECT_EQ(RasSamnairClose(&notAHandle, nullptr, kCacheKind, 1), 0);
    EXPECT_EQ(RasSamnairOpen("", 1), nullptr);
    RasSamnairClose(otherCache, nullptr, kCacheKind, 1);
    // No folder name is needed to close a handle, as the null shows; the second close of the same
    // handle answers 0.
    EXPECT_EQ(RasSamnairClose(cache, nullptr, kCacheKind, 1), 1);
    EXPECT_EQ(RasSamnairClose(cache, nullptr, kCacheKind, 1), 0);  // closed already
}

#ifndef _WIN32
TEST_F(ThumbnailCache, AFolderThatCannotHoldItsCacheKeepsItInTheDataArea) {
    std::string folder = pictures_.MakeDir("cd");
    // Mode 0555 lets the folder be read but not written, so the cache file cannot be created in
    // it. A process running as root is not held back by these bits.
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    SaveNames(folder, {"a.jpg"});
    char top[kPathBufferSize];
    ASSERT_EQ(RasPDgetZrsdTopDirName(top), 1);
    // The folder's whole path is appended to the top folder's name, so each picture folder has its
    // own place in the data area.
    EXPECT_TRUE(FileExists(std::string(top) + folder + "/" + RAS_SAMNAIR_FILE_NAME));
    EXPECT_FALSE(FileExists(JoinPath(folder, RAS_SAMNAIR_FILE_NAME)));
    // Opening by the picture folder's name is enough to find the cache that was stored elsewhere.
    void* cache = RasSamnairOpen(folder.c_str(), 0);
    EXPECT_NE(RasSamnairGet(cache, "a.jpg"), nullptr);
    RasSamnairClose(cache, nullptr, kCacheKind, 0);
    // Write permission is given back before the fixture's temporary folders are cleaned up.
    chmod(folder.c_str(), 0755);
}
#endif

// A damaged file is read as far as it is sound. The good file holds three
// records; each case damages it and says how many records remain readable.
struct Damage {
    const char* what;
    size_t offset;  // from the file's start; SIZE_MAX: cut the file at length
    // In the cut cases this is the file's new size, otherwise the number of bytes overwritten with
    // the value.
    size_t length;
    uint8_t value;
    // Counts records from the front: 2 means that a.jpg and b.jpg are found and c.jpg is not.
    int readable;
};

TEST_F(ThumbnailCache, DamagedFilesAreReadAsFarAsTheyAreSound) {
    SaveNames(folder_, {"a.jpg", "b.jpg", "c.jpg"});
    const std::string good = ReadFileBytes(cacheFile_);
    ASSERT_GT(good.size(), 16u);
    uint32_t firstLength;
    // The records start after a 16-byte file header, and each begins with its own length in four
    // bytes. The second therefore starts at 16 plus the first one's length.
    memcpy(&firstLength, good.data() + 16, 4);
    const size_t second = 16 + firstLength;
    // Offsets into the second record add up from its parts: 48 bytes of head, 5 for the name
    // b.jpg, then 60 into the thumbnail, which is past its 40-byte header and among the pixels. A
    // bad second record also hides the third, so those cases expect 1, while a count that is too
    // high still gives all 3.
    const Damage cases[] = {
        {"empty file", SIZE_MAX, 0, 0, 0},
        {"header cut", SIZE_MAX, 10, 0, 0},
        {"foreign magic", 0, 1, 'X', 0},
        {"newer version", 4, 1, 2, 0},
        {"count beyond the file", 8, 4, 0xFF, 3},
        {"count of one", 8, 1, 1, 1},
        {"first record cut", SIZE_MAX, 16 + 30, 0, 0},
        {"third record cut", SIZE_MAX, good.size() - 1, 0, 2},
        {"second record's pixels changed", second + 48 + 5 + 60, 1, 0x5A, 1},
        {"second record too long", second + 3, 1, 0x7F, 1},
        {"second record shorter than its head", second, 4, 0, 1},
        {"second name longer than the record", second + 8, 2, 0xFF, 1},
        {"second thumbnail longer than the record", second + 12, 4, 0xFF, 1},
    };
    const std::vector<std::string> names = {"a.jpg", "b.jpg", "c.jpg"};
    for (const Damage& damage : cases) {
        // Each case starts again from the good bytes, so damage does not add up from one case to
        // the next.
        std::string bytes = good;
        if (damage.offset == SIZE_MAX) {
            bytes.resize(damage.length);
        } else {
            for (size_t i = 0; i < damage.length; ++i)
                bytes[damage.offset + i] = char(damage.value);
        }
        ASSERT_TRUE(WriteFileBytes(cacheFile_, bytes));
        std::vector<std::string> found = NamesFound(names);
        EXPECT_EQ(found, std::vector<std::string>(names.begin(), names.begin() + damage.readable)) << damage.what;
    }
}

TEST_F(ThumbnailCache, ADamagedFileIsReplacedWholeAtTheNextSave) {
    SaveNames(folder_, {"a.jpg", "b.jpg"});
    std::string bytes = ReadFileBytes(cacheFile_);
    // Seven bytes off the end cut into the last record, b.jpg, and leave a.jpg whole.
    bytes.resize(bytes.size() - 7);
    ASSERT_TRUE(WriteFileBytes(cacheFile_, bytes));
    void* cache = RasSamnairOpen(folder_.c_str(), 1);
    // The new record gives the handle a change to save; a close without changes need not write the
    // file.
    ASSERT_EQ(Put(cache, "c.jpg", 3, Thumbnail(4, 4, 3)), 1);
    ASSERT_EQ(CloseSaving(cache, folder_), 1);
    // The sound record is carried over and the new one added, while the record that was cut is
    // gone for good.
    EXPECT_EQ(NamesFound({"a.jpg", "b.jpg", "c.jpg"}), (std::vector<std::string>{"a.jpg", "c.jpg"}));
}

}  // namespace
