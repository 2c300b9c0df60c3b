// The player's blend modes on one premultiplied 0xAARRGGBB pixel: a layer's
// pixel blended into the pixel below it.
#pragma once

#include <cstdint>

// The mode numbers of PlaceObject3 (0 and 1 normal, 2 layer, 3 multiply, 4
// screen, 5 lighten, 6 darken, 7 difference, 8 add, 9 subtract, 10 invert,
// 11 alpha, 12 erase, 13 overlay, 14 hard light); unknown numbers blend
// as normal.
namespace kvx {

uint32_t BlendPixel(uint32_t source, uint32_t backdrop, uint8_t mode);

} // namespace kvx
