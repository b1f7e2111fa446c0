/*
 * Builds the expected menus as flat lists of strings, so that a test can compare a whole menu at
 * once and a change in wording, id, order or separators shows up as a difference. Ids are counted
 * separately in each menu: deleting is 5 in the command menu, 1 in the source menu and 2 in the
 * group menu, so an id means something only together with its menu. Cancel is 0 in all three.
 */
#pragma once

// The items the popup menus offer in each interface language, each as its
// text and id ("Delete=5"), "-" for a separator: what the menu tables must
// build and what the shown menus must read.

#include <string>
#include <vector>

inline std::vector<std::string> ExpectedCommandMenu(bool japanese, bool withSelection) {
    const std::string cancel = japanese ? "キャンセル=0" : "Cancel=0";
    // The short menu has 6 entries, separators included. It leaves out id 3 but keeps 4 for the
    // redraw command, because an id belongs to its command and not to its position.
    if (!withSelection) {
        return japanese
                   ? std::vector<std::string>{"すべて選択=1", "選択の切り換え=2", "-", "一覧画像の更新=4", "-", cancel}
                   : std::vector<std::string>{"Select All=1", "Reverse Select=2", "-", "Redraw Thumbnail=4", "-",
                                              cancel};
    }
    // With a selection there are 13 entries: eight commands, counting Cancel, and five separators.
    // Both language branches must keep the same ids in the same order.
    return japanese ? std::vector<std::string>{"すべて選択=1",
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
                                               cancel}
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
                                               cancel};
}

inline std::vector<std::string> ExpectedSourceMenu(bool japanese) {
    return {japanese ? "削除=1" : "Delete=1", "-", japanese ? "キャンセル=0" : "Cancel=0"};
}

// Changing the source comes before deleting here, so deleting has id 2 where the source menu gives
// it 1.
inline std::vector<std::string> ExpectedGroupMenu(bool japanese) {
    return {japanese ? "検索元ファイルを変更=1" : "Change Source Image=1", "-", japanese ? "削除=2" : "Delete=2", "-",
            japanese ? "キャンセル=0" : "Cancel=0"};
}
