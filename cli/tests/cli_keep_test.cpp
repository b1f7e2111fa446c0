// groups --keep RULE through the whole command line, on a tree of copies
// whose answers are known.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "cli/cli_output.h"
#include "cli/tests/cli_tool.h"
#include "likeness/tests/picture_files.h"
#include "testsupport/test_support.h"

namespace {

// Vertical stripes: nothing like the quarters picture.
std::string StripesBmp(int width, int height) {
    // The stripes are 8 pixels wide in a cycle of four, so at x = 40 the index is 40 / 8 % 4 = 1,
    // the second colour. The row is ignored.
    return BmpBytes(width, height, [](int x, int) {
        const Rgb colours[] = {{250, 200, 40}, {40, 90, 230}, {230, 60, 160}, {60, 200, 120}};
        return colours[(x / 8) % 4];
    });
}

// Sets the write time to hours before now, counted from one moment for
// every file, so that equal ages are equal to the last digit.
bool SetAge(const std::string& path, int hours) {
    // Read once, at the first call. A fresh clock reading for each call would stamp tieB a little
    // later than tieA, and the newest rule could then keep tie_b.
    static const std::filesystem::file_time_type now = std::filesystem::file_time_type::clock::now();
    std::error_code error;
    std::filesystem::last_write_time(path, now - std::chrono::hours(hours), error);
    return !error;
}

// The lines of text, sorted.
std::vector<std::string> SortedLines(const std::string& text, char end = '\n') {
    // A final end character adds no empty entry, so the size equals the number of ended records,
    // and empty text gives an empty list.
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line, end)) {
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Two groups: four copies of one picture that differ in pixels, bytes, age
// and path length, and two byte-identical pictures of equal age.
class KeepTree : public ::testing::Test {
  protected:
    // A fatal failure here makes Google Test skip the test body. Parents are made before their
    // children because create_directory makes a single level.
    void SetUp() override {
        root = dir.MakeDir("pics");
        std::string sub = JoinPath(root, "sub");
        MakeFolder(sub);
        MakeFolder(JoinPath(sub, "deeper"));
        a = JoinPath(root, "a.bmp");
        big = JoinPath(sub, "big.bmp");
        c = JoinPath(sub, "c.bmp");
        padded = JoinPath(JoinPath(sub, "deeper"), "padded.bmp");
        tieA = JoinPath(root, "tie_a.bmp");
        tieB = JoinPath(root, "tie_b.bmp");
        ASSERT_TRUE(WriteFileBytes(a, QuartersBmp(64, 48)));
        ASSERT_TRUE(WriteFileBytes(big, QuartersBmp(128, 96)));  // the most pixels
        ASSERT_TRUE(WriteFileBytes(c, QuartersBmp(64, 48)));
        // Trailing bytes the picture does not use: the most bytes.
        ASSERT_TRUE(WriteFileBytes(padded, QuartersBmp(64, 48) + std::string(100000, '\0')));
        ASSERT_TRUE(WriteFileBytes(tieA, StripesBmp(64, 48)));
        ASSERT_TRUE(WriteFileBytes(tieB, StripesBmp(64, 48)));
        // The ages come after all the writes, since writing a file sets its time anew. The four
        // copies get four different ages, so newest and oldest each have one answer.
        ASSERT_TRUE(SetAge(big, 240) && SetAge(padded, 120) && SetAge(a, 72) && SetAge(c, 24));  // big oldest, c newest
        ASSERT_TRUE(SetAge(tieA, 48) && SetAge(tieB, 48));
    }

    // ASSERT_FALSE returns from this helper alone and SetUp goes on, but the recorded failure
    // still keeps the test body from running.
    static void MakeFolder(const std::string& path) {
        std::error_code error;
        std::filesystem::create_directory(path, error);
        ASSERT_FALSE(error) << path;
    }

    // The folder goes last, after the extra options, as the command line's one positional
    // argument.
    CliResult Keep(const std::string& rule, std::vector<std::string> more = {}) {
        std::vector<std::string> args = {"groups", "--subfolders", "--keep", rule};
        args.insert(args.end(), more.begin(), more.end());
        args.push_back(root);
        return RunTool(args);
    }

    TempDir dir;
    std::string root, a, big, c, padded, tieA, tieB;
};

}  // namespace

// Compares whole sorted lists, so a file missing from the output fails the test just as a kept
// file that appears in it does.
TEST_F(KeepTree, EachRuleListsEveryFileButTheOneItKeeps) {
    CliResult groups = RunTool({"groups", "--subfolders", root});
    ASSERT_EQ(0, groups.status) << groups.err;
    ASSERT_EQ(2u, SortedLines(groups.out).size()) << groups.out;
    // The references the run chose, for "first".
    std::vector<std::string> references;
    for (const std::string& line : SortedLines(groups.out)) {
        // A line of groups output begins with the reference, ended by the first tab.
        references.push_back(line.substr(0, line.find('\t')));
    }

    struct Case {
        const char* rule;
        std::string kept;  // of the four copies; the tied pair always keeps tie_a
    };
    // By bytes padded wins: 54 + 64 * 3 * 48 + 100000 = 109270, against 54 + 128 * 3 * 96 = 36918
    // for big, which wins by pixels.
    const Case cases[] = {
        {"largest", big}, {"biggest", padded}, {"newest", c}, {"oldest", big}, {"shortest-path", a},
    };
    for (const Case& rule : cases) {
        CliResult r = Keep(rule.rule);
        ASSERT_EQ(0, r.status) << rule.rule << ": " << r.err;
        std::vector<std::string> expected;
        // Three of the four copies and tieB remain, four lines for each rule.
        for (const std::string& copy : {a, big, c, padded}) {
            if (copy != rule.kept) {
                expected.push_back(copy);
            }
        }
        expected.push_back(tieB);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, SortedLines(r.out)) << rule.rule;
        // Compared unsorted, so the order must repeat too, not just the set of files.
        EXPECT_EQ(r.out, Keep(rule.rule).out) << rule.rule << ": the same list on every run";
    }

    // Which file is the reference is not fixed in advance, so it is taken from the plain run
    // above: six files less two references leave four lines.
    CliResult first = Keep("first");
    ASSERT_EQ(0, first.status) << first.err;
    std::vector<std::string> listed = SortedLines(first.out);
    EXPECT_EQ(4u, listed.size()) << first.out;
    for (const std::string& reference : references) {
        EXPECT_EQ(listed.end(), std::find(listed.begin(), listed.end(), reference)) << reference << " is kept";
    }
}

TEST_F(KeepTree, NullEndedAndJsonOutput) {
    CliResult plain = Keep("largest");
    CliResult nullEnded = Keep("largest", {"-0"});
    ASSERT_EQ(0, nullEnded.status) << nullEnded.err;
    std::string asLines = nullEnded.out;
    // Works because no path in this tree holds a line end of its own.
    std::replace(asLines.begin(), asLines.end(), '\0', '\n');
    EXPECT_EQ(plain.out, asLines);
    // Unlike the null-ended groups format, where a second null closes a group, this list is flat.
    EXPECT_EQ(std::string::npos, nullEnded.out.find(std::string(2, '\0'))) << "no empty record";
    EXPECT_EQ('\0', nullEnded.out.back());

    CliResult json = Keep("largest", {"--json"});
    ASSERT_EQ(0, json.status) << json.err;
    EXPECT_NE(std::string::npos, json.out.find("\"keep\": \"largest\"")) << json.out;
    EXPECT_NE(std::string::npos, json.out.find("{\"kept\": {\"path\": " + JsonString(big))) << json.out;
    EXPECT_NE(std::string::npos, json.out.find("\"width\": 128, \"height\": 96}")) << json.out;
    EXPECT_NE(std::string::npos, json.out.find("{\"kept\": {\"path\": " + JsonString(tieA))) << json.out;
    EXPECT_NE(std::string::npos, json.out.find("\"path\": " + JsonString(tieB))) << json.out;
}

TEST_F(KeepTree, OnlyAGroupsRunTakesARule) {
    CliResult r = RunTool({"groups", "--keep", "best", root});
    EXPECT_EQ(2, r.status);
    EXPECT_NE(std::string::npos, r.err.find("--keep takes largest, biggest")) << r.err;
    // Here the rule itself is valid, so the refusal comes from the command.
    r = RunTool({"search", "--keep", "first", a, root});
    EXPECT_EQ(2, r.status);
    EXPECT_EQ("", r.out);
}
