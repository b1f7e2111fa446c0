#pragma once

#include <string>
#include <vector>

#include "likeness/signature_types.h"
#include "likeness/tests/search_fixture.h"

// One picture as the first pass of a search-all run collects it.
struct PlainPicture {
    std::string path;
    double whiteScore;
    SignatureEntry entry;  // name unused; grey valid with kSignatureHasGrey
};

// The groups of the pictures as the search-all grouping pass finds them,
// worked out the plain way: the pictures in collection order, every pair
// inside the white-score window scored with the plain measure, each
// picture given to the first reference that reaches 90 with it. The
// progress the pass reports goes to progress.
std::vector<RunRecord::Group> PlainGroups(const std::vector<PlainPicture>& pictures,
                                          int forms,
                                          int mode,
                                          std::vector<std::pair<int, int>>* progress);
