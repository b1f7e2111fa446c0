#pragma once

#include <windows.h>

#include "quenby/lists/result_list.h"

// Mouse and keyboard input of a list view: clicks, Shift- and Ctrl-clicks,
// the rubber band, double clicks told from press times, the arrow keys,
// hover texts, the context menus and dragging the selected files out. The
// result list ignores all of it while it is not enabled. Coordinates are
// client points; keys is the message's key-state parameter.

// Enter runs the search panel's default command; the arrows step the
// selection. Answers false for other keys, which go to the default
// procedure.
bool OnListKeyDown(ResultList* list, HWND view, WPARAM key);
LRESULT OnListMouseMove(ResultList* list, HWND view, WPARAM keys, int x, int y);
LRESULT OnListLeftButtonDown(ResultList* list, HWND view, WPARAM keys, int x, int y);
LRESULT OnListLeftButtonUp(ResultList* list, HWND view, WPARAM keys, int x, int y);
// The right or the middle button released; the right one opens a menu.
LRESULT OnListOtherButtonUp(ResultList* list, HWND view, bool right, WPARAM keys, int x, int y);

// Registers the view as a drop target that takes nothing, so files dragged
// over it are shown as not droppable there; and revokes it.
void AcceptListDrops(HWND view);
void UnacceptListDrops(HWND view);
