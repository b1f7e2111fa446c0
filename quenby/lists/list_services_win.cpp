/*
 * Keeps one copy of the service table, with null entries until it is set, and finds the list font
 * through it.
 */
#include "quenby/lists/list_services.h"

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
