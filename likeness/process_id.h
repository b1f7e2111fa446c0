#pragma once

// The number of this process, and whether another process of a given
// number is running on this machine.
unsigned long CurrentProcessNumber();
bool ProcessIsRunning(unsigned long number);
