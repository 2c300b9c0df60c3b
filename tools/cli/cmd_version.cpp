/*
 * Prints the program name and KORVEX_VERSION on stdout; any argument is wrong usage.
 */
#include "commands.h"

#include <cstdio>

namespace kvx {

namespace cli {

int RunVersion(const Args& args)
{
    if (!args.empty()) return FailUsage("version");
    std::printf("korvex-cli %s\n", KORVEX_VERSION);
    return kOk;
}

} // namespace cli

} // namespace kvx
