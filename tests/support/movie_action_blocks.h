// The ActionScript 1/2 blocks of a movie file (DoAction and DoInitAction,
// inside sprites too), found by the parser's walk. Header-only: only the
// programs that link the parser (kvx_swf) include it.
#pragma once

#include "swf/parse/swf_parse.h"
#include "swf/parse/swf_tag.h"

#include <cstdint>
#include <string>
#include <vector>

namespace test {

struct MovieActionBlock {
    uint16_t code = 0;    // 12 DoAction, 59 DoInitAction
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
    constexpr uint16_t kDoAction = 12;
    constexpr uint16_t kDoInitAction = 59;
    MovieActionBlocks out;
    CMySWFParse parse;
    std::vector<kvx::TagVisit> visits;
    parse.SetTagListener([&](const kvx::TagVisit& visit) {
        if (visit.code == kDoAction || visit.code == kDoInitAction) visits.push_back(visit);
    });
    out.parsed = parse.ParseFile(path, false);
    if (!out.parsed) {
        out.error = parse.GetLoadError();
        return out;
    }
    out.version = parse.GetVersion();
    for (const kvx::TagVisit& visit : visits) {
        // The sprite id of DoInitAction comes before its actions.
        const uint32_t skip = visit.headerLength + (visit.code == kDoInitAction ? 2 : 0);
        const CSWFTag record(0, visit.code, 0, visit.offset, visit.headerLength + visit.bodyLength);
        const auto bytes = parse.GetRecordBytes(record);
        if (bytes.size() < skip) continue;
        out.blocks.push_back({visit.code, visit.offset + skip, std::vector<uint8_t>(bytes.begin() + skip, bytes.end())});
    }
    return out;
}

} // namespace test
