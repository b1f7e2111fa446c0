/*
 * Picks the Japanese or English wording by the japanese flag and formats it into the caller's
 * buffer, or returns a string literal for the captions, which nobody frees.
 */
#include "quenby/commands/command_texts.h"

#include <stdio.h>

// snprintf cuts a text that is too long at size and still closes it with a zero, provided size is
// at least 1.
void FormatOpenFailureText(char* text, size_t size, const char* path, int japanese) {
    snprintf(text, size, "%s %s", path ? path : "", japanese ? "を、実行できませんでした。" : "could not execute.");
}

const char* OpenFailureCaption(int japanese) {
    return japanese ? "ファイルを開く" : "Open File";
}

void FormatViewQuestion(char* text, size_t size, int count, int japanese) {
    if (japanese)
        snprintf(text, size, "これらの %d 個のファイル%s", count, "を、実行してもいいですか？");
    else
        snprintf(text, size, "%d files %s", count, ": Execute ?");
}

const char* ViewCaption(int japanese) {
    return japanese ? "表示イメージ" : "View Image";
}

void FormatChangeSourceMessage(char* text, size_t size, int japanese) {
    snprintf(text, size,
             japanese ? "このコマンドは %d 個のファイルにのみ、動作します。" : "This command execute with %d files.",
             1);
}

const char* ChangeSourceCaption(int japanese) {
    return japanese ? "検索元ファイルを変更" : "Change Source Image";
}
