#pragma once

#include <windows.h>

#include "quenby/shell/panel_layout.h"

// The window's outer rectangle in screen coordinates, as the panel layout
// takes rectangles.
LayoutRect ScreenRect(HWND window);
