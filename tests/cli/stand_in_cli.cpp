/*
 * Writes a bash script that acts as the command-line program. A single command runs the caller's
 * shell text; a batch splits its words at each `;`, keeps each run's output in numbered files and
 * prints its number and status. The text runs in braces, not a subshell, so a `leak` call still
 * sets the flag that `end` reads.
 */
#include "stand_in_cli.h"

#include "support/swf_fixture_builder.h"

#include <string>
#include <vector>

namespace kvx {

namespace test {

std::filesystem::path WriteStandInCli(const ScratchDir& dir, std::string_view command, bool movieExports)
{
    // Without movieExports the `:` turns the export-movie usage line into a no-op.
    const std::string script = R"(#!/bin/bash
if [ $# -eq 0 ]; then
  printf 'commands:\n  tags FILE\n  tree FILE\n  scripts FILE\n  abc FILE\n  export-swfs FILE DIR\n  batch DIR\n' >&2
  )" + std::string(movieExports ? "" : ": ") + R"(printf '  export-movie FORMAT FILE OUT\n' >&2
  exit 2
fi
leaked=
leak() { leaked=1; }
# As LeakSanitizer does: one report, when the process ends.
end() {
  [ -z "$leaked" ] || { echo "==$$==ERROR: LeakSanitizer: detected memory leaks" >&2; exit 23; }
  exit "$1"
}
if [ "$1" != batch ]; then
  { )" + std::string(command) + R"(; }
  end $?
fi
dir=$2; shift 2; mkdir -p "$dir"; n=0
run() {
  n=$((n + 1))
  { )" + std::string(command) + R"(; } >"$dir/$n.out" 2>"$dir/$n.err"
  echo "$n $?"
}
command=()
for arg in "$@"; do
  if [ "$arg" = ";" ]; then run "${command[@]}"; command=(); else command+=("$arg"); fi
done
run "${command[@]}"
end 0
)";
    const std::filesystem::path cli = dir / "stand-in-cli";
    WriteFile(cli, std::vector<uint8_t>(script.begin(), script.end()));
    std::filesystem::permissions(cli, std::filesystem::perms::owner_all);
    return cli;
}

} // namespace test

} // namespace kvx
