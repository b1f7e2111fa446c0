/*
 * Runs the command line on small generated bitmaps and checks status, output and messages
 * together. The picture makers draw scenes whose relation is known, such as a crop, a brighter
 * copy or a mirror image, so a test can say which files belong together. Many tests pair a run
 * that has an option with one that lacks it, to show that the option makes the difference. The
 * parsing helpers turn plain output back into scores and paths, so checks can use limits where an
 * exact score would be too strict. Each test fills temporary folders of its own.
 */
#include "cli/cli_run.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_output.h"
#include "cli/tests/cli_tool.h"
#include "likeness/tests/picture_files.h"
#include "testsupport/test_support.h"

namespace {

// The four quarters picture mirrored left to right.
std::string MirroredQuartersBmp(int width, int height) {
    std::string plain = QuartersBmp(width, height);
    std::string mirrored = plain;
    // BMP rows are padded to a multiple of 4 bytes: a width of 50 needs 150 bytes and takes 152.
    int stride = (width * 3 + 3) / 4 * 4;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int b = 0; b < 3; ++b) {
                // Pixels start after the 54 header bytes, three bytes each. Reading from the
                // untouched copy matters, since swapping in place this way would read columns
                // already overwritten past the middle. The order of the rows plays no part, as
                // each row is mirrored within itself.
                mirrored[54 + y * stride + 3 * x + b] = plain[54 + y * stride + 3 * (width - 1 - x) + b];
            }
        }
    }
    return mirrored;
}

// The score of the line of path in plain search output, -1 when absent.
double ScoreOf(const std::string& out, const std::string& path) {
    // The tab before and the line end after the path make the match exact, so a path that is
    // merely the end or the beginning of another is not taken for it.
    size_t at = out.find("\t" + path + "\n");
    if (at == std::string::npos) {
        return -1;
    }
    size_t start = out.rfind('\n', at);
    // On the first line there is no earlier line end, so the number starts at 0. atof stops at the
    // tab after the score. As an absent path gives -1, a check for a score below 70 also holds for
    // a file that is not listed.
    return atof(out.c_str() + (start == std::string::npos ? 0 : start + 1));
}

// A smooth photo-like picture: a light sky over a darker ground with a
// low sun, every channel raised by lift (clipped at 255). Raised by 20, its
// score against plain white moves by more than 6 points.
std::string LandscapeBmp(int lift) {
    return BmpBytes(96, 72, [lift](int x, int y) {
        // At a lift of 20 nothing is clipped: the highest channel value is 180 + 39 + 20 = 239.
        // The brighter copy therefore differs from the plain one by the same step in each pixel.
        auto up = [lift](int v) { return static_cast<uint8_t>(v + lift > 255 ? 255 : v + lift); };
        int dx = x - 70, dy = y - 15;
        // The sun is a disc of radius 10 around (70, 15), tested first so that it covers the sky.
        if (dx * dx + dy * dy < 100)
            return Rgb{up(120), up(60), up(40)};
        if (y < 40)
            return Rgb{up(170 + y), up(180 + y), up(190 + y / 2)};
        return Rgb{up(40 + x / 4), up(70 + (y - 40)), up(30)};
    });
}

// A frame of a scene of coloured bands under a sky, with a dark object at
// objectX (in scene units, 0 to 1000): the part of the scene from left and
// top, across and down (scene units, 1000 x 750 in all), drawn into width x
// height pixels; lift raises every channel.
std::string SceneBmp(int width, int height, int left, int top, int across, int down, int objectX, int lift = 0) {
    // Pixels are mapped to scene units, so pictures with the same units per pixel show the same
    // scene at the same scale: 1000 units over 200 pixels and 850 over 170 are both 5. Multiplying
    // before dividing keeps the integer result from falling to 0.
    return BmpBytes(width, height, [=](int x, int y) {
        auto up = [lift](int v) { return static_cast<uint8_t>(v + lift > 255 ? 255 : v + lift); };
        int sx = left + x * across / width, sy = top + y * down / height;
        // Tested before the bands so that the object hides them. At objectX 100 it covers units
        // 100 to 349, which are columns 20 to 69 of a picture 200 pixels wide.
        if (sx >= objectX && sx < objectX + 250 && sy >= 300 && sy < 675)
            return Rgb{up(30), up(25), up(20)};
        if (sy < 250)
            return Rgb{up(120 + sy / 5), up(160 + sy / 5), up(220)};
        static const Rgb kBands[] = {{200, 60, 40},  {60, 170, 60},  {230, 200, 60}, {40, 90, 200},
                                     {180, 80, 170}, {90, 200, 200}, {150, 110, 60}, {220, 140, 120}};
        // Each row of bands is shifted by one colour against the row above. At (500, 400) the
        // index is 500 / 125 + 400 / 190 = 4 + 2 = 6, the colour {150, 110, 60}.
        Rgb band = kBands[(sx / 125 + sy / 190) % 8];
        return Rgb{up(band.red), up(band.green), up(band.blue)};
    });
}

}  // namespace

// Checks the crop search from both sides, then the same pictures in a thorough groups run, where
// looking for crops is on unless --no-crops is given.
TEST(LikenessCli, CropsFindsACopyThatShowsAPartOfThePicture) {
    TempDir dir;
    WriteFileBytes(dir.Child("photo.bmp"), SceneBmp(200, 150, 0, 0, 1000, 750, 100));
    // The left 85 % and the middle 85 % of it, as a crop leaves them.
    WriteFileBytes(dir.Child("left.bmp"), SceneBmp(170, 150, 0, 0, 850, 750, 100));
    // The offsets centre the crop: (1000 - 850) / 2 = 75 and (750 - 638) / 2 = 56.
    WriteFileBytes(dir.Child("middle.bmp"), SceneBmp(170, 128, 75, 56, 850, 638, 100));
    WriteFileBytes(dir.Child("quarters.bmp"), QuartersBmp(96, 72));
    CliResult without = RunTool({"search", "--rate", "70", dir.Child("photo.bmp"), dir.path()});
    CliResult with = RunTool({"search", "--rate", "70", "--crops", dir.Child("photo.bmp"), dir.path()});
    ASSERT_EQ(0, without.status) << without.err;
    ASSERT_EQ(0, with.status) << with.err;
    // Shows that the plain comparison does not reach the rate for this crop, so the scores of 90
    // below come from --crops.
    EXPECT_LT(ScoreOf(without.out, dir.Child("left.bmp")), 70.0) << without.out;
    for (const char* crop : {"left.bmp", "middle.bmp"}) {
        EXPECT_GE(ScoreOf(with.out, dir.Child(crop)), 90.0) << crop << "\n" << with.out;
    }
    EXPECT_LT(ScoreOf(with.out, dir.Child("quarters.bmp")), 70.0) << with.out;
    // The other way: the crop as the source finds the whole picture.
    CliResult back = RunTool({"search", "--rate", "70", "--crops", dir.Child("left.bmp"), dir.path()});
    EXPECT_GE(ScoreOf(back.out, dir.Child("photo.bmp")), 90.0) << back.out;

    CliResult groups = RunTool({"groups", "--thorough", dir.path()});
    ASSERT_EQ(0, groups.status) << groups.err;
    // Plain output has one line for each group, so one line end means that the photo and its two
    // crops share a group.
    EXPECT_EQ(1, std::count(groups.out.begin(), groups.out.end(), '\n')) << groups.out;
    EXPECT_NE(std::string::npos, groups.out.find(dir.Child("left.bmp"))) << groups.out;
    EXPECT_NE(std::string::npos, groups.out.find(dir.Child("middle.bmp"))) << groups.out;
    EXPECT_EQ(std::string::npos, groups.out.find("quarters")) << groups.out;
    EXPECT_EQ("", RunTool({"groups", "--thorough", "--no-crops", dir.path()}).out);
}

// The two frames differ just in the place of the object, and the crop spans units 75 to 925, so it
// shows the object at 600 to 849. That place is what ties it to the second frame and not to the
// first.
TEST(LikenessCli, ACropOfAnotherPhotographOfTheSceneStaysApart) {
    TempDir dir;
    // Two frames of one scene, the object moved between them, and the
    // middle of the second.
    WriteFileBytes(dir.Child("first.bmp"), SceneBmp(200, 150, 0, 0, 1000, 750, 100));
    WriteFileBytes(dir.Child("second.bmp"), SceneBmp(200, 150, 0, 0, 1000, 750, 600));
    WriteFileBytes(dir.Child("second-middle.bmp"), SceneBmp(170, 128, 75, 56, 850, 638, 600));
    CliResult groups = RunTool({"groups", "--thorough", dir.path()});
    ASSERT_EQ(0, groups.status) << groups.err;
    // One group, holding the second frame and its crop. The first frame must be in no group at
    // all, neither with the crop nor with the other frame.
    EXPECT_EQ(1, std::count(groups.out.begin(), groups.out.end(), '\n')) << groups.out;
    EXPECT_NE(std::string::npos, groups.out.find(dir.Child("second-middle.bmp"))) << "joins its own photograph";
    EXPECT_EQ(std::string::npos, groups.out.find(dir.Child("first.bmp"))) << groups.out;
}

TEST(LikenessCli, ThoroughDefaultsJoinACopyInOtherTones) {
    TempDir dir;
    WriteFileBytes(dir.Child("photo.bmp"), SceneBmp(200, 150, 0, 0, 1000, 750, 100));
    // A lift of 70 clips the light channels, for instance the sky's blue of 220 + 70 to 255, so
    // this copy is more than an even shift of the tones.
    WriteFileBytes(dir.Child("brighter.bmp"), SceneBmp(200, 150, 0, 0, 1000, 750, 100, 70));
    WriteFileBytes(dir.Child("quarters.bmp"), QuartersBmp(96, 72));
    CliResult pairScore = RunTool({"search", dir.Child("photo.bmp"), dir.path()});
    double score = ScoreOf(pairScore.out, dir.Child("brighter.bmp"));
    // Without this check the test could pass through the ordinary threshold of 90 and prove
    // nothing about the second look. If a change in scoring lifts the pair to 90 or above, the
    // pictures need changing, not the groups checks.
    EXPECT_LT(score, 90.0) << "below the threshold: the second look decides\n" << pairScore.out;
    EXPECT_GE(score, 55.0) << pairScore.out;
    CliResult groups = RunTool({"groups", "--thorough", dir.path()});
    ASSERT_EQ(0, groups.status) << groups.err;
    EXPECT_EQ(1, std::count(groups.out.begin(), groups.out.end(), '\n')) << groups.out;
    EXPECT_NE(std::string::npos, groups.out.find(dir.Child("brighter.bmp"))) << groups.out;
    EXPECT_EQ(std::string::npos, groups.out.find("quarters")) << groups.out;
    // The same run without the second look finds no group, which leaves that step as the cause of
    // the one above.
    EXPECT_EQ("", RunTool({"groups", "--thorough", "--no-second-look", dir.path()}).out);
}

// The same folder gives no group in a plain run and one in a thorough run. The quarters picture is
// there to show that the wider comparison does not simply join everything.
TEST(LikenessCli, ThoroughGroupsTheBrightenedCopyThatSearchAllMisses) {
    TempDir dir;
    WriteFileBytes(dir.Child("photo.bmp"), LandscapeBmp(0));
    WriteFileBytes(dir.Child("brighter.bmp"), LandscapeBmp(20));
    WriteFileBytes(dir.Child("quarters.bmp"), QuartersBmp(96, 72));
    CliResult plain = RunTool({"groups", dir.path()});
    ASSERT_EQ(0, plain.status) << plain.err;
    EXPECT_EQ("", plain.out) << "the copy lies outside the white window";
    CliResult thorough = RunTool({"groups", "--thorough", dir.path()});
    ASSERT_EQ(0, thorough.status) << thorough.err;
    EXPECT_EQ(1, std::count(thorough.out.begin(), thorough.out.end(), '\n')) << thorough.out;
    EXPECT_NE(std::string::npos, thorough.out.find(dir.Child("photo.bmp"))) << thorough.out;
    EXPECT_NE(std::string::npos, thorough.out.find(dir.Child("brighter.bmp"))) << thorough.out;
    EXPECT_EQ(std::string::npos, thorough.out.find("quarters")) << "another picture stays apart";
    // The second look is off so that the rate alone decides, and the pair scores below 99.9.
    CliResult strict = RunTool({"groups", "--thorough", "--rate", "99.9", "--no-second-look", dir.path()});
    EXPECT_EQ("", strict.out) << "the group threshold";
}

TEST(LikenessCli, MirrorsFindsTheMirrorImage) {
    TempDir dir;
    WriteFileBytes(dir.Child("source.bmp"), QuartersBmp(64, 48));
    WriteFileBytes(dir.Child("mirrored.bmp"), MirroredQuartersBmp(64, 48));
    // Rotations are switched on in the run without mirrors to show that no turn of the picture
    // stands in for its mirror image.
    CliResult without = RunTool({"search", "--rotations", dir.Child("source.bmp"), dir.path()});
    CliResult with = RunTool({"search", "--mirrors", dir.Child("source.bmp"), dir.path()});
    ASSERT_EQ(0, without.status) << without.err;
    ASSERT_EQ(0, with.status) << with.err;
    EXPECT_LT(ScoreOf(without.out, dir.Child("mirrored.bmp")), 70.0) << without.out;
    EXPECT_GE(ScoreOf(with.out, dir.Child("mirrored.bmp")), 98.0) << with.out;

    CliResult groups = RunTool({"groups", "--mirrors", dir.path()});
    ASSERT_EQ(0, groups.status) << groups.err;
    EXPECT_EQ(1, std::count(groups.out.begin(), groups.out.end(), '\n')) << groups.out;
    // Without --mirrors the same two files form no group.
    EXPECT_EQ("", RunTool({"groups", dir.path()}).out);
}

TEST(LikenessCli, SearchPrintsHitsAndExtraResults) {
    TempDir dir;
    WriteFileBytes(dir.Child("source.bmp"), QuartersBmp(64, 64));
    WriteFileBytes(dir.Child("copy.bmp"), QuartersBmp(64, 64));
    WriteFileBytes(dir.Child("grey.bmp"), SolidBmp(64, 64, {128, 128, 128}));
    CliResult r = RunTool({"search", dir.Child("source.bmp"), dir.path()});
    ASSERT_EQ(0, r.status) << r.err;
    // Cuts out the first line with its line end. The source lies in the searched folder too, yet
    // the copy comes first, not the source matched with itself.
    EXPECT_EQ("100.000\t" + dir.Child("copy.bmp") + "\n", r.out.substr(0, r.out.find('\n') + 1));
    EXPECT_NE(std::string::npos, r.out.find("\t" + dir.Child("grey.bmp") + "\n")) << "an extra result";

    r = RunTool({"search", "--next", "0", "--json", "--mode", "normal", dir.Child("source.bmp"), dir.path()});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("\"score\": 100.000}")) << r.out;
    // With --next 0 the key is still written, with an empty list, so a reader of the JSON can
    // count on it.
    EXPECT_NE(std::string::npos, r.out.find("\"next\": []")) << r.out;
}

TEST(LikenessCli, GroupsPrintsOneLinePerGroup) {
    TempDir dir;
    std::string sub = dir.MakeDir("sub");
    WriteFileBytes(dir.Child("a.bmp"), QuartersBmp(64, 64));
    WriteFileBytes(JoinPath(sub, "b.bmp"), QuartersBmp(64, 64));
    CliResult r = RunTool({"groups", dir.path()});
    ASSERT_EQ(0, r.status) << r.err;
    // One picture is a run with nothing to report, status 0, whereas the folder without pictures
    // below ends in status 1.
    EXPECT_EQ("", r.out) << "without sub-folders one picture groups nothing";
    TempDir empty;
    r = RunTool({"groups", empty.path()});
    EXPECT_EQ(1, r.status);
    EXPECT_NE(std::string::npos, r.err.find("no pictures found")) << r.err;
    r = RunTool({"groups", "--subfolders", dir.path()});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("\t100.000\t")) << r.out;
    EXPECT_EQ(1, std::count(r.out.begin(), r.out.end(), '\n'));
}

TEST(LikenessCli, FailuresGiveTheirStatusAndOneLine) {
    TempDir dir;
    WriteFileBytes(dir.Child("notes.txt"), "no picture");
    WriteFileBytes(dir.Child("source.bmp"), QuartersBmp(16, 16));
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    // Status 2 is for a command line that can't be understood and 1 for a run that fails on its
    // paths or pictures.
    const Case cases[] = {
        {{"search", dir.path()}, 2, "SOURCE and FOLDER"},
        {{"search", dir.Child("missing.bmp"), dir.path()}, 1, "no such source picture"},
        {{"search", dir.Child("source.bmp"), dir.Child("gone")}, 1, "no such folder"},
        {{"search", dir.Child("notes.txt"), dir.path()}, 1, "could not be read as a picture"},
        {{"groups", dir.Child("gone")}, 1, "no such folder"},
        {{"groups", "--next", "3", dir.path()}, 2, "unknown option --next"},
    };
    for (const Case& c : cases) {
        CliResult r = RunTool(c.args);
        EXPECT_EQ(c.status, r.status) << c.says;
        EXPECT_NE(std::string::npos, r.err.find(c.says)) << r.err;
        // rfind with position 0 can match at the beginning alone, so this asks whether the message
        // starts with the program's name.
        EXPECT_EQ(0, r.err.rfind("likeness-cli: ", 0)) << r.err;
    }
}

namespace {

// The score and path of each line of plain search output.
std::vector<std::pair<double, std::string>> ParseHits(const std::string& out) {
    std::vector<std::pair<double, std::string>> hits;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        // Splits at the first tab, so a tab inside the path stays part of it. A line end inside a
        // path would break the line in two, so this suits ordinary names.
        size_t tab = line.find('\t');
        hits.push_back({atof(line.substr(0, tab).c_str()), line.substr(tab + 1)});
    }
    return hits;
}

// Looks at neighbours, which is enough for the whole list; lists of none or one pass. Equal scores
// must have rising paths. The scores were read back from three decimals, so two that differ
// further down count as equal here.
bool BestFirst(const std::vector<std::pair<double, std::string>>& hits) {
    for (size_t i = 1; i < hits.size(); ++i) {
        const auto &a = hits[i - 1], &b = hits[i];
        if (a.first < b.first || (a.first == b.first && a.second > b.second)) {
            return false;
        }
    }
    return true;
}

}  // namespace

TEST(LikenessCli, SearchAndGroupsPrintBestFirst) {
    TempDir dir;
    WriteFileBytes(dir.Child("source.bmp"), QuartersBmp(64, 64));
    // Names whose listing order has nothing to do with their scores.
    const char* copies[] = {"m.bmp", "b.bmp", "y.bmp", "a.bmp"};
    for (const char* name : copies) {
        WriteFileBytes(dir.Child(name), QuartersBmp(64, 64));
    }
    WriteFileBytes(dir.Child("c-large.bmp"), QuartersBmp(128, 128));
    WriteFileBytes(dir.Child("d-wide.bmp"), QuartersBmp(96, 64));
    WriteFileBytes(dir.Child("e-grey.bmp"), SolidBmp(64, 64, {128, 128, 128}));
    WriteFileBytes(dir.Child("f-green.bmp"), SolidBmp(64, 64, {20, 200, 20}));
    // --next 5 lets pictures below the rate of 90 into the output, so the order is checked across
    // the border between hits and extra results as well.
    CliResult r = RunTool({"search", "--rate", "90", "--next", "5", dir.Child("source.bmp"), dir.path()});
    ASSERT_EQ(0, r.status) << r.err;
    auto hits = ParseHits(r.out);
    // Four copies and four other pictures; the source is not listed.
    ASSERT_EQ(8u, hits.size()) << r.out;
    EXPECT_TRUE(BestFirst(hits)) << r.out;
    EXPECT_EQ(dir.Child("a.bmp"), hits[0].second) << "equal scores by path";

    r = RunTool({"search", "--json", "--rate", "90", dir.Child("source.bmp"), dir.path()});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_LT(r.out.find("a.bmp"), r.out.find("b.bmp")) << r.out;
    // By name c-large.bmp would come before y.bmp, so this order shows that the enlarged picture
    // scores less than an exact copy.
    EXPECT_LT(r.out.find("y.bmp"), r.out.find("c-large.bmp")) << r.out;

    r = RunTool({"groups", dir.path()});
    ASSERT_EQ(0, r.status) << r.err;
    std::string line = r.out.substr(0, r.out.find('\n'));
    std::vector<std::pair<double, std::string>> members;
    // Drops the reference before the first tab; what is left alternates between score and path.
    std::istringstream fields(line.substr(line.find('\t') + 1));
    std::string score, path;
    // Takes the fields two at a time and stops when either is missing. From "100.000, m, 97.500,
    // c" with tabs between them it makes two members.
    while (std::getline(fields, score, '\t') && std::getline(fields, path, '\t')) {
        members.push_back({atof(score.c_str()), path});
    }
    // The source and its four copies are identical, so a group of them has four members beside its
    // reference. Fewer than three would make the check of the order say little.
    ASSERT_GE(members.size(), 3u) << r.out;
    EXPECT_TRUE(BestFirst(members)) << line;
}

TEST(LikenessCli, UnreadableFilesAreCountedAndNamedWhenAsked) {
    TempDir dir;
    WriteFileBytes(dir.Child("source.bmp"), QuartersBmp(64, 64));
    WriteFileBytes(dir.Child("copy.bmp"), QuartersBmp(64, 64));
    std::string whole = QuartersBmp(64, 64);
    // 200 bytes keep the 54-byte header and a small part of the 64 * 3 * 64 = 12288 bytes of
    // pixels.
    WriteFileBytes(dir.Child("cut.bmp"), whole.substr(0, 200));
    // Begins like a JPEG file and goes on with filler, 100 bytes in all, so the start looks right
    // but there is no picture behind it.
    WriteFileBytes(dir.Child("tiny.jpg"), std::string("\xFF\xD8\xFF\xE0", 4) + std::string(96, '\x11'));
    WriteFileBytes(dir.Child("empty.jpg"), "");
    WriteFileBytes(dir.Child("notes.txt"), "no picture");
    for (const char* command : {"search", "groups"}) {
        std::vector<std::string> args = {command};
        if (std::string(command) == "search") {
            args.push_back(dir.Child("source.bmp"));
        }
        args.push_back(dir.path());
        CliResult r = RunTool(args);
        EXPECT_EQ(0, r.status) << command << r.err;
        // The count is 3: the cut, the tiny and the empty file. The text file is not among them,
        // as it is not taken for a picture in the first place.
        EXPECT_NE(std::string::npos, r.err.find("likeness-cli: 3 files could not be read\n")) << command << r.err;
        EXPECT_EQ(std::string::npos, r.err.find("tiny.jpg")) << command << r.err;

        // Placed right after the command, before the paths. The folder has been through a run by
        // now, and the same three files must be reported again.
        args.insert(args.begin() + 1, "--verbose");
        r = RunTool(args);
        for (const char* name : {"cut.bmp", "tiny.jpg", "empty.jpg"}) {
            EXPECT_NE(std::string::npos, r.err.find("likeness-cli: cannot read file: " + dir.Child(name) + "\n"))
                << command << r.err;
        }
        EXPECT_EQ(std::string::npos, r.err.find("notes.txt")) << command << r.err;
    }
}

TEST(LikenessCli, AnEmptyFolderIsSaidToBeEmpty) {
    TempDir source;
    WriteFileBytes(source.Child("s.bmp"), QuartersBmp(16, 16));
    TempDir empty;
    CliResult r = RunTool({"search", source.Child("s.bmp"), empty.path()});
    // A search that finds no pictures still ends in status 0, unlike a groups run on an empty
    // folder, and the message on stderr is the sole sign of it.
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("", r.out);
    EXPECT_NE(std::string::npos, r.err.find("no pictures found in " + empty.path())) << r.err;
    WriteFileBytes(empty.Child("notes.txt"), "no picture");
    r = RunTool({"search", "--next", "3", source.Child("s.bmp"), empty.path()});
    // A folder with files but no pictures counts as empty too.
    EXPECT_NE(std::string::npos, r.err.find("no pictures found in " + empty.path())) << r.err;
    // Pictures below the rate without --next: nothing to say.
    WriteFileBytes(empty.Child("grey.bmp"), SolidBmp(16, 16, {128, 128, 128}));
    // Now there is a picture, just none that reaches the rate, so the message about an empty
    // folder would be wrong.
    r = RunTool({"search", "--next", "0", "--rate", "100", source.Child("s.bmp"), empty.path()});
    EXPECT_EQ("", r.err);
}

TEST(LikenessCli, NullEndedRecordsKeepNamesWithLineEnds) {
    TempDir dir;
    WriteFileBytes(dir.Child("source.bmp"), QuartersBmp(64, 64));
#ifdef _WIN32
    std::string odd = "odd name.bmp";  // Windows names hold neither tabs nor line ends
#else
    std::string odd = "new\nline\tname.bmp";
#endif
    WriteFileBytes(dir.Child(odd), QuartersBmp(64, 64));
    CliResult r = RunTool({"search", "-0", "--next", "0", dir.Child("source.bmp"), dir.path()});
    ASSERT_EQ(0, r.status) << r.err;
    // The whole output is one record, so the line end and the tab in the name come through
    // unchanged and a reader has to split at the null.
    EXPECT_EQ("100.000\t" + dir.Child(odd) + std::string(1, '\0'), r.out);
    r = RunTool({"groups", "--null", dir.path()});
    ASSERT_EQ(0, r.status) << r.err;
    std::string first = dir.Child("source.bmp"), second = dir.Child(odd);
    // The two pictures are identical and either may be the reference, so the expected order is
    // taken from the way the output begins.
    if (r.out.compare(0, first.size(), first) != 0) {
        std::swap(first, second);
    }
    // The first null ends the reference, the next ends the member, and the last closes the group.
    EXPECT_EQ(first + std::string(1, '\0') + "100.000\t" + second + std::string(2, '\0'), r.out);
}

TEST(LikenessCli, AFolderPathTooLongIsSaidToBeSo) {
    TempDir dir;
    WriteFileBytes(dir.Child("source.bmp"), QuartersBmp(16, 16));
    // A name of 1100 bytes is over the 1024-byte limit for paths whatever the temporary folder is
    // called. The folder doesn't exist either, but the length is what must be reported.
    std::string longFolder = dir.Child(std::string(1100, 'x'));
    CliResult r = RunTool({"groups", longFolder});
    EXPECT_EQ(1, r.status);
    EXPECT_NE(std::string::npos, r.err.find("path too long (")) << r.err;
    r = RunTool({"search", dir.Child("source.bmp"), longFolder});
    EXPECT_NE(std::string::npos, r.err.find("path too long (")) << r.err;
}

#ifndef _WIN32
TEST(LikenessCli, JsonReachesANameThatIsNoUtf8) {
    TempDir dir;
    WriteFileBytes(dir.Child("source.bmp"), QuartersBmp(64, 64));
    // E9 opens a three-byte sequence in UTF-8, and the dot after it can't continue one, so the
    // name is invalid.
    std::string name = "caf\xE9.bmp";
    WriteFileBytes(dir.Child(name), QuartersBmp(64, 64));
    CliResult r = RunTool({"search", "--json", dir.Child("source.bmp"), dir.path()});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_TRUE(IsValidUtf8(r.out)) << r.out;
    std::string hex = HexBytes(dir.Child(name));
    size_t at = r.out.find("\"pathHex\": \"" + hex + "\"");
    // Stops here when the field is missing, since the decoding below would then say nothing about
    // the output.
    ASSERT_NE(std::string::npos, at) << r.out;
    // The bytes decode back to a path of the file.
    std::string bytes;
    for (size_t i = 0; i < hex.size(); i += 2) {
        // Two hex digits make one byte, so "2f" becomes the slash. The cast keeps the bits of
        // values above 7F, such as e9.
        bytes += static_cast<char>(strtol(hex.substr(i, 2).c_str(), nullptr, 16));
    }
    EXPECT_TRUE(FileExists(bytes));
}
#endif
