/*
 * Sorts matches in place, for groups one member list at a time; the path settles equal scores
 * because std::sort keeps no order among equals.
 */
#include "cli/result_order.h"

#include <algorithm>

void SortBestFirst(std::vector<CliMatch>* matches) {
    std::sort(matches->begin(), matches->end(), [](const CliMatch& a, const CliMatch& b) {
        if (a.score != b.score) {
            return a.score > b.score;
        }
        return a.path < b.path;
    });
}

void SortGroupMembers(std::vector<CliGroup>* groups) {
    for (CliGroup& group : *groups) {
        SortBestFirst(&group.members);
    }
}
