// What the player does with a picture layer before it joins the picture
// below: the display filters a player can draw (blur, drop shadow, glow),
// and compositing through an optional mask. Layers are premultiplied
// 32-bit bitmaps of the picture's size, transparent where nothing is drawn.
#pragma once

#include "model/render/bitmap_32.h"
#include "model/render/raster_types.h"

class CSWFFilter;

// Applies the filter to the layer; `scale` turns the filter's pixels into
// the layer's (the player's zoom). False, and the layer unchanged, for the
// kinds not drawn (bevel, gradient glow and bevel, convolution, colour
// matrix).
bool ApplyLayerFilter(Bitmap32& layer, const CSWFFilter& filter, float scale);

// Blends `layer` over `target` (both of one size), each pixel weighted by
// the alpha of `mask` where a mask is given.
void CompositeLayer(Bitmap32& target, const Bitmap32& layer, const Bitmap32* mask);
