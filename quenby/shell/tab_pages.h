#pragma once

#include <windows.h>

// The current tab of the search panel and its page window.

// Records the tab (-1 before the first page) and its page (null when none).
void SetCurrentTabPage(int tab, HWND page);
int CurrentTabIndex();
HWND CurrentTabPage();
