#pragma once

#include "quenby/lists/result_list.h"

// The item a reply of Tolvo is for, by its path: found with the list's own
// order from the file's fresh status, or, for a file that changed since it
// was listed, by its path after its status was brought up to date and the
// list sorted again (*moved tells whether that moved items). -1 when the
// list is empty, has no order, or holds no such file.
int MatchReplyToItem(ResultList* list, const char* path, bool* moved);
