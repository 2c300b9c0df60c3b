// Pixel forms shared by the image decoders and encoders.
//
// Indexed: one palette index per pixel, rows top to bottom, each row padded
// to a multiple of 4 bytes, with a palette of 256 entries of red, green,
// blue, alpha. 32-bit: alpha, red, green, blue per pixel, rows top to bottom,
// no padding. RGB: red, green, blue per pixel, no padding.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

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

// Sets `pixels` to `size` zero bytes; false, with the reason, when memory
// runs out.
bool AllocatePixels(std::vector<uint8_t>& pixels, uint64_t size, std::string* error);

// A colour channel stored premultiplied by its pixel's alpha, as a straight
// value; a transparent pixel keeps what it holds.
constexpr uint8_t Unpremultiply(uint8_t channel, uint8_t alpha)
{
    return alpha == 0 ? channel : uint8_t(std::min(channel * 255 / alpha, 255));
}

// Red, green, blue, alpha pixels as the 32-bit form, in place; and back.
void RgbaToArgb(std::vector<uint8_t>& pixels);
void ArgbToRgba(std::vector<uint8_t>& pixels);

// Sets *error to the text when the caller asked for one; returns false so
// failures read `return Fail(error, "...")`.
bool Fail(std::string* error, std::string text);

} // namespace kvx
