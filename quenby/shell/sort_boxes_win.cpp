/*
 * Keeps a panel's two sort boxes and its list in step. Filling reads the order from the list into
 * the boxes; a change reads the box back, and only a real difference is written to the list and
 * followed by a re-sort. Both panels share this code and the same text tables, with forResultList
 * choosing the list.
 */
#include "quenby/shell/sort_boxes.h"

#include "quenby/lists/list_operations.h"
#include "quenby/lists/list_view.h"
#include "quenby/shell/panel_ids.h"
#include "quenby/shell/panel_texts.h"

namespace {

constexpr int kResultOrderCount = 8;
// The group list offers the first seven of the same order texts, so an index means the same order
// in both panels.
constexpr int kGroupOrderCount = 7;

void AddEntries(HWND box, const UiText* texts, int count, int selected) {
    SendMessageW(box, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < count; i++) {
        wchar_t wide[64];
        MultiByteToWideChar(CP_UTF8, 0, Pick(texts[i]), -1, wide, 64);
        SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide));
    }
    SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

}  // namespace

void FillSortBoxes(HWND panel, int forResultList) {
    const ResultList* list = forResultList ? GetResultList() : GetGroupList();
    AddEntries(GetDlgItem(panel, kSortOrderBox), kSortOrderTexts, forResultList ? kResultOrderCount : kGroupOrderCount,
               list->sortType);
    AddEntries(GetDlgItem(panel, kSortDirectionBox), kSortDirectionTexts, 2, list->sortUp ? 0 : 1);
}

void OnSortBoxChange(HWND panel, int id, int forResultList) {
    ResultList* list = forResultList ? GetResultList() : GetGroupList();
    int sortType = list->sortType;
    int sortUp = list->sortUp;
    int selection = static_cast<int>(SendDlgItemMessageA(panel, id, CB_GETCURSEL, 0, 0));
    if (id == kSortOrderBox) {
        // Without a selection the box goes back to the list's order and nothing is sorted.
        if (selection < 0) {
            SendDlgItemMessageA(panel, id, CB_SETCURSEL, static_cast<WPARAM>(sortType), 0);
            return;
        }
        if (selection == sortType) {
            return;
        }
        sortType = selection;
    } else {
        // Entry 0 is upwards, as FillSortBoxes selects it; any other result counts as downwards.
        int up = selection == 0 ? 1 : 0;
        if (up == sortUp) {
            return;
        }
        sortUp = up;
    }
    // ResortList is given only the list and its window, so the new order must be in the list
    // first.
    list->sortType = sortType;
    list->sortUp = sortUp;
    ResortList(list, ListWindow(list));
}
