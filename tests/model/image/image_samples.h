// Images made in the tests with libjpeg and libpng, and the reference
// decode of PNG images straight through libpng.
#pragma once

#include "support/bmp_builder.h"

#include <cstdint>
#include <vector>

namespace kvx {

namespace test {

using ByteVector = std::vector<uint8_t>;

// The info block of a BMP (the file without its 14-byte file header).
ByteVector DibOf(const BmpSpec& bmp);

// A baseline JPEG of 1 (grey), 3 (RGB) or 4 (CMYK) components per pixel,
// rows top first, quality 95.
ByteVector MakeJpeg(uint32_t width, uint32_t height, int components, const ByteVector& samples);

struct PngKind {
    int colorType = 2;  // PNG_COLOR_TYPE_*
    int bitDepth = 8;
    bool interlaced = false;
    bool transparency = false;  // a tRNS chunk
    uint32_t width = 7;
    uint32_t height = 5;
};
// An image of that kind filled with varied samples.
ByteVector MakePng(const PngKind& kind);

// libpng's own decode as 0xAARRGGBB pixels, rows top first: 16-bit channels
// rounded to 8 bits, palette and grey expanded, transparency as alpha.
std::vector<uint32_t> DecodePngDirectly(const ByteVector& png, uint32_t& width, uint32_t& height);

} // namespace test

} // namespace kvx
