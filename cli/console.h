#pragma once

// The console around the command-line front.

// From now on an interrupt (Ctrl-C) only raises the flag read by
// Interrupted, so the run can stop cleanly at its next progress call.
void WatchInterrupt();
bool Interrupted();

bool StderrIsTerminal();
