// The model's colour: red, green, blue, alpha bytes.
#pragma once

#include <cstdint>

namespace kvx {

class iBinStream;
class oBinStream;

class zelColor {
public:
    // Opaque black.
    zelColor() = default;
    zelColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255) : r(red), g(green), b(blue), a(alpha) {}
    virtual ~zelColor() = default;
    zelColor(const zelColor&) = default;
    zelColor& operator=(const zelColor&) = default;

    // Red, green, blue, alpha bytes.
    virtual void WriteToBinStream(oBinStream& out) const;
    virtual bool ReadFromBinStream(iBinStream& in);

    void Assign(const zelColor& other) { *this = other; }
    bool operator==(const zelColor& other) const
    {
        return r == other.r && g == other.g && b == other.b && a == other.a;
    }
    // 0xAARRGGBB, the form of the SWF readers and the pixel buffers.
    uint32_t Argb() const { return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | b; }
    static zelColor FromArgb(uint32_t argb)
    {
        return {uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb), uint8_t(argb >> 24)};
    }

    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;
};

} // namespace kvx
