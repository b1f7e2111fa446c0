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

// Polled while a picture decodes (without arguments, so it reads the one
// state): a cancel or a detach waiting in the queue,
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

// Answers the oldest request. A decode stopped by a cancel or detach is not
// answered; any other failure gets the path alone, so the view decodes the
// file itself.
void AnswerOneRequest(TolvoState* tolvo) {
    QueuedRequest request;
    if (!TakeRequest(&tolvo->queue, &request))
        return;
    tolvo->decodeStopped = 0;
    size_t length = 0;
    unsigned char* reply = MakeReplyForFile(request.path, request.flags, tolvo->box, PollDecode, &length);
    if (!reply && !tolvo->decodeStopped)
        reply = MakePathReply(request.path, &length);
    if (reply) {
        VexVMPostMessage(tolvo->window, tolvo->view, kTolvoReply, 0, 0, reply, static_cast<DWORD>(length));
        RasFree(reply);
    }
}

// Queues the pictures of a relayed request; a 1538 without relayed data is
// ignored.
LRESULT TakeRequests(TolvoState* tolvo, WPARAM wParam, LPARAM lParam) {
    VexVMRecord* record = nullptr;
    if (!VexVMTranslateMessage(tolvo->window, kTolvoRequest, wParam, lParam, &record))
        return 1;
    QueueRequestBlock(&tolvo->queue, record->data, record->length);
    RasFree(record);
    return 1;
}

LRESULT OnAttach(TolvoState* tolvo, HWND view) {
    if (IsWindow(view))
        tolvo->view = view;
    return 1;
}

LRESULT OnDetach(TolvoState* tolvo) {
    DestroyWindow(tolvo->window);
    return 1;
}

LRESULT OnCancel(TolvoState* tolvo) {
    ClearRequestQueue(&tolvo->queue);
    return 1;
}

LRESULT OnThumbnailSize(TolvoState* tolvo, WPARAM size) {
    int box = static_cast<int>(size);
    tolvo->box = box < 1 ? kTolvoThumbnailSize : box > kLargestThumbnail ? kLargestThumbnail : box;
    return 1;
}

LRESULT OnBackgroundColor(WPARAM color) {
    BitMillSetBackgroundColor(static_cast<uint32_t>(color));
    return 1;
}

// The view is looked at now and then: a view that went without detaching
// (its program ended or crashed) ends this process too.
LRESULT OnTimer(TolvoState* tolvo, WPARAM timer) {
    if (timer == kViewCheckTimer && !IsWindow(tolvo->view))
        DestroyWindow(tolvo->window);
    return 1;
}

LRESULT OnDestroy(TolvoState* tolvo) {
    KillTimer(tolvo->window, kViewCheckTimer);
    VexVMEpilogue(tolvo->window);
    PostQuitMessage(0);
    return 0;
}

LRESULT CALLBACK TolvoWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TolvoState* tolvo = &g_tolvo;
    switch (message) {
        case kTolvoAttach:
            return OnAttach(tolvo, reinterpret_cast<HWND>(lParam));
        case kTolvoDetach:
            return OnDetach(tolvo);
        case kTolvoRequest:
            return TakeRequests(tolvo, wParam, lParam);
        case kTolvoCancel:
            return OnCancel(tolvo);
        case kTolvoSize:
            return OnThumbnailSize(tolvo, wParam);
        case kTolvoBackground:
            return OnBackgroundColor(wParam);
        case WM_TIMER:
            return OnTimer(tolvo, wParam);
        case WM_DESTROY:
            return OnDestroy(tolvo);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The view's handle at the start of the command line; the rest, after the
// blanks, is the launch argument.
HWND ViewFromCommandLine(const char* commandLine, const char** launchArgument) {
    char* end = nullptr;
    // The handle was written with "%d", so it may carry a sign.
    long number = strtol(commandLine, &end, 10);
    while (*end == ' ' || *end == '\t')
        ++end;
    *launchArgument = end;
    return end == commandLine ? nullptr : reinterpret_cast<HWND>(static_cast<intptr_t>(number));
}

// Answers the waiting requests one at a time, looking at the message queue
// before each picture so that a cancel or detach is seen in time.
void RunMessageLoop(TolvoState* tolvo) {
    MSG message;
    for (;;) {
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT)
                return;
            DispatchMessageA(&message);
        }
        if (!QueueIsEmpty(tolvo->queue)) {
            AnswerOneRequest(tolvo);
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

    RunMessageLoop(&g_tolvo);

    FreeRequestQueue(&g_tolvo.queue);
    BitMillEpilogue();
    return 0;
}
