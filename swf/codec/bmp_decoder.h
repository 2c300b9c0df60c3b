// BMP images in memory: size and pixels in the decoders' two forms.
#pragma once

#include "swf/codec/pixel_forms.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Width, height and bit count of a BMP image (of its expanded copy for a
// run-length coded one). On failure width and height are 0, the bit count
// 32, and `error` (when given) says why.
namespace kvx {

bool GetBmpInfo(std::span<const uint8_t> bmp, uint16_t& width, uint16_t& height, int& bitCount,
                std::string* error = nullptr);

// Decodes 1, 2, 4 and 8-bit images to the indexed form (result 8) and 16,
// 24 and 32-bit images to the 32-bit form (result 32); 0 on failure, with
// `pixels` empty. `withAlpha` in: use the palette's reserved bytes or the
// fourth byte of 32-bit pixels as alpha; out: set when the image turned out
// to carry alpha. `colors` (when given) gets the palette entries the file
// holds for an indexed image: an index at or past it names no colour of
// the file.
int DecodeBmp(std::span<const uint8_t> bmp, kvx::PaletteBytes& palette, std::vector<uint8_t>& pixels,
              bool& withAlpha, std::string* error = nullptr, uint32_t* colors = nullptr);

} // namespace kvx
