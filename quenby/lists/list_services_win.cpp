#include "quenby/lists/list_services.h"

#include "quenby/commands/cursors.h"

static ListViewServices gServices;

void SetListViewServices(const ListViewServices& services) {
    gServices = services;
}

const ListViewServices& GetListViewServices() {
    return gServices;
}

HFONT ListFont() {
    HFONT font = gServices.makeListFont ? gServices.makeListFont() : nullptr;
    return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void FlashWaitCursor() {
    SetCursorById(GetCursorId(1, IDC_WAIT));
    RestoreCursor();
}
