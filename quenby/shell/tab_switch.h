#pragma once

#include <windows.h>

// The two tab pages of the search panel, of which one exists at a time: the
// source-image page (tab 0) and the search-all page (tab 1).

// Inserts the two tabs and finds their page templates; then shows tab 0.
void InitTabPages(HWND panel);

// Handles the tab control's selection change: the old page goes, the new
// one is made from its template, and the lists are refilled from the hits
// stored for the tab. Nothing happens while a run has not returned.
void SwitchTab(HWND panel);

// Positions the current page inside the tab control.
void PlaceCurrentPage(HWND panel);
