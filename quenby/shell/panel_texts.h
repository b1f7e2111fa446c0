#pragma once

#include "quenby/shell/startup_values.h"

// A text the program shows, in both interface languages (UTF-8).
struct UiText {
    const char* english;
    const char* japanese;
};

// The text of the current interface language.
inline const char* Pick(const UiText& text) {
    return IsJapaneseInterface() ? text.japanese : text.english;
}

constexpr UiText kStartText = {"Start", "検索開始"};
constexpr UiText kStopText = {"Stop", "検索中止"};
constexpr UiText kSearchingText = {"During the image search", "画像検索中"};
constexpr UiText kSearchDoneText = {"Image search completion", "画像検索終了"};
constexpr UiText kSearchCancelledText = {"Cancel to execute Command .", "コマンドの実行をキャンセルしました。"};
// printf format of a search-all run that met no picture, given the folder.
constexpr UiText kNoPicturesFormat = {"No pictures found in %s.", "%s に画像が見つかりませんでした。"};
constexpr UiText kChooserTitle = {"Reference", "参照フォルダ"};
constexpr UiText kChooseFolderText = {"Choose the folder to search with Reference.",
                                      "「参照」で探す場所を選んでください。"};
constexpr UiText kSourceTabText = {"Source image", "検索元画像"};
constexpr UiText kSearchAllTabText = {"Search All images", "すべての画像検索"};
constexpr UiText kImageSearchText = {"Image search", "画像検索"};
constexpr UiText kSourceDialogTitle = {"Source image", "検索元画像"};
// printf formats of the result and group counts; the group count reads the
// same in both languages.
constexpr UiText kResultCountFormat = {"Result images ( %d files )", "検索結果画像 ( %d ファイル )"};
constexpr UiText kGroupCountFormat = {"( %d files )", "( %d files )"};
// printf format of a file size under a kilobyte, given the byte count.
constexpr UiText kByteCountFormat = {"%u Bytes", "%u バイト"};
constexpr UiText kNoMemoryText = {"Could not execute due to insufficient memory.",
                                  "メモリーが確保できないので、起動できません。"};
// Why the program cannot start, said before it ends.
constexpr UiText kRasterLibraryFailedText = {"Could not start: the picture library could not be initialised.",
                                             "画像ライブラリを初期化できないので、起動できません。"};
constexpr UiText kFewColoursText = {"Could not start: the screen must show 256 colours or more.",
                                    "画面の色数が256色未満なので、起動できません。"};
constexpr UiText kNoMainWindowText = {"Could not start: the main window could not be made.",
                                      "メインウィンドウを作成できないので、起動できません。"};
// printf format of the out-of-memory box's caption, given the program name.
constexpr UiText kExecuteErrorFormat = {"%s : Execute Error", "%s 起動エラー"};

constexpr UiText kSortOrderTexts[] = {
    {"Name-Order", "名前順"}, {"Date-Order", "日付順"},  {"Extent-Order", "拡張子順"}, {"Size-Order", "サイズ順"},
    {"Area-Order", "面積順"}, {"Width-Order", "横幅順"}, {"Height-Order", "縦幅順"},   {"Result-Order", "結果順"},
};
constexpr UiText kSortDirectionTexts[] = {{"Up", "昇順"}, {"Down", "降順"}};
