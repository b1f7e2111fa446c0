#pragma once

#include <windows.h>

#include "quenby/lists/result_list.h"

// What the list views need from the rest of the program. The shell fills
// it in at start-up; every entry may be null, and then nothing happens
// (the font falls back to the system's GUI font).
struct ListViewServices {
    // The file count after an add or a refresh (the panel of the list kind).
    void (*reportCount)(ListKind kind, int count);
    // The search panel's status line.
    void (*setStatusText)(const char* text);
    void (*refreshToolButtons)();
    // Creates the list font of the interface language when it does not exist
    // yet and answers it (shared by both views).
    HFONT (*makeListFont)();
    // Deletes both list fonts; the result list view does it when destroyed.
    void (*deleteListFonts)();
    // Sets the wait cursor through the cursor registry and at once puts the
    // previous one back, which loads the hourglass early.
    void (*flashWaitCursor)();
};

void SetListViewServices(const ListViewServices& services);
const ListViewServices& GetListViewServices();

// The wait cursor set and restored at a view's creation.
void FlashWaitCursor();

// The list font, made when missing.
HFONT ListFont();
