// korvex-cli run with arguments, as the tests of its commands call it.
#pragma once

#include "support/run_command.h"

#include <string>
#include <vector>

namespace kvx {

namespace test {

inline CommandResult Cli(const std::vector<std::string>& args)
{
    return RunCommand(KORVEX_CLI, args);
}

// A Python tool of tools/ (movie-run, export-hardening) run with arguments,
// under the interpreter the build found.
inline CommandResult Tool(const char* tool, std::vector<std::string> args)
{
    args.insert(args.begin(), tool);
    return RunCommand(KORVEX_PYTHON, args);
}

} // namespace test

} // namespace kvx
