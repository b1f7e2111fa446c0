#pragma once

#include <string>
#include <vector>

// The command-line front run in the test's process, its two streams caught.
struct CliResult {
    int status;
    std::string out, err;
};

CliResult RunTool(const std::vector<std::string>& args);
