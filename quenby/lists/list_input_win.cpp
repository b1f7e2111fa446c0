#include "quenby/lists/list_input.h"

#include <string.h>

#include "common/path_separator.h"
#include "outside/bitmill/bitmill.h"
#include "outside/dragkit/dragkit.h"
#include "quenby/commands/cursors.h"
#include "quenby/commands/scoped_gdi.h"
#include "quenby/lists/drop_file_block.h"
#include "quenby/lists/list_operations.h"
#include "quenby/lists/list_paint.h"
#include "quenby/lists/list_selection.h"
#include "quenby/lists/list_services.h"

namespace {

// The toolbar position of View, which a double click on a result runs.
constexpr int kViewCommand = 5;
constexpr char kDragCursorName[] = "DoDragCur";
// With Ctrl a drag needs a 3-pixel movement; without, any movement counts.
constexpr int kCtrlDragDistance = 3;
constexpr int kHoverTextSize = kPathBufferSize + 128;

bool AcceptsInput(const ResultList* list) {
    return list->kind == kGroupListKind || list->enabled;
}

bool IsItem(const ResultList* list, int index) {
    return index >= 0 && index < list->count;
}

// Shift from the message, so a press made by the keyboard carries it;
// Ctrl as the keyboard holds it.
SelectionKeys KeysOf(WPARAM keys) {
    return SelectionKeys{(keys & MK_SHIFT) != 0, GetKeyState(VK_CONTROL) < 0};
}

ListPoint ToDocument(const ResultList* list, int x, int y) {
    return ListPoint{x, y + list->geometry.scrollY};
}

void RefreshTools() {
    const ListViewServices& services = GetListViewServices();
    if (services.refreshToolButtons)
        services.refreshToolButtons();
}

void EraseBand(ResultList* list, HWND view) {
    if (!list->interaction.bandShown)
        return;
    ScopedWindowDC dc(view);
    if (dc.get())
        DrawRubberBand(list, dc.get(), list->interaction.bandStart, list->interaction.bandEnd, false);
}

// The group list selects by its pointer alone and draws no band.
void DrawBand(ResultList* list, HWND view, ListPoint start, ListPoint end) {
    if (list->kind == kGroupListKind)
        return;
    ScopedWindowDC dc(view);
    if (dc.get())
        DrawRubberBand(list, dc.get(), start, end, true);
}

void ClickAt(ResultList* list, ListPoint point, WPARAM keys) {
    ListInteraction& s = list->interaction;
    s.anchor = ClickSelection(list, s.anchor, point, s.doubleClick != 0, KeysOf(keys));
    RedrawChangedFrames(list);
}

void ShowHoverText(ResultList* list, int x, int y) {
    const ListViewServices& services = GetListViewServices();
    if (!services.setStatusText)
        return;
    char text[kHoverTextSize] = "";
    int index = ItemAtPoint(*list, ToDocument(list, x, y));
    if (index >= 0) {
        const ResultItem& item = list->items[index];
        char sizeText[64] = "", dateText[64] = "";
        if (services.formatSizeText)
            services.formatSizeText(sizeText, sizeof(sizeText), item.fileSize);
        if (services.formatDateText)
            services.formatDateText(item.writeTime, dateText, sizeof(dateText));
        FormatHoverText(*list, index, sizeText, dateText, text, sizeof(text));
    }
    services.setStatusText(text);
}

void ShowPointerCursor(ResultList* list, WPARAM keys, int x, int y) {
    int index = ItemAtPoint(*list, ToDocument(list, x, y));
    bool overDragArea = !(keys & (MK_LBUTTON | MK_RBUTTON)) && index >= 0 && IsInDragArea(list->geometry, index, x, y);
    SetCursorById(overDragArea ? GetCursorId(0, kDragCursorName) : GetCursorId(1, IDC_ARROW));
}

// While the button is held above or below the view, scrolls one row and
// moves the pointer with the content, so it stays on the same item.
void AutoScroll(ResultList* list, HWND view, int x, int* y) {
    const ListGeometry& g = list->geometry;
    int rowsInView = (2 * g.viewHeight) / g.rowHeight;
    int edge = g.rowHeight * (rowsInView > 2 ? rowsInView : 2) / 2;
    int rows = (list->count + g.columns - 1) / g.columns;
    int document = *y + g.scrollY;
    if (!(*y < 0 || *y > edge) || document <= 0 || document >= g.rowHeight * rows)
        return;
    int before = g.scrollY;
    SendMessageW(view, WM_VSCROLL, *y < 0 ? SB_LINEUP : SB_LINEDOWN, 0);
    int moved = before - list->geometry.scrollY;
    if (!moved)
        return;  // at the end already: the content stayed, so does the pointer
    *y += moved;
    POINT screen = {x, *y};
    ClientToScreen(view, &screen);
    SetCursorPos(screen.x, screen.y);
}

// Drags the selected files out; after a drop the list is checked against
// the disk, since the files may have been moved away.
void DragSelectionOut(ResultList* list, HWND view) {
    void* block = BuildSelectionDropBlock(*list);
    if (!block)
        return;
    ReleaseCapture();
    int dropped = CDDragSetFiles(view, &block);
    RasFree(block);
    ListInteraction& s = list->interaction;
    // The drag's own loop took the release; the press is over.
    if (dropped || GetKeyState(VK_LBUTTON) >= 0) {
        s.deferred = 0;
        s.captured = 0;
    }
    if (dropped)
        RefreshList(list);
}

bool PressLiesInDragArea(const ResultList* list) {
    const ListPoint& press = list->interaction.pressPoint;
    int index = ItemAtPoint(*list, press);
    return index >= 0 && IsInDragArea(list->geometry, index, press.x, press.y - list->geometry.scrollY);
}

void MoveWithButtonHeld(ResultList* list, HWND view, WPARAM keys, int x, int y) {
    ListInteraction& s = list->interaction;
    ListPoint point = ToDocument(list, x, y);
    long dx = point.x - s.pressPoint.x, dy = point.y - s.pressPoint.y;
    long d2 = dx * dx + dy * dy;
    if (d2 > 0 && PressLiesInDragArea(list)) {
        if (KeysOf(keys).ctrl && d2 < kCtrlDragDistance * kCtrlDragDistance)
            return;
        CommitBand(list);
        RedrawChangedFrames(list);
        if (CountSelectedItems(*list) > 0)
            DragSelectionOut(list, view);
        return;
    }
    if (s.deferred) {
        s.deferred = 0;
        ClickAt(list, point, keys);
    } else {
        ClearBand(list);
        MarkBand(list, s.anchor, point, KeysOf(keys).shift);
        RedrawChangedFrames(list);
    }
    DrawBand(list, view, s.anchor, point);
}

// Copies an item's path, borrowed from the list, which the call that
// follows may change.
void CopyItemPath(const ResultList* list, int index, char* path) {
    path[0] = '\0';
    if (IsItem(list, index) && strlen(list->items[index].path) < kPathBufferSize)
        memcpy(path, list->items[index].path, strlen(list->items[index].path) + 1);
}

// The group list's release: a double click opens the picture; every
// release shows the group of the picture under the pointer in the result
// list, or all groups beside the pictures.
void ReleaseInGroupList(ResultList* list, WPARAM keys, ListPoint point) {
    ListInteraction& s = list->interaction;
    char path[kPathBufferSize];
    CopyItemPath(list, ItemAtPoint(*list, point), path);
    const ListViewServices& services = GetListViewServices();
    if (s.doubleClick) {
        s.doubleClick = 0;
        if (path[0] && services.openWithShell)
            services.openWithShell(path);
    } else {
        MarkBand(list, s.anchor, point, KeysOf(keys).shift);
        CommitBand(list);
        RedrawChangedFrames(list);
    }
    RefreshTools();
    if (services.selectGroup)
        services.selectGroup(path);
}

void StepByKeyboard(ResultList* list, HWND view, int dx, int dy) {
    ListInteraction& s = list->interaction;
    KeyboardStep step = PlanKeyboardStep(*list, s.lastPoint, dx, dy);
    if (!step.moves)
        return;
    WPARAM keys = MK_LBUTTON | (GetKeyState(VK_SHIFT) < 0 ? MK_SHIFT : 0);
    ListPoint q = step.press;
    s.synthesized = 1;
    SendMessageW(view, WM_LBUTTONDOWN, keys, MAKELPARAM(q.x, q.y));
    int before = list->geometry.scrollY;
    SendMessageW(view, WM_MOUSEMOVE, keys, MAKELPARAM(q.x + 1, q.y));
    // A target above or below the view was scrolled in by the move: the
    // release lands where the target is now.
    q.y += before - list->geometry.scrollY;
    s.lastPoint = q;
    SendMessageW(view, WM_LBUTTONUP, keys, MAKELPARAM(q.x, q.y));
    s.synthesized = 0;
}

int QUENBY_CALL RefuseDroppedFiles(HWND, HDROP, int, int, void*) {
    return 0;
}

}  // namespace

bool OnListKeyDown(ResultList* list, HWND view, WPARAM key) {
    if (!AcceptsInput(list))
        return true;
    switch (key) {
        case VK_RETURN: {
            const ListViewServices& services = GetListViewServices();
            if (services.runDefaultCommand)
                services.runDefaultCommand();
            return true;
        }
        case VK_LEFT:
            StepByKeyboard(list, view, -1, 0);
            return true;
        case VK_UP:
            StepByKeyboard(list, view, 0, -1);
            return true;
        case VK_RIGHT:
            StepByKeyboard(list, view, 1, 0);
            return true;
        case VK_DOWN:
            StepByKeyboard(list, view, 0, 1);
            return true;
    }
    return false;
}

LRESULT OnListMouseMove(ResultList* list, HWND view, WPARAM keys, int x, int y) {
    if (!AcceptsInput(list))
        return 1;
    if (keys == 0)
        ShowHoverText(list, x, y);
    EraseBand(list, view);
    ShowPointerCursor(list, keys, x, y);
    ListInteraction& s = list->interaction;
    if (!s.captured || (x == s.lastPoint.x && y == s.lastPoint.y))
        return 1;
    s.lastPoint = ListPoint{x, y};
    AutoScroll(list, view, x, &y);
    if (keys & MK_LBUTTON)
        MoveWithButtonHeld(list, view, keys, x, y);
    return 1;
}

LRESULT OnListLeftButtonDown(ResultList* list, HWND view, WPARAM keys, int x, int y) {
    if (!AcceptsInput(list))
        return 1;
    ListInteraction& s = list->interaction;
    const ListGeometry& g = list->geometry;
    s.lastPoint = ListPoint{x, y};
    ListPoint point = ToDocument(list, x, y);
    // The item of the previous press. (Comparing with the anchor would do
    // without Shift only: a Shift-click leaves the anchor where it was, and
    // any quick Shift-click would open the files.)
    int previousIndex = HitTestCell(g, s.pressPoint.x, s.pressPoint.y - g.scrollY).index;
    CellHit hit = HitTestCell(g, x, y);
    SetFocus(view);
    s.captured = 1;
    SetCapture(view);
    s.doubleClick = 0;
    if (!s.synthesized) {
        // The class has no double-click style: two presses on the same item
        // within the system's double-click time make one.
        unsigned time = static_cast<unsigned>(GetMessageTime());
        s.doubleClick = time - s.lastClickTime <= GetDoubleClickTime() && hit.onItem && previousIndex == hit.index &&
                        IsItem(list, hit.index);
        s.lastClickTime = time;
    }
    if (!s.doubleClick && hit.onItem && IsItem(list, hit.index) && (list->items[hit.index].flags & kItemSelected))
        s.deferred = 1;
    else
        ClickAt(list, point, keys);
    s.pressPoint = point;
    return 1;
}

LRESULT OnListLeftButtonUp(ResultList* list, HWND view, WPARAM keys, int x, int y) {
    if (!AcceptsInput(list))
        return 1;
    ListInteraction& s = list->interaction;
    if (!s.captured)
        return 1;
    s.captured = 0;
    ReleaseCapture();
    EraseBand(list, view);
    ListPoint point = ToDocument(list, x, y);
    if (s.deferred) {
        ClickAt(list, point, keys);
        s.deferred = 0;
    }
    RefreshTools();
    if (list->kind == kGroupListKind) {
        ReleaseInGroupList(list, keys, point);
        return 1;
    }
    if (s.doubleClick) {
        const ListViewServices& services = GetListViewServices();
        if (services.executeToolCommand)
            services.executeToolCommand(kViewCommand);
        s.doubleClick = 0;
        RefreshTools();
        return 1;
    }
    MarkBand(list, s.anchor, point, KeysOf(keys).shift);
    CommitBand(list);
    RedrawChangedFrames(list);
    RefreshTools();
    return 1;
}

LRESULT OnListOtherButtonUp(ResultList* list, HWND view, bool right, WPARAM keys, int x, int y) {
    if (!AcceptsInput(list))
        return 1;
    ListInteraction& s = list->interaction;
    ListPoint point = ToDocument(list, x, y);
    SetFocus(view);
    if (s.captured) {
        s.doubleClick = 0;
        s.captured = 0;
        ReleaseCapture();
        EraseBand(list, view);
        if (s.deferred) {
            ClickAt(list, point, keys);
            s.deferred = 0;
        }
    }
    RefreshTools();
    if (!right)
        return 1;
    const ListViewServices& services = GetListViewServices();
    int index = ItemAtPoint(*list, point);
    bool onSelected = index >= 0 && (list->items[index].flags & kItemSelected);
    if (list->kind == kGroupListKind) {
        // Only a selected picture has a menu; the selection stays.
        char path[kPathBufferSize];
        CopyItemPath(list, index, path);
        if (onSelected && path[0] && services.showGroupMenu)
            services.showGroupMenu(view, x, y, path);
        return 1;
    }
    if (!onSelected) {
        ClearItemSelection(list);
        RedrawChangedFrames(list);
        RefreshTools();
    }
    if (services.showCommandMenu)
        services.showCommandMenu(view, x, y);
    return 1;
}

void AcceptListDrops(HWND view) {
    CDDragAcceptFiles(view, RefuseDroppedFiles, RefuseDroppedFiles, nullptr);
}

void UnacceptListDrops(HWND view) {
    CDDragUnacceptFiles(view);
}
