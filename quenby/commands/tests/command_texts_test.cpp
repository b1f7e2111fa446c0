/*
 * Compares the message box texts and captions word for word in both languages, 0 for English and 1
 * for Japanese, using one buffer that each formatting call overwrites.
 */
#include "quenby/commands/command_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CommandTexts, BothLanguages) {
    char text[512];
    FormatOpenFailureText(text, sizeof(text), "C:\\gone.jpg", 0);
    EXPECT_STREQ("C:\\gone.jpg could not execute.", text);
    // A null path adds nothing, so the text starts with the space that otherwise follows the name.
    FormatOpenFailureText(text, sizeof(text), nullptr, 1);
    EXPECT_STREQ(" を、実行できませんでした。", text);
    EXPECT_STREQ("Open File", OpenFailureCaption(0));
    EXPECT_STREQ("ファイルを開く", OpenFailureCaption(1));

    FormatViewQuestion(text, sizeof(text), 5, 0);
    EXPECT_STREQ("5 files : Execute ?", text);
    FormatViewQuestion(text, sizeof(text), 5, 1);
    EXPECT_STREQ("これらの 5 個のファイルを、実行してもいいですか？", text);
    EXPECT_STREQ("View Image", ViewCaption(0));
    EXPECT_STREQ("表示イメージ", ViewCaption(1));

    // Unlike the view question, this text takes no count: the 1 is fixed.
    FormatChangeSourceMessage(text, sizeof(text), 0);
    EXPECT_STREQ("This command execute with 1 files.", text);
    FormatChangeSourceMessage(text, sizeof(text), 1);
    EXPECT_STREQ("このコマンドは 1 個のファイルにのみ、動作します。", text);
    EXPECT_STREQ("Change Source Image", ChangeSourceCaption(0));
    EXPECT_STREQ("検索元ファイルを変更", ChangeSourceCaption(1));
}

}  // namespace
