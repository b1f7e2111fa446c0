#pragma once

#include <windows.h>

// The three context menus and the command labels. Each menu is built anew
// when it is shown, tracked with VexTrackPopupMenu and destroyed after the
// choice. Points are in the owner's client coordinates.

// Stores the seven command labels in the interface language; once at
// start-up, after SetCommandLanguage and before RegisterToolButtons.
void SetToolLabels();

// The result list's command menu: the available toolbar commands; the
// chosen one runs through ExecuteToolCommand.
void ShowCommandMenu(HWND owner, int x, int y);

// The source view's menu: Delete sends the source picture's file to the
// recycle bin.
void ShowSourceMenu(HWND owner, int x, int y, const char* sourcePath);

// The group list's menu for one picture: Change Source Image makes it the
// source picture (posted, so it happens after the menu's window handler has
// returned), Delete sends its file to the recycle bin and refreshes the
// group list.
void ShowGroupMenu(HWND owner, int x, int y, const char* picturePath);
