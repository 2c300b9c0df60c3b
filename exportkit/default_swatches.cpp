/*
 * Computes the swatch grid from six colour steps and converts a colour to the 240 scale in integer
 * arithmetic.
 */
#include "exportkit/default_swatches.h"

#include <algorithm>

namespace kvx {

namespace {

constexpr uint8_t kSteps[6] = {0x00, 0x33, 0x66, 0x99, 0xCC, 0xFF};
constexpr SwatchRgb kKeyColors[kSwatchRows] = {
    {0x00, 0x00, 0x00}, {0x33, 0x33, 0x33}, {0x66, 0x66, 0x66}, {0x99, 0x99, 0x99},
    {0xCC, 0xCC, 0xCC}, {0xFF, 0xFF, 0xFF}, {0xFF, 0x00, 0x00}, {0x00, 0xFF, 0x00},
    {0x00, 0x00, 0xFF}, {0xFF, 0xFF, 0x00}, {0x00, 0xFF, 0xFF}, {0xFF, 0x00, 0xFF},
};

} // namespace

std::optional<SwatchRgb> DefaultSwatchColor(int row, int column)
{
    if (row < 0 || row >= kSwatchRows || column < 0 || column >= kSwatchColumns) return std::nullopt;
    if (column == 1) return kKeyColors[row];
    if (column < 3) return std::nullopt;
    // Three groups of six columns: group and grid half choose red, the column within the group
    // green, the row blue. Row 7, column 10 gives CC 33 33.
    const int group = (column - 3) / 6;
    const int half = row / 6;
    return SwatchRgb{kSteps[3 * half + group], kSteps[(column - 3) % 6], kSteps[row % 6]};
}

SwatchHsl SwatchHslOf(SwatchRgb color)
{
    const int r = color.r, g = color.g, b = color.b;
    const int max = std::max({r, g, b});
    const int min = std::min({r, g, b});
    SwatchHsl hsl;
    hsl.lightness = uint16_t(((max + min) * 240 + 255) / 510);
    // Greys keep hue and saturation 0; leaving here also keeps black and white from dividing by
    // zero below.
    if (max == min) return hsl;
    const int d = max - min;
    const int saturation = hsl.lightness <= 120 ? (d * 240 + (max + min) / 2) / (max + min)
                                                : (d * 240 + (510 - max - min) / 2) / (510 - max - min);
    hsl.saturation = uint16_t(std::min(saturation, 239));
    const auto delta = [&](int c) { return ((max - c) * 40 + d / 2) / d; };
    // Red, green and blue start at 0, 80 and 160. FF 99 00 gives 40 - 16 = 24; FF 00 FF gives -40,
    // wrapped to 200.
    int hue = r == max ? delta(b) - delta(g) : g == max ? 80 + delta(r) - delta(b) : 160 + delta(g) - delta(r);
    if (hue < 0) hue += 240;
    if (hue > 240) hue -= 240;
    hsl.hue = uint16_t(hue);
    return hsl;
}

} // namespace kvx
