#include "model/render/color_table.h"

#include <algorithm>

namespace kvx {

namespace {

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
    FillChannel(table + kTableRed, cx.redMul, cx.redAdd);
    FillChannel(table + kTableGreen, cx.greenMul, cx.greenAdd);
    FillChannel(table + kTableBlue, cx.blueMul, cx.blueAdd);
    FillChannel(table + kTableAlpha, cx.alphaMul, cx.alphaAdd);
    // Fully transparent texels stay transparent whatever the addition.
    table[kTableAlpha] = 0;
    table[kTableFlag] = cx.alphaMul < 256 || cx.alphaAdd < 0 || transparent ? 1 : 0;
    // An opaque texel's channels are straight already: its colours are the
    // channel entries under (or premultiplied by) the alpha it becomes.
    const uint32_t alpha = table[kTableAlpha + 255];
    const bool premultiply = table[kTableFlag] != 0;
    for (int i = kTableRed; i < kTableAlpha; ++i) {
        const uint32_t c = table[i];
        table[kTableOpaque + i] = uint8_t(premultiply ? c * (alpha + 1) >> 8 : std::min(c, alpha));
    }
}

} // namespace kvx
