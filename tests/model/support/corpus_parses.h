// The real movies parsed once per test process: the corpus walks of the model
// tests (one process) read the same parses, each through a const reference,
// so none can change what another sees.
#pragma once

#include "support/fixtures.h"
#include "swf/parse/swf_parse.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace kvx {

namespace test {

struct CorpusParse {
    std::filesystem::path path;
    std::unique_ptr<const CMySWFParse> parse;
};

// Every real movie the parser reads (the LZMA movie it refuses is checked elsewhere), sorted by name.
inline const std::vector<CorpusParse>& CorpusParses()
{
    static const std::vector<CorpusParse> movies = [] {
        std::vector<CorpusParse> parsed;
        for (const std::filesystem::path& path : CorpusMovies()) {
            auto parse = std::make_unique<CMySWFParse>();
            if (parse->ParseFile(path.string(), false)) parsed.push_back({path, std::move(parse)});
        }
        return parsed;
    }();
    return movies;
}

} // namespace test

} // namespace kvx
