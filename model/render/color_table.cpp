#include "model/render/color_table.h"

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
    for (uint32_t c = 0; c < 256; ++c) {
        const uint32_t argb = TransformThroughChannels(table, 0xFF000000u | c * 0x010101u);
        table[kTableOpaque + c] = uint8_t(argb >> 16);
        table[kTableOpaque + 256 + c] = uint8_t(argb >> 8);
        table[kTableOpaque + 512 + c] = uint8_t(argb);
    }
}

} // namespace kvx
