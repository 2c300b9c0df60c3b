#include "model/render/color_table.h"

#include <algorithm>

namespace kvx {

namespace {

constexpr int kRed = 0;
constexpr int kGreen = 256;
constexpr int kBlue = 512;
constexpr int kAlpha = 768;
constexpr int kFlag = 1024;

void FillChannel(uint8_t* entries, int32_t multiplier, int32_t addition)
{
    int32_t v = addition * 256;
    for (int i = 0; i < 256; ++i) {
        entries[i] = v < 0 ? 0 : v > 65535 ? 255 : uint8_t(v >> 8);
        v += multiplier;
    }
}

} // namespace

void BuildColourTable(const FixedCxform& cx, bool transparent, uint8_t* table)
{
    FillChannel(table + kRed, cx.redMul, cx.redAdd);
    FillChannel(table + kGreen, cx.greenMul, cx.greenAdd);
    FillChannel(table + kBlue, cx.blueMul, cx.blueAdd);
    FillChannel(table + kAlpha, cx.alphaMul, cx.alphaAdd);
    // Fully transparent texels stay transparent whatever the addition.
    table[kAlpha] = 0;
    table[kFlag] = cx.alphaMul < 256 || cx.alphaAdd < 0 || transparent ? 1 : 0;
}

PixelWords ApplyColourTable(const uint8_t* table, const PixelWords& p)
{
    const uint32_t a = std::min<uint32_t>(AlphaOf(p), 255);
    const uint32_t r = std::min(p.ra & 0xFFFF, a), g = std::min(p.bg >> 16, a), b = std::min(p.bg & 0xFFFF, a);
    if (table[kFlag] == 0) {
        const PixelWords out{uint32_t(table[kBlue + b]) | uint32_t(table[kGreen + g]) << 16,
                             uint32_t(table[kRed + r]) | uint32_t(table[kAlpha + a]) << 16};
        return ClampToAlpha(out);
    }
    const uint32_t alpha = table[kAlpha + a];
    if (alpha == 0) return {};
    // An opaque texel's channels are already straight: no division.
    if (a == 255)
        return {uint32_t(table[kBlue + b]) * (alpha + 1) >> 8 | (uint32_t(table[kGreen + g]) * (alpha + 1) >> 8) << 16,
                uint32_t(table[kRed + r]) * (alpha + 1) >> 8 | alpha << 16};
    // a > 0 here: the alpha entry of 0 is always 0.
    const uint32_t k = 0xFF00 / a;
    auto channel = [&](int base, uint32_t c) {
        const uint32_t straight = std::min<uint32_t>((c * k) >> 8, 255);
        return uint32_t(table[base + straight]) * (alpha + 1) >> 8;
    };
    return {channel(kBlue, b) | channel(kGreen, g) << 16, channel(kRed, r) | alpha << 16};
}

} // namespace kvx
