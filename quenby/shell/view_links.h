#pragma once

#include <windows.h>

#include "quenby/commands/toolbar.h"

// What the search panel asks of the two list views and the toolbar.

// The result list: its window (null before creation), and the operations
// a run and a tab switch use.
LRESULT CALLBACK ResultListWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
HWND ResultListWindow();
int ResultListAddItem(const char* path, double score);
void ResultListClear();
void ResultListClearSelection();
void ResultListSetEnabled(int enabled);
int ResultListSortType();
int ResultListSortUp();
void ResultListSetSort(int sortType, int sortUp);

// The group list of the search-all page.
LRESULT CALLBACK GroupListWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
int GroupListAddReference(const char* path);
void GroupListClear();
void GroupListSelectByPath(const char* path);
int GroupListSortType();
int GroupListSortUp();
void GroupListSetSort(int sortType, int sortUp);

// Tells one list's thumbnail maker to drop its pending requests.
void ResultListCancelThumbnails();
void GroupListCancelThumbnails();

// The toolbar (ToolbarWindowProc, RefreshToolButtons, SetToolbarActive)
// comes with quenby/commands/toolbar.h.
