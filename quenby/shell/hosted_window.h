#pragma once

#include <windows.h>

// Creates a custom child window that fills a placeholder control of a
// dialog: the class is registered on first use (a second registration fails
// quietly and the first one stays), and the window becomes a child of the
// placeholder at (0, 0) with the placeholder's size.
HWND CreateHostedWindow(HWND host,
                        int placeholderId,
                        DWORD style,
                        int colorIndex,
                        const char* className,
                        WNDPROC procedure);

// Sizes a hosted window to fill its placeholder again.
void FitHostedWindow(HWND hosted, HWND placeholder);
