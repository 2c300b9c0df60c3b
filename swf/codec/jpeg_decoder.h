// JPEG images through libjpeg: test, size and decoding to RGB or the
// 32-bit form. Library errors return to the caller; nothing is printed.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kvx {

// True when the JPEG data's header can be read and decompression started:
// the tables the image needs are there.
bool IsJpegData(std::span<const uint8_t> jpeg);

// The output size from the header; 0 x 0 (and false) on any failure.
bool GetJpegSize(std::span<const uint8_t> jpeg, uint32_t& width, uint32_t& height);
// The size and the colour components of the decoded pixels: 1 grey, 3
// colour, 4 CMYK (or YCCK).
bool GetJpegInfo(std::span<const uint8_t> jpeg, uint32_t& width, uint32_t& height, int& components);

// Red, green, blue per pixel, rows top to bottom. Grey is replicated into
// the three channels; CMYK (stored inverted, as Adobe writes it) is
// converted. False, with `rgb` empty, on failure.
bool DecodeJpegToRgb(std::span<const uint8_t> jpeg, std::vector<uint8_t>& rgb, uint32_t& width, uint32_t& height,
                     std::string* error = nullptr);

// The same pixels in the 32-bit form (alpha 255, red, green, blue): 32 on
// success, 0 on failure with `argb` empty.
int DecodeJpegToArgb(std::span<const uint8_t> jpeg, std::vector<uint8_t>& argb, uint32_t& width, uint32_t& height,
                     std::string* error = nullptr);

} // namespace kvx
