/*
 * Orders a rectangle's edges and measures it; asking for either extent reorders both pairs in the
 * rectangle itself.
 */
#include "model/value/rect.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace kvx {

namespace {

int32_t Extent(int32_t low, int32_t high)
{
    // Subtracted in 64 bits: edges at -2147483648 and 2147483647 are 4294967295 apart.
    const int64_t extent = int64_t(high) - low;
    return int32_t(std::min<int64_t>(extent, std::numeric_limits<int32_t>::max()));
}

} // namespace

void Rect::Normalize()
{
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
}

int32_t Rect::Width()
{
    Normalize();
    return Extent(left, right);
}

int32_t Rect::Height()
{
    Normalize();
    return Extent(top, bottom);
}

} // namespace kvx
