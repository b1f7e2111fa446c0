/*
 * Passes the calls of the search panel on to the list code, filling in which of the two lists is
 * meant. Operations that exist for both lists go to the same function and differ in the list they
 * hand over, from GetResultList or GetGroupList. No state is kept here: the window and the sort
 * order are read from the list at each call.
 */
#include "quenby/shell/view_links.h"

#include "quenby/lists/list_operations.h"
#include "quenby/lists/list_view.h"

namespace {

HWND ViewOf(const ResultList* list) {
    return static_cast<HWND>(list->window);
}

// Sorts again at once, even when neither value changed. ResortList is given no order, so both
// fields must be set before it runs.
void SetSort(ResultList* list, int sortType, int sortUp) {
    list->sortType = sortType;
    list->sortUp = sortUp;
    ResortList(list, ViewOf(list));
}

}  // namespace

LRESULT CALLBACK ResultListWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ResultListWndProc(window, message, wParam, lParam);
}

HWND ResultListWindow() {
    return ViewOf(GetResultList());
}

int ResultListAddItem(const char* path, double score) {
    return AddListItem(GetResultList(), ResultListWindow(), path, score);
}

void ResultListClear() {
    ClearList(GetResultList(), ResultListWindow());
}

void ResultListClearSelection() {
    ListClearAll(GetResultList());
}

void ResultListSetEnabled(int enabled) {
    SetListEnabled(GetResultList(), enabled);
}

int ResultListSortType() {
    return GetResultList()->sortType;
}

int ResultListSortUp() {
    return GetResultList()->sortUp;
}

void ResultListSetSort(int sortType, int sortUp) {
    SetSort(GetResultList(), sortType, sortUp);
}

LRESULT CALLBACK GroupListWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return GroupListWndProc(window, message, wParam, lParam);
}

int GroupListAddReference(const char* path) {
    ResultList* list = GetGroupList();
    // AddListItem wants a score for each item; references have none to give and all get 0.0.
    return AddListItem(list, ViewOf(list), path, 0.0);
}

void GroupListClear() {
    ResultList* list = GetGroupList();
    ClearList(list, ViewOf(list));
}

void GroupListSelectByPath(const char* path) {
    SelectListItemByPath(GetGroupList(), path);
}

int GroupListSortType() {
    return GetGroupList()->sortType;
}

int GroupListSortUp() {
    return GetGroupList()->sortUp;
}

void GroupListSetSort(int sortType, int sortUp) {
    SetSort(GetGroupList(), sortType, sortUp);
}

void ResultListCancelThumbnails() {
    CancelListThumbnails(GetResultList());
}

void GroupListCancelThumbnails() {
    CancelListThumbnails(GetGroupList());
}
