// Pixel and twip values of the SVG reader.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kvx::svg {

// Coordinates are kept within this many twips (13 million pixels), so that
// sums and differences of a few of them stay within 32 bits.
inline constexpr double kMaxTwips = double(1 << 28);

// A value already in twips, truncated toward zero and clamped (NaN gives 0).
inline int32_t Twips(double twips)
{
    if (std::isnan(twips)) return 0;
    if (twips > kMaxTwips) return int32_t(kMaxTwips);
    if (twips < -kMaxTwips) return -int32_t(kMaxTwips);
    return int32_t(twips);
}

// A point moved by a delta, both in twips, kept within the range.
inline int32_t AddTwips(int32_t value, int32_t delta)
{
    return Twips(double(value) + double(delta));
}

// Pixels to twips: multiplied first, then truncated.
inline int32_t PixelsToTwips(double pixels)
{
    return Twips(pixels * 20.0);
}

// A 16.16 fixed-point term, truncated and clamped to 32 bits.
inline int32_t Fixed16(double value)
{
    const double scaled = value * 65536.0;
    if (std::isnan(scaled)) return 0;
    if (scaled >= 2147483647.0) return INT32_MAX;
    if (scaled <= -2147483648.0) return INT32_MIN;
    return int32_t(scaled);
}

// A value clamped to [0, 1]; NaN gives 0.
inline double Unit(double value)
{
    return value > 0.0 ? (value < 1.0 ? value : 1.0) : 0.0;
}

} // namespace kvx::svg

namespace kvx::svg {

// The number at the start of the text (after blanks), as C's atof reads it
// but locale-free; 0 when there is none. "+5" and ".5" are numbers.
double LeadingNumber(std::string_view text);

// Length of the number that begins exactly at text's start (0 when none)
// and its value, huge exponents clamped to +-1e308 (or 0 for tiny ones).
size_t ScanNumber(std::string_view text, double& value);

} // namespace kvx::svg
