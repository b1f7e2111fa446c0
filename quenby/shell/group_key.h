#pragma once

#include "quenby/shell/hit_store.h"

// The key of the selected search-all group, as the result list's filling
// compares it with the stored groups.

// Whether two keys name the same group: equal lengths and, when not empty,
// equal with ASCII letters folded.
int SameGroupKey(const char* a, const char* b);

// The stored group whose key equals the tab's selected key (folded); the
// last of several. Null when no key is selected or no group has it any more:
// every group is shown then.
const HitGroup* FindSelectedGroup(const SearchTab& tab);
