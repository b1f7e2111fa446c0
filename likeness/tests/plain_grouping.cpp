/*
 * Makes synthetic picture collections and groups them the slow, direct way, to give expected
 * results for grouping tests. PlainGroups and PlainThoroughGroups first bring the pictures into
 * collection order. PlainGroups then lets each unused picture gather matches within a white score
 * window, while PlainThoroughGroups links pairs with near layout keys and high scores and joins
 * the links into sets. Both score with NaiveScore, taking the earlier picture as the reference.
 */
#include "likeness/tests/plain_grouping.h"

#include <algorithm>
#include <bitset>
#include <memory>

#include "likeness/extra_results.h"
#include "likeness/index_packing.h"
#include "likeness/layout_key.h"
#include "likeness/signature_expand.h"
#include "likeness/tests/measure_fixtures.h"
#include "likeness/tests/naive_measure.h"

// A black and white signature: cells [from, to) white, the rest black. Any
// two such signatures score the share of cells they agree on.
StoredSignature Stripes(int from, int to) {
    // Stripes(0, 512) and Stripes(0, 256) differ in 256 of 1024 cells, so they score 75 at equal
    // picture sizes.
    StoredSignature s = {};
    SetPaletteEntry(s.palette, 1, 0x7FFF);
    uint8_t indices[1024] = {};
    for (int k = from; k < to; ++k) {
        indices[k] = 1;
    }
    PackIndexMap(indices, 1024, s.map);
    return s;
}

// The map of an entry turned by quarterTurns x 90 degrees.
SignatureEntry Turned(const SignatureEntry& from, int quarterTurns) {
    SignatureEntry turned = from;
    uint8_t indices[1024], out[1024];
    // The colour map is the source for both results, so colour and grey keep sharing one map as
    // RandomEntry made them. The palettes stay as they are.
    UnpackIndexMap(from.colour.map, 1024, indices);
    TurnMap(indices, 32, quarterTurns, out);
    PackIndexMap(out, 1024, turned.colour.map);
    PackIndexMap(out, 1024, turned.grey.map);
    if (quarterTurns % 2) {
        turned.width = from.height;
        turned.height = from.width;
    }
    return turned;
}

// A picture of 8 x 8 patches of 4 x 4 cells, each patch one of its random
// palette colours: where it is light and where dark shows, as in a photo.
SignatureEntry SmoothEntry(std::mt19937& random, int width, int height) {
    SignatureEntry entry = RandomEntry(random, width, height);
    uint8_t patches[64], indices[1024];
    for (auto& patch : patches) {
        patch = static_cast<uint8_t>(random() % 32);
    }
    for (int k = 0; k < 1024; ++k) {
        // Cell 133 lies in row 4, column 5, so in patch row 1, patch column 1, and takes
        // patches[9].
        indices[k] = patches[(k / 32 / 4) * 8 + (k % 32) / 4];
    }
    PackIndexMap(indices, 1024, entry.colour.map);
    PackIndexMap(indices, 1024, entry.grey.map);
    return entry;
}

std::vector<PlainPicture> MixedCollection(std::mt19937& random, int families, bool withGrey, bool smooth) {
    const int sizes[][2] = {{640, 480}, {800, 600}, {480, 640}, {1024, 768}};
    std::vector<PlainPicture> pictures;
    for (int f = 0; f < families; ++f) {
        const int* size = sizes[random() % 4];
        SignatureEntry original =
            smooth ? SmoothEntry(random, size[0], size[1]) : RandomEntry(random, size[0], size[1]);
        // A family is an original and up to five copies. Copy 3 is also turned, copy 4 has its
        // sides doubled and copy 5 is mirrored, so later copies match well only if size factors
        // and forms are handled.
        int copies = static_cast<int>(random() % 6);
        for (int c = 0; c <= copies; ++c) {
            // Smooth pictures get milder copies, whose layout keys stay near.
            SignatureEntry copy = c == 0 ? original : NearCopy(random, original, c % 3, (smooth ? 12 : 4) + 3 * c);
            if (c == 3) {
                copy = Turned(copy, 1 + static_cast<int>(random() % 3));
            }
            if (c == 4) {
                copy.width *= 2;
                copy.height *= 2;
            }
            if (c == 5) {
                uint8_t indices[1024], mirrored[1024];
                UnpackIndexMap(copy.colour.map, 1024, indices);
                MirrorMap(indices, 32, mirrored);
                PackIndexMap(mirrored, 1024, copy.colour.map);
                PackIndexMap(mirrored, 1024, copy.grey.map);
            }
            if (!withGrey) {
                copy.flags = 2;
                copy.grey = StoredSignature{};
            }
            // Quarter points, so that equal white scores occur.
            double white = 50.0 + static_cast<double>(random() % 12) / 4;
            pictures.push_back({"f" + std::to_string(f) + "c" + std::to_string(c), white, copy});
        }
    }
    return pictures;
}

namespace {

// The pictures in collection order: each inserted by its white score,
// highest first, an equal score before the one the bisection meets.
std::vector<PlainPicture> InCollectionOrder(const std::vector<PlainPicture>& pictures) {
    std::vector<PlainPicture> order;
    for (const PlainPicture& picture : pictures) {
        // Pictures go in one at a time because the place among equal scores depends on which one
        // the bisection meets; a plain sort could order them differently.
        unsigned at = BisectDescending(static_cast<unsigned>(order.size()), picture.whiteScore,
                                       [&order](unsigned i) { return order[i].whiteScore; });
        order.insert(order.begin() + at, picture);
    }
    return order;
}

double PlainPairScore(const PlainPicture& reference, const PlainPicture& candidate, int forms, int mode) {
    auto expandedReference = std::make_unique<ReferenceSignature>();
    auto expandedCandidate = std::make_unique<ComparisonForm>();
    const SignatureParams params{mode, 32, 1024};
    BuildReference(reference.entry, params, expandedReference.get());
    const SignatureEntry& e = candidate.entry;
    // NaiveTurn reads the candidate's grey part only in mode 4, so other modes pass none.
    ExpandSignature(e.colour, mode == 4 ? &e.grey : nullptr, expandedCandidate.get());
    return NaiveScore(*expandedReference, reference.entry.width, reference.entry.height, *expandedCandidate, e.width,
                      e.height, forms, mode);
}

}  // namespace

std::vector<RunRecord::Group> PlainThoroughGroups(const std::vector<PlainPicture>& pictures,
                                                  int forms,
                                                  int mode,
                                                  double threshold,
                                                  int keyDistance) {
    std::vector<PlainPicture> order = InCollectionOrder(pictures);
    auto keysNear = [&](const PlainPicture& a, const PlainPicture& b) {
        uint64_t keys[8];
        // Only the first picture's key is spread into its forms, 1, 2, 4 or 8 of them; one form
        // near the other picture's own key is enough.
        int count = FormKeys(LayoutKey(a.entry.colour), forms, keys);
        uint64_t other = LayoutKey(b.entry.colour);
        for (int k = 0; k < count; ++k) {
            if (std::bitset<64>(keys[k] ^ other).count() <= static_cast<size_t>(keyDistance)) {
                return true;
            }
        }
        return false;
    };
    const size_t count = order.size();
    // Sets of linked pictures, by a label per picture: the first picture of
    // its set.
    std::vector<size_t> label(count);
    for (size_t i = 0; i < count; ++i) {
        label[i] = i;
    }
    for (size_t i = 0; i < count; ++i) {
        for (size_t j = i + 1; j < count; ++j) {
            // Pairs already in one set are skipped, as another link changes nothing. The key
            // distance is a real condition, not just a shortcut: a pair with far keys is not
            // linked however high it scores.
            if (label[i] != label[j] && keysNear(order[i], order[j]) &&
                PlainPairScore(order[i], order[j], forms, mode) >= threshold) {
                // The smaller label wins, so a set stays labelled by its first picture. If 1 and 3
                // are linked and then 2 and 3, label 2 is replaced by 1 and all three carry 1.
                size_t from = std::max(label[i], label[j]), to = std::min(label[i], label[j]);
                for (size_t k = 0; k < count; ++k) {
                    if (label[k] == from) {
                        label[k] = to;
                    }
                }
            }
        }
    }
    std::vector<RunRecord::Group> groups;
    for (size_t r = 0; r < count; ++r) {
        RunRecord::Group group;
        group.reference = order[r].path;
        for (size_t k = r + 1; k < count; ++k) {
            // Only the first picture of a set finds its own index as a label, so any other r
            // yields an empty group, dropped below. Members are scored against that first picture,
            // and one linked through a third picture may score below the threshold.
            if (label[k] == r) {
                group.members.push_back({order[k].path, PlainPairScore(order[r], order[k], forms, mode)});
            }
        }
        // The stable sort keeps members with equal scores in collection order.
        std::stable_sort(group.members.begin(), group.members.end(),
                         [](const std::pair<std::string, double>& a, const std::pair<std::string, double>& b) {
                             return a.second > b.second;
                         });
        if (!group.members.empty()) {
            groups.push_back(group);
        }
    }
    return groups;
}

std::vector<RunRecord::Group> PlainGroups(const std::vector<PlainPicture>& pictures,
                                          int forms,
                                          int mode,
                                          std::vector<std::pair<int, int>>* progress) {
    return PlainGroupsInOrder(InCollectionOrder(pictures), forms, mode, progress);
}

// Expects the pictures by falling white score, since the inner loop stops at the first one below
// the window. progress must not be null: it gets an entry after each comparison and after each
// reference.
std::vector<RunRecord::Group> PlainGroupsInOrder(const std::vector<PlainPicture>& order,
                                                 int forms,
                                                 int mode,
                                                 std::vector<std::pair<int, int>>* progress) {
    const int count = static_cast<int>(order.size());
    std::vector<bool> used(order.size(), false);
    int dealt = 0;
    std::vector<RunRecord::Group> groups;
    auto reference = std::make_unique<ReferenceSignature>();
    auto candidate = std::make_unique<ComparisonForm>();
    const SignatureParams params{mode, 32, 1024};
    for (int i = 0; i < count; ++i) {
        if (used[i]) {
            continue;
        }
        used[i] = true;
        // Each picture is counted once, as a reference here or as a member below, so dealt equals
        // count at the end.
        ++dealt;
        BuildReference(order[i].entry, params, reference.get());
        RunRecord::Group group;
        group.reference = order[i].path;
        // The window includes its edge: a reference at 52.0 is compared with pictures down to
        // 51.0.
        for (int j = i + 1; j < count && order[j].whiteScore >= order[i].whiteScore - 1.0; ++j) {
            if (used[j]) {
                continue;
            }
            const SignatureEntry& e = order[j].entry;
            ExpandSignature(e.colour, mode == 4 ? &e.grey : nullptr, candidate.get());
            double score = NaiveScore(*reference, order[i].entry.width, order[i].entry.height, *candidate, e.width,
                                      e.height, forms, mode);
            // A match is used up at once: it joins no later group and never becomes a reference.
            // Members stay in the order they were met, not sorted by score.
            if (score >= 90.0) {
                group.members.push_back({order[j].path, score});
                used[j] = true;
                ++dealt;
            }
            progress->push_back({count, dealt});
        }
        if (!group.members.empty()) {
            groups.push_back(group);
        }
        // This entry comes even when no candidate was compared, so a reference without neighbours
        // still shows in the progress.
        progress->push_back({count, dealt});
    }
    return groups;
}
