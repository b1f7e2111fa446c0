// tolvo_bench [count] [width] [height]: starts Tolvo.exe for a hidden view,
// asks it for count BMP pictures of width x height in one batch and prints
// the time until every reply has come. Needs a display.

#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

#include <string>
#include <vector>

#include "outside/bitmill/bitmill.h"
#include "outside/relaykit/relaykit.h"
#include "quenby/lists/tolvo_link.h"
#include "tolvo/tests/bmp_fixture.h"

int main(int argc, char** argv) {
    int count = argc > 1 ? atoi(argv[1]) : 50;
    int width = argc > 2 ? atoi(argv[2]) : 1024;
    int height = argc > 3 ? atoi(argv[3]) : 768;
    if (count < 1 || width < 1 || height < 1)
        return 2;

    char folder[MAX_PATH], temp[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, folder, sizeof folder);
    std::string programFolder(folder, length);
    programFolder = programFolder.substr(0, programFolder.find_last_of('\\') + 1);
    GetTempPathA(sizeof temp, temp);
    std::string file = std::string(temp) + "tolvo_bench.bmp";
    std::string bytes = MakeBmpFile(width, height);
    FILE* out = fopen(file.c_str(), "wb");
    if (!out || fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size())
        return 3;
    fclose(out);

    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "TolvoBenchView";
    RegisterClassA(&windowClass);
    HWND view = CreateWindowA("TolvoBenchView", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                              windowClass.hInstance, nullptr);
    HWND tolvo = LinkTolvo(view, programFolder.c_str(), "");
    if (!tolvo) {
        fprintf(stderr, "Tolvo did not start\n");
        return 1;
    }
    std::vector<const char*> paths(count, file.c_str());
    DWORD blockLength = 0;
    unsigned char* block = BuildThumbnailRequestBlock(paths.data(), count, kTolvoRequestSmooth, &blockLength);
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    RequestTolvoThumbnails(view, tolvo, block, blockLength);
    RasFree(block);
    int replies = 0;
    MSG message;
    while (replies < count && GetMessageA(&message, view, kTolvoReply, kTolvoReply) > 0) {
        VexVMRecord* record = nullptr;
        if (VexVMTranslateMessage(view, kTolvoReply, message.wParam, message.lParam, &record)) {
            ++replies;
            RasFree(record);
        }
    }
    QueryPerformanceCounter(&end);
    double seconds = static_cast<double>(end.QuadPart - start.QuadPart) / frequency.QuadPart;
    printf("%d thumbnails of %d x %d pictures: %.3f s, %.2f ms each\n", replies, width, height, seconds,
           seconds * 1000 / replies);
    DetachTolvo(view, tolvo);
    DestroyWindow(view);
    DeleteFileA(file.c_str());
    return 0;
}
