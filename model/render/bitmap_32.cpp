/*
 * Creates zeroed, fully transparent pictures within the image cap and converts their premultiplied
 * pixels to straight RGBA bytes.
 */
#include "model/render/bitmap_32.h"

#include "util/limits.h"

#include <algorithm>
#include <new>

namespace kvx {

std::unique_ptr<Bitmap32> Bitmap32::Make(int32_t width, int32_t height, std::string* error)
{
    auto fail = [error](const char* reason) {
        if (error) *error = reason;
        return std::unique_ptr<Bitmap32>();
    };
    // Tested before the casts below, which would turn a negative size into a huge one.
    if (width <= 0 || height <= 0) return fail("the picture has no width or no height");
    if (uint64_t(width) * uint64_t(height) > kvx::GetLimits().imagePixels.load())
        return fail("the picture is larger than the image cap");
    auto bitmap = std::make_unique<Bitmap32>();
    try {
        bitmap->pixels.assign(size_t(width) * size_t(height), 0);
    } catch (const std::bad_alloc&) {
        return fail("out of memory for the picture");
    }
    // The size is set only once the pixels exist, so a returned bitmap has both.
    bitmap->width = width;
    bitmap->height = height;
    bitmap->stride = width * 4;
    return bitmap;
}

std::vector<uint8_t> Bitmap32::RgbaBytes() const
{
    std::vector<uint8_t> out;
    out.reserve(pixels.size() * 4);
    for (const uint32_t p : pixels) {
        // With alpha 128, a stored 64 becomes (64 * 255 + 64) / 128 = 128. Adding a / 2 rounds to
        // nearest, and the cap at 255 covers channels above their alpha.
        const uint32_t a = p >> 24;
        // Undo the premultiplication; an opaque picture keeps its bytes.
        auto channel = [a](uint32_t c) { return uint8_t(a == 0 ? 0 : a == 255 ? c : std::min(255u, (c * 255 + a / 2) / a)); };
        out.push_back(channel(p >> 16 & 0xFF));
        out.push_back(channel(p >> 8 & 0xFF));
        out.push_back(channel(p & 0xFF));
        out.push_back(uint8_t(a));
    }
    return out;
}

} // namespace kvx
