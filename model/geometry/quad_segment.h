// The maths of one quadratic Bezier segment of a path: where it is nearest
// to a point, its polyline, its extent and the turn angle at a point; and
// the polynomial roots they need.
#pragma once

#include "model/geometry/points.h"

#include <array>
#include <cstdint>

// Start anchor x, y; control x, y; end anchor x, y (twips).
namespace kvx {

using QuadSegment = std::array<int32_t, 6>;

struct QuadraticRoots {
    int count = 0;
    double roots[2] = {0, 0};
};
// a t^2 + b t + c = 0. Nearly zero (below 1e-6) a makes it linear; a
// negative discriminant gives no root, a nearly zero one a single root.
QuadraticRoots SolveQuadratic(double a, double b, double c);

struct CubicRoots {
    int count = 0;
    double roots[3] = {0, 0, 0};
};
// Roots of a t^3 + b t^2 + c t + d in [lo, hi]: the interval is cut at the
// turning points inside it, and each piece whose ends differ in sign gives
// one root by the secant method (at most 200 steps).
CubicRoots CubicRootsIn(double a, double b, double c, double d, double lo, double hi);

DoublePoint QuadPointAt(DoublePoint p0, DoublePoint control, DoublePoint p1, double t);

struct QuadNearest {
    double distance = 0;
    double t = 0;  // the segment's parameter where the distance is attained
};
// The point of the segment nearest to `point`: the ends, and the roots in
// (0, 1) of the derivative of the squared distance that are minima.
QuadNearest NearestOnQuad(DoublePoint p0, DoublePoint control, DoublePoint p1, DoublePoint point);

// Appends the segment's polyline: the segment is halved until each piece's
// control point lies within one unit of its chord (or the halving is 18
// deep, which no segment with int32 coordinates needs; a segment with a
// coordinate that is not finite gives its chord); a first piece on an
// empty array adds both ends, every later one its end only.
void FlattenQuadSegment(const QuadSegment& segment, CPointArray& points);
void FlattenQuadSegment(DoublePoint p0, DoublePoint control, DoublePoint p1, CPointArray& points);

// The range the segment covers along x (along y).
void QuadBezierExtentX(const QuadSegment& segment, int32_t& min, int32_t& max);
void QuadBezierExtentY(const QuadSegment& segment, int32_t& min, int32_t& max);

// The signed turn at p1 from the step p0-p1 to the step p1-p2, in radians
// within about [-pi, pi]; not a number when a step has length 0.
float AngleBetween(DoublePoint p0, DoublePoint p1, DoublePoint p2);

} // namespace kvx
