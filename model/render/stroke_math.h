// Fixed-point geometry of the stroker: lengths, angles in degrees 16.16,
// sines and curve splitting, on integer points in quarter pixels.
#pragma once

#include <cstdint>

namespace kvx {

struct StrokePoint {
    int64_t x = 0;
    int64_t y = 0;
    friend bool operator==(const StrokePoint&, const StrokePoint&) = default;
};

inline constexpr int64_t kDegree = 65536;

// sqrt(x^2 + y^2) by table: M x sqrt(1 + (m/M)^2), M and m the larger and
// smaller magnitude, truncated.
int64_t VectorLength(int64_t x, int64_t y);
// max + min / 2 of the absolute differences.
int64_t QuickDistance(const StrokePoint& a, const StrokePoint& b);
// max(|dx|, |dy|) / 2.
int64_t HalfExtent(const StrokePoint& a, const StrokePoint& b);
// The vector scaled to `length`, each coordinate rounded; unchanged when it
// has no length.
StrokePoint WithLength(const StrokePoint& v, int64_t length);

// atan2(dy, dx) in degrees 16.16, -180 (exclusive) to 180.
int64_t Angle(int64_t dx, int64_t dy);
// 2^31 x sin and cos of an angle in degrees 16.16.
int64_t Sine(int64_t angle);
int64_t Cosine(int64_t angle);

struct Quad {
    StrokePoint p0, c, p1;
};
// Halves at t = 1/2 by integer halving.
void SplitMiddle(const Quad& q, Quad& first, Quad& second);
// Halves at a 16.16 parameter.
void SplitAt(const Quad& q, int64_t t, Quad& first, Quad& second);

} // namespace kvx
