// Hand-built BMP images for the image decoder tests.
#pragma once

#include <cstdint>
#include <vector>

namespace kvx {

namespace test {

// A BMP image with a 40-byte info header. The palette holds blue, green,
// red, reserved per entry; `masks` (12 bytes) follow the header for bit
// fields; `pixels` are the stored rows or run-length data.
struct BmpSpec {
    int32_t width = 1;
    int32_t height = 1;
    uint16_t bitCount = 24;
    uint32_t compression = 0;
    uint32_t colorsUsed = 0;
    std::vector<uint8_t> palette{};
    std::vector<uint8_t> masks{};
    std::vector<uint8_t> pixels{};
};
std::vector<uint8_t> BuildBmp(const BmpSpec& spec);

} // namespace test

} // namespace kvx
