// Points of the model's geometry: integer points in twips (paths, motion
// guides, flattened polylines) and the double points the fitting and the
// segment maths compute with.
#pragma once

#include "swf/records/shape_records.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kvx {

using IntPoint = kvx::TwipsPoint;

struct DoublePoint {
    double x = 0;
    double y = 0;
    friend bool operator==(const DoublePoint&, const DoublePoint&) = default;
};

inline DoublePoint ToDouble(IntPoint p)
{
    return {double(p.x), double(p.y)};
}
// Each coordinate truncated toward zero, clamped to the int32 range; NaN gives 0.
IntPoint ToInt(DoublePoint p);
// The straight distance between the points.
double Distance(IntPoint a, IntPoint b);

// A flattened polyline.
class CPointArray {
public:
    size_t Count() const { return points.size(); }
    void Add(IntPoint point) { points.push_back(point); }
    // Releases the points; the count becomes 0.
    void Free() { std::vector<IntPoint>().swap(points); }

    std::vector<IntPoint> points;
};

} // namespace kvx
