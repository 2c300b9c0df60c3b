// Helpers for the codec tests: fixture files and hand-built BMP images.
#pragma once

#include "support/pixel_rows.h"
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


} // namespace test
