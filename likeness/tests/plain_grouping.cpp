#include "likeness/tests/plain_grouping.h"

#include <memory>

#include "likeness/extra_results.h"
#include "likeness/signature_expand.h"
#include "likeness/tests/naive_measure.h"

std::vector<RunRecord::Group> PlainGroups(const std::vector<PlainPicture>& pictures,
                                          int forms,
                                          int mode,
                                          std::vector<std::pair<int, int>>* progress) {
    // Collection order: each picture inserted by its white score, highest
    // first, an equal score before the one the bisection meets.
    std::vector<PlainPicture> order;
    for (const PlainPicture& picture : pictures) {
        unsigned at = BisectDescending(static_cast<unsigned>(order.size()), picture.whiteScore,
                                       [&order](unsigned i) { return order[i].whiteScore; });
        order.insert(order.begin() + at, picture);
    }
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
        ++dealt;
        BuildReference(order[i].entry, params, reference.get());
        RunRecord::Group group;
        group.reference = order[i].path;
        for (int j = i + 1; j < count && order[j].whiteScore >= order[i].whiteScore - 1.0; ++j) {
            if (used[j]) {
                continue;
            }
            const SignatureEntry& e = order[j].entry;
            ExpandSignature(e.colour, mode == 4 ? &e.grey : nullptr, candidate.get());
            double score = NaiveScore(*reference, order[i].entry.width, order[i].entry.height, *candidate, e.width,
                                      e.height, forms, mode);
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
        progress->push_back({count, dealt});
    }
    return groups;
}
