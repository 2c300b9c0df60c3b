// korvex-cli run with arguments, as the tests of its commands call it.
#pragma once

#include "support/run_command.h"

#include <string>
#include <vector>

namespace test {

inline CommandResult Cli(const std::vector<std::string>& args)
{
    return RunCommand(KORVEX_CLI, args);
}

// The commands in one korvex-cli process, in order: a later one may read what
// an earlier one wrote.
inline std::vector<CommandResult> CliBatch(const std::vector<std::vector<std::string>>& commands)
{
    return RunBatch(KORVEX_CLI, commands);
}

} // namespace test
