// The colour transform of a bitmap fill as a table: 256 entries for red,
// then green, blue and alpha, then a flag byte that selects the
// premultiplied path (un-premultiply, transform, premultiply again), then
// the finished colours of opaque texels, 256 entries each for red, green
// and blue.
#pragma once

#include "model/render/fixed_matrix.h"
#include "model/render/pixel_words.h"

#include <cstddef>
#include <cstdint>

namespace kvx {

inline constexpr size_t kColourTableBytes = 1025 + 768;

// `table` holds kColourTableBytes. `transparent`: the record can let what
// is below show through, which takes the premultiplied path.
void BuildColourTable(const FixedCxform& cxform, bool transparent, uint8_t* table);
// Where each part of the table starts.
inline constexpr int kTableRed = 0;
inline constexpr int kTableGreen = 256;
inline constexpr int kTableBlue = 512;
inline constexpr int kTableAlpha = 768;
inline constexpr int kTableFlag = 1024;
inline constexpr int kTableOpaque = 1025;

// A premultiplied 0xAARRGGBB pixel through the channel tables. Colour
// channels above the alpha (not validly premultiplied) are looked up as if
// equal to it, so every lookup stays inside its channel's 256 entries.
[[gnu::always_inline]] inline uint32_t TransformThroughChannels(const uint8_t* table, uint32_t argb)
{
    const uint32_t a = argb >> 24;
    const auto channel = [a](uint32_t c) { return c > a ? a : c; };
    const uint32_t r = channel(argb >> 16 & 0xFF), g = channel(argb >> 8 & 0xFF), b = channel(argb & 0xFF);
    const uint32_t alpha = table[kTableAlpha + a];
    if (table[kTableFlag] == 0) {
        const auto clamped = [alpha](uint32_t c) { return c > alpha ? alpha : c; };
        return alpha << 24 | clamped(table[kTableRed + r]) << 16 | clamped(table[kTableGreen + g]) << 8 |
               clamped(table[kTableBlue + b]);
    }
    if (alpha == 0) return 0;
    // a > 0 here: the alpha entry of 0 is always 0. For a = 255, k is 256:
    // the channels are taken as they are.
    const uint32_t k = 0xFF00 / a;
    const auto scaled = [alpha](uint32_t c) { return c * (alpha + 1) >> 8; };
    const auto premultiplied = [&](int base, uint32_t c) {
        const uint32_t straight = (c * k) >> 8;
        return scaled(table[base + (straight > 255 ? 255 : straight)]);
    };
    return alpha << 24 | premultiplied(kTableRed, r) << 16 | premultiplied(kTableGreen, g) << 8 |
           premultiplied(kTableBlue, b);
}

// The same, an opaque pixel in three lookups of its finished colours.
[[gnu::always_inline]] inline uint32_t ApplyColourTableArgb(const uint8_t* table, uint32_t argb)
{
    if (argb < 0xFF000000u) return TransformThroughChannels(table, argb);
    return uint32_t(table[kTableAlpha + 255]) << 24 | uint32_t(table[kTableOpaque + (argb >> 16 & 0xFF)]) << 16 |
           uint32_t(table[kTableOpaque + 256 + (argb >> 8 & 0xFF)]) << 8 |
           table[kTableOpaque + 512 + (argb & 0xFF)];
}

inline PixelWords ApplyColourTable(const uint8_t* table, const PixelWords& pixel)
{
    return UnpackArgb(ApplyColourTableArgb(table, PackArgb(pixel)));
}

} // namespace kvx
