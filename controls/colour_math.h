// Colour arithmetic of the owner-drawn controls: lighter shades and the
// conversion between hue-saturation-brightness and red-green-blue.
#pragma once

#include <cstdint>

namespace kvx {

struct RgbColour {
    int r = 0, g = 0, b = 0;
    friend bool operator==(const RgbColour&, const RgbColour&) = default;
};

// Hue in whole degrees (0..359 in results), saturation and brightness 0..255.
struct HsbColour {
    int h = 0, s = 0, b = 0;
    friend bool operator==(const HsbColour&, const HsbColour&) = default;
};

// Each channel times 1.08 (slightly) or 1.25, capped at 255.
RgbColour LightenColorSlightly(RgbColour colour);
RgbColour LightenColor(RgbColour colour);

RgbColour HsbToRgb(HsbColour colour);
HsbColour RgbToHsb(RgbColour colour);

} // namespace kvx
