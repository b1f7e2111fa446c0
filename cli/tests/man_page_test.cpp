// The man page keeps up with the program: every option the usage text
// names is described there.

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "cli/cli_options.h"
#include "testsupport/test_support.h"

namespace {

// The page as a reader sees its words: roff's escaped hyphens plain.
std::string ManPageText() {
    std::string page = ReadFileBytes(SourcePath("cli/likeness-cli.1"));
    std::string text;
    for (size_t i = 0; i < page.size(); ++i) {
        if (page[i] == '\\' && i + 1 < page.size() && page[i + 1] == '-') {
            continue;
        }
        text += page[i];
    }
    return text;
}

}  // namespace

TEST(ManPage, DescribesEveryOptionOfTheUsage) {
    std::string page = ManPageText();
    ASSERT_FALSE(page.empty()) << "cli/likeness-cli.1 not read";
    std::string usage = CliUsage();
    std::set<std::string> options;
    std::regex option("(^|[ \\[|(])(--?[a-z0-9][a-z0-9-]*)");
    for (std::sregex_iterator it(usage.begin(), usage.end(), option), end; it != end; ++it) {
        options.insert((*it)[2]);
    }
    EXPECT_GE(options.size(), 10u) << "the usage text read as it is written: " << usage;
    for (const std::string& name : options) {
        // Each option heads an entry of the list (".TP", then ".BI --rate N").
        std::regex entry("\\.TP\\n\\.(B|BI|BR) [^\\n]*" + name + "([ ,\"\\n])");
        EXPECT_TRUE(std::regex_search(page, entry)) << name << " is not described in cli/likeness-cli.1";
    }
}
