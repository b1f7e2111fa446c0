#include "quenby/shell/group_selection.h"

#include <stdio.h>
#include <string.h>

#include "quenby/shell/group_key.h"
#include "quenby/shell/hit_store.h"
#include "quenby/shell/search_panel.h"
#include "quenby/shell/ui_services.h"
#include "quenby/shell/view_links.h"

namespace {

void AddStoredResults(const HitGroup& group) {
    for (int i = 0; i < group.entryCount; i++) {
        ResultListAddItem(group.entries[i].path, group.entries[i].score);
    }
}

}  // namespace

void FillResultsFromGroups() {
    SearchTab* record = GetSearchTab(kSearchAllTab);
    if (record->groupCount == 0) {
        return;
    }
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
    if (strlen(path) >= sizeof(record->path)) {
        return;
    }
    if (SameGroupKey(path, record->path)) {
        return;
    }
    snprintf(record->path, sizeof(record->path), "%s", path);
    ResultListCancelThumbnails();
    ResultListClear();
    ShowResultCount(SearchPanelWindow(), 0);
    RefreshToolButtons();
    FillResultsFromGroups();
}
