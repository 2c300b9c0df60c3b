#include "model/render/gradient_fill.h"

#include "model/render/paint_row.h"
#include "model/render/raster_tables.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kvx {

namespace {

using Channels = std::array<int32_t, 4>;  // red, green, blue, alpha

Channels StopChannels(uint32_t rgba, const RasterTables* linear)
{
    Channels c{int32_t(rgba & 0xFF), int32_t(rgba >> 8 & 0xFF), int32_t(rgba >> 16 & 0xFF), int32_t(rgba >> 24)};
    if (linear)
        for (int32_t& v : c) v = linear->srgbToLinear[v];
    return c;
}

uint32_t RampEntry(Channels c, const RasterTables* linear)
{
    if (c[3] == 0) {
        c = {0, 0, 0, 0};
    } else if (c[3] < 255) {
        for (int i = 0; i < 3; ++i) c[i] = c[i] * (c[3] + 1) >> 8;
    }
    if (linear)
        for (int32_t& v : c) v = linear->linearToSrgb[v];
    return uint32_t(c[3]) << 24 | uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | uint32_t(c[2]);
}

Channels Transformed(const Channels& c, const FixedCxform& f)
{
    const bool multiply = (f.flags & 1) != 0;
    auto channel = [multiply](int32_t v, int16_t mul, int16_t add) {
        return std::clamp(multiply ? ((v * mul) >> 8) + add : v + add, 0, 255);
    };
    return {channel(c[0], f.redMul, f.redAdd), channel(c[1], f.greenMul, f.greenAdd),
            channel(c[2], f.blueMul, f.blueAdd), channel(c[3], f.alphaMul, f.alphaAdd)};
}

constexpr int64_t kFarIndex = int64_t(1) << 40;

int64_t Distance(int64_t u, int64_t v)
{
    return int64_t(std::sqrt(double(u) * double(u) + double(v) * double(v)));
}

int64_t RampIndexAt(const ColorRecord& r, int64_t u, int64_t v)
{
    if (r.shapeCode != kRadialGradient) return LinearRampIndex(u);
    if (r.focal == 0) return RadialRampIndex(u, v);
    return FocalRampIndex(u, v, r.focal);
}

} // namespace

void BuildGradientRamp(const GradientStops& stops, bool linearRgb, uint32_t* ramp, const FixedCxform& cxform)
{
    const int count = std::clamp(stops.count, 0, kMaxGradientStops);
    if (count == 0) {
        std::fill(ramp, ramp + kRampEntries, 0u);
        return;
    }
    const RasterTables* linear = linearRgb ? &SharedRasterTables() : nullptr;
    int lowerRatio = 0, upperRatio = stops.ratio[0], upperIndex = 0;
    Channels lower = StopChannels(stops.colour[0], linear), upper = lower;
    for (int i = 0; i < kRampEntries; ++i) {
        // One stop further per entry at most.
        if (i > upperRatio) {
            lower = upper;
            lowerRatio = upperRatio;
            if (++upperIndex < count) {
                upperRatio = stops.ratio[upperIndex];
                upper = StopChannels(stops.colour[upperIndex], linear);
            } else {
                upperRatio = 256;
            }
        }
        const int d0 = i - lowerRatio, d1 = upperRatio - i;
        Channels c = lower;
        if (d0 + d1 >= 1) {
            // Stops out of order make d1 negative; the blend is then kept in range.
            for (int k = 0; k < 4; ++k) c[k] = std::clamp((lower[k] * d1 + upper[k] * d0) / (d0 + d1), 0, 255);
        }
        if (!cxform.Empty()) c = Transformed(c, cxform);
        ramp[i] = RampEntry(c, linear);
    }
}

int64_t SpreadRampIndex(int64_t i, SpreadMode mode)
{
    if (i >= 0 && i <= 256) return i;
    // The counts of whole steps of 256 that bring the index back, found by
    // division rather than by stepping.
    switch (mode) {
    case SpreadMode::Repeat:
        return i > 256 ? i - 256 * ((i - 1) / 256) : i + 256 * ((255 - i) / 256);
    case SpreadMode::Reflect: {
        const int64_t steps = i > 256 ? (i - 1) / 256 : (255 - i) / 256;
        const int64_t r = i > 256 ? i - 256 * steps : i + 256 * steps;
        return steps % 2 ? 256 - r : r;
    }
    default:
        return i > 256 ? 256 : 0;
    }
}

int64_t LinearRampIndex(int64_t u)
{
    return (u >> 15) + 128;
}

int64_t RadialRampIndex(int64_t u, int64_t v)
{
    return Distance(u, v) >> 14;
}

int64_t FocalRampIndex(int64_t u, int64_t v, int32_t focal)
{
    // In gradient units, unrounded: rounded to whole units, as the formula
    // has them, a focal point near the edge turns a rounding of one unit
    // into any index at all (specks of the edge colour around the focal
    // point) or a root of a negative.
    double U = double(u) / 256.0, V = double(v) / 256.0;
    if (focal > 0) {
        U = -U;
        V = -V;
    }
    const double D2 = U * U + V * V;
    if (D2 == 0) return 0;
    constexpr double R = 16384.0;
    const double F = double(std::min(std::abs(focal), 256)) * (R / 256.0);
    // The ray from the focal point through (U, V) meets the circle at t =
    // (root - U F) / D, and the index is 256 D / t = 256 D^2 / (root + U F)
    // with root = sqrt((R D)^2 - (F V)^2); both written so that no two
    // nearly equal terms are subtracted.
    const double root = std::sqrt(R * R * U * U + (R - F) * (R + F) * V * V);
    double index;
    if (U >= 0) {
        const double denominator = root + U * F;
        // Only along the tangent at a focal point on the edge.
        if (!(denominator > 0)) return 256;
        index = 256.0 * D2 / denominator;
    } else {
        // Behind a focal point on the edge the ray leaves the circle at
        // once: the edge colour.
        const double gap = (R - F) * (R + F);
        if (!(gap > 0)) return 256;
        index = 256.0 * (root - U * F) / gap;
    }
    return index < double(kFarIndex) ? int64_t(index) : kFarIndex;
}

void GradientColours(const ColorRecord& r, int32_t x, int32_t y, int count, PixelWords* out)
{
    int64_t u, v;
    MapPoint(r.inverse, int64_t(x) << 8, int64_t(y) << 8, u, v);
    const int64_t du = r.inverse.a >> 8, dv = r.inverse.b >> 8;
    if (r.shapeCode == kRadialGradient && r.focal != 0) u -= int64_t(r.focal) << 14;
    for (int i = 0; i < count; ++i) {
        out[i] = UnpackArgb(r.ramp[SpreadRampIndex(RampIndexAt(r, u, v), r.spread)]);
        u += du;
        v += dv;
    }
}

PixelWords GradientColourAt(const ColorRecord& r, int32_t x, int32_t y)
{
    PixelWords p;
    GradientColours(r, x, y, 1, &p);
    return p;
}

void GradientSpanPainter(ColorRecord& r, PaintRow& row, int32_t x0, int32_t x1)
{
    for (int32_t x = x0; x < x1; x += kWorkPixels) {
        const int n = int(std::min<int32_t>(kWorkPixels, x1 - x));
        GradientColours(r, x, row.y, n, row.second);
        row.Write(x, n, row.second);
    }
}

void GradientCompositePainter(ColorRecord& r, PaintRow& row, int32_t x0, int32_t x1, PixelWords* buffer)
{
    const int n = int(x1 - x0);
    if (!r.transparent) {
        GradientColours(r, x0, row.y, n, buffer);
        return;
    }
    GradientColours(r, x0, row.y, n, row.second);
    for (int i = 0; i < n; ++i) buffer[i] = BlendOver(buffer[i], row.second[i]);
}

} // namespace kvx
