// Opaque colours as the rasteriser's 0xAARRGGBB pixels.
#pragma once

#include <cstdint>

namespace kvx {

namespace test {

inline constexpr uint32_t kWhite = 0xFFFFFFFF;
inline constexpr uint32_t kBlack = 0xFF000000;
inline constexpr uint32_t kRed = 0xFFFF0000;
inline constexpr uint32_t kBlue = 0xFF0000FF;

} // namespace test

} // namespace kvx
