// The target row being painted and the work buffers of its painters.
#pragma once

#include "model/render/pixel_words.h"

#include <cstdint>

namespace kvx {

struct PaintRow {
    // Memory of picture row `y`; null when no target is bound.
    uint32_t* pixels = nullptr;
    int32_t y = 0;
    // Off: compositing reads white with alpha 0 instead of the pixels there.
    bool readDestination = true;
    // The buffer a stack is composed in, and the one a see-through record
    // makes its colours in before they are blended over it.
    PixelWords work[kWorkPixels];
    PixelWords second[kWorkPixels];

    void Read(int32_t x, int count, PixelWords* out) const;
    PixelWords ReadOne(int32_t x) const;
    void Write(int32_t x, int count, const PixelWords* in);
    void WriteOne(int32_t x, const PixelWords& pixel) { pixels[x] = PackArgb(pixel); }
    void Fill(int32_t x0, int32_t x1, uint32_t packed);
    // Blends `in` over the pixels there and writes the result.
    void BlendOnto(int32_t x, int count, const PixelWords* in);
    // The same for validly premultiplied 0xAARRGGBB pixels.
    void BlendArgbOnto(int32_t x, int count, const uint32_t* in);
};

} // namespace kvx
