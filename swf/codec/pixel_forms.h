// Pixel forms shared by the image decoders and encoders.
//
// Indexed: one palette index per pixel, rows top to bottom, each row padded
// to a multiple of 4 bytes, with a palette of 256 entries of red, green,
// blue, alpha. 32-bit: alpha, red, green, blue per pixel, rows top to bottom,
// no padding. RGB: red, green, blue per pixel, no padding.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kvx {

using PaletteBytes = std::array<uint8_t, 256 * 4>;

// Row length of the indexed form.
constexpr uint64_t IndexedStride(uint64_t width)
{
    return (width + 3) & ~uint64_t{3};
}

// Images wider or taller than this cannot be held by a movie.
inline constexpr uint32_t kMaxImageSide = 65535;

// True when an image of that size may be decoded: both sides 1 to
// kMaxImageSide and the pixel count within the image cap. Otherwise sets the
// reason, when asked for.
bool ImageSizeAllowed(uint64_t width, uint64_t height, std::string* error);

// Sets *error to the text when the caller asked for one; returns false so
// failures read `return Fail(error, "...")`.
bool Fail(std::string* error, std::string text);

} // namespace kvx
