// Value records filled by the movie readers.
#pragma once

#include <cstdint>

namespace kvx {

// A movie measures in twips: twenty to a pixel.
inline constexpr int32_t kTwipsPerPixel = 20;

// A rectangle in twips, kept in the order xmin, xmax, ymin, ymax.
struct TwipsRect {
    int32_t xmin = 0;
    int32_t xmax = 0;
    int32_t ymin = 0;
    int32_t ymax = 0;
    friend bool operator==(const TwipsRect&, const TwipsRect&) = default;
};

// The smallest rectangle holding both.
inline TwipsRect Union(const TwipsRect& a, const TwipsRect& b)
{
    return {a.xmin < b.xmin ? a.xmin : b.xmin, a.xmax > b.xmax ? a.xmax : b.xmax, a.ymin < b.ymin ? a.ymin : b.ymin,
            a.ymax > b.ymax ? a.ymax : b.ymax};
}

} // namespace kvx

// Scale and rotate/skew terms are 16.16 fixed point, translation in twips.
namespace kvx {

struct SWFMatrix {
    int32_t scaleX = 0x10000;
    int32_t rotateSkew0 = 0;
    int32_t rotateSkew1 = 0;
    int32_t scaleY = 0x10000;
    int32_t translateX = 0;
    int32_t translateY = 0;
    friend bool operator==(const SWFMatrix&, const SWFMatrix&) = default;

    // Maps the rectangle's corners through the matrix, each mapped corner
    // cut to whole pixels before the translation is added, and keeps the
    // smallest and largest results.
    void TransformRect(kvx::TwipsRect& rect) const;
    // True when the matrix collapses everything to a line or a point.
    bool IsSingular() const;
};

// Multiply terms are 8.8 fixed point (256 is 1.0); the neutral transform
// multiplies by 256 and adds 0.
struct SWFCxform {
    int16_t alphaMul = 256;
    int16_t alphaAdd = 0;
    int16_t redMul = 256;
    int16_t redAdd = 0;
    int16_t greenMul = 256;
    int16_t greenAdd = 0;
    int16_t blueMul = 256;
    int16_t blueAdd = 0;
    friend bool operator==(const SWFCxform&, const SWFCxform&) = default;
};

} // namespace kvx
