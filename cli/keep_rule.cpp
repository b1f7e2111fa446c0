/*
 * Picks the file to keep in each group and sorts the rest into others and skipped. ApplyKeepRule
 * collects the paths, reads their facts, has picture sizes filled in when the rule needs them and
 * then hands each group to KeepOneOf, which gets the index from ChooseKeptFile. Facts and sizes
 * must be in place before that choice, because the comparison reads only the fields of KeepFile.
 */
#include "cli/keep_rule.h"

#include <algorithm>

#include "cli/picture_sizes.h"

namespace {

struct RuleName {
    KeepRule rule;
    const char* name;
};

constexpr RuleName kRuleNames[] = {
    {KeepRule::kLargest, "largest"},
    {KeepRule::kBiggest, "biggest"},
    {KeepRule::kNewest, "newest"},
    {KeepRule::kOldest, "oldest"},
    {KeepRule::kShortestPath, "shortest-path"},
    {KeepRule::kFirst, "first"},
};

int64_t Pixels(const KeepFile& file) {
    // An unknown size counts as -1, below any known one (4000 x 3000 gives 12000000), so such a
    // file is kept only when no present file of the group has a known size.
    return file.width >= 0 && file.height >= 0 ? file.width * file.height : -1;
}

// Whether the rule keeps a rather than b, both there. Equal by the rule,
// the path that comes first in byte order wins (std::string compares its
// bytes unsigned).
bool KeptRather(const KeepFile& a, const KeepFile& b, KeepRule rule) {
    switch (rule) {
        case KeepRule::kLargest:
            if (Pixels(a) != Pixels(b)) {
                return Pixels(a) > Pixels(b);
            }
            break;
        case KeepRule::kBiggest:
            if (a.facts.bytes != b.facts.bytes) {
                return a.facts.bytes > b.facts.bytes;
            }
            break;
        case KeepRule::kNewest:
            if (a.facts.writeTime != b.facts.writeTime) {
                return a.facts.writeTime > b.facts.writeTime;
            }
            break;
        case KeepRule::kOldest:
            if (a.facts.writeTime != b.facts.writeTime) {
                return a.facts.writeTime < b.facts.writeTime;
            }
            break;
        case KeepRule::kShortestPath:
            if (a.path.size() != b.path.size()) {
                return a.path.size() < b.path.size();
            }
            break;
        case KeepRule::kFirst:
        case KeepRule::kNone:
            // Never prefers the later file, so the first one present stays the choice.
            return false;
    }
    return a.path < b.path;
}

bool ByPath(const KeepFile& a, const KeepFile& b) {
    return a.path < b.path;
}

}  // namespace

bool ParseKeepRule(const std::string& name, KeepRule* rule) {
    for (const RuleName& entry : kRuleNames) {
        if (name == entry.name) {
            *rule = entry.rule;
            return true;
        }
    }
    // A name that is not in the table leaves *rule as it was.
    return false;
}

const char* KeepRuleName(KeepRule rule) {
    for (const RuleName& entry : kRuleNames) {
        if (rule == entry.rule) {
            return entry.name;
        }
    }
    // kNone has no row in the table, so it is printed as "none" but ParseKeepRule does not accept
    // that name.
    return "none";
}

const char* KeepRuleNames() {
    return "largest, biggest, newest, oldest, shortest-path or first";
}

int ChooseKeptFile(const std::vector<KeepFile>& files, KeepRule rule) {
    int kept = -1;
    for (int i = 0; i < static_cast<int>(files.size()); ++i) {
        if (!files[i].facts.there) {
            continue;
        }
        // The first file present becomes the candidate without a comparison. For kFirst the search
        // ends there: the reference if it is present, else the next member that is.
        if (kept < 0) {
            kept = i;
            if (rule == KeepRule::kFirst) {
                break;
            }
        } else if (KeptRather(files[i], files[kept], rule)) {
            kept = i;
        }
    }
    return kept;
}

bool KeepOneOf(const std::vector<KeepFile>& files, KeepRule rule, KeptGroup* group) {
    *group = KeptGroup();
    int kept = ChooseKeptFile(files, rule);
    if (kept >= 0) {
        group->kept = files[kept];
    }
    for (int i = 0; i < static_cast<int>(files.size()); ++i) {
        const KeepFile& file = files[i];
        if (i == kept) {
            continue;
        }
        // Tested before SameFile, which answers false for a missing file and would let it fall
        // through to the others.
        if (!file.facts.there) {
            group->skipped.push_back({file.path, SkipReason::kGone});
        } else if (SameFile(file.facts, group->kept.facts)) {
            // Only the kept file is compared: two others that are links to each other both stay
            // listed.
            group->skipped.push_back({file.path, SkipReason::kSameFile});
        } else {
            group->others.push_back(file);
        }
    }
    std::sort(group->others.begin(), group->others.end(), ByPath);
    std::sort(group->skipped.begin(), group->skipped.end(),
              [](const SkippedFile& a, const SkippedFile& b) { return a.path < b.path; });
    return kept >= 0;
}

std::vector<KeptGroup> ApplyKeepRule(const std::vector<CliGroup>& groups, KeepRule rule) {
    std::vector<std::vector<KeepFile>> files(groups.size());
    std::vector<KeepFile*> there;
    for (size_t g = 0; g < groups.size(); ++g) {
        files[g].emplace_back().path = groups[g].reference;
        for (const CliMatch& member : groups[g].members) {
            files[g].emplace_back().path = member.path;
        }
        // Pointers to the elements are taken only once the group's list is complete, because a
        // growing vector moves its elements. The outer vector has had its full size from the
        // start.
        for (KeepFile& file : files[g]) {
            if (ReadFileFacts(file.path, &file.facts)) {
                there.push_back(&file);
            }
        }
    }
    // Sizes may cost a decoding for each file, so they are fetched only for the rule that compares
    // them, and only for files that are present.
    if (rule == KeepRule::kLargest) {
        LookUpPictureSizes(there);
    }
    std::vector<KeptGroup> kept(groups.size());
    for (size_t g = 0; g < groups.size(); ++g) {
        KeepOneOf(files[g], rule, &kept[g]);
    }
    return kept;
}
