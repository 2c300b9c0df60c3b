// Expansion of run-length coded BMP images (RLE8, RLE4) into uncompressed ones.
#pragma once

#include "swf/codec/bmp_layout.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Thrown by the bounded accessors of the expansion when a read or write
// passes the end of its buffer; the expansion catches it itself.
namespace kvx {

struct EOutOfBound {
    bool pastInput = false;  // else past the output
};

// Writes into `copy` an uncompressed BMP of the same size (8 or packed 4
// bits per pixel, a 40-byte info header, the palette of the source) holding
// the expanded pixels. False, with the reason, when the runs leave the data
// or the image.
bool ExpandRleBitmap(std::span<const uint8_t> bmp, const BmpLayout& layout, std::vector<uint8_t>& copy,
                     std::string* error);

} // namespace kvx
