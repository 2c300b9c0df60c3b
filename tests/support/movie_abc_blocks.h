// The ABC blocks of a movie file, as the parser keeps them. Header-only:
// only the programs that link the parser (kvx_swf) include it.
#pragma once

#include "as3/abc_file.h"
#include "swf/parse/swf_parse.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kvx {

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
    for (const kvx::AbcBlock& block : parse.GetAbcBlocks()) {
        const std::span<const uint8_t> bytes = parse.GetBlockBytes(block);
        out.blocks.push_back({block.code, uint32_t(block.offset), std::vector<uint8_t>(bytes.begin(), bytes.end())});
    }
    return out;
}

} // namespace test

} // namespace kvx
