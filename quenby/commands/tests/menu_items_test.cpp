/*
 * Compares the menu tables with the lists in expected_menus.h, once for each interface language.
 * Before each test the fixture lays out the tool buttons and stores their labels in the test's
 * language; the test then fills an array of items, and Describe turns it into strings for the
 * comparison.
 */
#include "quenby/commands/menu_items.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quenby/commands/tests/expected_menus.h"
#include "quenby/commands/tool_table.h"

namespace {

// The items as texts, "-" for a separator, each text with its id.
std::vector<std::string> Describe(const MenuItem* items, int count) {
    std::vector<std::string> texts;
    // For a separator neither the text nor the id is read.
    for (int i = 0; i < count; ++i)
        texts.push_back(items[i].separator ? "-" : std::string(items[i].text) + "=" + std::to_string(items[i].id));
    return texts;
}

class MenuItemsTest : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        LayoutToolButtons();
        StoreToolLabels(GetParam());
    }
    bool Japanese() const { return GetParam() != 0; }
};

TEST_P(MenuItemsTest, CommandMenuWithoutSelectionOffersFourItems) {
    MenuItem items[kMaxMenuItems];
    // The first argument decides the length: 0 gives the short menu, 3 in the next test the full
    // one.
    int count = CommandMenuItems(0, GetParam(), items);
    EXPECT_EQ(ExpectedCommandMenu(Japanese(), false), Describe(items, count));
}

TEST_P(MenuItemsTest, CommandMenuWithASelectionOffersEveryCommand) {
    MenuItem items[kMaxMenuItems];
    int count = CommandMenuItems(3, GetParam(), items);
    EXPECT_EQ(ExpectedCommandMenu(Japanese(), true), Describe(items, count));
    // At 13 entries this is the longest menu compared here, so it is the one that tests the
    // array's size.
    EXPECT_LE(count, kMaxMenuItems);
}

TEST_P(MenuItemsTest, SourceAndGroupMenus) {
    MenuItem items[kMaxMenuItems];
    int count = SourceMenuItems(GetParam(), items);
    EXPECT_EQ(ExpectedSourceMenu(Japanese()), Describe(items, count));
    count = GroupMenuItems(GetParam(), items);
    EXPECT_EQ(ExpectedGroupMenu(Japanese()), Describe(items, count));
}

INSTANTIATE_TEST_SUITE_P(BothLanguages,
                         MenuItemsTest,
                         ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // The returned text becomes part of each test's name, so it must
                             // differ for each value.
                             return info.param ? std::string("Japanese") : std::string("English");
                         });

}  // namespace
