// A stand-in for korvex-cli, for the tests of the tools that drive it
// (tools/movie-run, tools/export-hardening).
#pragma once

#include "support/fixtures.h"

#include <filesystem>
#include <string_view>

namespace kvx {

namespace test {

// Writes DIR/stand-in-cli: without arguments it prints the usage lines of the
// commands tags, tree, scripts, abc, export-swfs and batch, and with
// movieExports export-movie too. A command runs as `command`, a shell
// statement over "$@" (the command's words) whose output and status are the
// command's, alone or in a "batch"; one that calls `leak` makes the process
// end with a LeakSanitizer report (status 23), as korvex-cli's check for
// leaks at its end does.
std::filesystem::path WriteStandInCli(const ScratchDir& dir, std::string_view command, bool movieExports = false);

} // namespace test

} // namespace kvx
