// Colours as the system's colour controls keep them (0x00BBGGRR, red in the
// low byte, as wxColour::GetRGB gives them) and as the player and the
// movies keep them (0x00RRGGBB). The byte above the three is dropped.
#pragma once

#include <cstdint>

namespace kvx {

constexpr uint32_t ColorRefToRgb(uint32_t colorRef)
{
    return ((colorRef & 0xFF) << 16) | (colorRef & 0xFF00) | ((colorRef >> 16) & 0xFF);
}

// The same swap back.
constexpr uint32_t RgbToColorRef(uint32_t rgb) { return ColorRefToRgb(rgb); }

} // namespace kvx
