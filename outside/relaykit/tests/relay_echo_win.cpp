// relaykit_echo <window>: a receiver in a process of its own. It tells the
// window its own window (message kEchoReady, lParam), sends every relayed
// kEchoRequest back to it as a relayed kEchoAnswer with the same data and
// parameters, and ends on kEchoQuit or when the window is gone.

#include <stdlib.h>
#include <windows.h>

#include "outside/bitmill/bitmill.h"
#include "outside/relaykit/relaykit.h"
#include "outside/relaykit/tests/relay_echo_messages.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    HWND peer = reinterpret_cast<HWND>(static_cast<uintptr_t>(strtoul(commandLine, nullptr, 10)));
    if (!IsWindow(peer))
        return 2;
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = "RelayEchoClass";
    RegisterClassA(&windowClass);
    HWND self = CreateWindowA("RelayEchoClass", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
    if (!self || !VexVMPrologue(self))
        return 3;
    SetTimer(self, 1, 500, nullptr);
    PostMessageA(peer, kEchoReady, 0, reinterpret_cast<LPARAM>(self));

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (message.message == kEchoQuit)
            break;
        if (message.message == WM_TIMER && !IsWindow(peer))
            break;
        if (message.message == kEchoRequest) {
            VexVMRecord* record = nullptr;
            if (VexVMTranslateMessage(self, kEchoRequest, message.wParam, message.lParam, &record)) {
                VexVMPostMessage(self, peer, kEchoAnswer, record->wParam, record->lParam, record->data, record->length);
                RasFree(record);
            } else {
                PostMessageA(peer, kEchoRefused, 0, 0);
            }
            continue;
        }
        DispatchMessageA(&message);
    }
    VexVMEpilogue(self);
    DestroyWindow(self);
    return 0;
}
