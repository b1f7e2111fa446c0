#pragma once

// Screen metrics.

struct ScreenSize {
    int width;
    int height;
};

struct WorkArea {
    int left;
    int top;
    int width;
    int height;
};

// The primary screen's size in pixels.
ScreenSize GetScreenSize();

// The screen's bits per pixel; 0 when the system cannot tell.
int GetScreenDepth();

// The desktop without the task bar; the whole screen at (0, 0) when the
// system cannot tell.
WorkArea GetWorkArea();

// The work area a rectangle from the system gives (answered 1 by the
// system), or the whole screen (answered 0).
WorkArea WorkAreaFrom(int answered, int left, int top, int right, int bottom, ScreenSize screen);
