#pragma once

#include <windows.h>

// What the commands, the toolbar and the menus take from the program: the
// window that owns their message boxes and shell deletions, the interface
// language and the status line. The shell sets them at start-up.

// The main window; boxes and deletions are modal to it.
void SetCommandOwnerWindow(HWND owner);
HWND CommandOwnerWindow();

// The interface language, nonzero for Japanese; set before SetToolLabels.
void SetCommandLanguage(int japanese);
int CommandsInJapanese();

// The status line of the search panel (UTF-8 texts); null shows nothing.
void SetCommandStatusLine(void (*show)(const char* text));
void ShowCommandStatus(const char* text);
