// The header of GIF images, which movies from SWF 8 on may hold in place of
// JPEG data.
#pragma once

#include <cstdint>
#include <span>

// True when the bytes start "GIF8" (GIF87a, GIF89a).
namespace kvx {

bool HasGifSignature(std::span<const uint8_t> bytes);

// The logical screen size from the header; false, with 0 x 0, for data
// that is no GIF or an empty size.
bool GetGifSize(std::span<const uint8_t> gif, uint32_t& width, uint32_t& height);

} // namespace kvx
