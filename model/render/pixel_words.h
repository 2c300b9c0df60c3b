// Premultiplied pixels as two 32-bit words of two 16-bit channels each
// (blue | green << 16, red | alpha << 16), so that one multiply blends two
// channels. Sums of up to 16 samples of 8-bit channels still fit a lane.
#pragma once

#include <cstdint>

namespace kvx {

inline constexpr uint32_t kChannelMask = 0x00FF00FF;
// Pixels a work buffer holds; longer spans are painted in pieces.
inline constexpr int kWorkPixels = 256;

struct PixelWords {
    uint32_t bg = 0;
    uint32_t ra = 0;
    friend bool operator==(const PixelWords&, const PixelWords&) = default;
};

inline uint32_t AlphaOf(const PixelWords& p)
{
    return p.ra >> 16;
}

// From a 0xAARRGGBB target pixel (blue byte first in memory).
inline PixelWords UnpackArgb(uint32_t argb)
{
    return {(argb & 0xFF) | (argb & 0xFF00) << 8, (argb >> 16 & 0xFF) | (argb >> 24) << 16};
}

// To 0xAARRGGBB; a channel above 255 (only a broken source can make one)
// saturates instead of spilling into its neighbour.
inline uint32_t PackArgb(const PixelWords& p)
{
    auto c = [](uint32_t v) { return v > 255 ? 255u : v; };
    return c(p.ra >> 16) << 24 | c(p.ra & 0xFFFF) << 16 | c(p.bg >> 16) << 8 | c(p.bg & 0xFFFF);
}

// From the byte order red, green, blue, alpha in a word with red lowest
// (the gradient stops' form).
inline PixelWords UnpackRgba(uint32_t rgba)
{
    return {(rgba >> 16 & 0xFF) | (rgba >> 8 & 0xFF) << 16, (rgba & 0xFF) | (rgba >> 24) << 16};
}

// destination x (256 - source alpha) >> 8 + source, per channel.
inline PixelWords BlendOver(const PixelWords& dst, const PixelWords& src)
{
    const uint32_t alpha = AlphaOf(src);
    const uint32_t keep = 256 - (alpha > 256 ? 256 : alpha);
    return {((dst.bg * keep) >> 8 & kChannelMask) + src.bg, ((dst.ra * keep) >> 8 & kChannelMask) + src.ra};
}

// BlendOver on 0xAARRGGBB pixels; `src` validly premultiplied, so no channel
// passes 255.
inline uint32_t BlendOverArgb(uint32_t dst, uint32_t src)
{
    const uint32_t keep = 256 - (src >> 24);
    return ((dst & kChannelMask) * keep >> 8 & kChannelMask) + ((dst >> 8 & kChannelMask) * keep & ~kChannelMask) + src;
}

inline PixelWords operator+(const PixelWords& a, const PixelWords& b)
{
    return {a.bg + b.bg, a.ra + b.ra};
}

inline PixelWords operator*(const PixelWords& p, uint32_t n)
{
    return {p.bg * n, p.ra * n};
}

// Per channel; only for sums whose quotient fits 8 bits.
inline PixelWords ShiftDown(const PixelWords& p, unsigned bits)
{
    return {p.bg >> bits & kChannelMask, p.ra >> bits & kChannelMask};
}

inline PixelWords WithOpaqueAlpha(const PixelWords& p)
{
    return {p.bg, (p.ra & 0xFFFF) | 255u << 16};
}

// Every colour channel at most the alpha: a texel that is not validly
// premultiplied would otherwise overflow the blends.
inline PixelWords ClampToAlpha(const PixelWords& p)
{
    const uint32_t a = AlphaOf(p);
    auto c = [a](uint32_t v) { return v > a ? a : v; };
    return {c(p.bg & 0xFFFF) | c(p.bg >> 16) << 16, c(p.ra & 0xFFFF) | a << 16};
}

} // namespace kvx
