/*
 * Reads a window's screen rectangle and repacks it as a LayoutRect.
 */
#include "quenby/shell/window_rect.h"

LayoutRect ScreenRect(HWND window) {
    RECT rect = {};
    GetWindowRect(window, &rect);
    return LayoutRect{rect.left, rect.top, rect.right, rect.bottom};
}
