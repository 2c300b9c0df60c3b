// DefineBitsJPEG3/4 images: JPEG colours with a zlib-compressed alpha plane.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// An RGBA PNG file image of the JPEG (as the record stores it, see
// NormalizeSwfJpeg) with one alpha byte per pixel inflated from `zlibAlpha`;
// the colours, stored premultiplied, become straight. Pixels the alpha
// stream does not reach (all of them when it is empty) stay opaque. False,
// with `out` empty and the reason, when the JPEG does not decode or the
// alpha data is damaged.
namespace kvx {

bool JpegWithAlphaToPng(std::vector<uint8_t>& out, std::span<const uint8_t> jpeg, std::span<const uint8_t> zlibAlpha,
                        std::string* error = nullptr);
// The RGBA rows (no padding, top to bottom) that JpegWithAlphaToPng encodes,
// with their size; the same failures.
bool JpegWithAlphaToRgba(std::vector<uint8_t>& rgba, uint32_t& width, uint32_t& height, std::span<const uint8_t> jpeg,
                         std::span<const uint8_t> zlibAlpha, std::string* error = nullptr);

} // namespace kvx
