#pragma once

// The thread's message loop run from inside a long operation (a search, the
// settling time after opening a file). Window procedures may run inside, so
// callers must expect windows to have changed or gone afterwards. A quit
// message ends the pump and stays queued for the main message loop.

// Handles every message waiting in the thread's queue, then returns.
void PumpMessages();

// Dispatches the thread's messages for ms milliseconds, sleeping between
// them.
void PumpMessagesFor(unsigned ms);
