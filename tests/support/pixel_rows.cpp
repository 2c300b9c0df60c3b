/*
 * Turns decoded pixels of either form into RGBA rows, left to right and top to bottom, so that
 * tests can compare them byte by byte.
 */
#include "support/pixel_rows.h"

namespace kvx {

namespace test {

std::vector<uint8_t> ToRgba(int form, const kvx::PaletteBytes& palette, const std::vector<uint8_t>& pixels,
                            uint32_t width, uint32_t height)
{
    std::vector<uint8_t> rgba;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            if (form == 8) {
                // Indexed rows are IndexedStride(width) bytes apart, which skips their padding;
                // each palette entry takes 4 bytes, so index 3 starts at byte 12.
                const uint8_t* e = &palette[4 * pixels.at(y * kvx::IndexedStride(width) + x)];
                rgba.insert(rgba.end(), e, e + 4);
            } else {
                const uint8_t* p = &pixels.at((size_t{y} * width + x) * 4);
                rgba.insert(rgba.end(), {p[1], p[2], p[3], p[0]});
            }
        }
    }
    return rgba;
}

} // namespace test

} // namespace kvx
