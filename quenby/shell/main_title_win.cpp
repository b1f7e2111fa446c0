/*
 * Formats titles and sets them on whatever MainWindow() returns at that moment.
 */
#include "quenby/shell/main_title.h"

#include <stdio.h>

#include "quenby/shell/main_window.h"
#include "quenby/shell/ui_text.h"

void ShowMainTitle(const char* first, const char* second) {
    // snprintf cuts longer titles to fit.
    char title[2100];
    snprintf(title, sizeof(title), "%s - %s", first, second);
    SetWindowTextUtf8(MainWindow(), title);
}

void ShowMainTitleWithPath(const char* text, const char* path) {
    SetWindowTextWithPath(MainWindow(), text, path);
}

void ShowMainTitlePath(const char* path) {
    // The null text stands for a title without a prefix.
    SetWindowTextWithPath(MainWindow(), nullptr, path);
}
