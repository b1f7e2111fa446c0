// The problems a run goes past, as the problem callback hears of them.

#include "likeness/likeness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "likeness/tests/picture_files.h"
#include "likeness/tests/search_fixture.h"
#include "testsupport/test_support.h"

namespace {

// Holds the reports in the order they arrive. Tests whose order depends on the folder listing
// compare it through Sorted, the others compare it as it stands.
std::vector<std::pair<int, std::string>> gProblems;
int gStopAtProblem = -1;  // -1: never

// Stores the report before it looks at the count, so the report that stops the run is in the list
// too. With gStopAtProblem = 1 the first report makes the size 1, the test 1 < 1 fails and the
// answer is 0.
int QUENBY_CALL RecordProblem(int kind, const char* path) {
    gProblems.push_back({kind, path});
    return gStopAtProblem < 0 || static_cast<int>(gProblems.size()) < gStopAtProblem;
}

// Listens to the problems for the life of the object.
struct ProblemListener {
    // Puts gStopAtProblem back to -1, so a test that wants a stop has to set it after the listener
    // is built.
    ProblemListener() {
        gProblems.clear();
        gStopAtProblem = -1;
        LKSetProblemProc(RecordProblem);
    }
    // Runs as well when an ASSERT leaves the test early, so the callback does not stay installed
    // for the next test.
    ~ProblemListener() { LKSetProblemProc(nullptr); }
};

// Rate 0.0 makes a hit of every picture that can be scored, so a missing hit means that the file
// was passed over. The record is reset here but gProblems is not; a second search in the same test
// has to clear it itself.
int SearchAll(const std::string& source, const std::string& folder, int subfolders = 0) {
    ResetRecord();
    return LKLikeness(source.c_str(), folder.c_str(), subfolders, 0.0, 0, 0, RecordHit, RecordProgress, 4);
}

// Takes a copy, so gProblems keeps its own order. Pairs sort by kind first and by path within a
// kind.
std::vector<std::pair<int, std::string>> Sorted(std::vector<std::pair<int, std::string>> problems) {
    std::sort(problems.begin(), problems.end());
    return problems;
}

}  // namespace

TEST(Problems, DamagedAndEmptyPicturesAreToldButOtherFilesAreNot) {
    TempDir dir;
    WriteFileBytes(dir.Child("source.bmp"), QuartersBmp(64, 64));
    WriteFileBytes(dir.Child("copy.bmp"), QuartersBmp(64, 64));
    std::string whole = QuartersBmp(64, 64);
    // A third of a whole bitmap keeps the beginning but lacks most of the pixel data, so it is
    // recognised and then fails to decode.
    WriteFileBytes(dir.Child("cut.bmp"), whole.substr(0, whole.size() / 3));
    WriteFileBytes(dir.Child("tiny.jpg"), std::string("\xFF\xD8\xFF\xE0", 4) + std::string(96, '\x11'));
    WriteFileBytes(dir.Child("empty.jpg"), "");
    // The ending says nothing here, but the first eight bytes are the PNG signature, and that is
    // enough for the file to be reported when it fails. The length is given because the filler
    // consists of zero bytes. notes.txt has neither a picture's ending nor its first bytes and
    // stays unreported.
    WriteFileBytes(dir.Child("renamed.dat"), std::string("\x89PNG\r\n\x1a\n", 8) + std::string(40, '\0'));
    WriteFileBytes(dir.Child("notes.txt"), "no picture, and none expected");
    ProblemListener listener;
    ASSERT_EQ(1, SearchAll(dir.Child("source.bmp"), dir.path()));
    ASSERT_EQ(1u, Record().hits.size()) << "the results are the same";
    EXPECT_EQ(dir.Child("copy.bmp"), Record().hits[0].first);
    const std::vector<std::pair<int, std::string>> expected = {
        {LikenessProblemUnreadableFile, dir.Child("cut.bmp")},
        {LikenessProblemUnreadableFile, dir.Child("empty.jpg")},
        {LikenessProblemUnreadableFile, dir.Child("renamed.dat")},
        {LikenessProblemUnreadableFile, dir.Child("tiny.jpg")},
    };
    EXPECT_EQ(expected, Sorted(gProblems));

    // Search-all meets the same files.
    gProblems.clear();
    ResetRecord();
    EXPECT_EQ(1, LKLikenessAll(dir.path().c_str(), 0, 0, RecordGroup, RecordProgress, 4));
    EXPECT_EQ(expected, Sorted(gProblems));

    // Without a listener nothing changes.
    LKSetProblemProc(nullptr);
    gProblems.clear();
    ASSERT_EQ(1, SearchAll(dir.Child("source.bmp"), dir.path()));
    EXPECT_EQ(1u, Record().hits.size());
    EXPECT_TRUE(gProblems.empty());
}

TEST(Problems, ACacheThatCannotBeSavedIsToldAndTheResultsStand) {
    TempDir dir;
    WriteFileBytes(dir.Child("source.bmp"), QuartersBmp(64, 64));
    WriteFileBytes(dir.Child("copy.bmp"), QuartersBmp(64, 64));
    // A folder in the cache file's place: no save can put a file there.
    std::filesystem::create_directory(dir.Child("ZR.ZRLK"));
    ProblemListener listener;
    ASSERT_EQ(1, SearchAll(dir.Child("source.bmp"), dir.path()));
    EXPECT_EQ(1u, Record().hits.size());
    // Once for the source's own folder, once for the walk of it.
    const std::vector<std::pair<int, std::string>> expected = {{LikenessProblemCacheNotSaved, dir.Child("ZR.ZRLK")},
                                                               {LikenessProblemCacheNotSaved, dir.Child("ZR.ZRLK")}};
    EXPECT_EQ(expected, gProblems);
}

namespace {

std::string gVanishing;

// The test counts on the walk knowing the folder by the time a first file is done, but not having
// entered it, as files come before sub-folders. Clearing gVanishing makes the removal happen once.
int QUENBY_CALL RemoveFolderDuringWalk(int total, int done) {
    if (done > 0 && !gVanishing.empty()) {
        std::filesystem::remove_all(gVanishing);
        gVanishing.clear();
    }
    return RecordProgress(total, done);
}

}  // namespace

TEST(Problems, AFolderThatCannotBeListedIsToldAndTheOthersAreSearched) {
    TempDir dir;
    WriteFileBytes(dir.Child("source.bmp"), QuartersBmp(64, 64));
    WriteFileBytes(dir.Child("copy.bmp"), QuartersBmp(64, 64));
    std::string gone = dir.MakeDir("gone");
    // The same picture as the source: it would be a third hit if the folder were still read.
    WriteFileBytes(JoinPath(gone, "inner.bmp"), QuartersBmp(64, 64));
    std::string kept = dir.MakeDir("kept");
    WriteFileBytes(JoinPath(kept, "z.bmp"), QuartersBmp(64, 64));
    gVanishing = gone;
    ProblemListener listener;
    ResetRecord();
    ASSERT_EQ(1, LKLikeness(dir.Child("source.bmp").c_str(), dir.path().c_str(), 1, 99.0, 0, 0, RecordHit,
                            RemoveFolderDuringWalk, 4));
    EXPECT_EQ(2u, Record().hits.size()) << "copy.bmp and z.bmp";
    const std::vector<std::pair<int, std::string>> expected = {{LikenessProblemUnreadableFolder, gone}};
    EXPECT_EQ(expected, gProblems);
}

TEST(Problems, AZeroAnswerStopsTheRun) {
    TempDir dir;
    WriteFileBytes(dir.Child("source.bmp"), QuartersBmp(64, 64));
    WriteFileBytes(dir.Child("a.jpg"), "");
    WriteFileBytes(dir.Child("b.jpg"), "");
    ProblemListener listener;
    gStopAtProblem = 1;
    EXPECT_EQ(0, SearchAll(dir.Child("source.bmp"), dir.path()));
    // Which of the two empty files comes first depends on the listing, so the count is checked and
    // not the path.
    EXPECT_EQ(1u, gProblems.size()) << "nothing after the stop";
}

#ifndef _WIN32
TEST(Problems, PathsTooLongForAPathBufferAreToldWhole) {
    TempDir dir;
    WriteFileBytes(dir.Child("source.bmp"), QuartersBmp(64, 64));
    std::string parent = dir.path();
    // Each round adds 201 characters, so parent ends between 800 and 1000 long. near.bmp adds 9
    // and stays below 1024, while the long names add at least 245 and pass it: 800 + 245 = 1045.
    // No single name is longer than 250, which keeps within the usual limit of 255 for one name.
    while (parent.size() < 800) {
        parent += "/" + std::string(200, 'd');
    }
    std::filesystem::create_directories(parent);
    WriteFileBytes(JoinPath(parent, "near.bmp"), QuartersBmp(64, 64));
    std::string longFile = JoinPath(parent, std::string(240, 'f') + ".bmp");
    std::string longFolder = JoinPath(parent, std::string(250, 'e'));
    ASSERT_GE(longFile.size(), 1024u);
    ASSERT_GE(longFolder.size(), 1024u);
    WriteFileBytes(longFile, QuartersBmp(64, 64));
    std::filesystem::create_directory(longFolder);
    ProblemListener listener;
    ASSERT_EQ(1, SearchAll(dir.Child("source.bmp"), dir.path(), 1));
    ASSERT_EQ(1u, Record().hits.size());
    EXPECT_EQ(JoinPath(parent, "near.bmp"), Record().hits[0].first);
    // Both are of one kind, so the path decides: the folder's name of e's sorts before the file's
    // name of f's.
    const std::vector<std::pair<int, std::string>> expected = {{LikenessProblemLongPath, longFolder},
                                                               {LikenessProblemLongPath, longFile}};
    EXPECT_EQ(expected, Sorted(gProblems));
    EXPECT_EQ(Record().progress.back().first, Record().progress.back().second) << "counted and done alike";
}

TEST(Problems, ABrokenLinkIsAFileThatCannotBeRead) {
    TempDir dir;
    WriteFileBytes(dir.Child("source.bmp"), QuartersBmp(64, 64));
    // The target is never created, so the link can be listed but not opened. Its .txt ending does
    // not keep it quiet, unlike a text file that can be read.
    std::filesystem::create_symlink(dir.Child("gone.txt"), dir.Child("broken.txt"));
    ProblemListener listener;
    ASSERT_EQ(1, SearchAll(dir.Child("source.bmp"), dir.path()));
    const std::vector<std::pair<int, std::string>> expected = {
        {LikenessProblemUnreadableFile, dir.Child("broken.txt")}};
    EXPECT_EQ(expected, gProblems);
}
#endif
