// Shape geometry in the rasteriser's units: points of a shape in twips
// mapped through the drawing matrix into quarter pixels (5 twips), and
// quadratic curves flattened into straight pieces.
#pragma once

#include <cstdint>
#include <vector>

namespace kvx {

class zelMatrix;

struct QuarterPoint {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const QuarterPoint&, const QuarterPoint&) = default;
};

// The point through the matrix, truncated, divided by 5 (truncating) and
// held to the signed 16-bit range the rasteriser's edges have: a point
// further than 163,835 twips from the bitmap's origin lands on that limit.
QuarterPoint TransformToQuarterPixels(const zelMatrix& matrix, int32_t x, int32_t y);

// The curve from `start` through `control` to `end` as a polyline: empty
// when the three points coincide, else `start` followed by the end of
// every piece. A piece is accepted once the squared distance of its
// control point from its chord is below `tolerance`.
void FlattenCurve(const QuarterPoint& start, const QuarterPoint& control, const QuarterPoint& end, double tolerance,
                  std::vector<QuarterPoint>& out);

} // namespace kvx
