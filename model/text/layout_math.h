// Arithmetic of the text layout. Sizes, margins, boxes and letter spacing
// come from movies and model streams, so sums are taken in 64 bits and
// stored back clamped to the int32 range.
#pragma once

#include <algorithm>
#include <cstdint>

inline int32_t ClampToInt32(int64_t value)
{
    return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}
