#pragma once

// Which search-all group the result list shows: the members of the group
// whose reference picture is selected in the group list, or of every group.
// The selected key is the path of the search-all tab's record.

// Puts the stored members of the selected group, or of every group when no
// group or a group no longer stored is selected, into the result list.
void FillResultsFromGroups();

// After the result list dropped the files that are gone: forgets them in
// the search-all store, and a group left without a member goes from the
// store and from the group list. When the group shown was one of them, the
// result list shows every group.
void DropEmptiedGroups();

// Shows the members of the group whose reference picture is path, or of all
// groups for an empty path. Nothing happens when that group is already
// shown.
void SelectGroup(const char* path);
