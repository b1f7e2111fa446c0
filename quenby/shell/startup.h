#pragma once

#include <windows.h>

// The program from start to end: takes the command line apart, loads the
// settings, brings up the raster and drag libraries and the program-wide
// resources, creates the main window, runs the message loop and shuts
// everything down in order, saving the settings. Answers the exit code.
int RunQuenby(HINSTANCE instance, HINSTANCE previous, int argc, const char* const* argv);

// The program's instance handle.
HINSTANCE ProgramInstance();

// Bits per pixel of the screen, read at start-up.
int ScreenDepth();
