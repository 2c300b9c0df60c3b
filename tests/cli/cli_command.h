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

} // namespace test
