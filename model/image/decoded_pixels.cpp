/*
 * Converts the codecs' top-down byte rows into 0xAARRGGBB words stored bottom row first, the order
 * that zelBitmap32::Decode later flips. Form, palette and length are checked before anything is
 * allocated, so input refused by those checks leaves the bitmap as it was. Only then are the rows
 * copied, without further bounds checks.
 */
#include "model/image/decoded_pixels.h"

#include <algorithm>

namespace kvx {

namespace {

uint32_t PaletteArgb(const kvx::PaletteBytes& palette, uint32_t index)
{
    const uint8_t* e = &palette[4 * index];
    return uint32_t(e[3]) << 24 | uint32_t(e[0]) << 16 | uint32_t(e[1]) << 8 | e[2];
}

} // namespace

bool StoreDecodedPixels(zelBitmap32& bitmap, const DecodedPixels& d, bool premultiply, std::string* error)
{
    const bool indexed = d.form == 8;
    if (!indexed && d.form != 32) return kvx::Fail(error, "no decoded pixels");
    if (indexed && (!d.palette || d.colors == 0)) return kvx::Fail(error, "indexed pixels without a palette");
    const uint64_t stride = indexed ? kvx::IndexedStride(d.width) : uint64_t{d.width} * 4;
    // Dividing by the height avoids a product that could overflow; a height of 0 skips the
    // division and is left to Allocate.
    if (d.height != 0 && d.pixels.size() / d.height < stride)
        return kvx::Fail(error, "decoded pixels shorter than their size");
    if (!bitmap.Allocate(d.width, d.height, error)) return false;
    // With 16 colours the last index is 15, so a byte of 200 takes entry 15.
    const uint32_t last = std::min<uint32_t>(d.colors, 256) - 1;
    for (uint32_t y = 0; y < d.height; ++y) {
        const uint8_t* in = d.pixels.data() + y * stride;
        uint32_t* out = bitmap.Row(d.height - 1 - y);
        for (uint32_t x = 0; x < d.width; ++x) {
            if (indexed) {
                out[x] = PaletteArgb(*d.palette, std::min<uint32_t>(in[x], last));
            } else {
                const uint8_t* p = in + 4 * x;
                const uint32_t argb = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
                out[x] = premultiply ? PremultiplyPixel(argb) : argb;
            }
        }
    }
    return true;
}

} // namespace kvx
