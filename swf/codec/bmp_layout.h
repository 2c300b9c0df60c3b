// The validated layout of an in-memory BMP image: sizes, palette, pixel data.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace kvx {

enum class BmpCompression : uint32_t { None = 0, Rle8 = 1, Rle4 = 2, BitFields = 3 };

struct BmpLayout {
    uint32_t width = 0;
    uint32_t height = 0;
    bool topDown = false;  // a negative height: rows stored top first
    uint16_t bitCount = 0;
    BmpCompression compression = BmpCompression::None;
    uint32_t infoSize = 0;      // 40, or 108/124 for the later headers
    uint32_t colors = 0;        // palette entries in the file
    size_t paletteOffset = 0;   // of the first palette entry
    size_t dataOffset = 0;      // of the pixel rows (or the run-length data)
    uint64_t rowBytes = 0;      // stride of uncompressed rows
    std::array<uint32_t, 3> masks{};  // red, green, blue of bit-field images
    bool alphaMask = false;     // a later header declares an alpha channel
};

inline constexpr size_t kBmpFileHeaderSize = 14;
inline constexpr size_t kBmpInfoHeaderSize = 40;

// Reads and checks the headers; every offset and size it answers lies
// inside `bmp` (run-length data only starts inside it). Fails with the
// reason for a malformed, unsupported or oversized image.
std::optional<BmpLayout> ReadBmpLayout(std::span<const uint8_t> bmp, std::string* error);

} // namespace kvx
