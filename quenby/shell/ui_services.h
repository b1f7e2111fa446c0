#pragma once

#include <stdint.h>
#include <windows.h>

// Small services several windows share. Text formatting that needs no
// window lives in size_text.h and date_text.h.

// Creates the list font of the interface language when it does not exist
// yet and answers it (null when it could not be made). Both list views
// share it.
HFONT MakeListFont();
// Deletes the list fonts; the list views do it when they are destroyed.
void DeleteListFonts();

// "Result images ( n files )" on group box 1005 of the search panel.
void ShowResultCount(HWND searchPanel, int count);
// "( n files )" on text 1248 of the search-all panel, when that page is the
// current one; otherwise nothing.
void ShowGroupCount(int count);

// value nonzero: answers 1. Zero: beeps, shows the out-of-memory message in
// the interface language and answers 0.
int CheckMemory(intptr_t value);

// Why the program cannot start.
enum StartupFailure {
    kStartupRasterLibraryFailed,
    kStartupFewColours,
    kStartupNoMainWindow,
};

// Beeps and says in a box, in the interface language, why the program
// cannot start; returns when the user closed the box.
void ShowStartupFailure(StartupFailure failure);

// The texts, for the interface language (japanese nonzero for Japanese).
void FormatResultCountText(int count, int japanese, char* text, int size);
void FormatGroupCountText(int count, char* text, int size);
