#include "quenby/commands/popup_menus.h"

#include <string.h>

#include "common/path_separator.h"
#include "common/wide_text.h"
#include "outside/toolbelt/toolbelt.h"
#include "quenby/commands/command_context.h"
#include "quenby/commands/file_commands.h"
#include "quenby/commands/menu_items.h"
#include "quenby/commands/tool_table.h"
#include "quenby/commands/toolbar.h"
#include "quenby/lists/list_operations.h"
#include "quenby/lists/list_view.h"

namespace {

constexpr int kMenuTextSize = 128;

// A popup menu of the items; null when it cannot be made.
HMENU BuildMenu(const MenuItem* items, int count) {
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return nullptr;
    for (int i = 0; i < count; ++i) {
        if (items[i].separator) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        wchar_t text[kMenuTextSize];
        if (!TextToWide(items[i].text, text, kMenuTextSize))
            text[0] = 0;
        UINT state = items[i].grayed ? MF_GRAYED : MF_ENABLED;
        AppendMenuW(menu, MF_STRING | state, static_cast<UINT_PTR>(items[i].id), text);
    }
    return menu;
}

// Shows the menu at the owner's client point and answers the chosen id, 0
// for Cancel, a dismissed menu or one that could not be shown.
int TrackMenu(const MenuItem* items, int count, HWND owner, int x, int y) {
    HMENU menu = BuildMenu(items, count);
    if (!menu)
        return 0;
    POINT point = {x, y};
    ClientToScreen(owner, &point);
    int chosen = VexTrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x, point.y, 0, owner, nullptr);
    DestroyMenu(menu);
    return chosen;
}

// While a file command lets messages through (an opened file settling),
// the menus stay open to the user; only the items that would start a
// second file command are greyed.
void GreyItemsActingOnFiles(MenuItem* items, int count, bool (*actsOnFiles)(int id)) {
    if (!IsFileCommandRunning())
        return;
    for (int i = 0; i < count; ++i) {
        if (!items[i].separator && items[i].id > 0 && actsOnFiles(items[i].id))
            items[i].grayed = 1;
    }
}

bool CommandActsOnFiles(int id) {
    return DescribeTool(id - 1).actsOnFiles != 0;
}

bool IsDeleteItem(int id) {
    return id == kSourceMenuDelete;
}

bool IsGroupDeleteItem(int id) {
    return id == kGroupMenuDelete;
}

// A private copy of a borrowed path; false when it is absent or too long.
bool CopyPath(const char* path, char* copy) {
    if (!path || !path[0] || strlen(path) >= kPathBufferSize)
        return false;
    memcpy(copy, path, strlen(path) + 1);
    return true;
}

}  // namespace

void SetToolLabels() {
    StoreToolLabels(CommandsInJapanese());
}

void ShowCommandMenu(HWND owner, int x, int y) {
    MenuItem items[kMaxMenuItems];
    int count = CommandMenuItems(ListSelectedCount(GetResultList()), CommandsInJapanese(), items);
    GreyItemsActingOnFiles(items, count, CommandActsOnFiles);
    int chosen = TrackMenu(items, count, owner, x, y);
    if (chosen > 0)
        ExecuteToolCommand(chosen - 1);
}

void ShowSourceMenu(HWND owner, int x, int y, const char* sourcePath) {
    char path[kPathBufferSize];
    if (!CopyPath(sourcePath, path))
        return;
    MenuItem items[kMaxMenuItems];
    int count = SourceMenuItems(CommandsInJapanese(), items);
    GreyItemsActingOnFiles(items, count, IsDeleteItem);
    if (TrackMenu(items, count, owner, x, y) == kSourceMenuDelete)
        DeleteOneFile(path);
}

void ShowGroupMenu(HWND owner, int x, int y, const char* picturePath) {
    char path[kPathBufferSize];
    if (!CopyPath(picturePath, path))
        return;
    MenuItem items[kMaxMenuItems];
    int count = GroupMenuItems(CommandsInJapanese(), items);
    GreyItemsActingOnFiles(items, count, IsGroupDeleteItem);
    switch (TrackMenu(items, count, owner, x, y)) {
        case kGroupMenuChangeSource:
            PostSourceChange(path);
            break;
        case kGroupMenuDelete:
            DeleteOneFile(path);
            RefreshList(GetGroupList());
            break;
    }
}
