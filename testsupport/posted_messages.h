#pragma once

// Windows helpers for tests and benchmarks that talk to another process
// through posted messages. Header-only, so programs that are no tests can
// use them too.

#include <windows.h>

#include <string>

// Waits up to timeoutMs for a posted message of the given number to window;
// true with the message taken off the queue.
inline bool WaitForPostedMessage(HWND window, UINT number, DWORD timeoutMs, MSG* out) {
    DWORD start = GetTickCount();
    for (;;) {
        if (PeekMessageA(out, window, number, number, PM_REMOVE))
            return true;
        DWORD spent = GetTickCount() - start;
        if (spent >= timeoutMs)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, timeoutMs - spent, QS_POSTMESSAGE);
    }
}

// The folder of the running program, with its trailing backslash.
inline std::string RunningProgramFolder() {
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder(path, length);
    return folder.substr(0, folder.find_last_of('\\') + 1);
}
