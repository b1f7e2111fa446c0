#pragma once

#include <windows.h>

#include "quenby/lists/result_list.h"

// The thumbnail list views: the result list (window class
// QuenbyDstViewClass) and the group list (QuenbySrcView2Class) are two
// instances of this module, each with its own ResultList.

constexpr char kResultListClassName[] = "QuenbyDstViewClass";
constexpr char kGroupListClassName[] = "QuenbySrcView2Class";

// The two instances, initialised on first use.
ResultList* GetResultList();
ResultList* GetGroupList();

// The view window of a list, null before its creation.
HWND ListWindow(const ResultList* list);

// The window procedures of the two views.
LRESULT CALLBACK ResultListWndProc(HWND view, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK GroupListWndProc(HWND view, UINT message, WPARAM wParam, LPARAM lParam);

// The procedure behind both: handles the messages of a view with its list;
// handled messages answer 1, the rest go to the default procedure.
LRESULT ListViewProc(ResultList* list, HWND view, UINT message, WPARAM wParam, LPARAM lParam);

// Sets the vertical scroll bar from the scroll offset and the last row.
void SetListScrollBar(ResultList* list);
