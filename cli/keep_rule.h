#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "cli/cli_output.h"
#include "cli/file_facts.h"

// groups --keep RULE: of each group one file is kept and the others are
// listed, for the user to move away. Which one the rule keeps depends only
// on the files themselves, never on the order of a run, and the paths decide
// ties, so the same folder gives the same list on every run.
enum class KeepRule {
    kNone,
    kLargest,       // most pixels
    kBiggest,       // most bytes
    kNewest,        // latest write time
    kOldest,        // earliest write time
    kShortestPath,  // fewest bytes in the path
    kFirst,         // the group's reference
};

// The rule of a name as the command line gives it ("shortest-path"); false
// for a name that is none.
bool ParseKeepRule(const std::string& name, KeepRule* rule);
const char* KeepRuleName(KeepRule rule);
// The names of every rule, for messages: "largest, biggest, ... or first".
const char* KeepRuleNames();

// One file of a group as the rule sees it.
struct KeepFile {
    std::string path;
    FileFacts facts;
    int64_t width = -1, height = -1;  // of the picture; -1 when not looked up or not readable
};

// Why a file of a group is neither kept nor listed.
enum class SkipReason {
    kGone,      // no longer there as a file
    kSameFile,  // another name of the kept file (a link): moving it would take the kept file along
};

struct SkippedFile {
    std::string path;
    SkipReason reason;
};

// What the rule made of one group: the kept file (none, kept.facts.there
// false, when no file of the group is there any more), the others in the
// byte order of their paths, and the files left out.
struct KeptGroup {
    KeepFile kept;
    std::vector<KeepFile> others;
    std::vector<SkippedFile> skipped;
};

// The index of the file the rule keeps among files (the group's reference
// first, then its members best first), or -1 when none is there any more.
// Only files that are there take part; of those that the rule finds equal,
// the one whose path comes first in byte order is kept, and "first" keeps
// the first file that is there.
int ChooseKeptFile(const std::vector<KeepFile>& files, KeepRule rule);

// Applies the rule to every group, in their order: reads each file's facts
// (and, for "largest", its picture size), chooses the kept file and lists
// the others.
std::vector<KeptGroup> ApplyKeepRule(const std::vector<CliGroup>& groups, KeepRule rule);

// The rule on one group whose files' facts are read already (files: the
// reference first). Answers false, with every file among the skipped ones,
// when none of them is there any more.
bool KeepOneOf(const std::vector<KeepFile>& files, KeepRule rule, KeptGroup* group);
