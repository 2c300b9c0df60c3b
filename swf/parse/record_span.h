// Where one record lies in the movie buffer and what it is: all a frame
// keeps of its control records, so a movie of millions of them costs a few
// words each.
#pragma once

#include <cstdint>

namespace kvx {

struct RecordSpan {
    uint32_t recordOffset = 0;
    uint32_t recordLength = 0;  // header included
    uint16_t tagCode = 0;

    friend bool operator==(const RecordSpan&, const RecordSpan&) = default;
};

} // namespace kvx
