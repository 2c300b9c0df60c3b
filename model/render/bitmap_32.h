// The picture the character renderer draws into: an owned 32-bit bitmap,
// rows top-down, pixels 0xAARRGGBB (blue byte first in memory),
// premultiplied as the rasteriser keeps them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kvx {

struct Bitmap32 {
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;  // bytes from one row to the next
    std::vector<uint32_t> pixels;

    // Null, with the reason, for a size of 0 or below or above the image cap.
    static std::unique_ptr<Bitmap32> Make(int32_t width, int32_t height, std::string* error = nullptr);
    uint32_t* Row(int32_t y) { return pixels.data() + size_t(y) * uint32_t(width); }
    uint32_t At(int32_t x, int32_t y) const { return pixels[size_t(y) * uint32_t(width) + uint32_t(x)]; }
    // Straight RGBA bytes, rows top-down (what PNG encoders take).
    std::vector<uint8_t> RgbaBytes() const;
};

} // namespace kvx
