// A cubic Bezier as four quadratic pieces: the form in which cubic outlines
// (PostScript-flavoured fonts, SVG paths, fitted curves) become SWF curved
// edges, which are quadratic.
#pragma once

#include "model/geometry/points.h"

#include <array>
#include <cstdint>

// The pieces' points, each a weighted sum of the cubic's four points divided
// by 2^shift: per piece its control and its end, which lie on the cubic at
// 1/4, 1/2, 3/4 and 1.
namespace kvx {

struct CubicSplitWeights {
    std::array<int64_t, 4> weights;
    int shift;
};
inline constexpr std::array<CubicSplitWeights, 7> kCubicSplit = {{
    {{5, 3, 0, 0}, 3},
    {{27, 27, 9, 1}, 6},
    {{7, 15, 9, 1}, 5},
    {{1, 3, 3, 1}, 3},
    {{1, 9, 15, 7}, 5},
    {{1, 9, 27, 27}, 6},
    {{0, 0, 3, 5}, 3},
}};

// The start, then per piece its control and its end; `mix` makes a point
// of the four and one row of kCubicSplit.
template <typename Point, typename Mix>
std::array<Point, 9> SplitCubic(const std::array<Point, 4>& cubic, Mix mix)
{
    std::array<Point, 9> points{cubic[0]};
    for (size_t i = 0; i < kCubicSplit.size(); ++i) points[i + 1] = mix(cubic, kCubicSplit[i]);
    points[8] = cubic[3];
    return points;
}

// On integer points: each coordinate computed in 64 bits and divided by an
// arithmetic shift, which rounds toward minus infinity.
std::array<IntPoint, 9> CubicToQuadratics(IntPoint p0, IntPoint p1, IntPoint p2, IntPoint p3);

} // namespace kvx
