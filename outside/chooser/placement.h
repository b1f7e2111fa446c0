#pragma once

// Where the dialog goes: the stored rectangle, kept inside the work area so
// that a position saved on a larger or absent screen never hides the dialog.

struct ChooserRect {
    int left, top, right, bottom;
};

// The rectangle of width x height at (x, y) moved, and shrunk where it is
// larger than the area, so that it lies wholly inside the area. A width or
// height below the given minimum takes the minimum (the dialog's own size).
ChooserRect PlaceRectInArea(int x, int y, int width, int height, int minimumWidth, int minimumHeight, ChooserRect area);
