/*
 * Allocates, fills and blends a picture held in one block of bytes. Create and Destroy change the
 * size and the bytes together, and the rectangle calls loop over what Clip leaves, so they touch
 * only pixels that exist. An empty buffer clips to nothing, so drawing before Create, or after it
 * refused a size, does nothing.
 */
#include "controls/pixel_buffer.h"

#include <algorithm>

namespace kvx {

namespace {

// A control's picture never needs more; a hostile size asks for nothing.
constexpr int64_t kMaxPixels = int64_t(1) << 26;

// Alpha 256 gives s exactly and 0 keeps d. With d 10, s 0, alpha 128: -1280 >> 8 is -5, so 5.
uint8_t BlendToward(uint8_t d, uint8_t s, int alpha)
{
    // The shift of a negative product rounds toward minus infinity, as the
    // blends are defined.
    return uint8_t(d + ((alpha * (int(s) - int(d))) >> 8));
}

} // namespace

bool PixelBuffer::Create(int width, int height)
{
    // Comes before the size check, so a refused size does not leave the earlier picture behind.
    Destroy();
    if (width <= 0 || height <= 0 || int64_t(width) * height > kMaxPixels) return false;
    width_ = width;
    height_ = height;
    bytes_.assign(size_t(width) * size_t(height) * 4, 0);
    return true;
}

void PixelBuffer::Destroy()
{
    width_ = height_ = 0;
    bytes_.clear();
    bytes_.shrink_to_fit();
}

PixelBuffer::Span PixelBuffer::Clip(int x, int y, int w, int h) const
{
    // The far edges are cut first, while w and h still count from the given corner; then the part
    // before 0 comes off. With x -5, w 20 and a width of 10, w becomes 15, then 10.
    if (int64_t(x) + w > width_) w = width_ - x;
    if (int64_t(y) + h > height_) h = height_ - y;
    if (x < 0) w += x;
    if (y < 0) h += y;
    if (w <= 0 || h <= 0) return {};
    return {std::max(x, 0), std::max(y, 0), w, h};
}

const uint8_t* PixelBuffer::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return nullptr;
    return bytes_.data() + (size_t(y) * size_t(width_) + size_t(x)) * 4;
}

uint8_t* PixelBuffer::Pixel(int x, int y)
{
    return const_cast<uint8_t*>(static_cast<const PixelBuffer&>(*this).Pixel(x, y));
}

void PixelBuffer::Fill(uint8_t r, uint8_t g, uint8_t b)
{
    FillRect(0, 0, width_, height_, r, g, b);
}

void PixelBuffer::FillRect(int x, int y, int w, int h, uint8_t r, uint8_t g, uint8_t b)
{
    const Span span = Clip(x, y, w, h);
    for (int row = span.y; row < span.y + span.h; ++row)
        for (int column = span.x; column < span.x + span.w; ++column) {
            uint8_t* p = Pixel(column, row);
            p[0] = b;
            p[1] = g;
            p[2] = r;
            p[3] = 0;
        }
}

void PixelBuffer::FillCheckerRect(int x, int y, int w, int h, uint8_t r, uint8_t g, uint8_t b)
{
    const Span span = Clip(x, y, w, h);
    for (int row = span.y; row < span.y + span.h; ++row)
        for (int column = span.x; column < span.x + span.w; ++column) {
            // Parity counts from the corner asked for, not the clipped one, so clipping does not
            // shift the pattern.
            if ((row - y + column - x) % 2 != 0) continue;
            uint8_t* p = Pixel(column, row);
            p[0] = b;
            p[1] = g;
            p[2] = r;
            p[3] = 0;
        }
}

void PixelBuffer::BlendColor(uint8_t r, uint8_t g, uint8_t b, int alpha)
{
    BlendRect(0, 0, width_, height_, r, g, b, alpha);
}

void PixelBuffer::BlendRect(int x, int y, int w, int h, uint8_t r, uint8_t g, uint8_t b, int alpha)
{
    alpha = std::clamp(alpha, 0, 256);
    const Span span = Clip(x, y, w, h);
    for (int row = span.y; row < span.y + span.h; ++row)
        for (int column = span.x; column < span.x + span.w; ++column) {
            uint8_t* p = Pixel(column, row);
            p[0] = BlendToward(p[0], b, alpha);
            p[1] = BlendToward(p[1], g, alpha);
            p[2] = BlendToward(p[2], r, alpha);
        }
}

void PixelBuffer::Blend(const PixelBuffer& other, int alpha)
{
    if (other.width_ != width_ || other.height_ != height_) return;
    alpha = std::clamp(alpha, 0, 256);
    for (size_t i = 0; i < bytes_.size(); i += 4)
        for (size_t c = 0; c < 3; ++c) {
            const int d = bytes_[i + c];
            const int s = other.bytes_[i + c];
            // Adding 255 rounds the step up, which matches BlendToward: d 1, s 0, alpha 128 gives
            // 383 >> 8 = 1, so 0.
            bytes_[i + c] = uint8_t(d - ((alpha * (d - s) + 255) >> 8));
        }
}

} // namespace kvx
