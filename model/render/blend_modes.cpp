#include "model/render/blend_modes.h"

#include <algorithm>
#include <cmath>

namespace kvx {

namespace {

enum : uint8_t {
    kBlendMultiply = 3, kBlendScreen, kBlendLighten, kBlendDarken, kBlendDifference, kBlendAdd, kBlendSubtract,
    kBlendInvert, kBlendAlpha, kBlendErase, kBlendOverlay, kBlendHardLight
};

float Channel(uint32_t pixel, int c) { return float(pixel >> (8 * c) & 0xFF) / 255.0f; }

uint32_t Pack(const float (&v)[4])
{
    uint32_t out = 0;
    for (int c = 0; c < 4; ++c) out |= uint32_t(std::lround(std::clamp(v[c], 0.0f, 1.0f) * 255.0f)) << (8 * c);
    return out;
}

float HardLight(float backdrop, float source)
{
    return source <= 0.5f ? backdrop * 2 * source : backdrop + (2 * source - 1) - backdrop * (2 * source - 1);
}

// The mode's colour of two straight (not premultiplied) channels.
float Mix(uint8_t mode, float b, float s)
{
    switch (mode) {
    case kBlendMultiply: return b * s;
    case kBlendScreen: return b + s - b * s;
    case kBlendLighten: return std::max(b, s);
    case kBlendDarken: return std::min(b, s);
    case kBlendDifference: return std::abs(b - s);
    case kBlendInvert: return 1.0f - b;
    case kBlendOverlay: return HardLight(s, b);
    case kBlendHardLight: return HardLight(b, s);
    default: return s;
    }
}

} // namespace

uint32_t BlendPixel(uint32_t source, uint32_t backdrop, uint8_t mode)
{
    const float as = Channel(source, 3), ab = Channel(backdrop, 3);
    float out[4];
    if (mode == kBlendAlpha || mode == kBlendErase) {
        // The layer's alpha cuts the picture below instead of painting on it.
        const float keep = mode == kBlendAlpha ? as : 1.0f - as;
        for (int c = 0; c < 4; ++c) out[c] = Channel(backdrop, c) * keep;
        return Pack(out);
    }
    if (mode == kBlendAdd || mode == kBlendSubtract) {
        // The layer's colours added to or taken from the picture's as they are.
        const float sign = mode == kBlendAdd ? 1.0f : -1.0f;
        for (int c = 0; c < 3; ++c) out[c] = Channel(backdrop, c) + sign * Channel(source, c);
        out[3] = as + ab - as * ab;
        return Pack(out);
    }
    if (mode < kBlendMultiply || mode > kBlendHardLight || ab <= 0.0f) {
        for (int c = 0; c < 4; ++c) out[c] = Channel(source, c) + Channel(backdrop, c) * (1.0f - as);
        return Pack(out);
    }
    // Where both are there the mode's colour, elsewhere each as it is.
    for (int c = 0; c < 3; ++c) {
        const float cs = Channel(source, c), cb = Channel(backdrop, c);
        const float straightS = as > 0 ? cs / as : 0, straightB = cb / ab;
        out[c] = cs * (1 - ab) + cb * (1 - as) + as * ab * Mix(mode, straightB, straightS);
    }
    out[3] = as + ab - as * ab;
    return Pack(out);
}

} // namespace kvx
