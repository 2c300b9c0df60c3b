/*
 * Manages a pixel buffer from allocation through decoding to release. A filter fills the bitmap
 * bottom row first, and Decode then flips it so that row 0 is the top. Allocate and Decode both
 * begin by freeing, so a failed call leaves 0 x 0 and no pixels rather than the previous picture.
 */
#include "model/image/bitmap32.h"

#include "swf/codec/pixel_forms.h"

#include <algorithm>
#include <new>

namespace kvx {

bool zelBitmapFilter::Fail(std::string reason)
{
    error_ = std::move(reason);
    return false;
}

bool zelBitmap32::Decode(zelBitmapFilter& filter, bool premultiply)
{
    Free();
    const bool decoded = filter.Decode(*this, premultiply);
    if (!decoded) {
        Free();
        return false;
    }
    if (!pixels.empty() && height > 1) FlipVertically();
    return true;
}

void zelBitmap32::FlipVertically()
{
    // Size and buffer are public fields that can disagree, and swapping by a wrong size would
    // leave the buffer.
    if (pixels.size() != size_t(uint32_t(width)) * uint32_t(height)) return;
    for (uint32_t top = 0, bottom = uint32_t(height) - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(Row(top), Row(top) + width, Row(bottom));
}

bool zelBitmap32::Allocate(uint32_t w, uint32_t h, std::string* error)
{
    Free();
    if (!kvx::ImageSizeAllowed(w, h, error)) return false;
    try {
        pixels.assign(size_t(w) * h, 0);
    } catch (const std::bad_alloc&) {
        return kvx::Fail(error, "out of memory for " + std::to_string(w) + " x " + std::to_string(h) + " pixels");
    }
    // Set only after the buffer exists, so a refused size keeps 0 x 0.
    width = int32_t(w);
    height = int32_t(h);
    return true;
}

void zelBitmap32::Free()
{
    pixels.clear();
    pixels.shrink_to_fit();
    width = height = 0;
}

uint32_t PremultiplyPixel(uint32_t argb)
{
    // The divisions truncate: alpha 128 turns a channel of 100 into 50, and alpha 255 changes
    // nothing.
    const uint32_t a = argb >> 24;
    const uint32_t r = (argb >> 16 & 0xFF) * a / 255;
    const uint32_t g = (argb >> 8 & 0xFF) * a / 255;
    const uint32_t b = (argb & 0xFF) * a / 255;
    return a << 24 | r << 16 | g << 8 | b;
}

} // namespace kvx
