// What the layer filters share: planes of one channel, box blurs over a
// rectangle of them, the part of a layer that holds pixels, and the
// premultiplied "over" of two pixels.
#pragma once

#include "model/render/bitmap_32.h"
#include "model/render/raster_types.h"

#include <cstdint>
#include <vector>

// Filter passes and blur widths past these add nothing a viewer can see and
// would only cost time.
namespace kvx {

inline constexpr int kMaxFilterPasses = 15;
inline constexpr int kMaxFilterBlur = 255;

// Premultiplied `top` over `bottom`.
uint32_t Over(uint32_t top, uint32_t bottom);

// The rectangle of the layer that holds any pixel; empty when none.
PixelRect UsedRect(const Bitmap32& layer);
// Grown by dx and dy, cut to the layer; an empty one stays empty.
PixelRect Grow(PixelRect r, int32_t dx, int32_t dy, const Bitmap32& layer);

// One channel plane of the layer's size.
struct Plane {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<float> v;

    Plane(int32_t w, int32_t h) : width(w), height(h), v(size_t(w) * size_t(h), 0.0f) {}
    float& At(int32_t x, int32_t y) { return v[size_t(y) * size_t(width) + size_t(x)]; }
};

// `passes` box blurs of sizeX by sizeY samples inside `r`.
void Blur(Plane& plane, const PixelRect& r, int sizeX, int sizeY, int passes);
// A blur amount (16.16 pixels of the filter) in the layer's pixels at `scale`.
int BoxSize(int32_t fixed16, float scale);

} // namespace kvx
