// Decodes a Windows bitmap held as its info block: the 40-byte info header,
// then the palette or the bit-field masks, then the pixel rows (a BMP file
// without its 14-byte file header).
#pragma once

#include "model/image/bitmap32.h"

#include <cstdint>
#include <span>

namespace kvx {

class zelWinBitmapFilter : public zelBitmapFilter {
public:
    // The bytes must outlive the filter.
    explicit zelWinBitmapFilter(std::span<const uint8_t> infoBlock) : block_(infoBlock) {}

    // Refuses an info header other than the 40-byte one, depths other than
    // 1, 2, 4, 8, 16, 24 and 32 and blocks too short for their rows. The
    // palette's reserved bytes and the fourth byte of 32-bit pixels are
    // alpha when any of them is non-zero (files that leave them all 0 are
    // opaque); with `premultiply` 32-bit colours are multiplied by alpha.
    // A palette index past the palette takes its last colour. Top-down
    // bitmaps (negative height) are read too.
    bool Decode(zelBitmap32& bitmap, bool premultiply) override;

private:
    std::span<const uint8_t> block_;
};

} // namespace kvx
