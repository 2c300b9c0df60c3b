#include "swf/parse/swf_base_parse.h"

#include <algorithm>

namespace {

// The lowest SWF version a record code needs.
uint8_t VersionNeededBy(uint16_t code)
{
    uint8_t needed = 0;
    if (code > 56) needed = 6;
    if (code == 76 || code == 82) needed = 9;
    if (code > 67) needed = std::max<uint8_t>(needed, 8);
    if (code > 86) needed = 9;
    if (code > 89) needed = 10;
    return needed;
}

constexpr uint16_t kLastKnownCode = 91;

} // namespace

uint16_t CSWFBaseParse::GetTagHeader()
{
    const uint64_t start = GetReadPosition();
    header_.recordStart = header_.longFormMark = uint32_t(std::min<uint64_t>(start, UINT32_MAX));
    const uint16_t word = GetWord();
    uint16_t code = word >> 6;
    uint64_t length = word & 0x3F;
    if (length == 0x3F) {
        length = GetDWord();
        header_.longFormMark += 4;
    }
    const uint64_t bodyStart = GetReadPosition();
    uint64_t end = bodyStart + length;
    if (end >= movieSize_) {
        // A record that does not end inside the movie ends the walk.
        code = 0;
        end = movieSize_;
    } else if (code <= kLastKnownCode) {
        requiredVersion_ = std::max(requiredVersion_, VersionNeededBy(code));
    }
    end = std::max(end, start);  // a header that starts past the movie end spans nothing
    header_.recordEnd = uint32_t(end);
    header_.bodyLength = end > bodyStart ? uint32_t(end - bodyStart) : 0;
    header_.pendingStart = header_.recordStart;
    header_.pendingLength = end > start ? uint32_t(end - start) : 0;
    return code;
}
