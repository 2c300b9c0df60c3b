// The function literals met while decoding an ActionScript 1/2 block.
#pragma once

#include "script/statement.h"

#include <cstdint>
#include <vector>

namespace kvx {

// Numbered from 0: the opening statement of each and the offset where its body ends.
struct FunctionLiteralRecords {
    std::vector<CSWFStatement*> openings;
    std::vector<uint32_t> bodyEnds;
};

} // namespace kvx
