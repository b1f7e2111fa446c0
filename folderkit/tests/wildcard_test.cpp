/*
 * Runs MatchesWildcard over a table of patterns and names that covers letter case, empty strings,
 * retries over several '*' and the optional extension of a trailing ".*".
 */
#include "folderkit/wildcard.h"

#include <gtest/gtest.h>

namespace {

TEST(MatchesWildcard, FollowsWindowsRules) {
    const struct {
        const char* pattern;
        const char* name;
        bool matches;
    } cases[] = {
        {"*", "anything", true},
        {"*.*", "noext", true},
        {"*.*", "a.b.c", true},
        {"*.jpg", "A.JPG", true},
        {"*.jpg", "a.jpeg", false},
        {"?.png", "ab.png", false},
        {"a?c", "abc", true},
        {"a*b*c", "axxbyyc", true},
        {"a*b*c", "axxbyy", false},
        {"photo.*", "photo", true},
        {"photo.*", "photos", false},
        {"ZR.ZRLK", "zr.zrlk", true},
        {"", "", true},
        {"", "a", false},
        {"**", "", true},
    };
    // A wrong row prints its pattern and name and the loop goes on, so one run shows every
    // failure.
    for (const auto& c : cases) {
        EXPECT_EQ(c.matches, MatchesWildcard(c.pattern, c.name)) << c.pattern << " / " << c.name;
    }
}

}  // namespace
