// PNG encoding in memory, and BMP images converted to PNG.
#pragma once

#include "swf/codec/pixel_forms.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>


// RGBA rows (red, green, blue, alpha; no padding; top to bottom) as an
// 8-bit RGBA PNG. False, with `out` empty, when the pixels are fewer than
// the size needs or libpng fails.
namespace kvx {

bool EncodeRgbaAsPng(std::vector<uint8_t>& out, std::span<const uint8_t> rgba, uint32_t width, uint32_t height);

// Indexed rows (one byte per pixel, each row padded to a multiple of 4
// bytes) as an 8-bit palette PNG of 256 entries; palette alpha is not
// written.
bool EncodeIndexedAsPng(std::vector<uint8_t>& out, const kvx::PaletteBytes& palette,
                        std::span<const uint8_t> indices, uint32_t width, uint32_t height);

// Decodes the BMP and encodes it: 32-bit images as RGBA, indexed ones as a
// palette PNG, or as RGBA when `expandPalette` is set. False, with the
// reason when asked for, when the BMP does not decode.
bool ConvertBmpToPng(std::vector<uint8_t>& out, std::span<const uint8_t> bmp, bool expandPalette,
                     std::string* error = nullptr);

} // namespace kvx
