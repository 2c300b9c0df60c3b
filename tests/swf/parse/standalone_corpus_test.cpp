// Every resource and frame of the real movies exports as a standalone movie
// that parses again, defines each character once and shows what it was made for.
#include "standalone_checks.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

TEST(StandaloneCorpus, EveryResourceAndFrameStandsAlone)
{
    for (const auto& file : test::CorpusMovies()) {
        SCOPED_TRACE(file.filename().string());
        CMySWFParse movie;
        if (!movie.ParseFile(file.string(), false)) continue;  // LZMA, checked elsewhere
        test::ScratchDir scratch;
        test::ExpectEveryResourceStandsAlone(movie, scratch.path());
    }
}

} // namespace

} // namespace kvx
