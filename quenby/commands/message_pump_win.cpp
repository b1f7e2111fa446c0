#include "quenby/commands/message_pump.h"

#include <windows.h>

#include <mmsystem.h>

namespace {

// Dispatches what is waiting; 0 when a quit message came, which is put back.
int DispatchWaitingMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // Taken from the queue here, the quit would never reach the main
            // loop and the program would run on without a window.
            PostQuitMessage(static_cast<int>(message.wParam));
            return 0;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 1;
}

}  // namespace

void PumpMessages() {
    DispatchWaitingMessages();
}

void PumpMessagesFor(unsigned ms) {
    DWORD start = timeGetTime();
    // Elapsed time in unsigned arithmetic stays right when the timer wraps.
    while (DispatchWaitingMessages()) {
        DWORD elapsed = timeGetTime() - start;
        if (elapsed > ms)
            return;
        MsgWaitForMultipleObjectsEx(0, nullptr, ms - elapsed + 1, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}
