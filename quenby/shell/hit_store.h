#pragma once

// The hits of each tab's last run, kept so that the lists can be rebuilt when
// the user comes back to a tab or picks another group. Every block and string
// comes from the raster layer's allocator.

#include "common/path_separator.h"

constexpr int kSourceTab = 0;
constexpr int kSearchAllTab = 1;
constexpr int kTabCount = 2;

struct HitEntry {
    char* path;  // owned
    double score;
};

struct HitGroup {
    char* key;  // owned: the source picture, or a group's reference picture
    HitEntry* entries;
    int entryCount;
    int entryCapacity;
};

struct SearchTab {
    const void* pageTemplate;
    HitGroup* groups;
    int groupCount;
    int groupCapacity;
    // Tab 0: the source picture path; tab 1: the selected group's key, or empty.
    char path[kPathBufferSize];
};

// The record of a tab (0 or 1); null for any other index.
SearchTab* GetSearchTab(int tab);

// Opens a new last group keyed by a copy of key. 0 when memory ran out (then
// nothing is counted).
int OpenHitGroup(int tab, const char* key);

// Adds a copy of path with its score to the tab's last group; on the source
// tab a first group keyed by the source picture is opened when there is none.
// 0 when memory ran out or there is no group.
int StoreHit(int tab, const char* path, double score);

// Removes one group; the last group takes its slot, so the order is not kept.
// A selected key equal to the removed one is cleared. When no group is left
// the array itself is freed.
void RemoveHitGroup(int tab, int index);

// Forgets the entries whose files are gone (exists answers 0), keeping the
// order of the others, then removes the search-all groups left without a
// member, as RemoveHitGroup does; the keys of those groups go to removed
// (may be null) before they are freed. Answers the number of groups removed.
int DropGoneHits(int tab, int (*exists)(const char* path), void (*removed)(const char* key));

// Frees every group of the tab; the search-all tab also forgets its selected
// group. The source picture path of tab 0 stays.
void ReleaseTabHits(int tab);
