#include "quenby/shell/group_selection.h"

#include <stdio.h>
#include <string.h>

#include "quenby/lists/path_compare.h"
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
    const HitGroup* chosen = nullptr;
    if (record->path[0]) {
        // Keys are unique per run; should two match, the later one counts.
        for (int i = 0; i < record->groupCount; i++) {
            if (ComparePathsFolded(record->groups[i].key, record->path) == 0) {
                chosen = &record->groups[i];
            }
        }
    }
    if (chosen) {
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
    if (strlen(path) == strlen(record->path) && (!path[0] || ComparePathsFolded(path, record->path) == 0)) {
        return;
    }
    snprintf(record->path, sizeof(record->path), "%s", path);
    ResultListCancelThumbnails();
    ResultListClear();
    ShowResultCount(SearchPanelWindow(), 0);
    RefreshToolButtons();
    FillResultsFromGroups();
}
