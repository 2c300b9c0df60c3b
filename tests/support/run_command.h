// Runs a program and collects what it printed, for tests of command-line tools.
#pragma once

#include <string>
#include <vector>

namespace test {

struct CommandResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs `program` with `args` (no shell), waits for it and returns its output.
CommandResult RunCommand(const std::string& program, const std::vector<std::string>& args);

} // namespace test
