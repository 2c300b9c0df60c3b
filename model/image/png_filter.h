// Decodes PNG images held in memory.
#pragma once

#include "model/image/bitmap32.h"

#include <cstdint>
#include <span>

namespace kvx {

class zelPNGFilter : public zelBitmapFilter {
public:
    // The bytes must outlive the filter.
    explicit zelPNGFilter(std::span<const uint8_t> png) : png_(png) {}

    // Every colour type and depth: 16-bit channels rounded to 8 bits, grey
    // made RGB, a transparency chunk made alpha. With `premultiply` the
    // colours of images with alpha are multiplied by it.
    bool Decode(zelBitmap32& bitmap, bool premultiply) override;

private:
    std::span<const uint8_t> png_;
};

} // namespace kvx
