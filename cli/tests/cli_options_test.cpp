/*
 * Checks how an argument list becomes a CliOptions, and which message comes back when it can't.
 * The first test sends a series of good command lines through one CliOptions object, so values
 * left by an earlier parse would show up in a later check. The second gives each bad command line
 * a fresh object and looks for a telling part of the error text. No run is started and no path is
 * opened.
 */
#include "cli/cli_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The arguments begin with the command itself, with no program name in front. An empty list passes
// a count of 0.
bool Parse(std::vector<const char*> args, CliOptions* options, std::string* error) {
    return ParseCliOptions(static_cast<int>(args.size()), args.data(), options, error);
}

}  // namespace

TEST(CliOptions, DefaultsAndEveryOption) {
    CliOptions o;
    std::string error;
    ASSERT_TRUE(Parse({"search", "s.jpg", "pics"}, &o, &error)) << error;
    EXPECT_EQ(CliOptions::kSearch, o.command);
    EXPECT_EQ(70.0, o.rate);
    EXPECT_EQ(5u, o.next);
    EXPECT_EQ(4, o.mode);
    EXPECT_FALSE(o.subfolders || o.rotations || o.json);
    EXPECT_EQ("s.jpg", o.source);
    EXPECT_EQ("pics", o.folder);

    // Mixes the two spellings of a value, as a separate argument and after an equals sign.
    ASSERT_TRUE(Parse({"search", "--subfolders", "--rate", "85.5", "--next=0", "--rotations", "--mode", "normal",
                       "--json", "s.jpg", "pics"},
                      &o, &error))
        << error;
    EXPECT_TRUE(o.subfolders && o.rotations && o.json);
    EXPECT_EQ(85.5, o.rate);
    EXPECT_EQ(0u, o.next);
    // The mode is kept as a number: normal is 2, while power, also the default, is 4.
    EXPECT_EQ(2, o.mode);

    EXPECT_FALSE(o.mirrors || o.thorough);
    // 0 stands for an option not given; typing --jobs 0 is refused, as the table of bad usage
    // shows.
    EXPECT_EQ(0u, o.jobs) << "one worker per core";

    ASSERT_TRUE(Parse({"groups", "--mode=power", "--rotations", "pics"}, &o, &error)) << error;
    EXPECT_EQ(CliOptions::kGroups, o.command);
    EXPECT_EQ(4, o.mode);
    // The object still held 85.5 from the search above, so this also shows that a parse starts
    // from the defaults of its command.
    EXPECT_EQ(90.0, o.rate) << "the group threshold";
    EXPECT_EQ("pics", o.folder);

    ASSERT_TRUE(Parse({"groups", "--thorough", "--mirrors", "--rate", "80", "--jobs=3", "pics"}, &o, &error)) << error;
    EXPECT_TRUE(o.thorough && o.mirrors);
    EXPECT_EQ(80.0, o.rate);
    EXPECT_EQ(3u, o.jobs);
    ASSERT_TRUE(Parse({"search", "--mirrors", "--jobs", "1", "s.jpg", "pics"}, &o, &error)) << error;
    EXPECT_TRUE(o.mirrors);
    EXPECT_EQ(1u, o.jobs);

    EXPECT_FALSE(o.verbose || o.nullEnded);
    ASSERT_TRUE(Parse({"groups", "--verbose", "-0", "pics"}, &o, &error)) << error;
    EXPECT_TRUE(o.verbose && o.nullEnded);
    ASSERT_TRUE(Parse({"search", "--null", "s.jpg", "pics"}, &o, &error)) << error;
    EXPECT_TRUE(o.nullEnded);

    // After -- an argument with a leading dash is taken as a path.
    ASSERT_TRUE(Parse({"search", "--", "-odd.jpg", "pics"}, &o, &error)) << error;
    EXPECT_EQ("-odd.jpg", o.source);
    ASSERT_TRUE(Parse({"--help"}, &o, &error));
    EXPECT_EQ(CliOptions::kHelp, o.command);
    ASSERT_TRUE(Parse({"--version"}, &o, &error));
    EXPECT_EQ(CliOptions::kVersion, o.command);

    // None of the parses above named a rule, groups runs included.
    EXPECT_EQ(KeepRule::kNone, o.keep);
    ASSERT_TRUE(Parse({"groups", "--keep", "shortest-path", "pics"}, &o, &error)) << error;
    EXPECT_EQ(KeepRule::kShortestPath, o.keep);
    ASSERT_TRUE(Parse({"groups", "--keep=newest", "-0", "pics"}, &o, &error)) << error;
    EXPECT_EQ(KeepRule::kNewest, o.keep);
}

TEST(CliOptions, BadUsageSaysWhatIsWrong) {
    struct Case {
        std::vector<const char*> args;
        const char* says;
    };
    // The expected text is a part of the message, so the wording around it may change. Several
    // options are valid for one command and unknown to the other, such as --next for search and
    // --keep for groups.
    const Case cases[] = {
        {{}, "no command"},
        {{"find", "a", "b"}, "unknown command"},
        {{"search", "a"}, "SOURCE and FOLDER"},
        {{"search", "a", "b", "c"}, "too many"},
        {{"groups"}, "one FOLDER"},
        {{"groups", "--next", "5", "pics"}, "unknown option --next"},
        {{"search", "--thorough", "a", "b"}, "unknown option --thorough"},
        {{"groups", "--jobs", "0", "pics"}, "--jobs"},
        {{"groups", "--rate", "-3", "pics"}, "--rate"},
        {{"search", "--rate", "101", "a", "b"}, "--rate"},
        {{"search", "--rate", "x", "a", "b"}, "--rate"},
        {{"search", "--rate"}, "needs a value"},
        {{"search", "--next", "-1", "a", "b"}, "--next"},
        {{"search", "--mode", "fast", "a", "b"}, "--mode"},
        {{"search", "--colour", "a", "b"}, "unknown option --colour"},
        {{"search", "", "b"}, "empty path"},
        {{"groups", "--json", "-0", "pics"}, "not with --json"},
        {{"groups", "--keep", "best", "pics"}, "--keep takes largest, biggest, newest, oldest, shortest-path or first"},
        {{"groups", "--keep"}, "needs a value"},
        {{"search", "--keep", "first", "a", "b"}, "unknown option --keep"},
    };
    for (const Case& c : cases) {
        CliOptions o;
        std::string error;
        EXPECT_FALSE(Parse(c.args, &o, &error)) << c.says;
        EXPECT_NE(std::string::npos, error.find(c.says)) << error;
    }
}
