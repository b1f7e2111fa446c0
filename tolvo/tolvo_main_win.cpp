// Tolvo <view> <launch argument>: makes thumbnails for one list view in a
// process of its own. Its hidden window, of class "TolvoClass" and named
// "Tolvo" with the view's handle, takes the view's requests; workers decode
// the pictures and answer each with one relayed reply. The process ends when
// the view detaches, when its window is gone or when the process that owns
// the view has ended.

#include <objbase.h>
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

#include "outside/bitmill/bitmill.h"
#include "outside/relaykit/relaykit.h"
#include "tolvo/decode_pool.h"
#include "tolvo/tolvo_protocol.h"

namespace {

const UINT_PTR kViewCheckTimer = 1;
const UINT kViewCheckMilliseconds = 1000;
const int kLargestThumbnail = 512;

struct TolvoState {
    HWND window;
    HWND view;
    HANDLE viewOwner;  // the process that owns the view, or null
    DecodePool* pool;
};

TolvoState g_tolvo;

// Called on a worker's thread for each picture answered.
void PostReply(void* context, const unsigned char* reply, size_t length) {
    TolvoState* tolvo = static_cast<TolvoState*>(context);
    VexVMPostMessage(tolvo->window, tolvo->view, kTolvoReply, 0, 0, reply, static_cast<DWORD>(length));
}

// Workers decode HEIF, AVIF and icons through the system's codecs, which need
// COM on their thread.
void StartWorkerThread() {
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
}

void EndWorkerThread() {
    CoUninitialize();
}

// Queues the pictures of a relayed request; a 1538 without relayed data is
// ignored, and so is one the view did not send.
LRESULT TakeRequests(TolvoState* tolvo, WPARAM wParam, LPARAM lParam) {
    VexVMRecord* record = nullptr;
    if (!VexVMTranslateMessage(tolvo->window, kTolvoRequest, wParam, lParam, &record))
        return 1;
    if (record->from == tolvo->view && tolvo->pool)
        AddPoolRequests(tolvo->pool, record->data, record->length);
    RasFree(record);
    return 1;
}

// The view is the one named on the command line; an attach (sent again when
// a view finds its running instance) changes nothing.
LRESULT OnAttach() {
    return 1;
}

LRESULT OnDetach(TolvoState* tolvo, HWND view) {
    if (view == tolvo->view)
        DestroyWindow(tolvo->window);
    return 1;
}

LRESULT OnCancel(TolvoState* tolvo, HWND view) {
    if (view == tolvo->view && tolvo->pool)
        CancelPoolRequests(tolvo->pool);
    return 1;
}

LRESULT OnThumbnailSize(TolvoState* tolvo, WPARAM size) {
    int box = static_cast<int>(size);
    box = box < 1 ? kTolvoThumbnailSize : box > kLargestThumbnail ? kLargestThumbnail : box;
    if (tolvo->pool)
        SetPoolThumbnailSize(tolvo->pool, box);
    return 1;
}

LRESULT OnBackgroundColor(WPARAM color) {
    BitMillSetBackgroundColor(static_cast<uint32_t>(color));
    return 1;
}

// The view is looked at now and then: a view that went without detaching
// ends this process too.
LRESULT OnTimer(TolvoState* tolvo, WPARAM timer) {
    if (timer == kViewCheckTimer && !IsWindow(tolvo->view))
        DestroyWindow(tolvo->window);
    return 1;
}

LRESULT OnDestroy(TolvoState* tolvo) {
    KillTimer(tolvo->window, kViewCheckTimer);
    // The workers end first: none may post through the relay after it is
    // closed.
    StopDecodePool(tolvo->pool);
    tolvo->pool = nullptr;
    VexVMEpilogue(tolvo->window);
    PostQuitMessage(0);
    return 0;
}

LRESULT CALLBACK TolvoWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TolvoState* tolvo = &g_tolvo;
    HWND from = reinterpret_cast<HWND>(lParam);
    switch (message) {
        case kTolvoAttach:
            return OnAttach();
        case kTolvoDetach:
            return OnDetach(tolvo, from);
        case kTolvoRequest:
            return TakeRequests(tolvo, wParam, lParam);
        case kTolvoCancel:
            return OnCancel(tolvo, from);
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

HANDLE OpenViewOwner(HWND view) {
    DWORD processId = 0;
    GetWindowThreadProcessId(view, &processId);
    return processId ? OpenProcess(SYNCHRONIZE, FALSE, processId) : nullptr;
}

// Dispatches messages until the window is destroyed, or until the view's
// process has ended.
void RunMessageLoop(TolvoState* tolvo) {
    MSG message;
    for (;;) {
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT)
                return;
            DispatchMessageA(&message);
        }
        DWORD handles = tolvo->viewOwner ? 1 : 0;
        DWORD woke = MsgWaitForMultipleObjects(handles, &tolvo->viewOwner, FALSE, INFINITE, QS_ALLINPUT);
        if (handles && woke == WAIT_OBJECT_0 && IsWindow(tolvo->window))
            DestroyWindow(tolvo->window);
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
    g_tolvo.viewOwner = OpenViewOwner(view);

    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = TolvoWindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kTolvoClassName;
    char name[64];
    // The window is never shown: it is found by its class and name.
    if (!RegisterClassA(&windowClass) ||
        snprintf(name, sizeof name, "%s%d", kTolvoNamePrefix, static_cast<int>(reinterpret_cast<intptr_t>(view))) < 0)
        return 2;
    g_tolvo.window =
        CreateWindowA(kTolvoClassName, name, WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
    if (!g_tolvo.window)
        return 3;
    VexVMPrologue(g_tolvo.window);
    DecodePoolSettings settings = {DefaultWorkerCount(), kTolvoThumbnailSize, PostReply, &g_tolvo,
                                   StartWorkerThread,    EndWorkerThread};
    g_tolvo.pool = StartDecodePool(settings);
    SetTimer(g_tolvo.window, kViewCheckTimer, kViewCheckMilliseconds, nullptr);

    RunMessageLoop(&g_tolvo);

    if (g_tolvo.viewOwner)
        CloseHandle(g_tolvo.viewOwner);
    BitMillEpilogue();
    return 0;
}
