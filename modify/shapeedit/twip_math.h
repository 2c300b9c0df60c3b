// Rounding, point mapping and vector maths shared by the shape edit tools. Twips are
// int32; damaged shapes and wild drags reach past that range, so every
// conversion clamps, and a NaN gives 0.
#pragma once

#include "model/geometry/points.h"
#include "model/value/matrix.h"
#include "modify/shapeedit/shape_tools.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kvx {

inline int32_t RoundToTwips(double value)
{
    if (std::isnan(value)) return 0;
    return int32_t(std::clamp(std::floor(value + 0.5), double(INT32_MIN), double(INT32_MAX)));
}

inline int32_t ClampTwips(int64_t value)
{
    return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// The step between two points, clamped.
inline int32_t TwipStep(int32_t to, int32_t from)
{
    return ClampTwips(int64_t(to) - from);
}

inline DoublePoint V(TwipPoint2 p)
{
    return {double(p.x), double(p.y)};
}

inline TwipPoint2 RoundPoint(DoublePoint p)
{
    return {RoundToTwips(p.x), RoundToTwips(p.y)};
}

inline DoublePoint MapXY(const zelMatrix& m, double x, double y)
{
    return {m.scaleX * x + m.skew1 * y + m.translateX, m.skew0 * x + m.scaleY * y + m.translateY};
}

inline TwipPoint2 MapPoint(const zelMatrix& m, TwipPoint2 p)
{
    return RoundPoint(MapXY(m, p.x, p.y));
}

inline DoublePoint Add(DoublePoint a, DoublePoint b)
{
    return {a.x + b.x, a.y + b.y};
}

inline DoublePoint Sub(DoublePoint a, DoublePoint b)
{
    return {a.x - b.x, a.y - b.y};
}

inline DoublePoint Scale(DoublePoint a, double s)
{
    return {a.x * s, a.y * s};
}

inline double Dot(DoublePoint a, DoublePoint b)
{
    return a.x * b.x + a.y * b.y;
}

inline double Cross(DoublePoint a, DoublePoint b)
{
    return a.x * b.y - a.y * b.x;
}

} // namespace kvx
