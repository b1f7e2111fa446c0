/*
 * Exercises the signature cache of a folder: opening it from its file, looking pictures up, and
 * closing it, which saves what changed. Tests either let real bitmaps fill a cache and open it
 * again, or write the file's bytes by hand to control the format exactly. StartRun comes before
 * the lookups that need a mode, and the count of signature computations shows whether an entry was
 * served or made anew. A cache's modified flag tells whether closing it will write the file.
 */
#include "likeness/folder_cache.h"

#include <gtest/gtest.h>

#include <string.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <filesystem>
#include <string>

#include "likeness/cache_file.h"
#include "likeness/cache_temporary.h"
#include "likeness/process_id.h"
#include "likeness/run_frame.h"
#include "likeness/signature_compute.h"
#include "likeness/tests/picture_files.h"
#include "outside/bitmill/bitmill.h"
#include "testsupport/test_support.h"

namespace {

std::string CachePathOf(const std::string& folder) {
    char path[1024];
    LocateCacheFile(folder.c_str(), path);
    return path;
}

FolderCache* Open(const std::string& folder) {
    return OpenFolderCache(CachePathOf(folder).c_str(), folder.c_str());
}

// Looks every name up in the folder's cache and closes it again.
void LookUpAndClose(const std::string& folder, const std::vector<std::string>& names, int mode) {
    // Mode 2 asks for the colour signature alone, mode 4 for colour and grey.
    StartRun(nullptr, nullptr, nullptr, mode);
    FolderCache* cache = Open(folder);
    ASSERT_NE(nullptr, cache);
    for (const auto& name : names) {
        int position;
        // The write time is a fixed 1000, not the file's own, so that a later look-up with 1000
        // finds the entry current. A file that is no picture also answers 1; it just gets no
        // entry.
        ASSERT_EQ(1, LookupSignature(cache, name.c_str(), 1000, RunParams(), &position)) << name;
    }
    ASSERT_EQ(1, CloseFolderCache(cache, folder.c_str()));
}

std::vector<std::string> NamesIn(const FolderCache* cache) {
    std::vector<std::string> names;
    for (int i = 0; i < cache->count; ++i) {
        names.push_back(cache->entries[i]->name);
    }
    return names;
}

// A record of the cache file format, built by hand.
std::string Record(const std::string& name, uint32_t flags, int writeTime = 1000, int width = 16, int height = 16) {
    std::string bytes;
    // Numbers are stored low byte first, whatever the machine's own order.
    auto put16 = [&](uint32_t v) { bytes += char(v & 255), bytes += char(v >> 8 & 255); };
    auto put32 = [&](uint32_t v) { put16(v & 0xFFFF), put16(v >> 16); };
    // The length counts the terminating zero: "a.bmp" gives 6, and the whole record 2 + 6 + 16 =
    // 24 bytes. The signature blocks the flags announce are not included; the caller appends them.
    put16(static_cast<uint32_t>(name.size() + 1));
    bytes += name;
    bytes += '\0';
    put32(static_cast<uint32_t>(writeTime));
    put32(static_cast<uint32_t>(width));
    put32(static_cast<uint32_t>(height));
    put32(flags);
    return bytes;
}

std::string Tag(uint32_t tag) {
    std::string bytes(4, '\0');
    // Low byte first: 10337 is 0x2861 and becomes 0x61, 0x28, 0, 0.
    for (int i = 0; i < 4; ++i)
        bytes[i] = char(tag >> (8 * i));
    return bytes;
}

// One signature takes 704 bytes. The filling 0x11 makes it visible in a map whether a block was
// read from the right place.
const std::string kSignatureBlock(64 + 640, '\x11');

}  // namespace

TEST(FolderCache, SavesAndReadsBackEveryEntrySorted) {
    TempDir dir;
    for (const char* name : {"c.bmp", "a.bmp", "b.bmp"}) {
        ASSERT_TRUE(WriteFileBytes(dir.Child(name), QuartersBmp(32, 32)));
    }
    ASSERT_TRUE(WriteFileBytes(dir.Child("notes.txt"), "no picture"));
    LookUpAndClose(dir.path(), {"c.bmp", "notes.txt", "a.bmp", "b.bmp"}, 4);

    StartRun(nullptr, nullptr, nullptr, 4);
    FolderCache* cache = Open(dir.path());
    ASSERT_NE(nullptr, cache);
    EXPECT_EQ((std::vector<std::string>{"a.bmp", "b.bmp", "c.bmp"}), NamesIn(cache)) << "no entry for no picture";
    // 6 is 2 for the colour signature plus 4 for the grey one, as mode 4 asks for both.
    EXPECT_EQ(6u, cache->entries[0]->flags);
    EXPECT_EQ(32, cache->entries[0]->width);
    EXPECT_FALSE(cache->modified);
    int before = SignatureComputations();
    int position;
    ASSERT_EQ(1, LookupSignature(cache, "b.bmp", 1000, RunParams(), &position));
    EXPECT_EQ(1, position);
    EXPECT_EQ(before, SignatureComputations()) << "served from the file";
    FreeFolderCache(cache);
}

TEST(FolderCache, DeletedFilesArePrunedAndTheFileRewritten) {
    TempDir dir;
    for (const char* name : {"a.bmp", "b.bmp"}) {
        ASSERT_TRUE(WriteFileBytes(dir.Child(name), QuartersBmp(32, 32)));
    }
    LookUpAndClose(dir.path(), {"a.bmp", "b.bmp"}, 2);
    std::string before = ReadFileBytes(CachePathOf(dir.path()));
    ASSERT_EQ(0, remove(dir.Child("a.bmp").c_str()));

    // Opening compares the entries with the files in the folder. The entry of the deleted file is
    // dropped and the cache marked as modified, which makes closing write the shorter file.
    FolderCache* cache = Open(dir.path());
    EXPECT_EQ(std::vector<std::string>{"b.bmp"}, NamesIn(cache));
    EXPECT_TRUE(cache->modified);
    ASSERT_EQ(1, CloseFolderCache(cache, dir.path().c_str()));
    std::string after = ReadFileBytes(CachePathOf(dir.path()));
    EXPECT_LT(after.size(), before.size());

    ASSERT_EQ(0, remove(dir.Child("b.bmp").c_str()));
    cache = Open(dir.path());
    EXPECT_EQ(0, cache->count);
    ASSERT_EQ(1, CloseFolderCache(cache, dir.path().c_str()));
    EXPECT_FALSE(FileExists(CachePathOf(dir.path()))) << "an empty cache deletes its file";
}

TEST(FolderCache, RewrittenPictureReplacesItsEntryInOrder) {
    TempDir dir;
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) {
        ASSERT_TRUE(WriteFileBytes(dir.Child(name), SolidBmp(16, 16, {0, 0, 0})));
    }
    LookUpAndClose(dir.path(), {"a.bmp", "b.bmp", "c.bmp"}, 2);
    // The new picture has another size, so the width of the entry shows whether it was computed
    // again or the old one was kept.
    ASSERT_TRUE(WriteFileBytes(dir.Child("b.bmp"), SolidBmp(20, 10, {255, 255, 255})));
    StartRun(nullptr, nullptr, nullptr, 2);
    FolderCache* cache = Open(dir.path());
    int position;
    // 2000 against the stored 1000 makes the entry out of date. It is replaced at its old
    // position, which keeps the entries sorted.
    ASSERT_EQ(1, LookupSignature(cache, "b.bmp", 2000, RunParams(), &position));
    EXPECT_EQ(1, position);
    EXPECT_EQ(20, cache->entries[1]->width);
    EXPECT_EQ(2000, cache->entries[1]->writeTime);
    EXPECT_EQ((std::vector<std::string>{"a.bmp", "b.bmp", "c.bmp"}), NamesIn(cache));
    EXPECT_TRUE(cache->modified);
    FreeFolderCache(cache);
}

TEST(FolderCache, NormalThenPowerAddsGreyOnceAndKeepsIt) {
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.Child("a.bmp"), QuartersBmp(32, 32)));
    int start = SignatureComputations();
    LookUpAndClose(dir.path(), {"a.bmp"}, 2);
    LookUpAndClose(dir.path(), {"a.bmp"}, 4);
    // One computation for the colour signature in mode 2 and one more when mode 4 finds the grey
    // one lacking.
    EXPECT_EQ(start + 2, SignatureComputations());
    LookUpAndClose(dir.path(), {"a.bmp"}, 2);
    LookUpAndClose(dir.path(), {"a.bmp"}, 4);
    EXPECT_EQ(start + 2, SignatureComputations()) << "later searches decode nothing";
    FolderCache* cache = Open(dir.path());
    // The run in mode 2 in between did not need the grey signature but must not drop it, or the
    // next run in mode 4 would decode the picture again.
    EXPECT_EQ(6u, cache->entries[0]->flags);
    FreeFolderCache(cache);
}

TEST(FolderCache, UnreachableFolderKeepsItsEntries) {
    TempDir dir;
    std::string cacheFile = dir.Child("kept.ZRLK");
    ASSERT_TRUE(WriteFileBytes(cacheFile, Tag(10337) + Record("x.jpg", 2) + kSignatureBlock));
    // This folder does not exist. A folder that cannot be listed, such as one on a drive that is
    // not connected, says nothing about its files, so the entries must stay, unlike those of files
    // deleted from a folder that can be read.
    std::string gone = dir.Child("unplugged");
    FolderCache* cache = OpenFolderCache(cacheFile.c_str(), gone.c_str());
    ASSERT_NE(nullptr, cache);
    EXPECT_EQ(std::vector<std::string>{"x.jpg"}, NamesIn(cache));
    EXPECT_FALSE(cache->modified);
    FreeFolderCache(cache);
}

TEST(FolderCache, NamesFollowTheFileSystemsCaseRule) {
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.Child("a.bmp"), SolidBmp(16, 16, {0, 0, 0})));
#ifdef _WIN32
    // One file, listed in another letter case than its entry: the entry serves it.
    LookUpAndClose(dir.path(), {"a.bmp"}, 2);
    int start = SignatureComputations();
    LookUpAndClose(dir.path(), {"A.BMP"}, 2);
    EXPECT_EQ(start, SignatureComputations());
#else
    ASSERT_TRUE(WriteFileBytes(dir.Child("A.bmp"), SolidBmp(24, 16, {255, 255, 255})));
    LookUpAndClose(dir.path(), {"a.bmp", "A.bmp"}, 2);
    FolderCache* cache = Open(dir.path());
    // Upper case sorts before lower case here, as the bytes do. The widths 24 and 16 show that
    // neither file was given the other's entry.
    ASSERT_EQ((std::vector<std::string>{"A.bmp", "a.bmp"}), NamesIn(cache)) << "two files, two entries";
    EXPECT_EQ(24, cache->entries[0]->width);
    EXPECT_EQ(16, cache->entries[1]->width);
    FreeFolderCache(cache);
#endif
}

TEST(CacheFile, OlderFormatIsReadAndRewrittenOnlyWhenChanged) {
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.Child("a.bmp"), SolidBmp(16, 16, {0, 0, 0})));
    ASSERT_TRUE(WriteFileBytes(dir.Child("b.bmp"), SolidBmp(16, 16, {0, 0, 0})));
    // The first record has flags 3, so 104 bytes for flag 1 stand before its colour block. They
    // are filled with 0x22, and a reader that did not skip them would find that value in the map
    // instead of 0x11.
    std::string older = Tag(10202) + Record("a.bmp", 3) + std::string(104, '\x22') + kSignatureBlock +
                        Record("b.bmp", 2) + kSignatureBlock;
    std::string cacheFile = CachePathOf(dir.path());
    ASSERT_TRUE(WriteFileBytes(cacheFile, older));

    FolderCache* cache = Open(dir.path());
    ASSERT_EQ((std::vector<std::string>{"a.bmp", "b.bmp"}), NamesIn(cache));
    // Flag 1 is dropped on reading, since its block is not kept: 3 becomes 2.
    EXPECT_EQ(2u, cache->entries[0]->flags);
    EXPECT_EQ(0x11, cache->entries[0]->colour.map[0]) << "flag-1 blocks skipped";
    ASSERT_EQ(1, CloseFolderCache(cache, dir.path().c_str()));
    EXPECT_EQ(older, ReadFileBytes(cacheFile)) << "unchanged: not rewritten";

    ASSERT_EQ(0, remove(dir.Child("b.bmp").c_str()));
    cache = Open(dir.path());
    ASSERT_EQ(1, CloseFolderCache(cache, dir.path().c_str()));
    // Removing a file is a change, so the file is written anew: with the current tag, and without
    // flag 1 and its 104 bytes.
    EXPECT_EQ(Tag(10337) + Record("a.bmp", 2) + kSignatureBlock, ReadFileBytes(cacheFile));
}

// Bad cache files keep what was read before the fault; the search goes on.
TEST(CacheFile, BadFilesGiveTheRecordsBeforeTheFault) {
    const std::string good = Record("a.jpg", 2) + kSignatureBlock;
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> names;
        bool whole;  // read as a whole file
    };
    std::string longName(1100, 'n');
    // A fault ends the reading, so records behind it are lost even when they are good, as "c.jpg"
    // is. A repeated name is no fault: it adds no second entry and reading goes on to the end. In
    // the last case the length 5 covers "b.jpg" without its zero, and substr(3) cuts the length
    // and the empty name off a record, leaving its 16 bytes of fields.
    const Case cases[] = {
        {"unknown tag", Tag(4711) + good, {}, false},
        {"short tag", std::string("\x21\x28", 2), {}, false},
        {"truncated record", Tag(10337) + good + Record("b.jpg", 2) + kSignatureBlock.substr(0, 100), {"a.jpg"}, false},
        // Less than a name length left is the end of the file.
        {"one byte left", Tag(10337) + good + std::string(1, '\x05'), {"a.jpg"}, true},
        {"name above 1024", Tag(10337) + good + Record(longName, 2) + kSignatureBlock, {"a.jpg"}, false},
        {"no colour signature",
         Tag(10337) + good + Record("b.jpg", 4) + kSignatureBlock + Record("c.jpg", 2) + kSignatureBlock,
         {"a.jpg"},
         false},
        {"duplicate name",
         Tag(10337) + good + Record("a.jpg", 6, 5) + kSignatureBlock + kSignatureBlock,
         {"a.jpg"},
         true},
        {"zero name length", Tag(10337) + good + std::string(2, '\0') + good, {"a.jpg"}, false},
        // "b.jpg" written over the staged "a.jpg" would end at its zero.
        {"name without its zero",
         Tag(10337) + good +
             std::string("\x05\x00"
                         "b.jpg",
                         7) +
             Record("", 2).substr(3) + kSignatureBlock,
         {"a.jpg"},
         false},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::string cacheFile = dir.Child("ZR.ZRLK");
        ASSERT_TRUE(WriteFileBytes(cacheFile, c.bytes));
        // The cache is put together by hand instead of opened, because the answer of ReadCacheFile
        // itself is checked. Zeroed memory is a cache without entries.
        FolderCache* cache = static_cast<FolderCache*>(RasMalloc(sizeof(FolderCache)));
        memset(cache, 0, sizeof *cache);
        cache->cacheFilePath = const_cast<char*>(cacheFile.c_str());
        int whole = ReadCacheFile(cache);
        EXPECT_EQ(c.whole, whole == 1) << c.what;
        EXPECT_EQ(c.names, NamesIn(cache)) << c.what;
        // The path belongs to the string, so it is taken out before the cache and what it owns are
        // freed.
        cache->cacheFilePath = nullptr;
        FreeFolderCache(cache);
    }
}

TEST(CacheFile, FailedSaveLeavesThePreviousFileWhole) {
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.Child("a.bmp"), SolidBmp(16, 16, {0, 0, 0})));
    ASSERT_TRUE(WriteFileBytes(dir.Child("b.bmp"), SolidBmp(16, 16, {9, 9, 9})));
    LookUpAndClose(dir.path(), {"a.bmp"}, 2);
    std::string cacheFile = CachePathOf(dir.path());
    std::string saved = ReadFileBytes(cacheFile);
    // Two missing files would also compare as equal below.
    ASSERT_FALSE(saved.empty());
    // A folder where the temporary file would go makes the save fail.
    char temporary[1100];
    ASSERT_TRUE(CacheTemporaryPath(cacheFile.c_str(), temporary, sizeof temporary));
    std::filesystem::create_directory(temporary);

    StartRun(nullptr, nullptr, nullptr, 2);
    FolderCache* cache = Open(dir.path());
    int position;
    // The new entry gives the close something to save; an unchanged cache would not touch the
    // file.
    ASSERT_EQ(1, LookupSignature(cache, "b.bmp", 1000, RunParams(), &position));
    EXPECT_EQ(0, CloseFolderCache(cache, dir.path().c_str()));
    // The save writes to the temporary path first and replaces the cache file only after that
    // succeeded, so a failure leaves the old bytes as they were.
    EXPECT_EQ(saved, ReadFileBytes(cacheFile));
}

TEST(CacheFile, TemporaryNamesBelongToTheirProcess) {
    char temporary[1100];
    ASSERT_TRUE(CacheTemporaryPath("folder/ZR.ZRLK", temporary, sizeof temporary));
    EXPECT_EQ("folder/ZR.ZRLK." + std::to_string(CurrentProcessNumber()) + ".tmp", std::string(temporary));
    // 20 bytes can never do: 14 for the path, at least 2 for the point and number, 4 for ".tmp"
    // and 1 for the zero make 21.
    EXPECT_FALSE(CacheTemporaryPath("folder/ZR.ZRLK", temporary, 20));

    struct Case {
        const char* name;
        bool temporary;
    };
    // The number may be absent together with its point, but not empty. It consists of digits only,
    // at most ten of them, enough for 4294967295. Nothing may stand before the cache name or after
    // ".tmp".
    const Case cases[] = {
        {"ZR.ZRLK.tmp", true},     {"ZR.ZRLK.123.tmp", true}, {"ZR.ZRLK.4294967295.tmp", true},
        {"ZR.ZRLK", false},        {"ZR.ZRLK..tmp", false},   {"ZR.ZRLK.12a.tmp", false},
        {"ZR.ZRLK.tmpx", false},   {"XZR.ZRLK.tmp", false},   {"ZR.ZRLK.12345678901.tmp", false},
        {"ZR.ZRLK.-1.tmp", false}, {"ZR.ZRLKtmp", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.temporary, IsCacheTemporaryName(c.name, "ZR.ZRLK")) << c.name;
    }
#ifdef _WIN32
    EXPECT_TRUE(IsCacheTemporaryName("zr.zrlk.7.TMP", "ZR.ZRLK")) << "letter case does not tell them apart";
#else
    EXPECT_FALSE(IsCacheTemporaryName("zr.zrlk.7.TMP", "ZR.ZRLK")) << "another file";
#endif
}

TEST(CacheFile, SaveRemovesTheTemporaryFilesNoSaveIsWriting) {
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.Child("a.bmp"), SolidBmp(16, 16, {0, 0, 0})));
    std::string cacheFile = CachePathOf(dir.path());
    ASSERT_EQ(dir.Child("ZR.ZRLK"), cacheFile);
    // A name without a number, one whose number belongs to no running process, and one with this
    // process's own number. The last can only be a leftover here, as this process has no save
    // under way when the file is found.
    const std::string stale[] = {cacheFile + ".tmp", cacheFile + ".4000000000.tmp",
                                 cacheFile + "." + std::to_string(CurrentProcessNumber()) + ".tmp"};
    for (const std::string& path : stale) {
        ASSERT_TRUE(WriteFileBytes(path, "left by an interrupted save"));
    }
#ifndef _WIN32
    // A save of a process that still runs is left to finish.
    std::string running = cacheFile + "." + std::to_string(getppid()) + ".tmp";
    ASSERT_TRUE(ProcessIsRunning(static_cast<unsigned long>(getppid())));
    ASSERT_TRUE(WriteFileBytes(running, "being written"));
#endif
    // Begins like a temporary name but ends in another way, so it may be a user's picture and must
    // survive.
    ASSERT_TRUE(WriteFileBytes(dir.Child("ZR.ZRLK.7.tmp.jpg"), "no temporary file"));

    LookUpAndClose(dir.path(), {"a.bmp"}, 2);
    for (const std::string& path : stale) {
        EXPECT_FALSE(FileExists(path)) << path;
    }
#ifndef _WIN32
    EXPECT_TRUE(FileExists(running));
#endif
    EXPECT_TRUE(FileExists(dir.Child("ZR.ZRLK.7.tmp.jpg")));
    EXPECT_TRUE(FileExists(cacheFile));
}

namespace {

// A reader of the rules older versions follow: the name up to its
// terminator, the four fields, the blocks the flags announce.
struct OlderReading {
    std::vector<std::string> names;
    // Stays false when a record cannot be followed or the last one reaches past the end.
    bool whole = false;
};

OlderReading ReadAsOlderVersions(const std::string& bytes) {
    OlderReading reading;
    // Passes over the tag.
    size_t at = 4;
    auto little = [&](size_t from, int count) {
        uint32_t v = 0;
        // Goes from the highest byte down, so the byte at from ends up lowest.
        for (int i = count - 1; i >= 0; --i)
            v = v << 8 | static_cast<uint8_t>(bytes[from + i]);
        return v;
    };
    while (at + 2 <= bytes.size()) {
        uint32_t nameLength = little(at, 2);
        // The name and the 16 bytes of fields must lie within the file before they are read, and
        // the last byte the length covers must be zero.
        if (nameLength < 1 || nameLength > 1024 || at + 2 + nameLength + 16 > bytes.size() ||
            bytes[at + 2 + nameLength - 1] != 0) {
            return reading;
        }
        // The string ends at its first zero. Bytes between that zero and the stated length go
        // unnoticed, and this is where the file size is kept.
        reading.names.push_back(bytes.c_str() + at + 2);
        // The flags follow the write time, width and height, 12 bytes behind the name.
        uint32_t flags = little(at + 2 + nameLength + 12, 4);
        // When a block is cut short this goes beyond the end, the loop stops, and the comparison
        // below finds the file not whole.
        at += 2 + nameLength + 16 + ((flags & 4) ? 704 : 0) + ((flags & 2) ? 704 : 0);
    }
    reading.whole = at == bytes.size();
    return reading;
}

}  // namespace

TEST(CacheFile, RecordsKeepTheFileSizeWhereOlderReadersPassOverIt) {
    TempDir dir;
    std::string picture = QuartersBmp(32, 32);
    ASSERT_TRUE(WriteFileBytes(dir.Child("a.bmp"), picture));
    ASSERT_TRUE(WriteFileBytes(dir.Child("b.bmp"), SolidBmp(16, 16, {9, 9, 9})));
    StartRun(nullptr, nullptr, nullptr, 4);
    FolderCache* cache = Open(dir.path());
    int position;
    ASSERT_EQ(1, LookupSignature(cache, "a.bmp", 1000, RunParams(), &position, picture.size()));
    // Looked up without a size, so this entry is saved with none.
    ASSERT_EQ(1, LookupSignature(cache, "b.bmp", 1000, RunParams(), &position));
    ASSERT_EQ(1, CloseFolderCache(cache, dir.path().c_str()));

    std::string saved = ReadFileBytes(CachePathOf(dir.path()));
    OlderReading older = ReadAsOlderVersions(saved);
    EXPECT_TRUE(older.whole);
    EXPECT_EQ((std::vector<std::string>{"a.bmp", "b.bmp"}), older.names);

    cache = Open(dir.path());
    ASSERT_EQ(2, cache->count);
    EXPECT_EQ(picture.size(), cache->entries[0]->fileSize);
    EXPECT_EQ(kUnknownFileSize, cache->entries[1]->fileSize);
    int before = SignatureComputations();
    ASSERT_EQ(1, LookupSignature(cache, "a.bmp", 1000, RunParams(), &position, picture.size()));
    // Write time and size both agree with the entry, so there is nothing to compute or to save.
    EXPECT_FALSE(cache->modified);
    // Without a size of its own the entry is taken by the write time and
    // learns the size.
    ASSERT_EQ(1, LookupSignature(cache, "b.bmp", 1000, RunParams(), &position, 1234));
    EXPECT_EQ(before, SignatureComputations());
    EXPECT_EQ(1234u, cache->entries[1]->fileSize);
    EXPECT_TRUE(cache->modified);
    // Another size under the same write time is another picture.
    ASSERT_EQ(1, LookupSignature(cache, "a.bmp", 1000, RunParams(), &position, picture.size() + 1));
    EXPECT_EQ(before + 1, SignatureComputations());
    FreeFolderCache(cache);
}

TEST(CacheFile, FieldsAfterTheNameThatDoNotFitArePassedOver) {
    const std::string block = kSignatureBlock;
    auto withFields = [&](const std::string& name, const std::string& fields) {
        std::string record = Record(name, 2);
        // The fields count towards the name length. Setting the low byte is enough as long as the
        // sum stays below 256; "a.jpg" with 11 bytes of fields gives 17.
        record[0] = static_cast<char>(name.size() + 1 + fields.size());
        record.insert(2 + name.size() + 1, fields);
        return record + block;
    };
    struct Case {
        const char* what;
        std::string fields;
        uint64_t size;
    };
    // A field is a kind, a length and that many bytes. Kind 1 with length 8 is the file size, low
    // byte first, so 05 01 and zeros give 0x105. An unknown kind is skipped by its length. A size
    // of 4 bytes is not taken, nor is a field that announces 8 bytes where 2 are left.
    const Case cases[] = {
        {"size", std::string("\x01\x08\x05\x01\0\0\0\0\0\0\0", 11), 0x105},
        {"unknown kind first", std::string("\x07\x02xy\x01\x08\x09\0\0\0\0\0\0\0\0", 15), 9},
        {"size of another length", std::string("\x01\x04\x05\x01\0\0\0", 7), kUnknownFileSize},
        {"field longer than the name", std::string("\x01\x08\x05\0", 4), kUnknownFileSize},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::string cacheFile = dir.Child("ZR.ZRLK");
        ASSERT_TRUE(WriteFileBytes(cacheFile, Tag(10337) + withFields("a.jpg", c.fields) + Record("b.jpg", 2) + block));
        // The folder does not exist, which keeps the entries from being pruned for want of their
        // files.
        FolderCache* cache = OpenFolderCache(cacheFile.c_str(), dir.Child("unplugged").c_str());
        ASSERT_NE(nullptr, cache);
        // Finding "b.jpg" shows that the next record is still looked for in the right place,
        // whatever the fields hold.
        EXPECT_EQ((std::vector<std::string>{"a.jpg", "b.jpg"}), NamesIn(cache)) << c.what;
        EXPECT_EQ(c.size, cache->entries[0]->fileSize) << c.what;
        EXPECT_EQ(0x11, cache->entries[0]->colour.map[0]) << c.what;
        FreeFolderCache(cache);
    }
}

TEST(FolderCache, RecordsOfAbsentFilesAreNeverHeldAndRepeatsAreCompacted) {
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.Child("a.bmp"), SolidBmp(16, 16, {0, 0, 0})));
    const std::string kept = Record("a.bmp", 2) + kSignatureBlock;
    std::string absent;
    for (int i = 0; i < 2000; ++i) {
        absent += Record("gone" + std::to_string(i) + ".jpg", 2) + kSignatureBlock;
    }
    std::string repeated;
    for (int i = 0; i < 50; ++i) {
        repeated += kept;
    }
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"absent files", Tag(10337) + absent + kept},
        {"one name repeated", Tag(10337) + repeated},
    };
    for (const Case& c : cases) {
        std::string cacheFile = CachePathOf(dir.path());
        ASSERT_TRUE(WriteFileBytes(cacheFile, c.bytes));
        FolderCache* cache = Open(dir.path());
        ASSERT_NE(nullptr, cache);
        EXPECT_EQ(std::vector<std::string>{"a.bmp"}, NamesIn(cache)) << c.what;
        // One listed file needs one entry. Holding all 2000 records first and pruning them later
        // would leave a far larger capacity, and memory would grow with the file.
        EXPECT_LE(cache->capacity, 8) << c.what << ": only the records of listed files are held";
        // Dropped and repeated records count as a change, so that closing writes the file with the
        // one record left.
        EXPECT_TRUE(cache->modified) << c.what;
        ASSERT_EQ(1, CloseFolderCache(cache, dir.path().c_str()));
        EXPECT_EQ(Tag(10337) + kept, ReadFileBytes(cacheFile)) << c.what << ": compacted on save";
    }
}
