// The authoring tool's default colour swatches, which both authoring
// documents carry (the FLA Contents stream, the XFL document): a grid of 12
// rows by 21 columns, and the hue, saturation and lightness it shows for a
// colour, on its 0-to-240 scale.
#pragma once

#include <cstdint>
#include <optional>

namespace kvx {

struct SwatchRgb {
    uint8_t r = 0, g = 0, b = 0;
};

struct SwatchHsl {
    uint16_t hue = 0, saturation = 0, lightness = 0;
};

inline constexpr int kSwatchRows = 12;
inline constexpr int kSwatchColumns = 21;

// Column 1 holds the row's key colour (greys, then the primaries and their
// mixes), columns 3 to 20 the web colours; columns 0 and 2 hold none.
std::optional<SwatchRgb> DefaultSwatchColor(int row, int column);

// In integers, divisions truncating; a saturation of 240 is given as 239.
SwatchHsl SwatchHslOf(SwatchRgb color);

} // namespace kvx
