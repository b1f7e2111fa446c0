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
    StartRun(nullptr, nullptr, nullptr, mode);
    FolderCache* cache = Open(folder);
    ASSERT_NE(nullptr, cache);
    for (const auto& name : names) {
        int position;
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
    auto put16 = [&](uint32_t v) { bytes += char(v & 255), bytes += char(v >> 8 & 255); };
    auto put32 = [&](uint32_t v) { put16(v & 0xFFFF), put16(v >> 16); };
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
    for (int i = 0; i < 4; ++i)
        bytes[i] = char(tag >> (8 * i));
    return bytes;
}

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
    ASSERT_TRUE(WriteFileBytes(dir.Child("b.bmp"), SolidBmp(20, 10, {255, 255, 255})));
    StartRun(nullptr, nullptr, nullptr, 2);
    FolderCache* cache = Open(dir.path());
    int position;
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
    EXPECT_EQ(start + 2, SignatureComputations());
    LookUpAndClose(dir.path(), {"a.bmp"}, 2);
    LookUpAndClose(dir.path(), {"a.bmp"}, 4);
    EXPECT_EQ(start + 2, SignatureComputations()) << "later searches decode nothing";
    FolderCache* cache = Open(dir.path());
    EXPECT_EQ(6u, cache->entries[0]->flags);
    FreeFolderCache(cache);
}

TEST(FolderCache, UnreachableFolderKeepsItsEntries) {
    TempDir dir;
    std::string cacheFile = dir.Child("kept.ZRLK");
    ASSERT_TRUE(WriteFileBytes(cacheFile, Tag(10337) + Record("x.jpg", 2) + kSignatureBlock));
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
    std::string older = Tag(10202) + Record("a.bmp", 3) + std::string(104, '\x22') + kSignatureBlock +
                        Record("b.bmp", 2) + kSignatureBlock;
    std::string cacheFile = CachePathOf(dir.path());
    ASSERT_TRUE(WriteFileBytes(cacheFile, older));

    FolderCache* cache = Open(dir.path());
    ASSERT_EQ((std::vector<std::string>{"a.bmp", "b.bmp"}), NamesIn(cache));
    EXPECT_EQ(2u, cache->entries[0]->flags);
    EXPECT_EQ(0x11, cache->entries[0]->colour.map[0]) << "flag-1 blocks skipped";
    ASSERT_EQ(1, CloseFolderCache(cache, dir.path().c_str()));
    EXPECT_EQ(older, ReadFileBytes(cacheFile)) << "unchanged: not rewritten";

    ASSERT_EQ(0, remove(dir.Child("b.bmp").c_str()));
    cache = Open(dir.path());
    ASSERT_EQ(1, CloseFolderCache(cache, dir.path().c_str()));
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
        FolderCache* cache = static_cast<FolderCache*>(RasMalloc(sizeof(FolderCache)));
        memset(cache, 0, sizeof *cache);
        cache->cacheFilePath = const_cast<char*>(cacheFile.c_str());
        int whole = ReadCacheFile(cache);
        EXPECT_EQ(c.whole, whole == 1) << c.what;
        EXPECT_EQ(c.names, NamesIn(cache)) << c.what;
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
    ASSERT_FALSE(saved.empty());
    // A folder where the temporary file would go makes the save fail.
    char temporary[1100];
    ASSERT_TRUE(CacheTemporaryPath(cacheFile.c_str(), temporary, sizeof temporary));
    std::filesystem::create_directory(temporary);

    StartRun(nullptr, nullptr, nullptr, 2);
    FolderCache* cache = Open(dir.path());
    int position;
    ASSERT_EQ(1, LookupSignature(cache, "b.bmp", 1000, RunParams(), &position));
    EXPECT_EQ(0, CloseFolderCache(cache, dir.path().c_str()));
    EXPECT_EQ(saved, ReadFileBytes(cacheFile));
}

TEST(CacheFile, TemporaryNamesBelongToTheirProcess) {
    char temporary[1100];
    ASSERT_TRUE(CacheTemporaryPath("folder/ZR.ZRLK", temporary, sizeof temporary));
    EXPECT_EQ("folder/ZR.ZRLK." + std::to_string(CurrentProcessNumber()) + ".tmp", std::string(temporary));
    EXPECT_FALSE(CacheTemporaryPath("folder/ZR.ZRLK", temporary, 20));

    struct Case {
        const char* name;
        bool temporary;
    };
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
