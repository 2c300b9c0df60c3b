// How the statement renderer lays out ActionScript 1/2 source.
#pragma once

#include <cstdint>

namespace kvx {

struct StatementLayout {
    // Block ends keep their comment: "} // end if".
    uint8_t endComments = 1;
    // 1: a block's brace stands on its opening line; otherwise on the next.
    int braceOnSameLine = 0;
    int indentWidth = 4;
};

} // namespace kvx
