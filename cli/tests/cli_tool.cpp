#include "cli/tests/cli_tool.h"

#include <gtest/gtest.h>

#include <stdio.h>

#include "cli/cli_run.h"
#include "testsupport/test_support.h"

namespace {

std::string ReadAll(FILE* file) {
    std::string text;
    rewind(file);
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, got);
    }
    fclose(file);
    return text;
}

}  // namespace

CliResult RunTool(const std::vector<std::string>& args) {
    std::vector<const char*> argv;
    for (const auto& a : args) {
        argv.push_back(a.c_str());
    }
    // Files of a folder of the test's own: the runtime's tmpfile() picks
    // names that test programs running at the same time can share.
    TempDir streams;
    FILE* out = fopen(streams.Child("out").c_str(), "w+b");
    FILE* err = fopen(streams.Child("err").c_str(), "w+b");
    CliResult result;
    if (!out || !err) {
        ADD_FAILURE() << "no files for the output";
        result.status = -1;
        if (out) {
            fclose(out);
        }
        if (err) {
            fclose(err);
        }
        return result;
    }
    result.status = RunCli(static_cast<int>(argv.size()), argv.data(), out, err);
    result.out = ReadAll(out);
    result.err = ReadAll(err);
    return result;
}
