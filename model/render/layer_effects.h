// What the player does with a picture layer before it joins the picture
// below: the display filters (blur, drop shadow, glow, bevel, gradient glow
// and bevel, colour matrix, convolution),
// and compositing through an optional mask and a blend mode. Layers are
// premultiplied 32-bit bitmaps, transparent where nothing is drawn, each
// lying at a pixel position of the picture.
#pragma once

#include "model/render/bitmap_32.h"
#include "model/render/raster_types.h"

namespace kvx {

class CSWFFilter;

// How far past its object the filter can paint, in the layer's pixels at
// `scale`: a layer for a filtered object is grown by this much.
int32_t FilterReach(const CSWFFilter& filter, float scale);

// Applies the filter to the layer; `scale` turns the filter's pixels into
// the layer's (the player's zoom). False, and the layer unchanged, for a
// kind no player has.
bool ApplyLayerFilter(Bitmap32& layer, const CSWFFilter& filter, float scale);

// A bitmap and the picture pixel its top left pixel lies on.
struct PlacedBitmap {
    Bitmap32* bitmap = nullptr;
    int32_t x = 0;
    int32_t y = 0;
};

// Blends `layer` into `target` where they overlap, each pixel weighted by
// the alpha of `mask` (of the layer's size and place) where a mask is
// given, with the player's blend mode (0 and 1 normal, 2 layer, 3 multiply,
// 4 screen, 5 lighten, 6 darken, 7 difference, 8 add, 9 subtract, 10
// invert, 11 alpha, 12 erase, 13 overlay, 14 hard light; others normal).
void CompositeLayer(const PlacedBitmap& target, const PlacedBitmap& layer, const Bitmap32* mask,
                    uint8_t blendMode = 0);

} // namespace kvx
