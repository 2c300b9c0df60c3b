// Bitmap fills: repeating or clipped, smoothed (bilinear) or nearest-texel
// as the fill kind says, through the record's colour table.
#pragma once

#include "model/render/color_record.h"

#include <cstdint>

// Colours of pixels [x, x + count) of row y; the record has a source with
// pixels. Every texel read lies inside the source.
namespace kvx {

void BitmapColours(const ColorRecord& record, int32_t x, int32_t y, int count, PixelWords* out);
PixelWords BitmapColourAt(const ColorRecord& record, int32_t x, int32_t y);

// A see-through fill blends over the target.
void BitmapSpanPainter(ColorRecord& record, PaintRow& row, int32_t x0, int32_t x1);
void BitmapCompositePainter(ColorRecord& record, PaintRow& row, int32_t x0, int32_t x1, PixelWords* buffer);

} // namespace kvx
