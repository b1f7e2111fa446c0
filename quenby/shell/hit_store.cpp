/*
 * Holds the hits of both tabs in static records: each has a growing array of groups, and each
 * group a growing array of entries. A run opens a group and then stores hits, which go to the
 * group opened last. Counts rise only after every allocation has succeeded, so a failed call
 * leaves no half-filled slot in view. Growing or removing can move groups, so a HitGroup pointer
 * must not be kept across those calls.
 */
#include "quenby/shell/hit_store.h"

#include <string.h>

#include "outside/bitmill/bitmill.h"
#include "outside/bitmill/raster_heap.h"
#include "quenby/lists/path_compare.h"

namespace {

SearchTab gTabs[kTabCount];

// The hit tables start at two entries and double.
constexpr int kFirstHitCapacity = 2;

void FreeGroup(HitGroup* group) {
    for (int i = 0; i < group->entryCount; i++) {
        RasFree(group->entries[i].path);
    }
    RasFree(group->entries);
    RasFree(group->key);
    RasMemset(group, 0, sizeof(*group));
}

// Frees only the array itself, so the keys and entries of its groups must have been freed first.
void ForgetGroups(SearchTab* record, int tab) {
    RasFree(record->groups);
    record->groups = nullptr;
    record->groupCount = 0;
    record->groupCapacity = 0;
    if (tab == kSearchAllTab) {
        record->path[0] = 0;
    }
}

}  // namespace

SearchTab* GetSearchTab(int tab) {
    return (tab >= 0 && tab < kTabCount) ? &gTabs[tab] : nullptr;
}

int OpenHitGroup(int tab, const char* key) {
    SearchTab* record = GetSearchTab(tab);
    if (!record || !key) {
        return 0;
    }
    if (!GrowRasterTable(&record->groups, record->groupCount, &record->groupCapacity, kFirstHitCapacity)) {
        return 0;
    }
    HitGroup* group = &record->groups[record->groupCount];
    RasMemset(group, 0, sizeof(*group));
    group->key = CopyTextToRasterHeap(key);
    if (!group->key) {
        return 0;
    }
    record->groupCount++;
    return 1;
}

int StoreHit(int tab, const char* path, double score) {
    SearchTab* record = GetSearchTab(tab);
    if (!record || !path) {
        return 0;
    }
    // On the source tab the first hit opens the group itself, keyed by the record's path, so that
    // path must be set before hits arrive. The search-all tab needs an explicit OpenHitGroup.
    if (tab == kSourceTab && record->groupCount == 0 && !OpenHitGroup(tab, record->path)) {
        return 0;
    }
    if (record->groupCount == 0) {
        return 0;
    }
    HitGroup* group = &record->groups[record->groupCount - 1];
    if (!GrowRasterTable(&group->entries, group->entryCount, &group->entryCapacity, kFirstHitCapacity)) {
        return 0;
    }
    HitEntry* entry = &group->entries[group->entryCount];
    entry->path = CopyTextToRasterHeap(path);
    if (!entry->path) {
        return 0;
    }
    entry->score = score;
    group->entryCount++;
    return 1;
}

void RemoveHitGroup(int tab, int index) {
    SearchTab* record = GetSearchTab(tab);
    if (!record) {
        return;
    }
    if (record->groupCount > 0 && index >= 0 && index < record->groupCount) {
        HitGroup* group = &record->groups[index];
        // The comparison has to come before FreeGroup, which frees the key.
        if (tab == kSearchAllTab && group->key && ComparePathsFolded(group->key, record->path) == 0) {
            record->path[0] = 0;
        }
        FreeGroup(group);
        record->groupCount--;
        if (index < record->groupCount) {
            // The last group's pointers move into the gap, and the old slot is zeroed so that only
            // one slot owns them.
            record->groups[index] = record->groups[record->groupCount];
            RasMemset(&record->groups[record->groupCount], 0, sizeof(HitGroup));
        }
    }
    if (record->groupCount <= 0) {
        ForgetGroups(record, tab);
    }
}

int DropGoneHits(int tab, int (*exists)(const char* path), void (*removed)(const char* key)) {
    SearchTab* record = GetSearchTab(tab);
    if (!record || !exists) {
        return 0;
    }
    for (int g = 0; g < record->groupCount; g++) {
        HitGroup* group = &record->groups[g];
        int kept = 0;
        for (int i = 0; i < group->entryCount; i++) {
            if (exists(group->entries[i].path)) {
                // kept never exceeds i, so survivors slide down without overwriting an unread
                // entry: with the middle one of three gone, the third moves to slot 1 and the
                // count becomes 2.
                group->entries[kept++] = group->entries[i];
            } else {
                RasFree(group->entries[i].path);
            }
        }
        group->entryCount = kept;
    }
    if (tab != kSearchAllTab) {
        return 0;
    }
    // A reference picture alone is no group any more.
    int dropped = 0;
    // Walking backwards suits the swap in RemoveHitGroup: the group moved into the freed slot has
    // already been checked. With A, empty B and C, C is kept, B is removed, C takes slot 1, and A
    // comes next.
    for (int g = record->groupCount - 1; g >= 0; g--) {
        if (record->groups[g].entryCount == 0) {
            if (removed) {
                // Called before the removal, because the key is freed there; the callback must not
                // keep the pointer.
                removed(record->groups[g].key);
            }
            RemoveHitGroup(tab, g);
            dropped++;
        }
    }
    return dropped;
}

void ReleaseTabHits(int tab) {
    SearchTab* record = GetSearchTab(tab);
    if (!record) {
        return;
    }
    for (int i = record->groupCount - 1; i >= 0; i--) {
        FreeGroup(&record->groups[i]);
    }
    ForgetGroups(record, tab);
}
