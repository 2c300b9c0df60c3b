// The image decoders' pixel forms as plain RGBA rows, for comparing.
#pragma once

#include "swf/codec/pixel_forms.h"

#include <cstdint>
#include <vector>

namespace kvx {

namespace test {

// The decoders' output (8: indexed with palette; 32: alpha, red, green,
// blue) as RGBA rows without padding.
std::vector<uint8_t> ToRgba(int form, const kvx::PaletteBytes& palette, const std::vector<uint8_t>& pixels,
                            uint32_t width, uint32_t height);

} // namespace test

} // namespace kvx
