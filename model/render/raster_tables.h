// The renderer's lookup tables, built once per process (std::call_once) by
// the first rasteriser or stroker and read-only afterwards, so rasterisers
// on several threads may share them.
#pragma once

#include <array>
#include <cstdint>

namespace kvx {

struct RasterTables {
    // Gradient stops interpolated in linear light go through these.
    std::array<uint8_t, 256> srgbToLinear;
    std::array<uint8_t, 256> linearToSrgb;
    // round(2^20 x sqrt(1 + (i/64)^2)), i = 0..64, and the last once more.
    std::array<int64_t, 66> vectorLength;
    // floor(2^31 x sin(k x 0.25 degrees)), k = 0..512.
    std::array<int64_t, 513> sine;
    // arctan(k / 1024) in degrees, 16.16, k = 0..1024, and the last once more.
    std::array<int64_t, 1026> arctangent;
};

const RasterTables& SharedRasterTables();

} // namespace kvx
