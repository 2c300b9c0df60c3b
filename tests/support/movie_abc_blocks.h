// The ABC blocks of a movie file, found by the parser's walk. Header-only:
// only the programs that link the parser (kvx_swf) include it.
#pragma once

#include "swf/parse/swf_parse.h"

#include <cstdint>
#include <map>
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
    std::vector<kvx::TagVisit> visits;
    parse.SetTagListener([&](const kvx::TagVisit& visit) {
        if (visit.code == 72 || visit.code == 82) visits.push_back(visit);
    });
    out.parsed = parse.ParseFile(path, false);
    if (!out.parsed) {
        out.error = parse.GetLoadError();
        return out;
    }
    std::map<uint32_t, const CSWFTag*> records;
    for (const CSWFTag* record : parse.GetRoot()->Children()) records.emplace(record->recordOffset, record);
    for (const kvx::TagVisit& visit : visits) {
        const auto it = records.find(visit.offset);
        if (it == records.end()) continue;
        const auto bytes = parse.GetRecordBytes(*it->second);
        if (bytes.size() < visit.headerLength) continue;
        out.blocks.push_back({visit.code, visit.offset + visit.headerLength,
                              std::vector<uint8_t>(bytes.begin() + visit.headerLength, bytes.end())});
    }
    return out;
}

} // namespace test
