// Prints how long the result list view takes to paint under the current
// display: a full repaint of a page of thumbnails, a one-row wheel scroll,
// and the addition of items. Needs a display (DISPLAY under Wine).

#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <string>

#include "common/bmif_header.h"
#include "outside/bitmill/bitmill.h"
#include "quenby/commands/image_store.h"
#include "quenby/commands/stretch_draw.h"
#include "quenby/lists/bench/bench_timing.h"
#include "quenby/lists/list_operations.h"
#include "quenby/lists/list_view.h"

namespace {

void GiveThumbnail(ResultList* list, int index, int w, int h) {
    void* block = RasCreateSameParamBMIF(nullptr, 0, w, h, 24);
    if (!block)
        return;
    // Rows are padded to a multiple of 4 bytes: a width of 104 gives 312 bytes as it is, while 105
    // would give 315, rounded up to 316.
    memset(static_cast<unsigned char*>(block) + BmifPixelOffset(0), (index * 37) & 0xFF,
           static_cast<size_t>(((w * 3 + 3) & ~3) * h));
    ResultItem& item = list->items[index];
    // The pool stores the picture and the call fills in the item's thumbnail size; the block
    // remains this function's and is freed below.
    item.imageId = AddImageFromBlock(list->poolId, 0, block, &item.thumbWidth, &item.thumbHeight);
    item.flags |= kItemHasThumbnail;
    RasFree(block);
}

}  // namespace

int main(int argc, char** argv) {
    int count = argc > 1 ? atoi(argv[1]) : 500;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    InitImageStore(instance);
    SetBandingMode(1);
    WNDCLASSA wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ResultListWndProc;
    wc.hInstance = instance;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kResultListClassName;
    RegisterClassA(&wc);
    HWND view = CreateWindowExA(0, kResultListClassName, "", WS_POPUP | WS_VISIBLE | WS_BORDER, 0, 0, 870, 620, nullptr,
                                nullptr, instance, nullptr);
    if (!view) {
        fprintf(stderr, "no window (is there a display?)\n");
        return 1;
    }
    ResultList* list = GetResultList();

    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    std::string path = std::string(folder) + "quenby_paint_bench.jpg";
    FILE* file = fopen(path.c_str(), "wb");
    // One byte is enough: the file only has to exist so that its status can be read. Every item
    // names this same file.
    if (file) {
        fputs("x", file);
        fclose(file);
    }
    LARGE_INTEGER start = Now();
    // Scores run from 50 to 99 and then repeat, so item 50 has the same score as item 0.
    for (int i = 0; i < count; ++i)
        AddListItem(list, view, path.c_str(), 50.0 + i % 50);
    double addMs = Milliseconds(start, Now());
    // A second list without a window times the record alone; what addMs has beyond this is roughly
    // the share of the view.
    ResultList model;
    InitResultList(&model, kResultListKind);
    start = Now();
    for (int i = 0; i < count; ++i)
        AppendResultItem(&model, path.c_str(), 1.0);
    double appendMs = Milliseconds(start, Now());
    ReleaseResultItems(&model);
    start = Now();
    for (int i = 0; i < count; ++i) {
        list->barSet = 0;  // as when the range changes
        SetListScrollBar(list);
    }
    double barMs = Milliseconds(start, Now());
    // Given straight to the items, after adding has been timed and before the repaints that are to
    // draw them.
    for (int i = 0; i < count; ++i)
        GiveThumbnail(list, i, 104, 78);

    const int rounds = 20;
    start = Now();
    for (int r = 0; r < rounds; ++r) {
        // The whole view is marked for erasing and painting, and UpdateWindow paints it at once,
        // as there is no message loop to do it later.
        InvalidateRect(view, nullptr, TRUE);
        UpdateWindow(view);
    }
    // GDI may hold drawing calls back in a batch; flushing brings them into the measured time.
    GdiFlush();
    double repaintMs = Milliseconds(start, Now()) / rounds;

    start = Now();
    for (int r = 0; r < rounds; ++r) {
        // The negative delta in the high word is one wheel notch downwards. A short list can reach
        // its end before the 20 rounds are over, and the average then includes scrolls that move
        // nothing.
        SendMessageA(view, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
        UpdateWindow(view);
    }
    GdiFlush();
    double scrollMs = Milliseconds(start, Now()) / rounds;

    printf("%d items, %d columns, %d per page\n", count, list->geometry.columns, list->geometry.perPage);
    printf("add one item (with its cell painted): %.3f ms\n", addMs / count);
    printf("  the record alone (file status):     %.3f ms\n", appendMs / count);
    printf("setting the scroll bar (a change):    %.3f ms\n", barMs / count);
    printf("full repaint of the view:             %.2f ms\n", repaintMs);
    printf("one-row wheel scroll with repaint:    %.2f ms\n", scrollMs);
    DestroyWindow(view);
    DeleteFileA(path.c_str());
    return 0;
}
