/*
 * Recognises GIF data by its first four bytes and reads the image size from the fixed header,
 * without looking at any image data.
 */
#include "swf/codec/gif_header.h"

namespace kvx {

namespace {
constexpr uint8_t kSignature[] = {'G', 'I', 'F', '8'};
constexpr size_t kSizeEnd = 10;  // signature and version, then width and height (little-endian)
} // namespace

bool HasGifSignature(std::span<const uint8_t> bytes)
{
    if (bytes.size() < sizeof kSignature) return false;
    for (size_t i = 0; i < sizeof kSignature; ++i)
        if (bytes[i] != kSignature[i]) return false;
    return true;
}

bool GetGifSize(std::span<const uint8_t> gif, uint32_t& width, uint32_t& height)
{
    width = height = 0;
    // The size occupies bytes 6 to 9, low byte first: 0x40, 0x01 gives 320.
    if (!HasGifSignature(gif) || gif.size() < kSizeEnd) return false;
    width = gif[6] | gif[7] << 8;
    height = gif[8] | gif[9] << 8;
    if (width != 0 && height != 0) return true;
    width = height = 0;
    return false;
}

} // namespace kvx
