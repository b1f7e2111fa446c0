#include <ole2.h>

#include "outside/dragkit/dragkit.h"

// Set while this library holds an OLE initialisation of the thread.
static int gOleStarted = 0;

int QUENBY_CALL ClipAndDragInitialize(void*, void*, void*, void*, int) {
    if (gOleStarted) {
        return 1;
    }
    HRESULT result = OleInitialize(nullptr);
    // S_FALSE: already initialised on this thread; it still needs its
    // matching uninitialise.
    if (FAILED(result)) {
        return 0;
    }
    gOleStarted = 1;
    return 1;
}

void QUENBY_CALL ClipAndDragEpilogue(void) {
    if (gOleStarted) {
        OleUninitialize();
        gOleStarted = 0;
    }
}
