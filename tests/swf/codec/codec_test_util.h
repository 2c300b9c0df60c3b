// Helpers for the codec tests: fixture files, hand-built BMP images and
// pixel forms turned into RGBA for comparison.
#pragma once

#include "swf/codec/pixel_forms.h"

#include <cstdint>
#include <string>
#include <vector>

namespace test {

using Bytes = std::vector<uint8_t>;

// A file of tests/fixtures/<folder>.
Bytes CodecFixture(const std::string& folder, const std::string& name);

// A BMP image with a 40-byte info header. The palette holds blue, green,
// red, reserved per entry; `masks` (12 bytes) follow the header for bit
// fields; `pixels` are the stored rows or run-length data.
struct BmpSpec {
    int32_t width = 1;
    int32_t height = 1;
    uint16_t bitCount = 24;
    uint32_t compression = 0;
    uint32_t colorsUsed = 0;
    Bytes palette{};
    Bytes masks{};
    Bytes pixels{};
};
Bytes BuildBmp(const BmpSpec& spec);

// The decoders' output (8: indexed with palette; 32: alpha, red, green,
// blue) as RGBA rows without padding.
Bytes ToRgba(int form, const kvx::PaletteBytes& palette, const Bytes& pixels, uint32_t width, uint32_t height);

} // namespace test
