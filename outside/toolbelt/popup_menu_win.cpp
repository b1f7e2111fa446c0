#include "outside/toolbelt/toolbelt.h"

int QUENBY_CALL VexTrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect) {
    (void)reserved;
    if (!menu || !owner) {
        return 0;
    }
    TPMPARAMS params = {};
    params.cbSize = sizeof params;
    if (rect) {
        params.rcExclude = *rect;
    }
    // The owner must be the foreground window, or a click elsewhere does not
    // close the menu; the posted null message lets the menu go away at once.
    SetForegroundWindow(owner);
    int chosen = static_cast<int>(TrackPopupMenuEx(menu, flags | TPM_RETURNCMD, x, y, owner, rect ? &params : nullptr));
    PostMessageW(owner, WM_NULL, 0, 0);
    if (chosen && !(flags & TPM_RETURNCMD)) {
        SendMessageW(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    }
    return chosen;
}
