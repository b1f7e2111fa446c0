#pragma once

#include <windows.h>

// The main window of class QuenbyClass: a frame whose client area is the
// search panel.
LRESULT CALLBACK MainFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
