#include "quenby/commands/menu_items.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quenby/commands/tool_table.h"

namespace {

// The items as texts, "-" for a separator, each text with its id.
std::vector<std::string> Describe(const MenuItem* items, int count) {
    std::vector<std::string> texts;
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
    std::string Cancel() const { return Japanese() ? "キャンセル=0" : "Cancel=0"; }
};

TEST_P(MenuItemsTest, CommandMenuWithoutSelectionOffersFourItems) {
    MenuItem items[kMaxMenuItems];
    int count = CommandMenuItems(0, GetParam(), items);
    std::vector<std::string> expected =
        Japanese()
            ? std::vector<std::string>{"すべて選択=1", "選択の切り換え=2", "-", "一覧画像の更新=4", "-", Cancel()}
            : std::vector<std::string>{"Select All=1", "Reverse Select=2", "-", "Redraw Thumbnail=4", "-", Cancel()};
    EXPECT_EQ(expected, Describe(items, count));
}

TEST_P(MenuItemsTest, CommandMenuWithASelectionOffersEveryCommand) {
    MenuItem items[kMaxMenuItems];
    int count = CommandMenuItems(3, GetParam(), items);
    std::vector<std::string> expected = Japanese() ? std::vector<std::string>{"すべて選択=1",
                                                                              "選択の切り換え=2",
                                                                              "すべての選択解除=3",
                                                                              "-",
                                                                              "一覧画像の更新=4",
                                                                              "-",
                                                                              "削除=5",
                                                                              "-",
                                                                              "表示イメージ=6",
                                                                              "-",
                                                                              "検索元ファイルを変更=7",
                                                                              "-",
                                                                              Cancel()}
                                                   : std::vector<std::string>{"Select All=1",
                                                                              "Reverse Select=2",
                                                                              "Clear Select=3",
                                                                              "-",
                                                                              "Redraw Thumbnail=4",
                                                                              "-",
                                                                              "Delete=5",
                                                                              "-",
                                                                              "View Image=6",
                                                                              "-",
                                                                              "Change Source Image=7",
                                                                              "-",
                                                                              Cancel()};
    EXPECT_EQ(expected, Describe(items, count));
    EXPECT_LE(count, kMaxMenuItems);
}

TEST_P(MenuItemsTest, SourceAndGroupMenus) {
    MenuItem items[kMaxMenuItems];
    int count = SourceMenuItems(GetParam(), items);
    std::vector<std::string> source = {Japanese() ? "削除=1" : "Delete=1", "-", Cancel()};
    EXPECT_EQ(source, Describe(items, count));
    count = GroupMenuItems(GetParam(), items);
    std::vector<std::string> group = {Japanese() ? "検索元ファイルを変更=1" : "Change Source Image=1", "-",
                                      Japanese() ? "削除=2" : "Delete=2", "-", Cancel()};
    EXPECT_EQ(group, Describe(items, count));
}

INSTANTIATE_TEST_SUITE_P(BothLanguages,
                         MenuItemsTest,
                         ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param ? std::string("Japanese") : std::string("English");
                         });

}  // namespace
