// The import of the largest shared movie against its full parse: the
// import (every definition converted, sounds decoded, timelines built) should
// take less than twice as long as the parse that precedes it.
//
//   build/release/bench/bench_import [MOVIE]
#include "model/import/import_movie.h"
#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "swf/parse/swf_parse.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace kvx {

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string LargestFixture()
{
    std::filesystem::path largest;
    uintmax_t size = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(KORVEX_FIXTURES) + "/swf"))
        if (entry.path().extension() == ".swf" && entry.file_size() > size) {
            size = entry.file_size();
            largest = entry.path();
        }
    return largest.string();
}

} // namespace

} // namespace kvx

using namespace kvx;

int main(int argc, char** argv)
{
    const std::string path = argc > 1 ? argv[1] : LargestFixture();
    double parseBest = 1e30;
    double importBest = 1e30;
    size_t components = 0;
    for (int i = 0; i < 3; ++i) {
        auto start = Clock::now();
        CMySWFParse movie;
        if (!movie.ParseFile(path, false)) {
            std::fprintf(stderr, "cannot parse %s\n", path.c_str());
            return 1;
        }
        parseBest = std::min(parseBest, Seconds(start));
        start = Clock::now();
        const ModelRun run;
        const kvx::ImportedMovie imported = kvx::ImportSWF(movie, {});
        importBest = std::min(importBest, Seconds(start));
        components = imported.library->Components().size();
    }
    std::printf("%s: parse %.1f ms, import %.1f ms (%zu components), ratio %.2f (target < 2)\n",
                std::filesystem::path(path).filename().c_str(), parseBest * 1e3, importBest * 1e3, components,
                importBest / parseBest);
    return 0;
}
