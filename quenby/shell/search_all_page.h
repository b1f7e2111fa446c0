#pragma once

#include <windows.h>

// The search-all page (tab 1): its sort boxes for the group list, the group
// count and the group list itself, which follows the panel's height.
INT_PTR CALLBACK SearchAllPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

// Follows a change of the search panel's size: the group list reaches down
// to just above the status line.
void FollowPanelSizeOnPage(HWND panel);
