#pragma once

#include <stdio.h>

#include <string>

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

// Writes text to out in one piece and flushes it; in a stream that
// translates line ends (text mode on Windows), each "\n" becomes "\r\n" as
// the runtime would write it, but without the runtime writing byte by byte.
void WriteOutput(FILE* out, const std::string& text);
