// A 32-bit picture whose pixels the owner-drawn controls change directly:
// four bytes a pixel (blue, green, red and a fourth byte that fills set to 0
// and blends leave alone), rows bottom-up (row 0 is the picture's bottom
// row). Coordinates are (column, row from the bottom).
#pragma once

#include <cstdint>
#include <vector>

namespace kvx {

class PixelBuffer {
public:
    // Replaces any earlier picture; false (and an empty buffer) for a size of
    // 0 or less, or one past the pixel cap.
    bool Create(int width, int height);
    void Destroy();

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsEmpty() const { return width_ == 0; }

    void Fill(uint8_t r, uint8_t g, uint8_t b);
    // Clipped to the picture.
    void FillRect(int x, int y, int w, int h, uint8_t r, uint8_t g, uint8_t b);
    // Every second pixel (row + column even, counted from the rectangle's
    // corner) of the rectangle takes the colour.
    void FillCheckerRect(int x, int y, int w, int h, uint8_t r, uint8_t g, uint8_t b);
    // Every channel moves toward the colour: d + ((a * (s - d)) >> 8), a in
    // 0..256 (256 gives the colour exactly).
    void BlendColor(uint8_t r, uint8_t g, uint8_t b, int alpha);
    void BlendRect(int x, int y, int w, int h, uint8_t r, uint8_t g, uint8_t b, int alpha);
    // The other picture laid over this one, same size only:
    // d - ((a * (d - s) + 255) >> 8).
    void Blend(const PixelBuffer& other, int alpha);

    // The pixel's bytes, blue first; null outside the picture.
    const uint8_t* Pixel(int x, int y) const;
    uint8_t* Pixel(int x, int y);
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    struct Span {
        int x = 0, y = 0, w = 0, h = 0;
    };
    // The rectangle clipped to the picture; w or h 0 when nothing is left.
    Span Clip(int x, int y, int w, int h) const;

    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> bytes_;
};

} // namespace kvx
