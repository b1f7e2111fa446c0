/*
 * Reads the command and its options into a CliOptions that is first reset to its defaults. One
 * pass over the arguments sets flags, checks values and gathers up to two operands. Rules that
 * join several options (what --thorough brings in, what the --no- forms take away, --json against
 * --null, the operand count) wait until the pass is over, so the options can come in any order
 * after the command. The first problem found ends the parse with a message and false.
 */
#include "cli/cli_options.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>

namespace {

// The whole text must be one number: "70x" leaves end at the x and is refused. rate is written
// only on success, so a bad value leaves the earlier one in place.
bool ParseRate(const std::string& text, double* rate) {
    char* end = nullptr;
    errno = 0;
    double value = strtod(text.c_str(), &end);
    // The range test is written as a negation so that "nan", which strtod accepts, fails it: each
    // comparison with NaN is false. errno catches values that do not fit a double.
    if (text.empty() || *end || errno || !(value >= 0.0 && value <= 100.0)) {
        return false;
    }
    *rate = value;
    return true;
}

// Digits alone are let through, because strtoul would take "-1" and wrap it to a huge count. At
// most nine of them, so the largest value is 999999999, which fits a 32-bit unsigned; ten digits
// could pass 4294967295.
bool ParseCount(const std::string& text, unsigned* count) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 9) {
        return false;
    }
    *count = static_cast<unsigned>(strtoul(text.c_str(), nullptr, 10));
    return true;
}

}  // namespace

// RunCli prints this to out for help and to err after a parse error. The defaults in its last line
// are written out by hand, so a change to CliOptions or to the groups rate below has to be
// repeated here.
const char* CliUsage() {
    return "usage: likeness-cli search [--subfolders] [--rate N] [--next N] [--rotations] [--mirrors] [--crops]\n"
           "                          [--mode normal|power] [--jobs N] [--json | -0] [--verbose] SOURCE FOLDER\n"
           "       likeness-cli groups [--subfolders] [--rate N] [--rotations] [--mirrors] [--crops] [--thorough]\n"
           "                          [--no-mirrors] [--no-crops] [--no-second-look]\n"
           "                          [--mode normal|power] [--jobs N] [--keep RULE] [--json | -0] [--verbose] FOLDER\n"
           "       likeness-cli --version\n"
           "\n"
           "search lists the pictures of FOLDER that look like SOURCE: a line per picture with its score in\n"
           "per cent and its path, best first: the hits, then the best --next pictures below the rate.\n"
           "groups lists the groups of mutually similar pictures of FOLDER: a line per group with the\n"
           "reference picture's path, then each member's score and path, best first.\n"
           "-0 (--null) ends each line with a zero byte instead; a group then ends with an empty record.\n"
           "--json writes one JSON document; a path that is not valid UTF-8 gets a member \"pathHex\"\n"
           "(\"referenceHex\", ...) with its bytes in hexadecimal.\n"
           "Files and folders that could not be read are counted on stderr; --verbose names them.\n"
           "--rate is the hit rate of search and the group threshold of groups. --mirrors also compares the\n"
           "left-right mirror image (and its turns with --rotations). --crops also finds copies that show a part\n"
           "of the picture (cut by up to about a quarter of its width or height). --thorough lets every picture meet\n"
           "every similar one, not only those of nearly the same score against white, and groups the\n"
           "pictures that are linked by pairs at the threshold; it compares mirror images and crops too, and\n"
           "takes a second look at pairs below the threshold (from 55) whose cells keep their brightness\n"
           "order, which joins copies in other tones (--no-mirrors, --no-crops, --no-second-look). --jobs computes the "
           "signatures of pictures\n"
           "not cached yet on N workers before the run.\n"
           "groups --keep RULE lists, of each group, every file but the one the rule keeps: largest (pixels),\n"
           "biggest (bytes), newest, oldest, shortest-path or first (the group's reference); of files the\n"
           "rule finds equal, the path first in byte order is kept. With --json, each group names its kept\n"
           "file and the others. Look at the list before you move the files away.\n"
           "Defaults: --rate 70 (search) and 90 (groups), --next 5, --mode power, --jobs the number of cores.\n";
}

// argv[0] is the command here, not the program name. After a false answer options may be partly
// filled in and error holds the reason.
bool ParseCliOptions(int argc, const char* const* argv, CliOptions* options, std::string* error) {
    *options = CliOptions();
    if (argc < 1) {
        *error = "no command given (search or groups)";
        return false;
    }
    std::string command = argv[0];
    // Help and version count only as the first argument and end the parse there, so what follows
    // them is not checked. "search --help" is refused as an unknown option.
    if (command == "-h" || command == "--help" || command == "help") {
        options->command = CliOptions::kHelp;
        return true;
    }
    if (command == "--version") {
        options->command = CliOptions::kVersion;
        return true;
    }
    if (command == "search") {
        options->command = CliOptions::kSearch;
    } else if (command == "groups") {
        options->command = CliOptions::kGroups;
    } else {
        *error = "unknown command \"" + command + "\" (search or groups)";
        return false;
    }
    const bool search = options->command == CliOptions::kSearch;
    // The other rate default has to be set before the loop, or it would overwrite a --rate the
    // user gave.
    if (!search) {
        options->rate = 90.0;
    }
    std::string operands[2];
    int operandCount = 0;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        std::string value;
        bool hasValue = false;
        // "--rate=80" is split at its first equals sign into "--rate" and "80". Arguments without
        // the two dashes stay whole, so a folder named "a=b" is still an operand.
        size_t equals = argument.find('=');
        if (argument.compare(0, 2, "--") == 0 && equals != std::string::npos) {
            value = argument.substr(equals + 1);
            argument = argument.substr(0, equals);
            hasValue = true;
        }
        // Takes the part after the equals sign, or else the next argument, moving i past it. The
        // next argument is taken even when it starts with a dash: "--rate --json" yields the value
        // "--json", which ParseRate then refuses.
        auto takeValue = [&](const char* name) {
            if (hasValue) {
                return true;
            }
            if (i + 1 >= argc) {
                *error = std::string(name) + " needs a value";
                return false;
            }
            value = argv[++i];
            return true;
        };
        // Flags ask for !hasValue, so "--subfolders=1" matches no branch and ends as an unknown
        // option.
        if (argument == "--subfolders" && !hasValue) {
            options->subfolders = true;
        } else if (argument == "--rotations" && !hasValue) {
            options->rotations = true;
        } else if (argument == "--json" && !hasValue) {
            options->json = true;
        } else if (argument == "--verbose" && !hasValue) {
            options->verbose = true;
        } else if ((argument == "-0" || argument == "--null") && !hasValue) {
            options->nullEnded = true;
        } else if (argument == "--mirrors" && !hasValue) {
            options->mirrors = true;
        } else if (argument == "--crops" && !hasValue) {
            options->crops = true;
        } else if (argument == "--no-mirrors" && !hasValue) {
            // Kept apart from mirrors rather than clearing it here, since a later --mirrors or
            // --thorough would turn it on again.
            options->noMirrors = true;
        } else if (argument == "--no-crops" && !hasValue) {
            options->noCrops = true;
        } else if (argument == "--no-second-look" && !search && !hasValue) {
            // The test of search makes an option of one command unknown to the other, with the
            // same message as a misspelt one.
            options->noSecondLook = true;
        } else if (argument == "--thorough" && !search && !hasValue) {
            options->thorough = true;
        } else if (argument == "--jobs") {
            if (!takeValue("--jobs"))
                return false;
            // 0 is refused because in CliOptions it stands for no choice made, which gives one
            // worker per core.
            if (!ParseCount(value, &options->jobs) || options->jobs == 0) {
                *error = "--jobs takes a whole number from 1, not \"" + value + "\"";
                return false;
            }
        } else if (argument == "--rate") {
            if (!takeValue("--rate"))
                return false;
            if (!ParseRate(value, &options->rate)) {
                *error = "--rate takes a number from 0 to 100, not \"" + value + "\"";
                return false;
            }
        } else if (argument == "--next" && search) {
            if (!takeValue("--next"))
                return false;
            // Unlike --jobs, 0 is allowed here and asks for no extra results below the rate.
            if (!ParseCount(value, &options->next)) {
                *error = "--next takes a whole number, not \"" + value + "\"";
                return false;
            }
        } else if (argument == "--keep" && !search) {
            if (!takeValue("--keep"))
                return false;
            if (!ParseKeepRule(value, &options->keep)) {
                *error = std::string("--keep takes ") + KeepRuleNames() + ", not \"" + value + "\"";
                return false;
            }
        } else if (argument == "--mode") {
            if (!takeValue("--mode"))
                return false;
            if (value == "normal") {
                options->mode = 2;
            } else if (value == "power") {
                options->mode = 4;
            } else {
                *error = "--mode takes normal or power, not \"" + value + "\"";
                return false;
            }
        } else if (argument == "--") {
            // After a bare "--" the remaining arguments are operands even when they start with a
            // dash, so a folder named "-old" can be given. This loop runs i to argc, which ends
            // the outer loop too.
            for (++i; i < argc; ++i) {
                if (operandCount == 2) {
                    *error = "too many arguments";
                    return false;
                }
                operands[operandCount++] = argv[i];
            }
        } else if (argument.size() > 1 && argument[0] == '-') {
            *error = "unknown option " + argument + " for " + command;
            return false;
        } else {
            // A lone "-" and an empty argument come here as well. The empty one counts as an
            // operand and is refused at the end as an empty path.
            if (operandCount == 2) {
                *error = "too many arguments";
                return false;
            }
            operands[operandCount++] = argv[i];
        }
    }
    // First what --thorough brings in, then what the --no- forms take away. "--thorough
    // --no-crops" and "--no-crops --thorough" both end with mirrors and secondLook true and crops
    // false. In the reverse order of steps --thorough would undo the --no- forms.
    if (options->thorough) {
        options->mirrors = true;
        options->crops = true;
        options->secondLook = true;
    }
    options->mirrors = options->mirrors && !options->noMirrors;
    options->crops = options->crops && !options->noCrops;
    options->secondLook = options->secondLook && !options->noSecondLook;
    if (options->json && options->nullEnded) {
        *error = "--null is for the plain output, not with --json";
        return false;
    }
    // The loop stops at a third operand, but groups takes just one, so "groups A B" is caught
    // here.
    int wanted = search ? 2 : 1;
    if (operandCount != wanted) {
        *error = search ? "search needs SOURCE and FOLDER" : "groups needs one FOLDER";
        return false;
    }
    if (search) {
        options->source = operands[0];
        options->folder = operands[1];
    } else {
        options->folder = operands[0];
    }
    // An unset shell variable in quotes arrives as an empty argument. It passes the count above
    // and has to be refused on its own.
    if ((search && options->source.empty()) || options->folder.empty()) {
        *error = "empty path given";
        return false;
    }
    return true;
}
