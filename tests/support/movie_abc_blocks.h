// The ABC blocks of a movie file, as the parser keeps them. Header-only:
// only the programs that link the parser (kvx_swf) include it.
#pragma once

#include "as3/abc_file.h"
#include "swf/parse/swf_parse.h"

#include <cstdint>
#include <string>
#include <vector>

namespace test {

struct MovieAbcBlock {
    uint16_t code = 0;    // 72 DoABC, 82 DoABC2
    uint32_t offset = 0;  // of the body in the uncompressed movie
    std::vector<uint8_t> body;
};

struct MovieAbcBlocks {
    bool parsed = false;
    std::string error;  // the parser's, when it could not read the movie
    std::vector<MovieAbcBlock> blocks;
};

inline MovieAbcBlocks ReadMovieAbcBlocks(const std::string& path)
{
    MovieAbcBlocks out;
    CMySWFParse parse;
    out.parsed = parse.ParseFile(path, false);
    if (!out.parsed) {
        out.error = parse.GetLoadError();
        return out;
    }
    for (const auto& file : parse.GetAbcFiles()) {
        out.blocks.push_back({uint16_t(file->GetTagCode()), uint32_t(file->GetOffset()),
                              std::vector<uint8_t>(file->GetData(), file->GetData() + file->GetSize())});
    }
    return out;
}

} // namespace test
