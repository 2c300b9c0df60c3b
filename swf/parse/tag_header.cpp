#include "swf/parse/swf_base_parse.h"

#include "swf/parse/tag_table.h"

#include <algorithm>

namespace kvx {

uint16_t CSWFBaseParse::GetTagHeader()
{
    const uint64_t start = movieIn_.Position();
    header_.recordStart = header_.longFormMark = uint32_t(std::min<uint64_t>(start, UINT32_MAX));
    const kvx::RecordHeader read = kvx::ReadRecordHeader(movieIn_);
    uint16_t code = read.code;
    if (read.headerBytes > 2) header_.longFormMark += 4;
    const uint64_t bodyStart = movieIn_.Position();
    uint64_t end = bodyStart + read.bodyLength;
    if (end >= movieSize_) {
        // A record that does not end inside the movie ends the walk.
        code = TagCode::End;
        end = movieSize_;
    } else if (code <= TagCode::kLastKnown) {
        requiredVersion_ = std::max(requiredVersion_, kvx::GetTagInfo(code).version);
    }
    end = std::max(end, start);  // a header that starts past the movie end spans nothing
    header_.recordEnd = uint32_t(end);
    header_.bodyLength = end > bodyStart ? uint32_t(end - bodyStart) : 0;
    header_.pendingStart = header_.recordStart;
    header_.pendingLength = end > start ? uint32_t(end - start) : 0;
    return code;
}

} // namespace kvx
