// tolvo_bench FOLDER [workers...]: starts Tolvo.exe for a hidden view with
// each worker count given (default: 1 and one per processor), asks it for a
// thumbnail of every JPEG of FOLDER in one batch and prints thumbnails per
// second until every reply has come. Needs a display. Not a test.

#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

#include <string>
#include <vector>

#include "outside/bitmill/bitmill.h"
#include "outside/relaykit/relaykit.h"
#include "testsupport/posted_messages.h"
#include "tolvo/tolvo_protocol.h"

namespace {

// Puts all records in one block, so that a single message asks for every picture. The flags take
// four bytes, lowest first, and the zero after each path marks where the next record begins.
std::string RequestBlock(const std::vector<std::string>& paths) {
    std::string block;
    for (const std::string& path : paths) {
        for (int byte = 0; byte < 4; ++byte)
            block += static_cast<char>(kTolvoRequestSmooth >> (8 * byte));
        block += path;
        block += '\0';
    }
    return block;
}

// Answers Tolvo's window, or null when the program does not start or its window is not found. The
// number of the view's handle ties the two together: for handle 0xA0B2C the command line ends in
// 658220, and the window looked up is named with the prefix followed by 658220.
HWND StartTolvo(HWND view, int workers) {
    char count[16];
    snprintf(count, sizeof count, "%d", workers);
    // Tolvo reads its worker count from the environment it inherits.
    SetEnvironmentVariableA("TOLVO_WORKERS", count);
    int number = static_cast<int>(reinterpret_cast<intptr_t>(view));
    std::string command = "\"" + RunningProgramFolder() + "Tolvo.exe\" " + std::to_string(number);
    // WinExec gives 31 or less on failure. On success it returns once the new process waits for
    // input or a time limit passes, so the window is looked up right after it.
    if (WinExec(command.c_str(), SW_SHOW) <= 31)
        return nullptr;
    std::string name = kTolvoNamePrefix + std::to_string(number);
    HWND tolvo = FindWindowA(kTolvoClassName, name.c_str());
    if (tolvo) {
        PostMessageA(tolvo, kTolvoAttach, 0, reinterpret_cast<LPARAM>(view));
        PostMessageA(tolvo, kTolvoSize, kTolvoThumbnailSize, reinterpret_cast<LPARAM>(view));
    }
    return tolvo;
}

void Measure(const std::vector<std::string>& paths, int workers) {
    HWND view = CreateWindowA("TolvoBenchView", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    VexVMPrologue(view);
    HWND tolvo = StartTolvo(view, workers);
    if (!tolvo) {
        fprintf(stderr, "Tolvo did not start\n");
        return;
    }
    std::string block = RequestBlock(paths);
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    VexVMPostMessage(view, tolvo, kTolvoRequest, 0, 0, block.data(), static_cast<DWORD>(block.size()));
    size_t replies = 0, thumbnails = 0;
    MSG message;
    // 600000 ms is ten minutes for each reply, not for the whole batch. When it passes, the loop
    // ends and the rate printed below counts only the replies that came.
    while (replies < paths.size() && WaitForPostedMessage(view, kTolvoReply, 600000, &message)) {
        VexVMRecord* record = nullptr;
        if (VexVMTranslateMessage(view, kTolvoReply, message.wParam, message.lParam, &record)) {
            ++replies;
            // A reply that is only as long as the path field has no thumbnail.
            thumbnails += record->length > static_cast<DWORD>(kTolvoReplyPathSize);
            RasFree(record);
        }
    }
    QueryPerformanceCounter(&end);
    double seconds = static_cast<double>(end.QuadPart - start.QuadPart) / frequency.QuadPart;
    printf("%2d worker%s: %zu thumbnails of %zu pictures in %.2f s, %.1f thumbnails per second\n", workers,
           workers == 1 ? " " : "s", thumbnails, paths.size(), seconds, replies / seconds);
    // The detach names the view by its handle, so it is posted before that window is destroyed.
    PostMessageA(tolvo, kTolvoDetach, 0, reinterpret_cast<LPARAM>(view));
    VexVMEpilogue(view);
    DestroyWindow(view);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "tolvo_bench FOLDER [workers...]\n");
        return 2;
    }
    std::string folder = argv[1];
    std::vector<std::string> paths;
    WIN32_FIND_DATAA found;
    HANDLE listing = FindFirstFileA((folder + "\\*.jpg").c_str(), &found);
    if (listing != INVALID_HANDLE_VALUE) {
        // FindFirstFileA has already filled in the first match, so it is used before the next is
        // asked for. cFileName holds no folder, which is why the folder is put in front.
        do
            paths.push_back(folder + "\\" + found.cFileName);
        while (FindNextFileA(listing, &found));
        FindClose(listing);
    }
    if (paths.empty()) {
        fprintf(stderr, "no JPEG in %s\n", folder.c_str());
        return 1;
    }
    // Measure creates its windows from this class, so it is registered before the first run.
    // DefWindowProcA is enough because the replies are taken straight from the queue and not
    // dispatched.
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "TolvoBenchView";
    RegisterClassA(&windowClass);
    std::vector<int> counts;
    for (int i = 2; i < argc; ++i)
        counts.push_back(atoi(argv[i]));
    if (counts.empty()) {
        SYSTEM_INFO system;
        GetSystemInfo(&system);
        counts = {1, static_cast<int>(system.dwNumberOfProcessors)};
    }
    // A count below 1, such as the 0 that atoi gives for text that is no number, runs as one
    // worker.
    for (int workers : counts)
        Measure(paths, workers < 1 ? 1 : workers);
    return 0;
}
