/*
 * Tests the rules that choose one file to keep in a group of pictures, and the texts written from
 * that choice. The first tests use made-up KeepFile values, so sizes and write times are exact and
 * no disk is touched. Two later ones work on paths in a TempDir and pass groups through
 * ApplyKeepRule, whose KeptGroup results go on to the formatters. The last test hands KeptGroup
 * values built by hand straight to the formatters.
 */
#include "cli/keep_rule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "cli/keep_output.h"
#include "likeness/run_frame.h"
#include "likeness/tests/picture_files.h"
#include "testsupport/test_support.h"

namespace {

// A file that is there, with the facts the rules look at.
KeepFile There(const std::string& path, uint64_t bytes, int64_t writeTime, int64_t width = -1, int64_t height = -1) {
    KeepFile file;
    file.path = path;
    file.facts.there = true;
    file.facts.bytes = bytes;
    file.facts.writeTime = writeTime;
    // Different paths get different index values, barring a hash collision, so files made here do
    // not pass for one file under two names.
    file.facts.index = std::hash<std::string>()(path);
    file.width = width;
    file.height = height;
    return file;
}

// Sets the path alone and relies on a new KeepFile having facts.there false.
KeepFile Gone(const std::string& path) {
    KeepFile file;
    file.path = path;
    return file;
}

// Turns the chosen index back into a path, so a failed check names a file; a negative index means
// that nothing was chosen.
std::string KeptPath(const std::vector<KeepFile>& files, KeepRule rule) {
    int kept = ChooseKeptFile(files, rule);
    return kept < 0 ? "(none)" : files[kept].path;
}

}  // namespace

TEST(KeepRule, NamesAreTheCommandLinesOwn) {
    const char* names[] = {"largest", "biggest", "newest", "oldest", "shortest-path", "first"};
    for (const char* name : names) {
        // Reset for each name, so a parse that leaves the rule unset cannot pass on the value of
        // the name before.
        KeepRule rule = KeepRule::kNone;
        ASSERT_TRUE(ParseKeepRule(name, &rule)) << name;
        EXPECT_STREQ(name, KeepRuleName(rule));
        EXPECT_NE(std::string::npos, std::string(KeepRuleNames()).find(name));
    }
    // Names match whole and by case: a capital, the beginning of "shortest-path" and an empty text
    // are all refused.
    KeepRule rule = KeepRule::kNone;
    EXPECT_FALSE(ParseKeepRule("Largest", &rule));
    EXPECT_FALSE(ParseKeepRule("shortest", &rule));
    EXPECT_FALSE(ParseKeepRule("", &rule));
}

// The group gives the rules different winners: wide.jpg has the most pixels and the latest time,
// 3000, while big.jpg has the most bytes, 900, and the earliest time, 1000. In the unreadable pair
// x.jpg comes first by path, yet the 1 x 1 picture wins because x.jpg keeps the size -1 x -1.
TEST(KeepRule, EachRuleKeepsItsFileAndPathsDecideTies) {
    // The reference first, then the members best first, as a group comes.
    const std::vector<KeepFile> group = {
        There("p/ref.jpg", 300, 2000, 640, 480),
        There("p/sub/big.jpg", 900, 1000, 320, 240),
        There("p/wide.jpg", 400, 3000, 1280, 960),
        There("p/abc.jpg", 100, 1500, 640, 480),
    };
    // Equal by every rule but the path's bytes: 'B' (0x42) before 'a' (0x61),
    // a byte above 0x7F after both, whatever the order in the group.
    const std::vector<KeepFile> tied = {
        There("p/a.jpg", 500, 7000, 100, 100),
        There("p/\xc3\xa9.jpg", 500, 7000, 100, 100),
        There("p/B.jpg", 500, 7000, 100, 100),
    };
    // Pictures that could not be read lose to any that could.
    const std::vector<KeepFile> unreadable = {
        There("p/x.jpg", 500, 7000),
        There("p/y.jpg", 500, 7000, 1, 1),
    };
    // Points to the vectors above instead of copying them, so they must outlive the table.
    struct Case {
        const std::vector<KeepFile>* files;
        KeepRule rule;
        const char* kept;
    };
    const Case cases[] = {
        {&group, KeepRule::kLargest, "p/wide.jpg"},     {&group, KeepRule::kBiggest, "p/sub/big.jpg"},
        {&group, KeepRule::kNewest, "p/wide.jpg"},      {&group, KeepRule::kOldest, "p/sub/big.jpg"},
        {&group, KeepRule::kShortestPath, "p/abc.jpg"},  // as short as p/ref.jpg, and first by its bytes
        {&group, KeepRule::kFirst, "p/ref.jpg"},        {&tied, KeepRule::kLargest, "p/B.jpg"},
        {&tied, KeepRule::kBiggest, "p/B.jpg"},         {&tied, KeepRule::kNewest, "p/B.jpg"},
        {&tied, KeepRule::kOldest, "p/B.jpg"},          {&tied, KeepRule::kFirst, "p/a.jpg"},
        {&unreadable, KeepRule::kLargest, "p/y.jpg"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.kept, KeptPath(*c.files, c.rule)) << KeepRuleName(c.rule);
        // The same answer whatever order the files come in, except for the
        // rule that keeps the first.
        if (c.rule != KeepRule::kFirst) {
            // For the tied files this puts B.jpg first instead of last, so a choice that leaned on
            // position would show up in one of the two checks.
            std::vector<KeepFile> reversed(c.files->rbegin(), c.files->rend());
            EXPECT_EQ(c.kept, KeptPath(reversed, c.rule)) << KeepRuleName(c.rule) << ", reversed";
        }
    }
}

TEST(KeepRule, FilesThatAreGoneAreNeitherKeptNorListed) {
    const std::vector<KeepFile> group = {
        Gone("p/ref.jpg"),
        There("p/m1.jpg", 100, 1),
        Gone("p/huge.jpg"),
        There("p/m2.jpg", 200, 2),
    };
    KeptGroup kept;
    ASSERT_TRUE(KeepOneOf(group, KeepRule::kFirst, &kept));
    EXPECT_EQ("p/m1.jpg", kept.kept.path) << "the first file that is still there";
    ASSERT_EQ(1u, kept.others.size());
    EXPECT_EQ("p/m2.jpg", kept.others[0].path);
    ASSERT_EQ(2u, kept.skipped.size());
    // huge.jpg comes before ref.jpg here although ref.jpg leads the group, which agrees with the
    // order of their paths.
    EXPECT_EQ("p/huge.jpg", kept.skipped[0].path);
    EXPECT_EQ(SkipReason::kGone, kept.skipped[0].reason);

    // The same KeptGroup is passed again: one entry in others shows that the earlier result was
    // replaced, not added to.
    ASSERT_TRUE(KeepOneOf(group, KeepRule::kBiggest, &kept));
    EXPECT_EQ("p/m2.jpg", kept.kept.path);
    ASSERT_EQ(1u, kept.others.size());
    EXPECT_EQ("p/m1.jpg", kept.others[0].path);

    // With no file left the call returns false but still fills the result: nothing kept, nothing
    // listed, both files skipped.
    EXPECT_FALSE(KeepOneOf({Gone("p/a.jpg"), Gone("p/b.jpg")}, KeepRule::kNewest, &kept));
    EXPECT_FALSE(kept.kept.facts.there);
    EXPECT_TRUE(kept.others.empty());
    EXPECT_EQ(2u, kept.skipped.size());
}

TEST(KeepRule, AGroupWhoseFilesWentSinceTheRunListsNothingOfThem) {
    TempDir dir;
    // The run found these groups; then some files went away.
    std::vector<CliGroup> groups(2);
    // ref.bmp and the two lost files are never written, which stands for their going away after
    // the run.
    groups[0].reference = dir.Child("ref.bmp");
    groups[0].members = {{dir.Child("copy.bmp"), 100.0}, {dir.Child("other.bmp"), 99.0}};
    groups[1].reference = dir.Child("lost.bmp");
    groups[1].members = {{dir.Child("lost-too.bmp"), 100.0}};
    ASSERT_TRUE(WriteFileBytes(dir.Child("copy.bmp"), QuartersBmp(32, 32)));
    ASSERT_TRUE(WriteFileBytes(dir.Child("other.bmp"), QuartersBmp(64, 64)));

    StartRun(nullptr, nullptr, nullptr, LikenessModePower);  // the run's params, for pictures decoded again
    const KeepRule rules[] = {KeepRule::kLargest, KeepRule::kBiggest,      KeepRule::kNewest,
                              KeepRule::kOldest,  KeepRule::kShortestPath, KeepRule::kFirst};
    for (KeepRule rule : rules) {
        std::vector<KeptGroup> kept = ApplyKeepRule(groups, rule);
        ASSERT_EQ(2u, kept.size()) << KeepRuleName(rule);
        EXPECT_TRUE(kept[0].kept.facts.there) << KeepRuleName(rule);
        // Three names less one gone and one kept leave one to list, whichever rule chose.
        ASSERT_EQ(1u, kept[0].others.size()) << KeepRuleName(rule);
        EXPECT_NE(kept[0].kept.path, kept[0].others[0].path);
        EXPECT_FALSE(kept[1].kept.facts.there) << KeepRuleName(rule);
        std::string listed = FormatKeptPlain(kept);
        EXPECT_EQ(std::string::npos, listed.find("ref.bmp")) << listed;
        EXPECT_EQ(std::string::npos, listed.find("lost")) << listed;
        // One line for both groups together: the second group has no file left and must add none,
        // not even an empty line.
        EXPECT_EQ(1, std::count(listed.begin(), listed.end(), '\n')) << listed;
        std::string json = FormatKeptJson(dir.path(), rule, kept);
        EXPECT_NE(std::string::npos, json.find("\"kept\": null")) << json;
        EXPECT_NE(std::string::npos, json.find("lost-too.bmp\", \"reason\": \"gone\"")) << json;
    }
    std::vector<KeptGroup> largest = ApplyKeepRule(groups, KeepRule::kLargest);
    EXPECT_EQ(dir.Child("other.bmp"), largest[0].kept.path) << "64 x 64 over 32 x 32, read by decoding";
    EXPECT_EQ(64, largest[0].kept.width);
    // The count of 3 spans both groups: ref.bmp, lost.bmp and lost-too.bmp.
    std::string notes = FormatKeepNotes(largest, true, "x: ");
    EXPECT_NE(std::string::npos, notes.find("x: gone since the run: " + dir.Child("lost.bmp") + "\n")) << notes;
    EXPECT_NE(std::string::npos, notes.find("x: 3 files of the groups are gone since the run, not listed\n")) << notes;
}

// The two pictures have the same bytes but are separate files, so copy-of-photo.bmp is still
// listed; only photo.bmp, which the kept link leads to, is skipped.
TEST(KeepRule, AnotherNameOfTheKeptFileIsNeverListed) {
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.Child("photo.bmp"), QuartersBmp(32, 32)));
    ASSERT_TRUE(WriteFileBytes(dir.Child("copy-of-photo.bmp"), QuartersBmp(32, 32)));
    std::error_code error;
    std::filesystem::create_symlink(dir.Child("photo.bmp"), dir.Child("l.bmp"), error);
    if (error) {
        GTEST_SKIP() << "no symbolic links here: " << error.message();
    }
    // The link has the shortest path and is kept: moving photo.bmp away would
    // take the kept picture along.
    std::vector<CliGroup> groups(1);
    groups[0].reference = dir.Child("photo.bmp");
    groups[0].members = {{dir.Child("l.bmp"), 100.0}, {dir.Child("copy-of-photo.bmp"), 100.0}};
    std::vector<KeptGroup> kept = ApplyKeepRule(groups, KeepRule::kShortestPath);
    ASSERT_EQ(1u, kept.size());
    EXPECT_EQ(dir.Child("l.bmp"), kept[0].kept.path);
    EXPECT_EQ(dir.Child("copy-of-photo.bmp") + "\n", FormatKeptPlain(kept));
    ASSERT_EQ(1u, kept[0].skipped.size());
    EXPECT_EQ(SkipReason::kSameFile, kept[0].skipped[0].reason);
    EXPECT_EQ(dir.Child("photo.bmp"), kept[0].skipped[0].path);
    EXPECT_NE(std::string::npos, FormatKeepNotes(kept, false, "").find("1 file is another name of the file kept"));
}

TEST(KeepOutput, NullEndedFeedsXargsAndJsonNamesEveryFile) {
    std::vector<KeptGroup> groups(2);
    // Write times are in nanoseconds and JSON shows whole seconds, rounded down: 999999999 past
    // the second still gives 1500000000, and -1 in the next entry gives -1, not 0.
    groups[0].kept = There("p/keep.jpg", 10, 1500000000LL * 1000000000 + 999999999, 4, 3);
    groups[0].others = {There("p/a\nb.jpg", 5, 0, 2, 2), There("p/c.jpg", 6, -1, 1, 1)};
    // No width or height is given, so the JSON leaves both fields out.
    groups[1].kept = There("q/keep.jpg", 10, 0);
    groups[1].skipped = {{"q/gone.jpg", SkipReason::kGone}};
    // The length is needed because the text holds nulls: 9 bytes and a null, then 7 bytes and a
    // null, make 18.
    EXPECT_EQ(std::string("p/a\nb.jpg\0p/c.jpg\0", 18), FormatKeptNullEnded(groups))
        << "no empty records: xargs -0 would pass them on as empty names";
    // The newline inside the first name is written as it stands, so two files fill three lines;
    // the null-ended form keeps them apart.
    EXPECT_EQ("p/a\nb.jpg\np/c.jpg\n", FormatKeptPlain(groups));
    EXPECT_EQ(
        "{\n"
        "  \"folder\": \"p\",\n"
        "  \"keep\": \"largest\",\n"
        "  \"groups\": [\n"
        "    {\"kept\": {\"path\": \"p/keep.jpg\", \"bytes\": 10, \"writeTime\": 1500000000, \"width\": 4, "
        "\"height\": 3},\n"
        "     \"others\": [\n"
        "       {\"path\": \"p/a\\u000ab.jpg\", \"bytes\": 5, \"writeTime\": 0, \"width\": 2, \"height\": 2},\n"
        "       {\"path\": \"p/c.jpg\", \"bytes\": 6, \"writeTime\": -1, \"width\": 1, \"height\": 1}\n"
        "     ],\n"
        "     \"skipped\": []},\n"
        "    {\"kept\": {\"path\": \"q/keep.jpg\", \"bytes\": 10, \"writeTime\": 0},\n"
        "     \"others\": [],\n"
        "     \"skipped\": [{\"path\": \"q/gone.jpg\", \"reason\": \"gone\"}]}\n"
        "  ]\n"
        "}\n",
        FormatKeptJson("p", KeepRule::kLargest, groups));
    // Without groups the array closes on its own line, and the notes below are empty even with a
    // prefix given.
    EXPECT_EQ("{\n  \"folder\": \"p\",\n  \"keep\": \"first\",\n  \"groups\": []\n}\n",
              FormatKeptJson("p", KeepRule::kFirst, {}));
    EXPECT_EQ("", FormatKeepNotes({}, true, "x: "));
}
