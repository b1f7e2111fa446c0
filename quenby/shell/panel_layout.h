#pragma once

// Where the main window and the tab pages go. The arithmetic is kept apart
// from the window calls so it can be checked on its own.

struct LayoutRect {
    int left, top, right, bottom;
};

// The main window's rectangle grown so that the result group box fits with
// a margin of 10 pixels, then fitted into the work area. Answers the window
// unchanged when the box already fits. Both rectangles are in screen
// coordinates.
LayoutRect GrowWindowToShowBox(const LayoutRect& window, const LayoutRect& box, const LayoutRect& workArea);

// Where the main window opens: grown as above, and fitted into the work
// area also when any part of its title bar (titleBarHeight pixels from its
// top) lies outside it, so the user can always reach the title bar (a
// stored place from a larger screen, or one taken away).
LayoutRect PlaceMainWindow(const LayoutRect& window,
                           const LayoutRect& box,
                           const LayoutRect& workArea,
                           int titleBarHeight);

// The smallest width and height the main window may be dragged to.
void MinimumTrackSize(const LayoutRect& window, const LayoutRect& box, int* width, int* height);

// The page rectangle inside the tab control: its template width centred
// (margin at least 5), filling the height below the tab row. tab is the tab
// control's screen rectangle, tabRowBottom the bottom of the current tab's
// item in the tab control's coordinates.
LayoutRect PlacePageInTab(const LayoutRect& tab, int tabRowBottom, int pageWidth);
