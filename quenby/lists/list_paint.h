#pragma once

#include <windows.h>

#include "quenby/lists/result_list.h"

// Painting of the thumbnail grid.

// Paints one cell: background, thumbnail or grey placeholder, score label
// (result list), shortened file name and selection frame. Indices at or
// past the end paint the background only.
void PaintListCell(ResultList* list, HDC dc, int index);

// Draws (state true) or erases the selection frame of an item and records
// the state in FrameShown; nothing for indices past the end.
void DrawItemFrame(ResultList* list, HDC dc, int index, bool state);

// Redraws the frames of the items in view whose shown frame differs from
// their displayed selection state.
void RedrawChangedFrames(ResultList* list);

// Paints a cell at once through a window DC when it lies in the client area.
void PaintCellIfVisible(ResultList* list, HWND view, int index);

// Invalidates one item's cell without erasing.
void InvalidateListCell(ResultList* list, int index);
// Invalidates the whole view with erasing.
void InvalidateListView(ResultList* list);

// The XOR rubber band between two document points: erases the shown band,
// then draws the new one when show is set.
void DrawRubberBand(ResultList* list, HDC dc, ListPoint start, ListPoint end, bool show);

// The paint message and the erase-background message.
LRESULT PaintListView(ResultList* list, HWND view);
LRESULT EraseListBackground(ResultList* list, HWND view, HDC dc);
