#pragma once

#include <stdio.h>

// The console around the command-line front.

// From now on an interrupt (Ctrl-C) only raises the flag read by
// Interrupted, so the run can stop cleanly at its next progress call.
void WatchInterrupt();
bool Interrupted();

bool StderrIsTerminal();

// Prepares the console for the program's UTF-8 text (on Windows its output
// code page); called once at start.
void PrepareConsole();

// Writes the bytes given to out unchanged (no line-end translation).
void UseBinaryOutput(FILE* out);
