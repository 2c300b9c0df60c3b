// The two fixed swatch lists of every XFL document: the authoring tool's
// 252 default solid colours and its seven gradient presets.
#pragma once

#include <cstdint>

namespace kvx {

class XmlElement;

// swatchLists/swatchList/swatches with the 252 SolidSwatchItem elements.
void BuildXflSwatchLists(XmlElement& domDocument);
// extendedSwatchLists/swatchList/swatches with the seven gradient items.
void BuildXflExtendedSwatchLists(XmlElement& domDocument);

} // namespace kvx
