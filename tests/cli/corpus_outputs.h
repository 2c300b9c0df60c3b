// What korvex-cli prints for one command over each real movie. The run over
// the real movies (cli.movie_run_fixtures, tools/movie-run --keep) keeps the
// outputs of the commands these cases read; the corpus cases read them
// there when that run used this korvex-cli on these movies, so the movies are
// decompiled under the sanitizers once, not twice. Outputs it did not keep
// (a command it does not run, or one left out after the movie failed to
// load) come from one korvex-cli batch process, as they all do without it.
#pragma once

#include "support/run_command.h"

#include <filesystem>
#include <string>
#include <vector>

namespace kvx {

namespace test {

struct CorpusOutput {
    CommandResult result;
    // Where an "as3" command wrote its class files.
    std::filesystem::path folder;
};

// label: the command as movie-run names it, its name then its options
// ("scripts --bytes", "as3"); the movie goes after the name, and an "as3"
// command writes under scratch when its output was not kept.
std::vector<CorpusOutput> CorpusOutputs(const std::string& label, const std::vector<std::filesystem::path>& movies,
                                        const std::filesystem::path& scratch);

} // namespace test

} // namespace kvx
