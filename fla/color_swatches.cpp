/*
 * Writes the default colour table as archive records: the class tag in full, then, for target
 * versions 6 to 10, rows of solid colours followed by the gradient presets. The records are first
 * built in a private stream, because its tail is cut off before the bytes reach the caller's
 * stream. The block version, derived from the target version, decides the column order and part of
 * the gradient layout. The caller must continue with the bytes that complete the last record.
 */
#include "fla/color_swatches.h"

#include "exportkit/default_swatches.h"
#include "fla/fla_stream.h"

#include <array>
#include <span>

namespace kvx {

namespace {

constexpr uint8_t kSolidFill = 0x00;
constexpr uint8_t kLinearFill = 0x10;
constexpr uint8_t kRadialFill = 0x12;
// The block's last bytes (the last record's green, blue and alpha and the
// swatch's three zero values) are the first bytes of the fixed run after it.
constexpr size_t kBytesLeftToTheStream = 9;

struct GradientStop {
    uint8_t ratio;
    uint32_t rgb;
};

struct GradientPreset {
    uint8_t fill;
    std::span<const GradientStop> stops;
};

constexpr GradientStop kWhiteToBlack[] = {{0, 0xFFFFFF}, {255, 0x000000}};
constexpr GradientStop kRedToBlack[] = {{0, 0xFF0000}, {255, 0x000000}};
constexpr GradientStop kGreenToBlack[] = {{0, 0x00FF00}, {255, 0x000000}};
constexpr GradientStop kBlueToBlack[] = {{0, 0x0000FF}, {255, 0x000000}};
constexpr GradientStop kGold[] = {{0, 0x0066FD},   {96, 0xFFFFFF},  {122, 0xFFFFFF},
                                  {128, 0x996600}, {170, 0xFFCC00}, {255, 0xFFFFFF}};
constexpr GradientStop kRainbow[] = {{0, 0xFF0000},   {42, 0xFFFF00},  {93, 0x00FF00},  {127, 0x00FFFF},
                                     {170, 0x0000FF}, {212, 0xFF00FF}, {255, 0xFF0000}};
// The final stop of the last preset is cut short in the output, so its green and blue (both 0 for
// the rainbow's 0xFF0000) must agree with the fixed bytes that follow the block. Reordering the
// list changes what is cut.
constexpr GradientPreset kGradients[] = {
    {kLinearFill, kWhiteToBlack}, {kRadialFill, kWhiteToBlack}, {kRadialFill, kRedToBlack},
    {kRadialFill, kGreenToBlack}, {kRadialFill, kBlueToBlack},  {kLinearFill, kGold},
    {kLinearFill, kRainbow},
};

// Where each column of the shared grid stands in a row of the block: the
// version-3 block puts the key colour first and a black swatch last.
constexpr std::array<int, kSwatchColumns> ColumnOrder(int blockVersion)
{
    // The result is a permutation, so each column is written once per row. Version 3 gives 1, 0,
    // 3, 4 and so on to the last column, then 2; version 4 keeps the grid's order.
    std::array<int, kSwatchColumns> order{};
    for (int i = 0; i < kSwatchColumns; ++i) order[i] = i;
    if (blockVersion == 3) {
        order[0] = 1;
        order[1] = 0;
        for (int i = 2; i < kSwatchColumns - 1; ++i) order[i] = i + 1;
        order[kSwatchColumns - 1] = 2;
    }
    return order;
}

void WriteSolid(FlaStream& out, uint8_t blockVersion, SwatchRgb color)
{
    const SwatchHsl hsl = SwatchHslOf(color);
    out.WriteByte(blockVersion).WriteByte(color.r).WriteByte(color.g).WriteByte(color.b).WriteByte(0xFF);
    out.WriteUInt16(kSolidFill).WriteUInt16(hsl.hue).WriteUInt16(hsl.saturation).WriteUInt16(hsl.lightness);
}

void WriteGradient(FlaStream& out, uint8_t blockVersion, const GradientPreset& preset)
{
    out.WriteByte(blockVersion).WriteUInt32(0xFF000000u).WriteUInt16(preset.fill);
    for (const int32_t term : {65536, 0, 0, 65536, 0, 0}) out.WriteInt32(term);
    out.WriteByte(uint8_t(preset.stops.size()));
    if (blockVersion == 4) out.WriteUInt32(0).WriteUInt32(0);
    for (const GradientStop& stop : preset.stops)
        out.WriteByte(stop.ratio)
            .WriteByte(uint8_t(stop.rgb >> 16))
            .WriteByte(uint8_t(stop.rgb >> 8))
            .WriteByte(uint8_t(stop.rgb))
            .WriteByte(0xFF);
    out.WriteUInt16(0).WriteUInt16(0).WriteUInt16(0);
}

void WriteBlock(FlaStream& out, int targetVersion, uint16_t classReference)
{
    const uint8_t blockVersion = targetVersion <= 7 ? 3 : 4;
    const auto order = ColumnOrder(blockVersion);
    FlaStream block;
    bool first = true;
    // The first record takes its class from the full tag that WriteColorSwatches wrote; each later
    // one needs the reference. Both loops share the flag, so the first gradient gets a reference
    // too.
    const auto separate = [&] {
        if (!first) block.WriteUInt16(classReference);
        first = false;
    };
    for (int row = 0; row < kSwatchRows; ++row)
        for (const int column : order) {
            separate();
            // A grid cell without a colour still writes a record, so the number of solid swatches
            // stays rows times columns.
            WriteSolid(block, blockVersion, DefaultSwatchColor(row, column).value_or(SwatchRgb{}));
        }
    if (targetVersion == 10) block.WriteByte(1);
    block.WriteByte(0).WriteUInt16(uint16_t(std::size(kGradients)));
    for (const GradientPreset& preset : kGradients) {
        separate();
        WriteGradient(block, blockVersion, preset);
    }
    const std::vector<uint8_t>& bytes = block.Bytes();
    // With the rainbow last, the output ends after ratio 255 and red 0xFF; the 3 colour bytes and
    // 6 zero bytes after them make up the 9 held back.
    out.WriteBytes(std::span(bytes).first(bytes.size() - kBytesLeftToTheStream));
}

} // namespace

void WriteColorSwatches(FlaStream& out, int targetVersion, uint16_t classReference)
{
    out.WriteUInt16(0xFFFF).WriteUInt16(0).WriteClassName("CColorDef");
    if (targetVersion >= 6 && targetVersion <= 10) WriteBlock(out, targetVersion, classReference);
}

} // namespace kvx
