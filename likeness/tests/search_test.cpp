/*
 * Runs whole searches over small folders and checks the hits and their order, the progress counts,
 * the cache files left behind and how often signatures were computed. Search drives the engine
 * while the callbacks fill Record(), which a test resets before the run it wants to look at.
 * SignatureComputations is a running count, so its difference between two searches tells whether
 * the cache served the second one. A new temporary folder has no cache yet, which is why the order
 * of the searches matters in the tests that count.
 */
#include "likeness/search.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "likeness/run_frame.h"
#include "likeness/search_all.h"
#include "likeness/signature_compute.h"
#include "likeness/tests/picture_files.h"
#include "likeness/tests/search_fixture.h"
#include "testsupport/test_support.h"

namespace {

// Keeps the order of the hits. Files of one folder come in listing order, so tests that expect
// several of them sort the names first.
std::vector<std::string> HitNames() {
    std::vector<std::string> names;
    for (const auto& hit : Record().hits) {
        names.push_back(NameOf(hit.first));
    }
    return names;
}

// A folder of pictures: two copies of one picture, one of another colour
// and a file that is no picture.
struct PictureFolder {
    TempDir dir;
    std::string source;
    // Five files in all. The source is left out of the count and notes.txt is not, which gives the
    // 4 that the progress checks expect.
    PictureFolder() {
        source = dir.Child("source.bmp");
        WriteFileBytes(source, QuartersBmp(64, 64));
        WriteFileBytes(dir.Child("copy.bmp"), QuartersBmp(64, 64));
        WriteFileBytes(dir.Child("large.bmp"), QuartersBmp(128, 128));
        WriteFileBytes(dir.Child("grey.bmp"), SolidBmp(64, 64, {128, 128, 128}));
        WriteFileBytes(dir.Child("notes.txt"), "not a picture");
    }
};

}  // namespace

TEST(Search, ReportsHitsThenExtraResultsBestFirst) {
    PictureFolder folder;
    ResetRecord();
    // Rate 97 with room for five extra results. Only grey.bmp scores below the rate, so just one
    // extra follows the hits; notes.txt has no score and cannot fill a place.
    ASSERT_EQ(1, Search(folder.source, folder.dir.path(), 0, 97.0, 5, 0, 4));
    ASSERT_EQ(3u, Record().hits.size());
    std::vector<std::string> names = HitNames();
    // copy (100) and large (97.5) are hits in listing order; grey follows as an extra result.
    EXPECT_EQ("grey.bmp", names[2]);
    // Sorts the two hits alone: their order depends on the file system, while the place of
    // grey.bmp after them is part of what is checked.
    std::sort(names.begin(), names.begin() + 2);
    EXPECT_EQ((std::vector<std::string>{"copy.bmp", "large.bmp"}),
              std::vector<std::string>(names.begin(), names.begin() + 2));
    for (const auto& hit : Record().hits) {
        if (NameOf(hit.first) == "copy.bmp") {
            EXPECT_EQ(100.0, hit.second);
        }
        if (NameOf(hit.first) == "large.bmp") {
            EXPECT_DOUBLE_EQ(97.5, hit.second);
        }
        if (NameOf(hit.first) == "grey.bmp") {
            EXPECT_LT(hit.second, 97.0);
        }
    }
    EXPECT_EQ(JoinPath(folder.dir.path(), "copy.bmp"),
              std::find_if(Record().hits.begin(), Record().hits.end(), [](const auto& h) {
                  return NameOf(h.first) == "copy.bmp";
              })->first);
    ASSERT_FALSE(Record().progress.empty());
    EXPECT_EQ(std::make_pair(4, 4), Record().progress.back()) << "the source is neither counted nor compared";
}

TEST(Search, RateZeroReportsEveryPictureButTheSource) {
    PictureFolder folder;
    ResetRecord();
    // At rate 0 no score is too low for a hit, and next = 0 asks for no extra results, so grey.bmp
    // has to arrive as an ordinary hit here.
    ASSERT_EQ(1, Search(folder.source, folder.dir.path(), 0, 0.0, 0, 0, 2));
    std::vector<std::string> names = HitNames();
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::string>{"copy.bmp", "grey.bmp", "large.bmp"}), names);
}

TEST(Search, NormalThenPowerDecodesOnceMoreThenNothing) {
    PictureFolder folder;
    ResetRecord();
    ASSERT_EQ(1, Search(folder.source, folder.dir.path(), 0, 50.0, 0, 0, 2));
    // The count includes what earlier tests in the same program computed, so it is good for
    // differences only.
    int afterNormal = SignatureComputations();
    ASSERT_EQ(1, Search(folder.source, folder.dir.path(), 0, 50.0, 0, 0, 4));
    int afterPower = SignatureComputations();
    EXPECT_EQ(5, afterPower - afterNormal) << "every picture and the text file once more";
    ASSERT_EQ(1, Search(folder.source, folder.dir.path(), 0, 50.0, 0, 0, 2));
    ASSERT_EQ(1, Search(folder.source, folder.dir.path(), 0, 50.0, 0, 0, 4));
    // After the power search the cache serves both modes: the search in mode 2 must not lose what
    // mode 4 added, or the last search would compute the pictures again. The two computations are
    // notes.txt, once in each search.
    EXPECT_EQ(afterPower + 2, SignatureComputations()) << "only the text file is offered again, once a search";
}

TEST(Search, FirstZeroAnswerEndsTheRunAtOnce) {
    PictureFolder folder;
    // Stops at several depths of the run. The last value needs a run of at least seven callbacks,
    // to which the hits at rate 0 and the progress calls both add.
    for (int stopAfter : {0, 1, 3, 6}) {
        ResetRecord();
        Record().callsBeforeStop = stopAfter;
        EXPECT_EQ(0, Search(folder.source, folder.dir.path(), 0, 0.0, 3, 0, 4)) << stopAfter;
        EXPECT_EQ(stopAfter + 1, Record().calls) << "no call after the stop, " << stopAfter;
    }
}

TEST(Search, SourceFailuresAndEmptyFolders) {
    PictureFolder folder;
    TempDir empty;
    struct Case {
        const char* what;
        std::string source;
        std::string folder;
        int result;
    };
    // A source that cannot be used makes the run fail with 0, and so does a source name without a
    // folder part. A folder with nothing in it, or one that does not exist, is a finished run with
    // the result 1 and no hits.
    const Case cases[] = {
        {"no separator", "source.bmp", folder.dir.path(), 0},
        {"missing source", folder.dir.Child("missing.bmp"), folder.dir.path(), 0},
        {"source no picture", folder.dir.Child("notes.txt"), folder.dir.path(), 0},
        {"empty folder", folder.source, empty.path(), 1},
        {"missing folder", folder.source, empty.Child("gone"), 1},
    };
    for (const Case& c : cases) {
        ResetRecord();
        EXPECT_EQ(c.result, Search(c.source, c.folder, 1, 0.0, 5, 1, 4)) << c.what;
        EXPECT_TRUE(Record().hits.empty()) << c.what;
    }
}

TEST(Search, AnEmptyFolderStringNamesNoFolder) {
    PictureFolder folder;
    // The source's signatures cached first: the run below decodes nothing.
    ASSERT_EQ(1, Search(folder.source, folder.dir.path(), 0, 0.0, 0, 0, 4));
    ResetRecord();
    // Stopping at the first callback shows any listing at all (the root of
    // the file system, which "" + "/*.*" names).
    Record().callsBeforeStop = 0;
    EXPECT_EQ(1, Search(folder.source, "", 1, 0.0, 5, 1, 4));
    EXPECT_EQ(0, Record().calls);
    EXPECT_TRUE(Record().hits.empty());
}

TEST(Search, CacheFilesAndMarkersAreNoCandidates) {
    TempDir source;
    WriteFileBytes(source.Child("s.bmp"), QuartersBmp(32, 32));
    TempDir dir;
    WriteFileBytes(dir.Child("ZR.ZRLK"), "");
    // The files from here on hold a picture that matches the source, so any of them taken for a
    // candidate would show as a hit at rate 0.
    WriteFileBytes(dir.Child("ZR.ZRSD"), QuartersBmp(32, 32));
    // What interrupted saves leave behind, whatever it holds.
    WriteFileBytes(dir.Child("ZR.ZRLK.tmp"), QuartersBmp(32, 32));
    WriteFileBytes(dir.Child("ZR.ZRLK.4000000000.tmp"), QuartersBmp(32, 32));
    // The raster layer's thumbnail cache of the folder, and a save of it
    // under way.
    WriteFileBytes(dir.Child("ZR.ZRSN"), QuartersBmp(32, 32));
    WriteFileBytes(dir.Child("ZR.ZRSN.4711.3.tmp"), QuartersBmp(32, 32));
    ResetRecord();
    ASSERT_EQ(1, Search(source.Child("s.bmp"), dir.path(), 0, 0.0, 5, 0, 4));
    EXPECT_TRUE(Record().hits.empty());
    for (const auto& p : Record().progress) {
        EXPECT_EQ(0, p.first) << "nothing counted";
    }
    TempDir other;
    WriteFileBytes(other.Child("zr.zrlk"), QuartersBmp(32, 32));
    ResetRecord();
    ASSERT_EQ(1, Search(source.Child("s.bmp"), other.path(), 0, 0.0, 5, 0, 4));
#ifdef _WIN32
    EXPECT_TRUE(HitNames().empty()) << "letter case does not tell it from the cache file";
#else
    EXPECT_EQ(std::vector<std::string>{"zr.zrlk"}, HitNames()) << "another letter case is an ordinary file";
#endif
    // The picture has to survive on both kinds of system. Where letter case does not count, this
    // is the name a cache would be saved under, and a save would replace the picture.
    EXPECT_EQ(QuartersBmp(32, 32).size(), ReadFileBytes(other.Child("zr.zrlk")).size());
}

TEST(Search, SubfoldersAfterTheFilesDepthFirst) {
    PictureFolder folder;
    std::string sub = folder.dir.MakeDir("sub");
    WriteFileBytes(JoinPath(sub, "inner.bmp"), QuartersBmp(64, 64));
    std::string deeper = JoinPath(sub, "deeper");
    std::filesystem::create_directory(deeper);
    WriteFileBytes(JoinPath(deeper, "deepest.bmp"), QuartersBmp(64, 64));
    ResetRecord();
    // Rate 99 keeps out large.bmp at 97.5 and grey.bmp, so each folder has one hit and the order
    // of the names shows the order of the walk alone.
    ASSERT_EQ(1, Search(folder.source, folder.dir.path(), 0, 99.0, 0, 0, 4));
    EXPECT_EQ(std::vector<std::string>{"copy.bmp"}, HitNames()) << "sub-folders only when asked for";
    ResetRecord();
    ASSERT_EQ(1, Search(folder.source, folder.dir.path(), 1, 99.0, 0, 0, 4));
    EXPECT_EQ((std::vector<std::string>{"copy.bmp", "inner.bmp", "deepest.bmp"}), HitNames());
    // copy, large, grey and notes.txt in the top folder, inner.bmp and deepest.bmp below it: six
    // files without the source.
    EXPECT_EQ(std::make_pair(6, 6), Record().progress.back());
}

#ifndef _WIN32
TEST(Search, SymbolicLinkBackIntoTheWalkIsNotWalkedAgain) {
    PictureFolder folder;
    std::string sub = folder.dir.MakeDir("sub");
    WriteFileBytes(JoinPath(sub, "inner.bmp"), QuartersBmp(64, 64));
    // The link leads from sub back to the folder where the walk began. If it were followed,
    // copy.bmp and inner.bmp would be reported again under longer paths.
    std::filesystem::create_directory_symlink(folder.dir.path(), JoinPath(sub, "loop"));
    ResetRecord();
    ASSERT_EQ(1, Search(folder.source, folder.dir.path(), 1, 99.0, 0, 0, 2));
    EXPECT_EQ((std::vector<std::string>{"copy.bmp", "inner.bmp"}), HitNames());
}
#endif

#ifndef _WIN32
namespace {

// Watches a FIFO while a run goes on: whenever a reader has it open, a
// writer comes and goes at once, so that the reader sees its end instead of
// hanging, and the visit is noted.
class FifoWatch {
  public:
    explicit FifoWatch(const std::string& path) : path_(path), thread_([this] { Watch(); }) {}
    // The flag has to be set before the join, since Watch loops until it sees it and the join
    // would otherwise never return.
    ~FifoWatch() {
        stop_ = true;
        thread_.join();
    }
    bool opened() const { return opened_; }

  private:
    void Watch() {
        while (!stop_) {
            // Opening a FIFO for writing with O_NONBLOCK fails as long as no reader has it open,
            // so a valid descriptor is the proof that somebody does.
            int writer = open(path_.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) {
                opened_ = true;
                close(writer);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    std::string path_;
    std::atomic<bool> stop_{false}, opened_{false};
    // Declared last because members are built in this order: the thread starts at once and uses
    // the path and both flags, which must exist by then.
    std::thread thread_;
};

}  // namespace

TEST(Search, FifosAndDevicesAreNeitherCountedNorOpened) {
    PictureFolder folder;
    std::string fifo = folder.dir.Child("f.png");
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    // A link with a picture's ending: what counts is the kind of file it leads to, not that it is
    // a link or how it is named.
    std::filesystem::create_symlink(fifo, folder.dir.Child("link-to-fifo.jpg"));
    // This device delivers bytes without end, so an attempt to read it whole would not finish.
    std::filesystem::create_symlink("/dev/zero", folder.dir.Child("zero.bmp"));
    FifoWatch watch(fifo);

    ResetRecord();
    ASSERT_EQ(1, Search(folder.source, folder.dir.path(), 0, 0.0, 0, 0, 4));
    EXPECT_EQ(3u, Record().hits.size());
    EXPECT_EQ(std::make_pair(4, 4), Record().progress.back()) << "only the pictures and the text file";
    ResetRecord();
    ASSERT_EQ(1, RunSearchAll(folder.dir.path().c_str(), 0, 0, RecordGroup, RecordProgress, 4));
    ResetRecord();
    EXPECT_EQ(0, Search(fifo, folder.dir.path(), 0, 0.0, 0, 0, 4)) << "a FIFO is no source picture";
    // Covers all three runs above: the search, the search-all and the search with the FIFO as its
    // source.
    EXPECT_FALSE(watch.opened());
}
#endif

TEST(Search, RotationsFindTheTurnedPicture) {
    TempDir dir;
    WriteFileBytes(dir.Child("source.bmp"), QuartersBmp(64, 64));
    WriteFileBytes(dir.Child("turned.bmp"), QuartersBmpTurned(64, 64));
    for (int rotations : {0, 1}) {
        ResetRecord();
        // Rate 0 makes the turned picture a hit in both rounds, so its score can be read even when
        // it is low.
        ASSERT_EQ(1, Search(dir.Child("source.bmp"), dir.path(), 0, 0.0, 0, rotations, 4));
        ASSERT_EQ(1u, Record().hits.size());
        if (rotations) {
            EXPECT_GE(Record().hits[0].second, 98.0);
            // The turned form comes close but does not reach the 100 of an exact copy.
            EXPECT_LT(Record().hits[0].second, 100.0);
        } else {
            EXPECT_LT(Record().hits[0].second, 98.0);
        }
    }
}

// Bad cache files never stop a search: the pictures are decoded again and
// the next save writes a sound file.
TEST(Search, BadCacheFilesAreRewritten) {
    const char* fixtures[] = {"truncated.ZRLK", "unknown-tag.ZRLK", "long-name.ZRLK", "no-colour.ZRLK",
                              "unterminated-name.ZRLK"};
    for (const char* fixture : fixtures) {
        TempDir dir;
        WriteFileBytes(dir.Child("source.bmp"), QuartersBmp(64, 64));
        WriteFileBytes(dir.Child("a.bmp"), QuartersBmp(64, 64));
        WriteFileBytes(dir.Child("b.bmp"), QuartersBmp(64, 64));
        std::string bad = ReadFileBytes(SourcePath(std::string("likeness/tests/fixtures/bad-cache/") + fixture));
        ASSERT_FALSE(bad.empty()) << fixture;
        // Lies in place before the first search, so the search has to get past it when it loads
        // the cache and replace it when it saves.
        WriteFileBytes(dir.Child("ZR.ZRLK"), bad);
        ResetRecord();
        ASSERT_EQ(1, Search(dir.Child("source.bmp"), dir.path(), 0, 99.0, 0, 0, 2)) << fixture;
        std::vector<std::string> names = HitNames();
        std::sort(names.begin(), names.end());
        EXPECT_EQ((std::vector<std::string>{"a.bmp", "b.bmp"}), names) << fixture;
        // The size expected below adds up to 4 + 2 x 739 + 744 = 2226 bytes. The 6 and the first
        // 11 in the sums are the names a.bmp and source.bmp with one byte more than their letters.
        std::string rewritten = ReadFileBytes(dir.Child("ZR.ZRLK"));
        EXPECT_EQ(std::string("\x61\x28\0\0", 4), rewritten.substr(0, 4)) << fixture;
        // Each record carries its file's size after the name (11 bytes).
        EXPECT_EQ(4u + 2 * (2 + 6 + 11 + 16 + 704) + (2 + 11 + 11 + 16 + 704), rewritten.size())
            << "a, b and the source, " << fixture;
    }
}

namespace {

// Removes a file and a folder at the first progress call of the walk.
std::string gVanishingFile, gVanishingFolder;

int QUENBY_CALL RemoveDuringWalk(int total, int done) {
    // Calls with done = 0 come before a file is finished and are let pass. Emptying
    // gVanishingFolder keeps the removal from running again at the next call.
    if (done > 0 && !gVanishingFolder.empty()) {
        std::filesystem::remove_all(gVanishingFolder);
        std::filesystem::remove(gVanishingFile);
        gVanishingFolder.clear();
    }
    return RecordProgress(total, done);
}

}  // namespace

TEST(Search, FilesAndFoldersVanishingDuringTheWalk) {
    PictureFolder folder;
    std::string sub = folder.dir.MakeDir("sub");
    WriteFileBytes(JoinPath(sub, "inner.bmp"), QuartersBmp(64, 64));
    std::string later = folder.dir.MakeDir("later");
    WriteFileBytes(JoinPath(later, "z.bmp"), QuartersBmp(64, 64));
    gVanishingFolder = sub;
    gVanishingFile = folder.dir.Child("copy.bmp");
    ResetRecord();
    // Starts the run by hand, because Search would install RecordProgress in place of the callback
    // that removes the files.
    StartRun(RecordHit, nullptr, RemoveDuringWalk, 4);
    int result = RunSearch(folder.source.c_str(), folder.dir.path().c_str(), 1, 99.0, 0, 0);
    EXPECT_EQ(1, result);
    // Nothing is checked about copy.bmp: whether it has been read before it is removed depends on
    // the listing order. The folder later must still be searched after sub has gone.
    std::vector<std::string> names = HitNames();
    EXPECT_EQ(names.end(), std::find(names.begin(), names.end(), "inner.bmp"));
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), "z.bmp"));
}

TEST(Search, TenThousandFilesInOneFolder) {
#ifdef _WIN32
    const int count = 1000;  // files and decoding are slower under Wine
#else
    const int count = 10000;
#endif
    TempDir dir;
    std::string picture = SolidBmp(8, 8, {40, 80, 120});
    for (int i = 0; i < count; ++i) {
        // 7919 has no factor in common with 1000 or 10000, so the names run through every number
        // below count exactly once, but out of order. The largest product, 9999 x 7919 = 79182081,
        // fits an int.
        WriteFileBytes(dir.Child("p" + std::to_string((i * 7919) % count) + ".bmp"), picture);
    }
    TempDir source;
    WriteFileBytes(source.Child("s.bmp"), picture);
    ResetRecord();
    ASSERT_EQ(1, Search(source.Child("s.bmp"), dir.path(), 0, 100.0, 0, 0, 2));
    EXPECT_EQ(static_cast<size_t>(count), Record().hits.size());
    // Taken after the first search has filled the caches. The second must not add even one
    // computation, which covers the source picture as well.
    int decoded = SignatureComputations();
    ResetRecord();
    ASSERT_EQ(1, Search(source.Child("s.bmp"), dir.path(), 0, 100.0, 0, 0, 2));
    EXPECT_EQ(static_cast<size_t>(count), Record().hits.size());
    EXPECT_EQ(decoded, SignatureComputations()) << "all served by the cache";
}

#ifndef _WIN32
// The raster layer keeps the caches of folders it cannot write in its data
// area, and folders inside the data area get no caches at all.
TEST(Search, ReadOnlyFolderKeepsItsCacheInTheDataArea) {
    TempDir home;
    // Copied into a string before setenv, which may change or free what getenv pointed to. An
    // empty string cannot tell an unset variable from an empty one, hence hadHome.
    std::string savedHome = getenv("XDG_CACHE_HOME") ? getenv("XDG_CACHE_HOME") : "";
    bool hadHome = getenv("XDG_CACHE_HOME") != nullptr;
    setenv("XDG_CACHE_HOME", home.path().c_str(), 1);

    PictureFolder folder;
    // Takes away the write permission, so no cache can be saved beside the pictures. The checks
    // from here to the end are EXPECTs, so that a failure still reaches the chmod back to 0755 and
    // the restoring of the variable.
    chmod(folder.dir.path().c_str(), 0555);
    ResetRecord();
    EXPECT_EQ(1, Search(folder.source, folder.dir.path(), 0, 99.0, 0, 0, 2));
    EXPECT_EQ(std::vector<std::string>{"copy.bmp"}, HitNames());
    int decoded = SignatureComputations();
    ResetRecord();
    EXPECT_EQ(1, Search(folder.source, folder.dir.path(), 0, 99.0, 0, 0, 2));
    EXPECT_EQ(decoded + 1, SignatureComputations()) << "only the text file again";
    chmod(folder.dir.path().c_str(), 0755);
    EXPECT_FALSE(FileExists(folder.dir.Child("ZR.ZRLK")));
    // The full path of the folder is repeated below ZRSD: the cache of /x/y lies in ZRSD/x/y.
    std::string mirrored = home.path() + "/Tamberlyworks/ZRSD" + folder.dir.path() + "/ZR.ZRLK";
    EXPECT_TRUE(FileExists(mirrored)) << mirrored;

    // A folder inside the data area: searched, never given a cache.
    std::string inside = home.path() + "/Tamberlyworks/ZRSD/pictures";
    std::filesystem::create_directories(inside);
    WriteFileBytes(inside + "/a.bmp", QuartersBmp(64, 64));
    ResetRecord();
    EXPECT_EQ(1, Search(folder.source, inside, 0, 99.0, 0, 0, 2));
    EXPECT_EQ(std::vector<std::string>{"a.bmp"}, HitNames());
    EXPECT_FALSE(FileExists(inside + "/ZR.ZRLK"));

    if (hadHome) {
        setenv("XDG_CACHE_HOME", savedHome.c_str(), 1);
    } else {
        unsetenv("XDG_CACHE_HOME");
    }
}
#endif

#ifndef _WIN32
namespace {

// Points the raster layer's data area at a folder for the life of the object.
class DataAreaAt {
  public:
    explicit DataAreaAt(const std::string& folder) {
        const char* old = getenv("XDG_CACHE_HOME");
        // Remembers whether the variable was set at all, as the destructor has to unset it again
        // in that case and not leave it empty.
        hadOld_ = old != nullptr;
        old_ = old ? old : "";
        setenv("XDG_CACHE_HOME", folder.c_str(), 1);
    }
    ~DataAreaAt() {
        if (hadOld_) {
            setenv("XDG_CACHE_HOME", old_.c_str(), 1);
        } else {
            unsetenv("XDG_CACHE_HOME");
        }
    }

  private:
    bool hadOld_;
    std::string old_;
};

}  // namespace

TEST(Search, AFolderTypedRelativelyKeepsItsCacheAtTheOnePlaceOfItsPath) {
    TempDir home;
    // Declared after home and therefore destroyed before it, so the variable no longer names the
    // folder when home goes.
    DataAreaAt area(home.path());
    TempDir root;
    std::string ro = root.MakeDir("ro");
    WriteFileBytes(JoinPath(ro, "copy.bmp"), QuartersBmp(64, 64));
    // Three levels below root, so that ../../../ro, typed from there, climbs back to root and goes
    // down into ro.
    std::string deep = root.path() + "/a/b/c";
    std::filesystem::create_directories(deep);
    TempDir source;
    WriteFileBytes(source.Child("s.bmp"), QuartersBmp(64, 64));
    chmod(ro.c_str(), 0555);

    std::filesystem::path saved = std::filesystem::current_path();
    // The current folder belongs to the whole process. It is set back right after the search, and
    // the EXPECT in between cannot leave the test early.
    std::filesystem::current_path(deep);
    ResetRecord();
    EXPECT_EQ(1, Search(source.Child("s.bmp"), "../../../ro", 0, 99.0, 0, 0, 2));
    std::filesystem::current_path(saved);
    EXPECT_EQ(std::vector<std::string>{"copy.bmp"}, HitNames());
    std::string top = home.path() + "/Tamberlyworks/ZRSD";
    EXPECT_TRUE(FileExists(top + ro + "/ZR.ZRLK"));
    // Where the cache would land if the typed path were joined on as it is: the three steps up
    // lead past ZRSD, Tamberlyworks and home.
    EXPECT_FALSE(FileExists(top + "/../../../ro/ZR.ZRLK")) << "outside the data area";

    // Typed absolutely, the folder finds the same cache.
    int decoded = SignatureComputations();
    ResetRecord();
    // The slash at the end makes this a third way to write the folder, and it has to lead to the
    // same cache as well.
    EXPECT_EQ(1, Search(source.Child("s.bmp"), ro + "/", 0, 99.0, 0, 0, 2));
    EXPECT_EQ(decoded, SignatureComputations());
    chmod(ro.c_str(), 0755);
}
#endif

TEST(Search, APictureReplacedUnderItsOldWriteTimeIsScoredAnew) {
    TempDir dir;
    WriteFileBytes(dir.Child("source.bmp"), QuartersBmp(32, 32));
    std::string copy = dir.Child("copy.bmp");
    WriteFileBytes(copy, QuartersBmp(32, 32));
    ResetRecord();
    ASSERT_EQ(1, Search(dir.Child("source.bmp"), dir.path(), 0, 0.0, 0, 0, 4));
    ASSERT_EQ(1u, Record().hits.size());
    EXPECT_EQ(100.0, Record().hits[0].second);

    // Another picture under the old write time, as a copy that keeps times
    // leaves it.
    auto written = std::filesystem::last_write_time(copy);
    WriteFileBytes(copy, SolidBmp(40, 24, {255, 255, 255}));
    // Writing gave the file a new time, so the old one is put back afterwards. The time no longer
    // shows the change, but the size does: 40 x 24 is 960 pixels where the first picture had 1024.
    std::filesystem::last_write_time(copy, written);
    ResetRecord();
    ASSERT_EQ(1, Search(dir.Child("source.bmp"), dir.path(), 0, 0.0, 0, 0, 4));
    ASSERT_EQ(1u, Record().hits.size());
    // A signature kept from the old picture would score 100 again, so a result below 80 shows that
    // the file was read anew.
    EXPECT_LT(Record().hits[0].second, 80.0) << "scored from the new picture";
}
