// What the text layout's files share. The box keeps an inner margin of 40
// twips on each side of its lines; lines break after a space or a
// hyphen-minus. Sizes, margins, boxes and letter spacing come from movies
// and model streams, so sums are taken in 64 bits and stored back clamped
// to the int32 range.
#pragma once

#include <algorithm>
#include <cstdint>

namespace kvx {

inline constexpr int64_t kInnerMargin = 40;

inline bool IsBreakCode(char16_t code)
{
    return code == u' ' || code == u'-';
}

inline int32_t ClampToInt32(int64_t value)
{
    return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

} // namespace kvx
