/*
 * Pixel and plane arithmetic shared by the filters. A caller finds the rectangle that holds
 * pixels, grows it by the filter's reach, fills a plane inside it and blurs there. The blur
 * indexes without checks, so its rectangle must already be cut to the plane, as Grow does.
 */
#include "model/render/layer_planes.h"

#include <algorithm>
#include <cmath>

namespace kvx {

uint32_t Over(uint32_t top, uint32_t bottom)
{
    // One formula serves colour and alpha because both pixels are premultiplied. With a top alpha
    // of 128, keep is 127, and a bottom channel of 255 adds (255 * 127 + 127) / 255 = 127.
    const uint32_t keep = 255 - (top >> 24);
    uint32_t out = 0;
    for (int c = 0; c < 4; ++c) {
        const uint32_t v = (top >> (8 * c) & 0xFF) + ((bottom >> (8 * c) & 0xFF) * keep + 127) / 255;
        out |= std::min<uint32_t>(v, 255) << (8 * c);
    }
    return out;
}

PixelRect UsedRect(const Bitmap32& layer)
{
    // Starts inside out, so a layer without pixels returns left >= right, the mark of emptiness
    // that Grow tests.
    PixelRect used{layer.width, layer.height, 0, 0};
    for (int32_t y = 0; y < layer.height; ++y) {
        const uint32_t* row = layer.pixels.data() + size_t(y) * uint32_t(layer.width);
        for (int32_t x = 0; x < layer.width; ++x) {
            if (row[x] == 0) continue;
            used.left = std::min(used.left, x);
            used.right = std::max(used.right, x + 1);
            used.top = std::min(used.top, y);
            used.bottom = y + 1;
        }
    }
    return used;
}

PixelRect Grow(PixelRect r, int32_t dx, int32_t dy, const Bitmap32& layer)
{
    if (r.left >= r.right) return r;
    return {std::max(r.left - dx, 0), std::max(r.top - dy, 0), std::min(r.right + dx, layer.width),
            std::min(r.bottom + dy, layer.height)};
}

namespace {

// A box average of `size` samples along rows (dx 1) or columns, inside `r`.
void BoxPass(Plane& plane, const PixelRect& r, int size, bool horizontal)
{
    if (size <= 1) return;
    // An even box leans one sample towards the start: size 4 takes 2 before, the sample itself and
    // 1 after.
    const int before = size / 2, after = size - 1 - before;
    const int32_t lines = horizontal ? r.bottom - r.top : r.right - r.left;
    const int32_t first = horizontal ? r.left : r.top;
    const int32_t last = horizontal ? r.right : r.bottom;
    std::vector<float> line(size_t(last - first));
    for (int32_t l = 0; l < lines; ++l) {
        auto at = [&](int32_t i) -> float& {
            return horizontal ? plane.At(i, r.top + l) : plane.At(r.left + l, i);
        };
        // The line is copied first because at(i) overwrites samples that the running sum must
        // still subtract.
        for (int32_t i = first; i < last; ++i) line[size_t(i - first)] = at(i);
        double sum = 0;
        auto sample = [&](int64_t i) { return i < first || i >= last ? 0.0f : line[size_t(i - first)]; };
        for (int64_t i = int64_t(first) - before; i <= int64_t(first) + after; ++i) sum += sample(i);
        for (int32_t i = first; i < last; ++i) {
            at(i) = float(sum / size);
            // Sliding the sum makes the cost independent of the box size. Samples outside the
            // rectangle count as 0 but the divisor stays `size`, so values fade at the border.
            sum += sample(int64_t(i) + after + 1) - sample(int64_t(i) - before);
        }
    }
}

} // namespace

void Blur(Plane& plane, const PixelRect& r, int sizeX, int sizeY, int passes)
{
    for (int p = 0; p < passes; ++p) {
        BoxPass(plane, r, sizeX, true);
        BoxPass(plane, r, sizeY, false);
    }
}

int BoxSize(int32_t fixed16, float scale)
{
    // 4.0 pixels (262144) at scale 2 give 8. A zero blur gives 1, which BoxPass skips.
    return std::clamp(int(std::lround(fixed16 / 65536.0 * scale)), 1, kMaxFilterBlur);
}

} // namespace kvx

