/*
 * Asks Windows for the primary screen's size, colour depth and work area, and keeps the choice
 * between work area and whole screen in a function that makes no system call.
 */
#include "quenby/commands/screen.h"

#include <windows.h>

ScreenSize GetScreenSize() {
    return ScreenSize{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

int GetScreenDepth() {
    HDC screen = GetDC(nullptr);
    if (!screen) {
        return 0;
    }
    int depth = GetDeviceCaps(screen, BITSPIXEL);
    ReleaseDC(nullptr, screen);
    return depth;
}

WorkArea WorkAreaFrom(int answered, int left, int top, int right, int bottom, ScreenSize screen) {
    if (!answered) {
        return WorkArea{0, 0, screen.width, screen.height};
    }
    // Right and bottom are exclusive, so edges 0, 0, 1920, 1040 give 1920 by 1040.
    return WorkArea{left, top, right - left, bottom - top};
}

WorkArea GetWorkArea() {
    RECT area = {};
    int answered = SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0) ? 1 : 0;
    return WorkAreaFrom(answered, area.left, area.top, area.right, area.bottom, GetScreenSize());
}
