/*
 * Maps rectangles through a matrix and tells whether a matrix is singular. Both first turn the
 * fixed point terms into floats with the same helper.
 */
#include "swf/records/swf_values.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace kvx {

namespace {

// Terms are used in single precision, as players hold them.
float Term(int32_t fixed16_16)
{
    // 0x10000 becomes 1.0 and 0x8000 becomes 0.5.
    return float(fixed16_16) / 65536.0f;
}

// A hostile matrix can map far outside the twips range; keep the edge.
int32_t ToTwips(double value)
{
    // Converting a double outside the int32_t range is undefined, so the clamp must come before
    // the cast.
    constexpr double kMin = std::numeric_limits<int32_t>::min();
    constexpr double kMax = std::numeric_limits<int32_t>::max();
    return int32_t(std::clamp(value, kMin, kMax));
}

} // namespace

void SWFMatrix::TransformRect(kvx::TwipsRect& rect) const
{
    const double a = Term(scaleX), b = Term(rotateSkew0), c = Term(rotateSkew1), d = Term(scaleY);
    const int32_t xs[2] = {rect.xmin, rect.xmax};
    const int32_t ys[2] = {rect.ymin, rect.ymax};
    // Starts inside out, so the first mapped corner replaces all four edges.
    kvx::TwipsRect out{std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(),
                       std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()};
    for (const int32_t x : xs) {
        for (const int32_t y : ys) {
            // With the identity scale, x = 50 and a translation of 5, 2.5 pixels are cut to 2 and
            // the result is 45.
            const int32_t mx = ToTwips(translateX + 20.0 * std::trunc(a * x / 20 + c * y / 20));
            const int32_t my = ToTwips(translateY + 20.0 * std::trunc(b * x / 20 + d * y / 20));
            out.xmin = std::min(out.xmin, mx);
            out.xmax = std::max(out.xmax, mx);
            out.ymin = std::min(out.ymin, my);
            out.ymax = std::max(out.ymax, my);
        }
    }
    rect = out;
}

bool SWFMatrix::IsSingular() const
{
    const double a = Term(scaleX), b = Term(rotateSkew0), c = Term(rotateSkew1), d = Term(scaleY);
    // The determinant: a uniform scale of 6/65536 gives about 8.4e-9 and counts as singular.
    return std::fabs(d * a - c * b) < 1e-8;
}

} // namespace kvx
