// Points along a shape's absolute edges, in doubles, for the path tools and
// the eraser.
#pragma once

#include "model/geometry/points.h"
#include "model/geometry/quad_segment.h"
#include "modify/shapeedit/shape_paths.h"
#include "modify/shapeedit/twip_math.h"

#include <algorithm>
#include <cmath>

namespace kvx {

inline bool Same(TwipPoint2 a, TwipPoint2 b)
{
    return a.x == b.x && a.y == b.y;
}

inline DoublePoint Lerp(DoublePoint a, DoublePoint b, double t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

inline double Distance(DoublePoint a, DoublePoint b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

inline DoublePoint PointAt(const PathEdge& edge, double t)
{
    if (!edge.curved) return Lerp(V(edge.from), V(edge.to), t);
    return QuadPointAt(V(edge.from), V(edge.control), V(edge.to), t);
}

// The part of the edge from t0 to t1 (a quadratic's blossom gives the control).
inline PathEdge SubEdge(const PathEdge& edge, double t0, double t1)
{
    PathEdge part = edge;
    part.from = RoundPoint(PointAt(edge, t0));
    part.to = RoundPoint(PointAt(edge, t1));
    if (edge.curved) {
        const DoublePoint a = V(edge.from), c = V(edge.control), b = V(edge.to);
        const double wa = (1 - t0) * (1 - t1), wc = (1 - t0) * t1 + t0 * (1 - t1), wb = t0 * t1;
        part.control = RoundPoint({wa * a.x + wc * c.x + wb * b.x, wa * a.y + wc * c.y + wb * b.y});
    }
    return part;
}

// An upper bound of the edge's length (its control polygon).
inline double EdgeLength(const PathEdge& edge)
{
    if (!edge.curved) return Distance(V(edge.from), V(edge.to));
    return Distance(V(edge.from), V(edge.control)) + Distance(V(edge.control), V(edge.to));
}

// The point of the segment from a to b nearest `p`: its parameter and distance.
struct SegmentPoint {
    double t = 0;
    double distance = 0;
};
inline SegmentPoint SegmentNearest(DoublePoint p, DoublePoint a, DoublePoint b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
    const double t = length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
    return {t, Distance(p, {a.x + dx * t, a.y + dy * t})};
}

inline double SegmentDistance(DoublePoint p, DoublePoint a, DoublePoint b)
{
    return SegmentNearest(p, a, b).distance;
}

} // namespace kvx
