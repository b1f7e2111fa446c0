/*
 * Checks the list of bounded length that keeps the best results in descending order of score, and
 * the bisection that finds a new score's place in it. A list is opened with a capacity, offered
 * results one by one and freed at the end.
 */
#include "likeness/extra_results.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(ExtraResults, KeepsTheBestBelowTheRateNewestEqualFirst) {
    ExtraResults list;
    ASSERT_EQ(3u, OpenExtraResults(&list, 3));
    // Traced by score: 40; 50 40; 50 45 40; then the second 50 goes in front and pushes out 40; 30
    // is below the lowest and is dropped.
    const std::pair<const char*, double> offers[] = {{"a", 40}, {"b", 50}, {"c", 45}, {"d", 50}, {"e", 30}};
    for (const auto& offer : offers) {
        OfferExtraResult(&list, offer.first, offer.second);
    }
    ASSERT_EQ(3u, list.count);
    std::vector<std::string> paths;
    std::vector<double> scores;
    for (unsigned i = 0; i < list.count; ++i) {
        paths.push_back(list.items[i].path);
        scores.push_back(list.items[i].score);
    }
    EXPECT_EQ((std::vector<double>{50, 50, 45}), scores);
    EXPECT_EQ((std::vector<std::string>{"d", "b", "c"}), paths) << "the second 50 stands before the first";
    FreeExtraResults(&list);
}

TEST(ExtraResults, EqualToTheLowestOfAFullListIsDropped) {
    ExtraResults list;
    OpenExtraResults(&list, 2);
    OfferExtraResult(&list, "a", 60);
    OfferExtraResult(&list, "b", 20);
    // Equal scores go in front only while there is room or the score beats the last one: 20 does
    // not replace 20, 20.5 does.
    OfferExtraResult(&list, "c", 20);
    ASSERT_EQ(2u, list.count);
    EXPECT_STREQ("b", list.items[1].path);
    OfferExtraResult(&list, "d", 20.5);
    EXPECT_STREQ("d", list.items[1].path);
    FreeExtraResults(&list);
}

TEST(ExtraResults, CapacityZeroKeepsNothing) {
    ExtraResults list;
    EXPECT_EQ(0u, OpenExtraResults(&list, 0));
    OfferExtraResult(&list, "a", 60);
    EXPECT_EQ(0u, list.count);
    FreeExtraResults(&list);
}

TEST(ExtraResults, BisectionPlacesScoresByTheDescendingRule) {
    LikenessMatch items[] = {{nullptr, 90}, {nullptr, 70}, {nullptr, 70}, {nullptr, 50}};
    // The position is that of the first item not above the score: 70 gives 1, before both equals,
    // 60 gives 3, and 10 gives 4, the end.
    const std::pair<double, unsigned> cases[] = {{95, 0}, {90, 0}, {80, 1}, {70, 1}, {60, 3}, {50, 3}, {10, 4}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.second, FindDescendingPosition(items, 4, c.first)) << c.first;
    }
    EXPECT_EQ(0u, FindDescendingPosition(items, 0, 10));
}
