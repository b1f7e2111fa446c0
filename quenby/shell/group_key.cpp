/*
 * Compares group keys with ASCII case folded, and finds the stored group that a tab's path
 * selects.
 */
#include "quenby/shell/group_key.h"

#include <string.h>

#include "quenby/lists/path_compare.h"

int SameGroupKey(const char* a, const char* b) {
    if (strlen(a) != strlen(b)) {
        return 0;
    }
    return !a[0] || ComparePathsFolded(a, b) == 0;
}

const HitGroup* FindSelectedGroup(const SearchTab& tab) {
    if (!tab.path[0]) {
        return nullptr;
    }
    const HitGroup* chosen = nullptr;
    for (int i = 0; i < tab.groupCount; i++) {
        if (tab.groups[i].key && ComparePathsFolded(tab.groups[i].key, tab.path) == 0) {
            chosen = &tab.groups[i];
        }
    }
    // The loop has no early exit, so the last match wins.
    return chosen;
}
