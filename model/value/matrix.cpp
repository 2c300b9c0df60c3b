/*
 * Streams, composes, inverts and compares 2 x 3 matrices, and takes scales and angles out of them.
 * The linear terms stay in float, while Concat and Invert bring translations back to whole twips
 * through TruncateToInt32, so fractions of a twip are lost at each step.
 */
#include "model/value/matrix.h"

#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"

#include <cmath>
#include <limits>

namespace kvx {

int32_t TruncateToInt32(double value)
{
    // NaN fails both comparisons below, and casting it or an out-of-range double to int32_t is
    // undefined, so all three tests come before the cast. -2.7 gives -2; 3e9 gives 2147483647.
    if (std::isnan(value)) return 0;
    constexpr double kMin = std::numeric_limits<int32_t>::min();
    constexpr double kMax = std::numeric_limits<int32_t>::max();
    if (value <= kMin) return std::numeric_limits<int32_t>::min();
    if (value >= kMax) return std::numeric_limits<int32_t>::max();
    return int32_t(value);
}

void zelMatrix::WriteToBinStream(oBinStream& out) const
{
    out.WriteFloat(scaleX).WriteFloat(skew0).WriteFloat(skew1).WriteFloat(scaleY);
    out.WriteInt32(translateX).WriteInt32(translateY);
}

bool zelMatrix::ReadFromBinStream(iBinStream& in)
{
    in.ReadFloat(scaleX).ReadFloat(skew0).ReadFloat(skew1).ReadFloat(scaleY);
    in.ReadInt32(translateX).ReadInt32(translateY);
    return in.Good();
}

zelMatrix zelMatrix::Concat(const zelMatrix& o) const
{
    // Built apart from both operands, as each term needs their old values. Scale 2 with
    // translation 5, followed by scale 3 with translation 10, gives scale 6 and translation 3 * 5
    // + 10 = 25.
    zelMatrix m;
    m.scaleX = o.scaleX * scaleX + o.skew1 * skew0;
    m.skew0 = o.skew0 * scaleX + o.scaleY * skew0;
    m.skew1 = o.scaleX * skew1 + o.skew1 * scaleY;
    m.scaleY = o.skew0 * skew1 + o.scaleY * scaleY;
    // In float, as the terms are; a float sum of int32 values may leave the int32 range.
    m.translateX = TruncateToInt32(o.scaleX * float(translateX) + o.skew1 * float(translateY) + float(o.translateX));
    m.translateY = TruncateToInt32(o.skew0 * float(translateX) + o.scaleY * float(translateY) + float(o.translateY));
    return m;
}

bool zelMatrix::Invert()
{
    const float det = scaleY * scaleX - skew1 * skew0;
    const bool invertible = det != 0.0f && std::isfinite(det);
    const float a = invertible ? scaleY / det : 0.0f;
    const float c = invertible ? -skew1 / det : 0.0f;
    const float b = invertible ? -skew0 / det : 0.0f;
    const float d = invertible ? scaleX / det : 0.0f;
    // A tiny determinant can still overflow the terms.
    if (!invertible || !std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c) || !std::isfinite(d)) {
        *this = zelMatrix();
        return false;
    }
    const float tx = float(translateX);
    const float ty = float(translateY);
    scaleX = a, skew1 = c, skew0 = b, scaleY = d;
    // The old translation taken through the inverted linear part and negated: scale 2 with
    // translation 10 becomes scale 0.5 with translation -5. Translation 5 gives -2.5, cut to -2,
    // so a matrix and its inverse may not compose to the exact identity.
    translateX = TruncateToInt32(-(tx * a + ty * c));
    translateY = TruncateToInt32(-(tx * b + ty * d));
    return true;
}

bool zelMatrix::Compare(const zelMatrix& o) const
{
    return scaleX == o.scaleX && skew0 == o.skew0 && skew1 == o.skew1 && scaleY == o.scaleY &&
           translateX == o.translateX && translateY == o.translateY;
}

namespace {

constexpr float kPi = 3.1415927f;
// Terms nearer 0 than this count as 0.
constexpr float kNearlyZero = 1e-6f;

// The angle of the vector (along, across), the tweens' way: atan of the
// quotient, turned by pi when `along` is negative.
float AxisAngle(float along, float across)
{
    // Both callers deal with an `along` near 0 themselves, so it is never a zero divisor here.
    // atan covers only half a turn: along -1, across 1 gives -pi/4, and adding pi gives the true
    // 3pi/4.
    const double t = std::atan(double(across) / double(along));
    if (along >= 0) return float(t);
    return float(across < 0 ? t - kPi : t + kPi);
}

} // namespace

float zelMatrix::GetHorizontalScale() const
{
    if (std::fabs(scaleX) < kNearlyZero) return std::fabs(skew0);
    // Squared in double, where the square of a large float cannot overflow.
    return float(std::sqrt(double(scaleX) * scaleX + double(skew0) * skew0));
}

float zelMatrix::GetVerticalScale() const
{
    if (std::fabs(scaleY) < kNearlyZero) return std::fabs(skew1);
    return float(std::sqrt(double(scaleY) * scaleY + double(skew1) * skew1));
}

float zelMatrix::GetAngleX() const
{
    if (std::fabs(scaleX) < kNearlyZero) return skew0 > 0 ? kPi / 2 : -kPi / 2;
    return AxisAngle(scaleX, skew0);
}

float zelMatrix::GetAngleY() const
{
    // The signs are the reverse of GetAngleX because this axis uses -skew1: a quarter turn with
    // skew0 1 and skew1 -1 gives pi/2 from both. A zero skew1 also gives pi/2 here, while a zero
    // skew0 gives -pi/2 there.
    if (std::fabs(scaleY) < kNearlyZero) return skew1 > 0 ? -kPi / 2 : kPi / 2;
    return AxisAngle(scaleY, -skew1);
}

} // namespace kvx
