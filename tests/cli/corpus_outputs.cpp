/*
 * Collects the result of one korvex-cli command for each movie, from outputs kept on disk where
 * they can be used and otherwise from a single batch run. A stamp file decides whether the kept
 * outputs belong to this program and these movies; if not, every movie is run. Results go back in
 * the order of the movies, whichever way each was obtained.
 */
#include "corpus_outputs.h"

#include "support/fixtures.h"

#include <sstream>
#include <sys/stat.h>

namespace kvx {

namespace fs = std::filesystem;

namespace test {
namespace {

// The kept outputs when the run that kept them used this korvex-cli on the
// shared movies, else an empty path.
fs::path KeptOutputsOfThisProgram()
{
    // The stamp holds the program's path up to a tab, then its size and modification time, then
    // the movies' folder on a line of its own. Skipping white space before the last read keeps
    // getline from returning the rest of the number line. A stamp that lacks a part yields no kept
    // folder.
    std::istringstream stamp(ReadText(fs::path(KORVEX_KEPT_OUTPUTS) / "outputs-of"));
    std::string program, movies;
    long long size = -1, modified = -1;
    if (!std::getline(stamp, program, '\t') || !(stamp >> size >> modified) || !(stamp >> std::ws) ||
        !std::getline(stamp, movies))
        return {};
    struct stat made {};
    std::error_code ec;
    // The time is compared in nanoseconds: 2 s and 5 ns give 2000000005. A rebuilt program differs
    // in size or time, which rules out the outputs of the earlier one.
    if (stat(KORVEX_CLI, &made) != 0 || fs::weakly_canonical(KORVEX_CLI, ec) != program || made.st_size != size ||
        made.st_mtim.tv_sec * 1'000'000'000LL + made.st_mtim.tv_nsec != modified ||
        fs::weakly_canonical(FixturesDir() / "swf", ec) != movies)
        return {};
    return KORVEX_KEPT_OUTPUTS;
}

std::vector<std::string> Words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

} // namespace

std::vector<CorpusOutput> CorpusOutputs(const std::string& label, const std::vector<fs::path>& movies,
                                        const fs::path& scratch)
{
    // Static, so the stamp is read once per process and its verdict holds for every later label.
    static const fs::path kept = KeptOutputsOfThisProgram();
    const std::vector<std::string> words = Words(label);
    const bool writesClasses = words.at(0) == "as3";
    std::vector<CorpusOutput> outputs(movies.size());
    std::vector<size_t> missing;
    std::vector<std::vector<std::string>> commands;
    for (size_t i = 0; i < movies.size(); ++i) {
        // For a.swf and "scripts --bytes" the base is a.swf/scripts --bytes under the kept folder.
        // Adding .status, .out and .err names its files, and the bare base is the class folder.
        const fs::path base = kept.empty() ? fs::path() : kept / movies[i].filename() / label;
        std::istringstream status(base.empty() ? "" : ReadText(base.string() + ".status"));
        // A readable exit code marks an output as kept; without one the movie's command is queued
        // below.
        if (status >> outputs[i].result.exitCode) {
            outputs[i].result.out = ReadText(base.string() + ".out");
            outputs[i].result.err = ReadText(base.string() + ".err");
            outputs[i].folder = base;
            continue;
        }
        std::vector<std::string> command = words;
        // The movie goes between name and options: "scripts --bytes" becomes scripts, the movie,
        // --bytes.
        command.insert(command.begin() + 1, movies[i].string());
        if (writesClasses) {
            outputs[i].folder = scratch / movies[i].stem();
            command.insert(command.end(), {"--out", outputs[i].folder.string()});
        }
        missing.push_back(i);
        commands.push_back(std::move(command));
    }
    if (commands.empty()) return outputs;
    const std::vector<CommandResult> ran = RunBatch(KORVEX_CLI, commands);
    // missing[n] is the movie index of commands[n]. If movies 0 and 2 of four were kept, missing
    // is {1, 3} and ran[1] belongs to outputs[3].
    for (size_t n = 0; n < missing.size(); ++n) outputs[missing[n]].result = ran[n];
    return outputs;
}

} // namespace test

} // namespace kvx
