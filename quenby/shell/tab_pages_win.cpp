/*
 * Remembers which tab is current and its page window, without creating or destroying either.
 */
#include "quenby/shell/tab_pages.h"

static int gCurrentTab = -1;
static HWND gCurrentPage = nullptr;

void SetCurrentTabPage(int tab, HWND page) {
    gCurrentTab = tab;
    gCurrentPage = page;
}

int CurrentTabIndex() {
    return gCurrentTab;
}

HWND CurrentTabPage() {
    return gCurrentPage;
}
