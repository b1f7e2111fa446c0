#pragma once

#include <windows.h>

// The source-image page (tab 0): the source view with the source picture's
// thumbnail, its pixel size, file size and date, and the "Reference" button
// of the open-picture dialog.
INT_PTR CALLBACK SourcePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

// Makes path the source picture: the page shows it and the main window's
// title is the path alone. Called from the search-all tab, it first switches
// to the source tab (while a run holds the tabs, only the path and the title
// change). An absent or empty path, or one longer than a path buffer holds,
// changes nothing.
void SetSourcePicture(const char* path);

// Reloads the thumbnail and the three texts from the source picture path and
// repaints the source view. Nothing happens without the page or a path.
void RefreshSource();
