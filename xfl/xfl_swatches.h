// The two fixed swatch lists of every XFL document: the authoring tool's
// 252 default solid colours and its seven gradient presets.
#pragma once

#include <cstdint>

namespace kvx {

class XmlElement;

// Hue, saturation and brightness of a colour on the authoring tool's 0 to
// 240 scale, in its integer arithmetic (a saturation of 240 shows as 239).
struct XflHsl {
    int hue = 0;
    int saturation = 0;
    int brightness = 0;
};
XflHsl XflHslOf(uint8_t red, uint8_t green, uint8_t blue);

// swatchLists/swatchList/swatches with the 252 SolidSwatchItem elements.
void BuildXflSwatchLists(XmlElement& domDocument);
// extendedSwatchLists/swatchList/swatches with the seven gradient items.
void BuildXflExtendedSwatchLists(XmlElement& domDocument);

} // namespace kvx
