#pragma once

#include <vector>

#include "cli/cli_output.h"

// Best first: a higher score before a lower one, equal scores in the order
// of their paths' bytes.
void SortBestFirst(std::vector<CliMatch>* matches);

// The members of every group best first, as above; the groups keep their
// order.
void SortGroupMembers(std::vector<CliGroup>* groups);
