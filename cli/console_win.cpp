/*
 * Backs the console calls with a Win32 control handler and the C runtime's stream modes. The
 * system runs the handler on a thread of its own, so the flag it shares with Interrupted is
 * accessed through interlocked calls.
 */
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <windows.h>

#include "cli/console.h"

namespace {

volatile LONG gInterrupted = 0;

BOOL WINAPI OnConsoleEvent(DWORD event) {
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT || event == CTRL_CLOSE_EVENT) {
        InterlockedExchange(&gInterrupted, 1);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

void WatchInterrupt() {
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

bool Interrupted() {
    // Exchanges 0 for 0: an atomic read that leaves the value as it was.
    return InterlockedCompareExchange(&gInterrupted, 0, 0) != 0;
}

bool StderrIsTerminal() {
    return _isatty(_fileno(stderr)) != 0;
}

void PrepareConsole() {
    // Paths and texts are UTF-8 (the program's manifest makes them so):
    // the console shows them as such.
    SetConsoleOutputCP(CP_UTF8);
}

void UseBinaryOutput(FILE* out) {
    fflush(out);
    _setmode(_fileno(out), _O_BINARY);
}

void WriteOutput(FILE* out, const std::string& text) {
    // Text already buffered has to go out under the old mode, before the switch.
    fflush(out);
    int mode = _setmode(_fileno(out), _O_BINARY);
    if (mode == _O_TEXT) {
        std::string translated;
        translated.reserve(text.size() + text.size() / 16);
        for (char c : text) {
            if (c == '\n')
                translated += '\r';
            translated += c;
        }
        fwrite(translated.data(), 1, translated.size(), out);
    } else {
        fwrite(text.data(), 1, text.size(), out);
    }
    fflush(out);
    // -1 means the mode was not switched, so there is none to restore.
    if (mode != -1)
        _setmode(_fileno(out), mode);
}
