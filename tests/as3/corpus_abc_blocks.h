// The ABC blocks of every real movie, read once per test process: the corpus
// suites (ctest runs them together in one process) share this walk.
#pragma once

#include "support/fixtures.h"
#include "support/movie_abc_blocks.h"

#include <filesystem>
#include <utility>
#include <vector>

namespace kvx {

namespace test {

using CorpusMovieAbcBlocks = std::vector<std::pair<std::filesystem::path, MovieAbcBlocks>>;

inline const CorpusMovieAbcBlocks& CorpusAbcBlocks()
{
    static const CorpusMovieAbcBlocks movies = [] {
        CorpusMovieAbcBlocks read;
        for (const std::filesystem::path& path : CorpusMovies()) read.emplace_back(path, ReadMovieAbcBlocks(path.string()));
        return read;
    }();
    return movies;
}

} // namespace test

} // namespace kvx
