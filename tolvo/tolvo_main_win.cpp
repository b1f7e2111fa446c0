// Tolvo <view> <launch argument>: makes thumbnails for one list view in a
// process of its own. Its hidden window, of class "TolvoClass" and named
// "Tolvo" with the view's handle, takes the view's requests; each picture is
// answered with one relayed reply. The process ends when the view detaches
// or its window is gone.

#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

#include "outside/bitmill/bitmill.h"
#include "outside/relaykit/relaykit.h"
#include "quenby/lists/tolvo_link.h"
#include "tolvo/request_queue.h"
#include "tolvo/thumbnail_reply.h"

namespace {

const char kTolvoClass[] = "TolvoClass";
const UINT_PTR kViewCheckTimer = 1;
const UINT kViewCheckMilliseconds = 1000;
const int kLargestThumbnail = 512;

struct TolvoState {
    HWND window;
    HWND view;
    int box;  // thumbnail size in pixels
    RequestQueue queue;
    int decodeStopped;  // the last decode was stopped by the poll
};

TolvoState g_tolvo;

// Polled while a picture decodes: a cancel or a detach waiting in the queue,
// or a view that is gone, stops the picture at once.
int QUENBY_CALL PollDecode(void) {
    MSG message;
    if (PeekMessageA(&message, g_tolvo.window, kTolvoCancel, kTolvoCancel, PM_NOREMOVE) ||
        PeekMessageA(&message, g_tolvo.window, kTolvoDetach, kTolvoDetach, PM_NOREMOVE) || !IsWindow(g_tolvo.view)) {
        g_tolvo.decodeStopped = 1;
        return 0;
    }
    return 1;
}

void AnswerOneRequest() {
    QueuedRequest request;
    if (!TakeRequest(&g_tolvo.queue, &request))
        return;
    g_tolvo.decodeStopped = 0;
    size_t length = 0;
    unsigned char* reply = MakeReplyForFile(request.path, request.flags, g_tolvo.box, PollDecode, &length);
    if (!reply && !g_tolvo.decodeStopped)
        reply = MakePathReply(request.path, &length);
    if (reply) {
        VexVMPostMessage(g_tolvo.window, g_tolvo.view, kTolvoReply, 0, 0, reply, static_cast<DWORD>(length));
        RasFree(reply);
    }
}

void TakeRequests(WPARAM wParam, LPARAM lParam) {
    VexVMRecord* record = nullptr;
    if (!VexVMTranslateMessage(g_tolvo.window, kTolvoRequest, wParam, lParam, &record))
        return;
    QueueRequestBlock(&g_tolvo.queue, record->data, record->length);
    RasFree(record);
}

LRESULT CALLBACK TolvoWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kTolvoAttach:
            if (IsWindow(reinterpret_cast<HWND>(lParam)))
                g_tolvo.view = reinterpret_cast<HWND>(lParam);
            return 1;
        case kTolvoDetach:
            DestroyWindow(window);
            return 1;
        case kTolvoRequest:
            TakeRequests(wParam, lParam);
            return 1;
        case kTolvoCancel:
            ClearRequestQueue(&g_tolvo.queue);
            return 1;
        case kTolvoSize: {
            int box = static_cast<int>(wParam);
            g_tolvo.box = box < 1 ? kTolvoThumbnailSize : box > kLargestThumbnail ? kLargestThumbnail : box;
            return 1;
        }
        case kTolvoBackground:
            BitMillSetBackgroundColor(static_cast<uint32_t>(wParam));
            return 1;
        case WM_TIMER:
            if (wParam == kViewCheckTimer && !IsWindow(g_tolvo.view))
                DestroyWindow(window);
            return 1;
        case WM_DESTROY:
            KillTimer(window, kViewCheckTimer);
            VexVMEpilogue(window);
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The view's handle at the start of the command line; the rest, after the
// blanks, is the launch argument.
HWND ViewFromCommandLine(const char* commandLine, const char** launchArgument) {
    char* end = nullptr;
    unsigned long number = strtoul(commandLine, &end, 10);
    while (*end == ' ' || *end == '\t')
        ++end;
    *launchArgument = end;
    return end == commandLine ? nullptr : reinterpret_cast<HWND>(static_cast<uintptr_t>(number));
}

// Answers the waiting requests one at a time, looking at the message queue
// before each picture so that a cancel or detach is seen in time.
void RunMessageLoop() {
    MSG message;
    for (;;) {
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT)
                return;
            DispatchMessageA(&message);
        }
        if (!QueueIsEmpty(g_tolvo.queue)) {
            AnswerOneRequest();
            continue;
        }
        if (GetMessageA(&message, nullptr, 0, 0) <= 0)
            return;
        DispatchMessageA(&message);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    const char* launchArgument = "";
    HWND view = ViewFromCommandLine(commandLine ? commandLine : "", &launchArgument);
    if (!view || !IsWindow(view))
        return 1;

    char programFolder[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, programFolder, sizeof programFolder);
    if (length == 0 || length >= sizeof programFolder)
        programFolder[0] = 0;
    else if (char* lastSeparator = strrchr(programFolder, '\\'))
        lastSeparator[1] = 0;
    BitMillInitialize(1, launchArgument, programFolder);

    g_tolvo.view = view;
    g_tolvo.box = kTolvoThumbnailSize;
    InitRequestQueue(&g_tolvo.queue);

    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = TolvoWindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kTolvoClass;
    char name[64];
    // The window is never shown: it is found by its class and name.
    if (!RegisterClassA(&windowClass) ||
        snprintf(name, sizeof name, "Tolvo%d", static_cast<int>(reinterpret_cast<intptr_t>(view))) < 0)
        return 2;
    g_tolvo.window = CreateWindowA(kTolvoClass, name, WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
    if (!g_tolvo.window)
        return 3;
    VexVMPrologue(g_tolvo.window);
    SetTimer(g_tolvo.window, kViewCheckTimer, kViewCheckMilliseconds, nullptr);

    RunMessageLoop();

    FreeRequestQueue(&g_tolvo.queue);
    BitMillEpilogue();
    return 0;
}
