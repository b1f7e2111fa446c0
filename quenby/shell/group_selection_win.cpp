/*
 * Keeps the result list in step with the search-all store. The selected key in the tab record's
 * path decides what is shown: FillResultsFromGroups only reads it, SelectGroup changes it, and
 * DropGoneHits may clear it. Filling appends to the list, so both callers here empty the list
 * first.
 */
#include "quenby/shell/group_selection.h"

#include <stdio.h>
#include <string.h>

#include "folderkit/folderkit.h"
#include "quenby/commands/toolbar.h"
#include "quenby/lists/list_operations.h"
#include "quenby/lists/list_view.h"
#include "quenby/shell/group_key.h"
#include "quenby/shell/hit_store.h"
#include "quenby/shell/search_panel.h"
#include "quenby/shell/ui_services.h"

namespace {

void AddStoredResults(const HitGroup& group) {
    ResultList* results = GetResultList();
    for (int i = 0; i < group.entryCount; i++) {
        AddListItem(results, ListWindow(results), group.entries[i].path, group.entries[i].score);
    }
}

int FileIsThere(const char* path) {
    VexFileStatus status;
    return VexGetFileStatus(path, &status);
}

void RemoveFromGroupList(const char* key) {
    ResultList* groups = GetGroupList();
    RemoveListItem(groups, FindListItem(groups, key));
}

}  // namespace

void DropEmptiedGroups() {
    SearchTab* record = GetSearchTab(kSearchAllTab);
    // Must be read before DropGoneHits, which clears the path when the selected group is removed.
    // A key that was set before and is empty afterwards means the group on show has gone.
    bool groupShown = record->path[0] != 0;
    int dropped = DropGoneHits(kSearchAllTab, FileIsThere, RemoveFromGroupList);
    bool shownGroupWent = dropped > 0 && groupShown && !record->path[0];
    if (!shownGroupWent) {
        return;
    }
    ResultList* results = GetResultList();
    CancelListThumbnails(results);
    ClearList(results, ListWindow(results));
    ShowResultCount(SearchPanelWindow(), 0);
    FillResultsFromGroups();
    RefreshToolButtons();
}

void FillResultsFromGroups() {
    SearchTab* record = GetSearchTab(kSearchAllTab);
    if (record->groupCount == 0) {
        return;
    }
    // A key that matches no stored group falls through to the loop, which adds every group.
    if (const HitGroup* chosen = FindSelectedGroup(*record)) {
        AddStoredResults(*chosen);
        return;
    }
    for (int i = 0; i < record->groupCount; i++) {
        AddStoredResults(record->groups[i]);
    }
}

void SelectGroup(const char* path) {
    SearchTab* record = GetSearchTab(kSearchAllTab);
    if (!path) {
        path = "";
    }
    // An overlong path is refused, because a truncated key would match no group or the wrong one.
    if (strlen(path) >= sizeof(record->path)) {
        return;
    }
    if (SameGroupKey(path, record->path)) {
        return;
    }
    // The new key has to be stored before FillResultsFromGroups runs, since that reads it to
    // choose the group.
    snprintf(record->path, sizeof(record->path), "%s", path);
    ResultList* results = GetResultList();
    CancelListThumbnails(results);
    ClearList(results, ListWindow(results));
    ShowResultCount(SearchPanelWindow(), 0);
    RefreshToolButtons();
    FillResultsFromGroups();
}
