// PNG images: signature test, header information and decoding to the
// decoders' pixel forms (the same two forms as BMP input), straight into the
// pixels without an intermediate image.
#pragma once

#include "swf/codec/pixel_forms.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// True when the file's first 8 bytes are the PNG signature.
namespace kvx {

bool IsPngFile(const std::string& utf8Path);

// Width and height from the header, and the bit count: the bit depth for a
// palette image, 32 when the colour type has alpha, else 24. On failure
// width and height are 0 and the bit count 32. Images larger than 65535 on
// a side fail.
bool ReadPngInfoFromMemory(std::span<const uint8_t> png, uint16_t& width, uint16_t& height, int& bitCount,
                           std::string* error = nullptr);

// Result as DecodeBmp: 8 for the indexed form (palette images without
// transparency), 32 for the 32-bit form, 0 on failure with `pixels` empty.
int DecodePngFromMemory(std::span<const uint8_t> png, kvx::PaletteBytes& palette, std::vector<uint8_t>& pixels,
                        std::string* error = nullptr);
// True when every row of the image decodes, checked one row at a time: an
// image too large to decode whole is still known to be sound.
bool PngDecodesWhole(std::span<const uint8_t> png, std::string* error = nullptr);

} // namespace kvx
