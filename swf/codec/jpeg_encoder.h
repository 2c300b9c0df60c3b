// JPEG encoding through libjpeg, and the lossless copy of a JPEG image.
// Library errors return to the caller; nothing is printed.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Red, green, blue per pixel, rows top to bottom, as a baseline JPEG of
// three components with the quality (1 to 100; others are clamped). False,
// with `out` empty and the reason, when the pixels are fewer than the size
// needs or the size is not allowed.
namespace kvx {

bool EncodeRgbAsJpeg(std::vector<uint8_t>& out, std::span<const uint8_t> rgb, uint32_t width, uint32_t height,
                     int quality, std::string* error = nullptr);

// The image's DCT coefficients written unchanged into a new JPEG with the
// source's critical parameters: no recompression, no loss. Markers other
// than those are not copied. False, with `out` empty and the reason, when
// the source does not read.
bool CopyJpegCoefficients(std::vector<uint8_t>& out, std::span<const uint8_t> jpeg, std::string* error = nullptr);

} // namespace kvx
