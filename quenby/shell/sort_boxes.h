#pragma once

#include <windows.h>

// The order and direction boxes (1009, 1010) of the search panel, which
// order the result list, and of the search-all page, which order the group
// list. The boxes hold no state: they show and set the list's own order.

// Fills both boxes of a panel from its list's order. forResultList: the
// search panel's boxes (eight orders), else the search-all page's (seven).
void FillSortBoxes(HWND panel, int forResultList);

// A notification from box 1009 or 1010 of a panel: the list is re-sorted
// when the chosen order or direction differs from its own.
void OnSortBoxChange(HWND panel, int id, int forResultList);
