// The codecs' two pixel forms (swf/codec/pixel_forms.h) stored into a
// bitmap the way the filters deliver it: bottom row first.
#pragma once

#include "model/image/bitmap32.h"
#include "swf/codec/pixel_forms.h"

#include <cstdint>
#include <span>
#include <string>

namespace kvx {

struct DecodedPixels {
    int form = 0;  // 8 indexed, 32 alpha-red-green-blue bytes
    uint32_t width = 0;
    uint32_t height = 0;
    std::span<const uint8_t> pixels;
    const kvx::PaletteBytes* palette = nullptr;  // for the indexed form
    // Entries the image's palette holds; an index past them takes the last.
    uint32_t colors = 256;
};

// False, with the reason, when the pixels are fewer than the size needs or
// the bitmap cannot be allocated. With `premultiply` the colours of the
// 32-bit form are multiplied by their alpha.
bool StoreDecodedPixels(zelBitmap32& bitmap, const DecodedPixels& decoded, bool premultiply, std::string* error);

} // namespace kvx
