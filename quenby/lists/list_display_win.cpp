/*
 * Reads the screen depth and the two type codes into one static record and answers from it.
 * OpenListDisplay forces a fresh reading, while the value getters read by themselves if none has
 * happened yet. Only OpenListDisplay opens the handle, so ListDrawDib can answer null.
 */
#include "quenby/lists/list_display.h"

#include <windows.h>

#include <vfw.h>

#include "outside/bitmill/bitmill.h"
#include "quenby/commands/screen.h"

namespace {

struct ListDisplay {
    bool read;
    int screenBits;
    int gifType;
    int tiffType;
    HDRAWDIB drawDib;
};

ListDisplay gDisplay;

void ReadDisplay() {
    if (gDisplay.read)
        return;
    int depth = GetScreenDepth();
    // A depth of 0 counts as 24 bits.
    gDisplay.screenBits = depth ? depth : 24;
    gDisplay.gifType = GetRasFileType("*.GIF", 0);
    gDisplay.tiffType = GetRasFileType("*.TIF", 0);
    gDisplay.read = true;
}

}  // namespace

void OpenListDisplay() {
    gDisplay.read = false;
    ReadDisplay();
    // A handle already open is kept, even when the new depth is not 8.
    if (gDisplay.screenBits == 8 && !gDisplay.drawDib)
        gDisplay.drawDib = DrawDibOpen();
}

void CloseListDisplay() {
    if (gDisplay.drawDib) {
        DrawDibClose(gDisplay.drawDib);
        gDisplay.drawDib = nullptr;
    }
}

void* ListDrawDib() {
    return gDisplay.drawDib;
}

int ListScreenBits() {
    ReadDisplay();
    return gDisplay.screenBits;
}

int GifFileType() {
    ReadDisplay();
    return gDisplay.gifType;
}

int TiffFileType() {
    ReadDisplay();
    return gDisplay.tiffType;
}
