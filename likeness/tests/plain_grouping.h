#pragma once

#include <random>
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

// The same for pictures given in collection order already.
std::vector<RunRecord::Group> PlainGroupsInOrder(const std::vector<PlainPicture>& order,
                                                 int forms,
                                                 int mode,
                                                 std::vector<std::pair<int, int>>* progress);

// The groups of a thorough grouping worked out the plain way: every pair of
// pictures whose layout keys lie within keyDistance bits in one of the
// forms scored with the plain measure, the pairs at or above the threshold
// linking their pictures, each set of linked pictures a group with its
// first picture in collection order as the reference and the others, best
// first, with their scores against it.
std::vector<RunRecord::Group> PlainThoroughGroups(const std::vector<PlainPicture>& pictures,
                                                  int forms,
                                                  int mode,
                                                  double threshold,
                                                  int keyDistance);

// Signatures for grouping tests.

// A black and white signature: cells [from, to) white, the rest black. Any
// two such signatures score the share of cells they agree on.
StoredSignature Stripes(int from, int to);

// The map of an entry turned by quarterTurns x 90 degrees.
SignatureEntry Turned(const SignatureEntry& from, int quarterTurns);

// A picture of 8 x 8 patches of 4 x 4 cells, each patch one of its random
// palette colours: where it is light and where dark shows, as in a photo.
SignatureEntry SmoothEntry(std::mt19937& random, int width, int height);

// Families of near copies (turned, resized, mirrored) among unrelated
// pictures, all with white scores close enough to meet in the search-all
// window; the originals are smooth pictures (with milder copies) or
// cell-by-cell noise.
std::vector<PlainPicture> MixedCollection(std::mt19937& random, int families, bool withGrey, bool smooth);
