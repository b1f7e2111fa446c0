#pragma once

#include <windows.h>

// The main window of class QuenbyClass.

// Registers the class; 1 on success.
int RegisterMainWindowClass(HINSTANCE instance);
// Creates the window with the geometry of the settings; null on failure.
HWND CreateMainWindow(HINSTANCE instance);
// The main window, or null before it exists and after it is destroyed.
HWND MainWindow();
