/*
 * Checks the text made from results, without running a search. Hand-written matches and groups go
 * through the plain, JSON and null-ended formatters, mostly compared byte for byte, since scripts
 * read this output. The sorting functions are tested apart, because the formatters print in the
 * order given. The last test feeds problems to NoteProblem and reads them back through
 * FormatProblems.
 */
#include "cli/cli_output.h"

#include <gtest/gtest.h>

#include "cli/result_order.h"
#include "cli/run_problems.h"
#include "likeness/likeness.h"

TEST(CliOutput, PlainLines) {
    // Scores are printed with three decimals and rounded, so 12.3456 becomes 12.346. A space in a
    // path needs no quoting.
    std::vector<CliMatch> hits = {{"/p/a.jpg", 100.0}, {"/p/b c.jpg", 97.5}, {"/p/d.jpg", 12.3456}};
    EXPECT_EQ("100.000\t/p/a.jpg\n97.500\t/p/b c.jpg\n12.346\t/p/d.jpg\n", FormatHitsPlain(hits));
    std::vector<CliGroup> groups = {{"/p/r.jpg", {{"/p/m1.jpg", 100.0}, {"/p/m2.jpg", 91.25}}}};
    EXPECT_EQ("/p/r.jpg\t100.000\t/p/m1.jpg\t91.250\t/p/m2.jpg\n", FormatGroupsPlain(groups));
    EXPECT_EQ("", FormatHitsPlain({}));
}

TEST(CliOutput, JsonSeparatesHitsFromExtraResultsAndEscapes) {
    // A tab, and DEL (0x7F), which is no control character to JSON but
    // would reach a terminal as one.
    std::vector<CliMatch> hits = {{"/p/a\"q\".jpg", 100.0}, {"C:\\p\\t\tab\x7F.jpg", 50.0}};
    // The rate divides the list: at 70 the match of 100 goes under hits and the one of 50 under
    // next.
    std::string json = FormatHitsJson("/s.jpg", "/p", 70.0, hits);
    EXPECT_EQ(
        "{\n  \"source\": \"/s.jpg\",\n  \"folder\": \"/p\",\n  \"rate\": 70.000,\n"
        "  \"hits\": [\n    {\"path\": \"/p/a\\\"q\\\".jpg\", \"score\": 100.000}\n  ],\n"
        "  \"next\": [\n    {\"path\": \"C:\\\\p\\\\t\\u0009ab\\u007f.jpg\", \"score\": 50.000}\n  ]\n}\n",
        json);
    EXPECT_EQ("{\n  \"folder\": \"/p\",\n  \"groups\": []\n}\n", FormatGroupsJson("/p", {}));
    std::string groups = FormatGroupsJson("/p", {{"/p/r.jpg", {{"/p/m.jpg", 99.0}}}});
    EXPECT_NE(std::string::npos, groups.find("\"reference\": \"/p/r.jpg\""));
    EXPECT_NE(std::string::npos, groups.find("{\"path\": \"/p/m.jpg\", \"score\": 99.000}"));
}

TEST(CliOutput, JsonIsValidUtf8AndKeepsTheBytesOfOtherNames) {
    // Japanese in UTF-8 goes out as it is.
    std::string japanese = "/p/\xE5\x86\x99\xE7\x9C\x9F.jpg";
    // A name that is valid UTF-8 gets no Hex field, so such a field marks a name whose text was
    // altered.
    std::string json = FormatHitsJson("/s.jpg", "/p", 70.0, {{japanese, 100.0}});
    EXPECT_NE(std::string::npos, json.find("{\"path\": \"" + japanese + "\", \"score\": 100.000}")) << json;
    EXPECT_EQ(std::string::npos, json.find("Hex"));

    struct Case {
        const char* what;
        std::string name;
    };
    // Each name breaks one rule of UTF-8. For example, C0 80 spells U+0000 in two bytes where one
    // is enough, ED A0 80 would be the surrogate U+D800, and F4 90 80 80 would be U+110000, just
    // past the last code point.
    const Case cases[] = {
        {"Latin-1", "caf\xE9"},        {"Shift-JIS", "\x8E\xCA\x90\x5E"},       {"overlong", "\xC0\x80"},
        {"surrogate", "\xED\xA0\x80"}, {"beyond U+10FFFF", "\xF4\x90\x80\x80"}, {"cut short", "\xE5\x86"},
        {"lone trail byte", "\x80x"},
    };
    for (const Case& c : cases) {
        std::string path = "/p/" + c.name;
        EXPECT_FALSE(IsValidUtf8(path)) << c.what;
        // The same bad bytes stand as source, folder and path, so each field has to be repaired by
        // itself.
        std::string hits = FormatHitsJson(path, "/p/" + c.name, 70.0, {{path, 100.0}});
        std::string groups = FormatGroupsJson("/p", {{path, {{path, 99.0}}}});
        for (const std::string& document : {hits, groups}) {
            EXPECT_TRUE(IsValidUtf8(document)) << c.what;
            EXPECT_EQ(std::string::npos, document.find(c.name)) << c.what;
        }
        // The quotes on both sides make the match cover the whole value, not a part of a longer
        // one.
        std::string hex = "\"" + HexBytes(path) + "\"";
        EXPECT_NE(std::string::npos, hits.find("\"sourceHex\": " + hex)) << c.what;
        EXPECT_NE(std::string::npos, hits.find("\"folderHex\": " + hex)) << c.what;
        EXPECT_NE(std::string::npos, hits.find("\"pathHex\": " + hex)) << c.what;
        EXPECT_NE(std::string::npos, groups.find("\"referenceHex\": " + hex)) << c.what;
    }
    // The single bad byte E9 becomes one U+FFFD, the bytes EF BF BD, while the hex keeps the
    // original 63 61 66 e9.
    EXPECT_NE(std::string::npos,
              FormatHitsJson("s", "f", 0.0, {{"caf\xE9", 1.0}})
                  .find("{\"path\": \"caf\xEF\xBF\xBD\", \"pathHex\": \"636166e9\", \"score\": 1.000}"));
    // The length is given because the string holds a null, which would otherwise end it after one
    // byte.
    EXPECT_EQ("2f00ff", HexBytes(std::string("/\0\xFF", 3)));
}

TEST(CliOutput, NullEndedRecords) {
    using namespace std::string_literals;
    std::vector<CliMatch> hits = {{"/p/new\nline.jpg", 100.0}, {"/p/t\tab.jpg", 50.0}};
    // The s suffix keeps the nulls inside the string. The literals are split after each null on
    // purpose: written together, \0 and 50 would be read as the octal escape \050.
    EXPECT_EQ(
        "100.000\t/p/new\nline.jpg\0"
        "50.000\t/p/t\tab.jpg\0"s,
        FormatHitsNullEnded(hits));
    std::vector<CliGroup> groups = {{"/p/r\n.jpg", {{"/p/m1.jpg", 100.0}, {"/p/m2.jpg", 91.25}}},
                                    {"/p/s.jpg", {{"/p/n.jpg", 95.0}}}};
    // The reference is a record of its own, then comes one record for each member, and an extra
    // null closes the group.
    EXPECT_EQ(
        "/p/r\n.jpg\0"
        "100.000\t/p/m1.jpg\0"
        "91.250\t/p/m2.jpg\0\0"
        "/p/s.jpg\0"
        "95.000\t/p/n.jpg\0\0"s,
        FormatGroupsNullEnded(groups));
}

TEST(ResultOrder, BestFirstThenByPath) {
    std::vector<CliMatch> matches = {
        {"/p/c.jpg", 50.0}, {"/p/b.jpg", 100.0}, {"/p/a.jpg", 100.0}, {"/p/\xE5.jpg", 75.0}, {"/p/z.jpg", 75.0}};
    // The two matches at 75 show the byte order: z is 7A and comes before E5, which as a signed
    // char would be negative and come first.
    SortBestFirst(&matches);
    std::vector<std::string> order;
    for (const CliMatch& m : matches) {
        order.push_back(m.path);
    }
    EXPECT_EQ((std::vector<std::string>{"/p/a.jpg", "/p/b.jpg", "/p/z.jpg", "/p/\xE5.jpg", "/p/c.jpg"}), order)
        << "bytes compared unsigned";
    std::vector<CliGroup> groups = {{"/p/r.jpg", {{"/p/y.jpg", 91.0}, {"/p/x.jpg", 99.0}}}};
    SortGroupMembers(&groups);
    EXPECT_EQ("/p/x.jpg", groups[0].members[0].path);
}

TEST(RunProblems, CountsEachKindAndNamesThemWhenAsked) {
    CliProblems problems;
    // With nothing noted even the verbose report is empty.
    EXPECT_EQ("", FormatProblems(problems, true, "x: "));
    NoteProblem(&problems, LikenessProblemUnreadableFile, "/p/a.jpg");
    NoteProblem(&problems, LikenessProblemUnreadableFile, "/p/b.jpg");
    NoteProblem(&problems, LikenessProblemUnreadableFile, "/p/a.jpg");
    NoteProblem(&problems, LikenessProblemUnreadableFolder, "/p/locked");
    NoteProblem(&problems, LikenessProblemLongPath, "/p/long");
    NoteProblem(&problems, LikenessProblemCacheNotSaved, "/p/ZR.ZRLK");
    NoteProblem(&problems, 99, "/p/unknown");
    // a.jpg was noted twice but counts once, so the files are 2, and the unknown kind 99 leaves no
    // line. The hint about --verbose appears just in the short report.
    EXPECT_EQ(
        "x: 2 files could not be read\n"
        "x: 1 folder could not be read\n"
        "x: 1 path of 1024 bytes or more was left out\n"
        "x: the signature cache of 1 folder could not be saved\n"
        "x: --verbose names them\n",
        FormatProblems(problems, false, "x: "));
    EXPECT_EQ(
        "x: cannot read file: /p/a.jpg\n"
        "x: cannot read file: /p/b.jpg\n"
        "x: cannot read folder: /p/locked\n"
        "x: path too long: /p/long\n"
        "x: cache not saved: /p/ZR.ZRLK\n"
        "x: 2 files could not be read\n"
        "x: 1 folder could not be read\n"
        "x: 1 path of 1024 bytes or more was left out\n"
        "x: the signature cache of 1 folder could not be saved\n",
        FormatProblems(problems, true, "x: "));
}
