/*
 * Gives the image codecs their common size check, zeroed pixel buffers, failure reporting and
 * alpha reordering.
 */
#include "swf/codec/pixel_forms.h"

#include "util/limits.h"

#include <new>

namespace kvx {

bool ImageSizeAllowed(uint64_t width, uint64_t height, std::string* error)
{
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    if (width == 0 || height == 0) return Fail(error, "empty image (" + size + ")");
    if (width > kMaxImageSide || height > kMaxImageSide)
        return Fail(error, "image of " + size + " pixels is larger than 65535 on a side");
    // The sides are bounded first, so the product is at most 65535 x 65535 = 4,294,836,225 and
    // cannot overflow 64 bits.
    if (width * height > GetLimits().imagePixels.load())
        return Fail(error, "image of " + size + " pixels exceeds the pixel limit of " +
                               std::to_string(GetLimits().imagePixels.load()));
    return true;
}

bool AllocatePixels(std::vector<uint8_t>& pixels, uint64_t size, std::string* error)
{
    try {
        pixels.assign(static_cast<size_t>(size), 0);
    } catch (const std::bad_alloc&) {
        return Fail(error, "out of memory for " + std::to_string(size) + " bytes of pixels");
    }
    return true;
}

bool Fail(std::string* error, std::string text)
{
    if (error) *error = std::move(text);
    return false;
}

void RgbaToArgb(std::vector<uint8_t>& pixels)
{
    // Moves the last byte of each group to the front: 10 20 30 255 becomes 255 10 20 30. One to
    // three leftover bytes stay untouched.
    for (size_t i = 0; i + 4 <= pixels.size(); i += 4) std::rotate(&pixels[i], &pixels[i + 3], &pixels[i + 4]);
}

void ArgbToRgba(std::vector<uint8_t>& pixels)
{
    // Moves the first byte of each group to the end, which undoes RgbaToArgb.
    for (size_t i = 0; i + 4 <= pixels.size(); i += 4) std::rotate(&pixels[i], &pixels[i + 1], &pixels[i + 4]);
}

} // namespace kvx
