#include "model/geometry/cubic_split.h"

#include <cstdint>

namespace {

int32_t Mix(int32_t a, int64_t wa, int32_t b, int64_t wb, int32_t c, int64_t wc, int32_t d, int64_t wd, int shift)
{
    return int32_t((a * wa + b * wb + c * wc + d * wd) >> shift);
}

IntPoint Mix(IntPoint p0, int64_t w0, IntPoint p1, int64_t w1, IntPoint p2, int64_t w2, IntPoint p3, int64_t w3,
             int shift)
{
    return {Mix(p0.x, w0, p1.x, w1, p2.x, w2, p3.x, w3, shift), Mix(p0.y, w0, p1.y, w1, p2.y, w2, p3.y, w3, shift)};
}

} // namespace

std::array<IntPoint, 9> CubicToQuadratics(IntPoint p0, IntPoint p1, IntPoint p2, IntPoint p3)
{
    return {p0,
            Mix(p0, 5, p1, 3, p2, 0, p3, 0, 3),
            Mix(p0, 27, p1, 27, p2, 9, p3, 1, 6),
            Mix(p0, 7, p1, 15, p2, 9, p3, 1, 5),
            Mix(p0, 1, p1, 3, p2, 3, p3, 1, 3),
            Mix(p0, 1, p1, 9, p2, 15, p3, 7, 5),
            Mix(p0, 1, p1, 9, p2, 27, p3, 27, 6),
            Mix(p0, 0, p1, 0, p2, 3, p3, 5, 3),
            p3};
}
