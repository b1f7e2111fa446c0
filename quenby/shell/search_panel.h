#pragma once

#include <windows.h>

// The search panel: the child dialog that fills the main window, with the
// search controls, the tabs, the result list and the status line.

// Creates the panel from its template as a modeless child of the main
// window. Null when the template is missing.
HWND CreateSearchPanel(HWND mainWindow);

// The panel, or null before it exists.
HWND SearchPanelWindow();

// The smallest size the main window may take, known once the panel exists.
void SearchPanelMinimumSize(int* width, int* height);
