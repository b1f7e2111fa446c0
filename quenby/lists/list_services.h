#pragma once

#include <windows.h>

#include <stdint.h>

#include "quenby/lists/result_list.h"

// What the list views need from the rest of the program. The shell fills
// it in at start-up; every entry may be null, and then nothing happens
// (the font falls back to the system's GUI font).
struct ListViewServices {
    // The file count after an add or a refresh (the panel of the list kind).
    void (*reportCount)(ListKind kind, int count);
    // A list was re-validated against the disk (files may have gone).
    void (*listRefreshed)(ListKind kind);
    // The search panel's status line.
    void (*setStatusText)(const char* text);
    void (*refreshToolButtons)();
    // Creates the list font of the interface language when it does not exist
    // yet and answers it (shared by both views).
    HFONT (*makeListFont)();
    // Deletes both list fonts; the result list view does it when destroyed.
    void (*deleteListFonts)();
    // A toolbar command by position (5 is View, the double click's); the
    // handler's answer.
    int (*executeToolCommand)(int position);
    // The result list's command menu and the group list's menu for one
    // picture, at a point of the owner's client area.
    void (*showCommandMenu)(HWND owner, int x, int y);
    void (*showGroupMenu)(HWND owner, int x, int y, const char* picturePath);
    // Opens a file with its associated program; 1 when it was opened.
    int (*openWithShell)(const char* path);
    // Shows the members of the group of a reference picture in the result
    // list, of all groups for "".
    void (*selectGroup)(const char* path);
    // The search panel's default command, which Enter in a list runs.
    void (*runDefaultCommand)();
    // A file size with its unit and a write time stamp as a local date,
    // for the hover text.
    void (*formatSizeText)(char* text, int size, uint32_t bytes);
    void (*formatDateText)(int32_t stamp, char* text, int size);
};

void SetListViewServices(const ListViewServices& services);
const ListViewServices& GetListViewServices();

// The list font, made when missing.
HFONT ListFont();
