/*
 * Does the stroker's geometry on 64-bit integers, without floating point. Lengths, arctangents and
 * sines are read from shared tables by a ratio or angle first folded into the table's range, with
 * linear interpolation between entries.
 */
#include "model/render/stroke_math.h"

#include "model/render/raster_tables.h"

#include <algorithm>
#include <cstdlib>

namespace kvx {

namespace {

int64_t Abs(int64_t v)
{
    return v < 0 ? -v : v;
}

// arctan(r) for r in 16.16, 0..1, in degrees 16.16.
int64_t ArctanOfRatio(int64_t r)
{
    // At r = 1.0 the index is 1024 and t[1025] is read as well, with weight 0, so the table needs
    // one entry beyond its last value.
    const auto& t = SharedRasterTables().arctangent;
    const int64_t i = r >> 6, f = r & 63;
    return t[i] + (((t[i + 1] - t[i]) * f) >> 6);
}

// 2^31 x sin for 0..90 degrees.
int64_t QuarterSine(int64_t angle)
{
    const auto& t = SharedRasterTables().sine;
    const int64_t q = angle * 4;  // quarter degrees, 16.16
    const int64_t k = q >> 16, f = q & 0xFFFF;
    return t[k] + (((t[k + 1] - t[k]) * f) >> 16);
}

StrokePoint Lerp(const StrokePoint& a, const StrokePoint& b, int64_t t)
{
    return {a.x + (((b.x - a.x) * t) >> 16), a.y + (((b.y - a.y) * t) >> 16)};
}

} // namespace

int64_t VectorLength(int64_t x, int64_t y)
{
    const int64_t big = std::max(Abs(x), Abs(y)), small = std::min(Abs(x), Abs(y));
    if (big == 0) return 0;
    const auto& t = SharedRasterTables().vectorLength;
    const int64_t r = (small << 16) / big;
    const int64_t i = r >> 10, f = r & 0x3FF;
    // The weights add up to 0x400, 10 bits; the shift by 14 also removes 4 extra fraction bits of
    // the table. For (3, 4) the ratio is 0.75, the factor 1.25 and the length 5.
    const int64_t g = ((0x400 - f) * t[i] + f * t[i + 1]) >> 14;
    return (g * big) >> 16;
}

int64_t QuickDistance(const StrokePoint& a, const StrokePoint& b)
{
    const int64_t dx = Abs(b.x - a.x), dy = Abs(b.y - a.y);
    return std::max(dx, dy) + std::min(dx, dy) / 2;
}

int64_t HalfExtent(const StrokePoint& a, const StrokePoint& b)
{
    return std::max(Abs(b.x - a.x), Abs(b.y - a.y)) / 2;
}

StrokePoint WithLength(const StrokePoint& v, int64_t length)
{
    const int64_t l = VectorLength(v.x, v.y);
    if (l <= 0) return v;
    // Scaling (30, 40) to length 10 gives the ratio 13107 and, with the rounding, (6, 8); plain
    // truncation would give (5, 7).
    const int64_t ratio = (length << 16) / l;
    return {(v.x * ratio + 0x8000) >> 16, (v.y * ratio + 0x8000) >> 16};
}

int64_t Angle(int64_t dx, int64_t dy)
{
    if (dx == 0) return dy >= 0 ? 90 * kDegree : -90 * kDegree;
    const int64_t ax = Abs(dx), ay = Abs(dy);
    // The table covers ratios up to 1, so steeper vectors use 90 degrees minus the arctangent of
    // the inverse. (-1, 1) gives 45, then -45 for the differing signs, then 135 after adding 180.
    int64_t a = ay <= ax ? ArctanOfRatio((ay << 16) / ax) : 90 * kDegree - ArctanOfRatio((ax << 16) / ay);
    if ((dy < 0) != (dx < 0)) a = -a;
    if (dx < 0) a += dy >= 0 ? 180 * kDegree : -180 * kDegree;
    return a;
}

int64_t Sine(int64_t angle)
{
    const int64_t full = 360 * kDegree;
    int64_t a = angle % full;
    if (a < 0) a += full;
    if (a <= 90 * kDegree) return QuarterSine(a);
    if (a <= 180 * kDegree) return QuarterSine(180 * kDegree - a);
    if (a <= 270 * kDegree) return -QuarterSine(a - 180 * kDegree);
    return -QuarterSine(full - a);
}

int64_t Cosine(int64_t angle)
{
    return Sine(angle + 90 * kDegree);
}

void SplitMiddle(const Quad& q, Quad& first, Quad& second)
{
    const StrokePoint p01{(q.p0.x + q.c.x) >> 1, (q.p0.y + q.c.y) >> 1};
    const StrokePoint p12{(q.c.x + q.p1.x) >> 1, (q.c.y + q.p1.y) >> 1};
    const StrokePoint m{(p01.x + p12.x) >> 1, (p01.y + p12.y) >> 1};
    first = {q.p0, p01, m};
    second = {m, p12, q.p1};
}

void SplitAt(const Quad& q, int64_t t, Quad& first, Quad& second)
{
    const StrokePoint q0 = Lerp(q.p0, q.c, t), q1 = Lerp(q.c, q.p1, t);
    const StrokePoint m = Lerp(q0, q1, t);
    // Both parts share m, so they meet without a gap.
    first = {q.p0, q0, m};
    second = {m, q1, q.p1};
}

} // namespace kvx
