#pragma once

#include "likeness/likeness.h"

// The search-all run behind LKLikenessAll: every picture is scored against
// a plain white reference, then each is compared only with the pictures of
// nearly the same white score; those reaching 90 per cent form its group.
int RunSearchAll(const char* folder,
                 int includeSubfolders,
                 int includeRotations,
                 LikenessGroupProc group,
                 LikenessProgressProc progress,
                 int mode);
