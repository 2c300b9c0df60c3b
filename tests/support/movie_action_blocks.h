// The ActionScript 1/2 blocks of a movie file, as the parser's action
// segments hold them (frame, init clip, button and clip-event actions, in
// sprites too), copied so they outlive the parser. Header-only: only the
// programs that link the parser (kvx_swf) include it.
#pragma once

#include "swf/parse/swf_parse.h"
#include "swf/parse/swf_tag.h"

#include <cstdint>
#include <string>
#include <vector>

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
    for (const kvx::SegmentPlace& place : parse.GetActionSegments()) {
        const CSWFActionSegment& segment = *place.segment;
        // The segment's bytes lie inside its owner's record.
        const CSWFTag& owner = *segment.GetOwner();
        const auto record = parse.GetRecordBytes(owner);
        const uint32_t offset = owner.recordOffset + uint32_t(segment.GetData() - record.data());
        out.blocks.push_back({segment.GetKind(), offset,
                              std::vector<uint8_t>(segment.GetData(), segment.GetData() + segment.GetLength())});
    }
    return out;
}

} // namespace test
