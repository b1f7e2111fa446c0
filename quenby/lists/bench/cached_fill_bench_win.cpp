// cached_fill_bench [count, default 500]: how long the result list takes,
// for a folder whose thumbnail cache holds every picture, from the first
// item added to every visible cell painted. The count text is set after
// each add, as the panel does. Needs a display (DISPLAY under Wine). Not a
// test.

#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "common/bmif_header.h"
#include "folderkit/folderkit.h"
#include "outside/bitmill/bitmill.h"
#include "quenby/commands/image_store.h"
#include "quenby/lists/bench/bench_timing.h"
#include "quenby/lists/list_operations.h"
#include "quenby/lists/list_services.h"
#include "quenby/lists/list_view.h"
#include "testsupport/bmp_bytes.h"

namespace {

// Global because the count callback receives no window.
HWND gCountText;

void ShowCount(ListKind, int count) {
    char text[64];
    snprintf(text, sizeof text, "Result images ( %d files )", count);
    SetWindowTextA(gCountText, text);
}

// A folder of count pictures and a cache holding a 104 x 78 thumbnail of each.
bool MakeCachedFolder(const std::string& folder, int count) {
    // The result is not checked, as the folder may remain from an earlier run; the program does
    // not remove it, and its pictures are written over.
    CreateDirectoryA(folder.c_str(), nullptr);
    void* cache = RasSamnairOpen(folder.c_str(), 1);
    if (!cache)
        return false;
    for (int i = 0; i < count; ++i) {
        char name[32];
        // Must match the pattern main uses to list the files, or the paths would name no picture.
        snprintf(name, sizeof name, "photo%04d.bmp", i);
        std::string path = folder + "\\" + name;
        // The colours shift with i, so neighbouring files differ; values above 255 wrap around.
        std::string bytes = BmpBytes(64, 48, [i](int x, int y) {
            return Rgb{static_cast<uint8_t>(x * 4 + i), static_cast<uint8_t>(y * 5), static_cast<uint8_t>(i * 7)};
        });
        FILE* file = fopen(path.c_str(), "wb");
        if (!file || fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
            return false;
        fclose(file);
        VexFileStatus status;
        // Read after fclose, since buffered bytes may not have reached the file before it. The
        // cache entry carries this write time and size.
        VexGetFileStatus(path.c_str(), &status);
        void* thumbnail = RasCreateSameParamBMIF(nullptr, 0, 104, 78, 24);
        // 312 is 104 pixels of 3 bytes, already a multiple of 4, so the rows have no padding. One
        // repeated byte gives an even grey: picture 7 gets 259 & 255 = 3.
        memset(static_cast<unsigned char*>(thumbnail) + BmifPixelOffset(0), (i * 37) & 0xFF, 312 * 78);
        if (!RasSamnairPut2(0, cache, name, status.writeTime, uint32_t(status.size), 4000, 3000, BITMILL_TYPE_JPEG, 0,
                            0, 1, 0, 1, thumbnail))
            return false;
    }
    return RasSamnairClose(cache, folder.c_str(), BITMILL_TYPE_THUMBNAIL_CACHE, 1) == 1;
}

}  // namespace

int main(int argc, char** argv) {
    int count = argc > 1 ? atoi(argv[1]) : 500;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    InitImageStore(instance);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ResultListWndProc;
    wc.hInstance = instance;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kResultListClassName;
    RegisterClassA(&wc);
    // Visible, because UpdateWindow paints nothing in a hidden window and the time would then
    // leave out the painting.
    HWND host = CreateWindowA("STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 900, 700, nullptr, nullptr, instance, nullptr);
    gCountText = CreateWindowA("STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 20, host, nullptr, instance, nullptr);
    HWND view = CreateWindowA(kResultListClassName, "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL, 0, 24, 870, 620,
                              host, nullptr, instance, nullptr);
    if (!view) {
        fprintf(stderr, "no window (is there a display?)\n");
        return 1;
    }
    ListViewServices services = {};
    services.reportCount = ShowCount;
    SetListViewServices(services);

    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    std::string folder = std::string(temp) + "quenby-cached-fill";
    // Made before the clock starts, so that writing the files and the cache is not timed.
    if (!MakeCachedFolder(folder, count)) {
        fprintf(stderr, "the cached folder could not be made\n");
        return 1;
    }
    ResultList* list = GetResultList();
    // Three rounds over the same files show how far the time varies; the first can include costs
    // of first use.
    for (int round = 0; round < 3; ++round) {
        ClearList(list, view);
        // Paints the emptied view now, so that clearing does not count towards the round.
        UpdateWindow(view);
        LARGE_INTEGER start = Now();
        for (int i = 0; i < count; ++i) {
            char path[MAX_PATH];
            snprintf(path, sizeof path, "%s\\photo%04d.bmp", folder.c_str(), i);
            // Scores fall by 0.1 per item, from 99.0 to 49.1 for 500 items, so the items arrive
            // with the best result first.
            AddListItem(list, view, path, 99.0 - i * 0.1);
        }
        // No message loop runs here, so this call delivers the outstanding WM_PAINT before the
        // clock is read.
        UpdateWindow(view);
        LARGE_INTEGER end = Now();
        // Counted after the clock stops. A number below count tells that some items got no
        // thumbnail, and the time is then not that of a fully cached folder.
        int shown = 0;
        for (int i = 0; i < list->count; ++i)
            shown += (list->items[i].flags & kItemHasThumbnail) != 0;
        printf("%d pictures from their cache: listed and every visible cell painted in %.0f ms (%d thumbnails)\n",
               count, Milliseconds(start, end), shown);
    }
    DestroyWindow(host);
    return 0;
}
