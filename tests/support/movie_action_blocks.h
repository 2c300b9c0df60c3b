// The ActionScript 1/2 blocks of a movie file, as the parser finds them (frame, init clip, button and clip-event actions, in
// sprites too), copied so they outlive the parser. Header-only: only the
// programs that link the parser (kvx_swf) include it.
#pragma once

#include "swf/parse/swf_parse.h"
#include "swf/parse/swf_tag.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kvx {

namespace test {

struct MovieActionBlock {
    uint8_t kind = 0;     // ActionSegmentKind
    uint32_t offset = 0;  // of the first action in the uncompressed movie
    std::vector<uint8_t> actions;
};

struct MovieActionBlocks {
    bool parsed = false;
    std::string error;  // the parser's, when it could not read the movie
    int version = 0;
    std::vector<MovieActionBlock> blocks;
};

inline MovieActionBlocks ReadMovieActionBlocks(const std::string& path)
{
    MovieActionBlocks out;
    CMySWFParse parse;
    out.parsed = parse.ParseFile(path, false);
    if (!out.parsed) {
        out.error = parse.GetLoadError();
        return out;
    }
    out.version = parse.GetVersion();
    for (const kvx::ActionBlockPlace& place : parse.GetActionBlocks()) {
        const std::span<const uint8_t> bytes = parse.GetBlockBytes(*place.block);
        out.blocks.push_back({place.block->kind, uint32_t(place.block->offset),
                              std::vector<uint8_t>(bytes.begin(), bytes.end())});
    }
    return out;
}

} // namespace test

} // namespace kvx
