#include "cli/cli_output.h"

#include <gtest/gtest.h>

TEST(CliOutput, PlainLines) {
    std::vector<CliMatch> hits = {{"/p/a.jpg", 100.0}, {"/p/b c.jpg", 97.5}, {"/p/d.jpg", 12.3456}};
    EXPECT_EQ("100.000\t/p/a.jpg\n97.500\t/p/b c.jpg\n12.346\t/p/d.jpg\n", FormatHitsPlain(hits));
    std::vector<CliGroup> groups = {{"/p/r.jpg", {{"/p/m1.jpg", 100.0}, {"/p/m2.jpg", 91.25}}}};
    EXPECT_EQ("/p/r.jpg\t100.000\t/p/m1.jpg\t91.250\t/p/m2.jpg\n", FormatGroupsPlain(groups));
    EXPECT_EQ("", FormatHitsPlain({}));
}

TEST(CliOutput, JsonSeparatesHitsFromExtraResultsAndEscapes) {
    std::vector<CliMatch> hits = {{"/p/a\"q\".jpg", 100.0}, {"C:\\p\\t\tab.jpg", 50.0}};
    std::string json = FormatHitsJson("/s.jpg", "/p", 70.0, hits);
    EXPECT_EQ(
        "{\n  \"source\": \"/s.jpg\",\n  \"folder\": \"/p\",\n  \"rate\": 70.000,\n"
        "  \"hits\": [\n    {\"path\": \"/p/a\\\"q\\\".jpg\", \"score\": 100.000}\n  ],\n"
        "  \"next\": [\n    {\"path\": \"C:\\\\p\\\\t\\u0009ab.jpg\", \"score\": 50.000}\n  ]\n}\n",
        json);
    EXPECT_EQ("{\n  \"folder\": \"/p\",\n  \"groups\": []\n}\n", FormatGroupsJson("/p", {}));
    std::string groups = FormatGroupsJson("/p", {{"/p/r.jpg", {{"/p/m.jpg", 99.0}}}});
    EXPECT_NE(std::string::npos, groups.find("\"reference\": \"/p/r.jpg\""));
    EXPECT_NE(std::string::npos, groups.find("{\"path\": \"/p/m.jpg\", \"score\": 99.000}"));
}
