/*
 * Reads the BMP headers once and checks them, so that later code can index the file by the
 * resulting layout. ReadBmpLayout works in dependent steps: header size, bit count and
 * compression, dimensions, palette, masks, and last the start and length of the pixel data. Each
 * step relies on limits set by the earlier ones, and the first failure ends the read with a reason
 * and no layout.
 */
#include "swf/codec/bmp_layout.h"

#include "swf/codec/pixel_forms.h"

namespace kvx {

namespace {

// Neither this nor U32 checks bounds; the caller must first make sure that the bytes exist.
uint16_t U16(std::span<const uint8_t> b, size_t at)
{
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

// Each byte is widened to unsigned before its shift, so a top byte of 128 or more never passes
// through a signed int.
uint32_t U32(std::span<const uint8_t> b, size_t at)
{
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

constexpr bool KnownBitCount(uint16_t bits)
{
    return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

constexpr bool KnownInfoSize(uint32_t size)
{
    // The later headers extend the 40-byte one; their masks sit where a
    // 40-byte header's bit-field masks follow it.
    return size == kBmpInfoHeaderSize || size == 108 || size == 124;
}

// Checks the compression against the bit count: run-length coding has one
// depth each, bit fields are for 16 and 32 bits only.
bool CompressionFits(const BmpLayout& l, std::string* error)
{
    // The value comes straight from the file and may match no enumerator; it then falls out of the
    // switch to the failure below.
    switch (l.compression) {
    case BmpCompression::None: return true;
    case BmpCompression::Rle8:
        return l.bitCount == 8 || Fail(error, "RLE8 BMP with " + std::to_string(l.bitCount) + " bits per pixel");
    case BmpCompression::Rle4:
        return l.bitCount == 4 || Fail(error, "RLE4 BMP with " + std::to_string(l.bitCount) + " bits per pixel");
    case BmpCompression::BitFields:
        return l.bitCount == 16 || l.bitCount == 32 ||
               Fail(error, "bit-field BMP with " + std::to_string(l.bitCount) + " bits per pixel");
    }
    return Fail(error, "unknown BMP compression " + std::to_string(static_cast<uint32_t>(l.compression)));
}

} // namespace

std::optional<BmpLayout> ReadBmpLayout(std::span<const uint8_t> bmp, std::string* error)
{
    constexpr size_t kInfo = kBmpFileHeaderSize;
    // These 54 bytes cover every fixed field read below, up to the colour count at bytes 46 to 49.
    if (bmp.size() < kInfo + kBmpInfoHeaderSize) {
        Fail(error, "BMP shorter than its headers (" + std::to_string(bmp.size()) + " bytes)");
        return std::nullopt;
    }
    BmpLayout l;
    l.infoSize = U32(bmp, kInfo);
    if (!KnownInfoSize(l.infoSize) || bmp.size() < kInfo + l.infoSize) {
        Fail(error, "unsupported BMP info header of " + std::to_string(l.infoSize) + " bytes");
        return std::nullopt;
    }
    // Both are signed 32-bit fields held in 64 bits, so that negating the lowest height,
    // -2147483648, does not overflow.
    const int64_t width = static_cast<int32_t>(U32(bmp, kInfo + 4));
    const int64_t height = static_cast<int32_t>(U32(bmp, kInfo + 8));
    l.bitCount = U16(bmp, kInfo + 14);
    l.compression = static_cast<BmpCompression>(U32(bmp, kInfo + 16));
    const uint32_t colorsUsed = U32(bmp, kInfo + 32);

    if (!KnownBitCount(l.bitCount)) {
        Fail(error, "unsupported BMP bit count " + std::to_string(l.bitCount));
        return std::nullopt;
    }
    if (!CompressionFits(l, error)) return std::nullopt;
    const uint64_t absHeight = height < 0 ? static_cast<uint64_t>(-height) : static_cast<uint64_t>(height);
    if (width < 0) {
        Fail(error, "negative BMP width " + std::to_string(width));
        return std::nullopt;
    }
    if (!ImageSizeAllowed(static_cast<uint64_t>(width), absHeight, error)) return std::nullopt;
    l.width = static_cast<uint32_t>(width);
    l.height = static_cast<uint32_t>(absHeight);
    l.topDown = height < 0;
    const bool rle = l.compression == BmpCompression::Rle8 || l.compression == BmpCompression::Rle4;
    if (rle && l.topDown) {
        Fail(error, "run-length BMP stored top-down");
        return std::nullopt;
    }

    // A count of 0 means the full palette for the depth, such as 16 entries for 4 bits, and none
    // above 8 bits. A stated count is kept at any depth, so a palette in a true-colour file is
    // stepped over.
    const uint64_t colors = colorsUsed != 0 ? colorsUsed : l.bitCount <= 8 ? 1u << l.bitCount : 0;
    if (colors > 256) {
        Fail(error, "BMP palette of " + std::to_string(colors) + " colours");
        return std::nullopt;
    }
    l.colors = static_cast<uint32_t>(colors);
    l.paletteOffset = kInfo + l.infoSize;
    uint64_t dataStart = l.paletteOffset + colors * 4;
    if (l.compression == BmpCompression::BitFields) {
        // After a 40-byte header the three masks take 12 bytes of their own; the longer headers
        // already contain them at the same position.
        if (l.infoSize == kBmpInfoHeaderSize) dataStart += 12;
        if (bmp.size() < kInfo + kBmpInfoHeaderSize + 12) {
            Fail(error, "BMP bit-field masks missing");
            return std::nullopt;
        }
        for (size_t i = 0; i < 3; ++i) l.masks[i] = U32(bmp, kInfo + kBmpInfoHeaderSize + 4 * i);
        // The alpha mask is read only for the longer headers, whose checked size guarantees that
        // its four bytes exist.
        l.alphaMask = l.infoSize > kBmpInfoHeaderSize && U32(bmp, kInfo + kBmpInfoHeaderSize + 12) != 0;
    }
    // The file header's data offset wins when it leaves room for the palette.
    const uint32_t declaredOffset = U32(bmp, 10);
    // An offset of 0 leaves the data directly after the headers and palette; a larger one than
    // needed allows a gap.
    if (declaredOffset != 0) {
        if (declaredOffset < dataStart) {
            Fail(error, "BMP pixel data offset " + std::to_string(declaredOffset) + " inside its headers");
            return std::nullopt;
        }
        dataStart = declaredOffset;
    }
    // Rows are padded to whole 32-bit units: 5 pixels of 24 bits are 120 bits, which become 4
    // units or 16 bytes.
    l.rowBytes = (uint64_t{l.bitCount} * l.width + 31) / 32 * 4;
    // The length of run-length data is known only by expanding it, so just its start is checked
    // here. As the data never starts before the palette's end, this check also proves that the
    // palette lies inside the file.
    const uint64_t needed = rle ? dataStart : dataStart + l.rowBytes * l.height;
    if (needed > bmp.size() || dataStart > bmp.size()) {
        Fail(error, "BMP of " + std::to_string(bmp.size()) + " bytes too short for its " + std::to_string(l.width) +
                        " x " + std::to_string(l.height) + " pixels (needs " + std::to_string(needed) + ")");
        return std::nullopt;
    }
    l.dataOffset = static_cast<size_t>(dataStart);
    return l;
}

} // namespace kvx
