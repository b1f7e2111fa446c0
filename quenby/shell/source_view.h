#pragma once

#include <windows.h>

// The source view (class QuenbySrcViewClass): the source picture's thumbnail
// drawn unscaled in the middle, files dropped on it, a click that opens the
// picture with its program and a right click that offers the source menu.
LRESULT CALLBACK SourceViewProc(HWND view, UINT message, WPARAM wParam, LPARAM lParam);

// The source view, or null while the source page does not exist.
HWND SourceView();
