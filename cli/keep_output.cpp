/*
 * Turns groups already split into kept, others and skipped into text: path lists, a JSON document
 * and notes on the skipped files. Each formatter builds one string and leaves the writing to its
 * caller. Groups and files come out in the order they are given; nothing is sorted here.
 */
#include "cli/keep_output.h"

#include "cli/cli_output.h"

namespace {

constexpr int64_t kNanosecondsPerSecond = 1000000000;

// Whole seconds, rounded down also before 1970.
int64_t Seconds(int64_t nanoseconds) {
    int64_t seconds = nanoseconds / kNanosecondsPerSecond;
    // Division truncates toward zero, so a negative remainder takes one second more off:
    // -1500000000 ns divides to -1 with remainder -500000000 and gives -2.
    return nanoseconds % kNanosecondsPerSecond < 0 ? seconds - 1 : seconds;
}

std::string FileJson(const KeepFile& file, KeepRule rule) {
    std::string out = "{" + JsonPathMember("path", file.path) + ", \"bytes\": " + std::to_string(file.facts.bytes) +
                      ", \"writeTime\": " + std::to_string(Seconds(file.facts.writeTime));
    // Sizes are looked up for the largest rule only, and -1 marks an unknown one; both members are
    // then left out rather than written as -1.
    if (rule == KeepRule::kLargest && file.width >= 0 && file.height >= 0) {
        out += ", \"width\": " + std::to_string(file.width) + ", \"height\": " + std::to_string(file.height);
    }
    return out + "}";
}

const char* ReasonName(SkipReason reason) {
    return reason == SkipReason::kGone ? "gone" : "same file";
}

std::string Count(size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

std::string FormatKeptPlain(const std::vector<KeptGroup>& groups) {
    std::string out;
    for (const KeptGroup& group : groups) {
        for (const KeepFile& other : group.others) {
            out += other.path + "\n";
        }
    }
    return out;
}

std::string FormatKeptNullEnded(const std::vector<KeptGroup>& groups) {
    std::string out;
    for (const KeptGroup& group : groups) {
        for (const KeepFile& other : group.others) {
            out += other.path;
            // Appended as a char: the string literal "\0" would be taken as empty text and add
            // nothing.
            out += '\0';
        }
    }
    return out;
}

std::string FormatKeptJson(const std::string& folder, KeepRule rule, const std::vector<KeptGroup>& groups) {
    std::string out =
        "{\n  " + JsonPathMember("folder", folder) + ",\n  \"keep\": \"" + KeepRuleName(rule) + "\",\n  \"groups\": [";
    for (size_t g = 0; g < groups.size(); ++g) {
        const KeptGroup& group = groups[g];
        // The separator goes before each group except the first, so no comma follows the last one.
        out += g ? ",\n" : "\n";
        out += "    {\"kept\": " + (group.kept.facts.there ? FileJson(group.kept, rule) : "null") +
               ",\n     \"others\": [";
        for (size_t i = 0; i < group.others.size(); ++i) {
            out += (i ? ",\n       " : "\n       ") + FileJson(group.others[i], rule);
        }
        // An empty list closes on its opening line as "[]"; otherwise the bracket gets a line of
        // its own.
        out += group.others.empty() ? "],\n" : "\n     ],\n";
        out += "     \"skipped\": [";
        for (size_t i = 0; i < group.skipped.size(); ++i) {
            // The std::string around "{" makes the sum a string, as two char pointers cannot be
            // added.
            out += (i ? ", " : "") + std::string("{") + JsonPathMember("path", group.skipped[i].path) +
                   ", \"reason\": \"" + ReasonName(group.skipped[i].reason) + "\"}";
        }
        out += "]}";
    }
    out += groups.empty() ? "]" : "\n  ]";
    return out + "\n}\n";
}

std::string FormatKeepNotes(const std::vector<KeptGroup>& groups, bool verbose, const std::string& prefix) {
    std::string out;
    // Both counts run over all groups, and their lines are added after the loop, so the paths of a
    // verbose run come first.
    size_t gone = 0, same = 0;
    for (const KeptGroup& group : groups) {
        for (const SkippedFile& skipped : group.skipped) {
            (skipped.reason == SkipReason::kGone ? gone : same)++;
            if (verbose) {
                const char* why =
                    skipped.reason == SkipReason::kGone ? "gone since the run: " : "the kept file's other name: ";
                out += prefix + why + skipped.path + "\n";
            }
        }
    }
    if (gone) {
        out += prefix + Count(gone, "file", "files") + " of the groups " + (gone == 1 ? "is" : "are") +
               " gone since the run, not listed\n";
    }
    if (same) {
        out += prefix + Count(same, "file is another name", "files are other names") +
               " of the file kept in its group (a link), not listed\n";
    }
    return out;
}
