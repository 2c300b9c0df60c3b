// The zlib-compressed pixels of DefineBitsLossless and DefineBitsLossless2
// as BMP and PNG file images.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A lossless bitmap's fields as stored: bytes per pixel 1 (colour-mapped,
// with `storedTableSize` + 1 colours), 2 (15-bit) or 4 (32-bit).
namespace kvx {

struct LosslessBitmap {
    uint16_t width = 0;
    uint16_t height = 0;
    int bytesPerPixel = 0;
    uint8_t storedTableSize = 0;
    std::span<const uint8_t> zlib;  // the colour table, then rows padded to 4 bytes
};

// A BMP file image, rows bottom-up: colour-mapped pixels over the colour
// table (3 bytes per colour, 4 with alpha), which grows by black colours
// (transparent with alpha) up to the highest index the pixels use; 15-bit
// pixels as 5-5-5 and 32-bit ARGB pixels as BGRA. A short zlib stream leaves
// the rest 0. False, with `out` empty and the reason, for damaged data or an
// oversized image.
bool LosslessToBmp(std::vector<uint8_t>& out, const LosslessBitmap& bitmap, bool withAlpha,
                   std::string* error = nullptr);

// The RGBA rows (no padding, top to bottom) of colour-mapped pixels (an
// index past the colour table is transparent black) or 32-bit pixels; the
// colour table is premultiplied like the 32-bit pixels, and both are turned
// back into straight colours. A short zlib stream leaves the rest
// transparent. False, with `rgba` empty and the reason, for damaged data, an
// oversized image or 15-bit pixels, which this record does not hold.
bool Lossless2ToRgba(std::vector<uint8_t>& rgba, const LosslessBitmap& bitmap, std::string* error = nullptr);

} // namespace kvx
