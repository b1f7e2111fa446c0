#pragma once

#include <windows.h>

// The two tab pages of the search panel, of which one exists at a time: the
// source-image page (tab 0) and the search-all page (tab 1).

// Inserts the two tabs and finds their page templates; then shows tab 0.
void InitTabPages(HWND panel);

// Handles the tab control's selection change: the old page goes, the new
// one is made from its template, and the lists are refilled from the hits
// stored for the tab.
void SwitchTab(HWND panel);

// Positions the current page inside the tab control.
void PlaceCurrentPage(HWND panel);

// Fills the order and direction boxes of a panel from its list's order.
// forResultList: the search panel's boxes (eight orders), else the
// search-all page's boxes (seven).
void FillSortBoxes(HWND panel, int forResultList);

// A notification from box 1009 or 1010 of a panel.
void OnSortBoxChange(HWND panel, int id, int forResultList);

// Follows a change of the search panel's size on the search-all page.
void FollowPanelSizeOnPage(HWND panel);

// Puts the stored members of the selected group, or of every group, into
// the result list.
void FillResultsFromGroups();

// Shows the members of the group whose reference picture is path, or of
// all groups for an empty path.
void SelectGroup(const char* path);
