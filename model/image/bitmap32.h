// A plain 32-bit pixel buffer and the filters that decode images into it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kvx {

class zelBitmap32;

// Decodes one image into a bitmap, rows bottom-up as Windows bitmaps store
// them; zelBitmap32::Decode turns them the right way up.
class zelBitmapFilter {
public:
    virtual ~zelBitmapFilter() = default;
    // False, with the bitmap holding no pixels and the reason in Error(),
    // when the image does not decode.
    virtual bool Decode(zelBitmap32& bitmap, bool premultiply) = 0;
    const std::string& Error() const { return error_; }

protected:
    bool Fail(std::string reason);
    std::string error_;
};

class zelBitmap32 {
public:
    zelBitmap32() = default;
    virtual ~zelBitmap32() = default;

    // Frees the pixels and runs the filter; on success flips the rows of a
    // bitmap of more than one row. The filter's result.
    bool Decode(zelBitmapFilter& filter, bool premultiply);
    // Swaps row i with row height - 1 - i.
    void FlipVertically();

    // Sets the size and width x height transparent black pixels. False,
    // with no pixels and the reason, when the image cap or memory refuses.
    bool Allocate(uint32_t width, uint32_t height, std::string* error);
    void Free();
    uint32_t* Row(uint32_t y) { return pixels.data() + size_t(y) * uint32_t(width); }
    bool Empty() const { return pixels.empty(); }

    int32_t height = 0;
    int32_t width = 0;
    std::vector<uint32_t> pixels;  // 0xAARRGGBB
};

// The colour channels of a 0xAARRGGBB pixel multiplied by its alpha / 255.
uint32_t PremultiplyPixel(uint32_t argb);

} // namespace kvx
