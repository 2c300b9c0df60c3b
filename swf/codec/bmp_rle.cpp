/*
 * Rewrites a run-length coded BMP as an uncompressed one that ReadBmpLayout can read like any
 * other. ExpandRleBitmap builds the new headers and palette in a zeroed buffer, then Expand pulls
 * codes from RleSource and puts pixels through RleTarget. Those two classes hold the bounds checks
 * and report a breach by throwing EOutOfBound, which ExpandRleBitmap turns into an error text.
 */
#include "swf/codec/bmp_rle.h"

#include "swf/codec/pixel_forms.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace kvx {

namespace {

// Reads the coded bytes in order; Offset is the position after the last byte taken and serves the
// error message.
class RleSource {
public:
    RleSource(std::span<const uint8_t> bmp, size_t start) : bmp_(bmp), at_(start) {}
    uint8_t Next()
    {
        if (at_ >= bmp_.size()) throw EOutOfBound{true};
        return bmp_[at_++];
    }
    size_t Offset() const { return at_; }

private:
    std::span<const uint8_t> bmp_;
    size_t at_;
};

// The pixel rows of the copy, in file order (bottom row first).
class RleTarget {
public:
    RleTarget(std::span<uint8_t> rows, const BmpLayout& l) : rows_(rows), l_(l) {}

    // Pixels right of the row are dropped; pixels below the last row do not exist.
    void Put(uint32_t x, uint32_t row, uint8_t index)
    {
        // The column is tested first, so a pixel right of the image is dropped even when its row
        // is past the last one; only a pixel within the width can fail there.
        if (x >= l_.width) return;
        if (row >= l_.height) throw EOutOfBound{};
        // Two 4-bit pixels share a byte, the even column in the high nibble, so each write must
        // preserve the other half.
        uint8_t& b = rows_[row * l_.rowBytes + (l_.bitCount == 8 ? x : x / 2)];
        if (l_.bitCount == 8)
            b = index;
        else if (x % 2 == 0)
            b = static_cast<uint8_t>((b & 0x0F) | (index & 0x0F) << 4);
        else
            b = static_cast<uint8_t>((b & 0xF0) | (index & 0x0F));
    }

private:
    std::span<uint8_t> rows_;
    const BmpLayout& l_;
};

// Only the end-of-bitmap code or an exception leaves the loop. Long runs do not wrap: a new row
// starts only through a code.
void Expand(RleSource& in, RleTarget& out, const BmpLayout& l)
{
    const bool rle4 = l.compression == BmpCompression::Rle4;
    uint32_t x = 0, row = 0;
    for (;;) {
        const uint8_t count = in.Next();
        const uint8_t value = in.Next();
        if (count > 0) {
            // A 4-bit run alternates the two nibbles: count 5 with value 0x12 gives 1, 2, 1, 2, 1.
            for (uint32_t i = 0; i < count; ++i)
                out.Put(x++, row, rle4 ? (i % 2 == 0 ? value >> 4 : value & 0x0F) : value);
            continue;
        }
        switch (value) {
        case 0:  // end of line; the rest of the row stays 0
            x = 0;
            ++row;
            break;
        case 1:  // end of bitmap
            return;
        case 2: {  // move right and down
            const uint8_t dx = in.Next();
            const uint8_t dy = in.Next();
            // Stopping at the width and height lets a move end just outside the image; that fails
            // only if a pixel is then written below the last row.
            x = std::min(x + dx, l.width);
            row = std::min(row + dy, l.height);
            break;
        }
        default: {  // `value` literal pixels, padded to a 16-bit boundary
            const uint32_t bytes = rle4 ? (value + 1u) / 2 : value;
            uint8_t b = 0;
            for (uint32_t i = 0; i < value; ++i) {
                if (!rle4)
                    out.Put(x++, row, in.Next());
                else if (i % 2 == 0)
                    b = in.Next(), out.Put(x++, row, b >> 4);
                else
                    out.Put(x++, row, b & 0x0F);
            }
            // Five 4-bit literals take 3 bytes, so one padding byte must be consumed or the next
            // code pair would be read out of step.
            if (bytes % 2 != 0) in.Next();
        }
        }
    }
}

void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

} // namespace

bool ExpandRleBitmap(std::span<const uint8_t> bmp, const BmpLayout& layout, std::vector<uint8_t>& copy,
                     std::string* error)
{
    constexpr size_t kHeaders = kBmpFileHeaderSize + kBmpInfoHeaderSize;
    const size_t palette = size_t{layout.colors} * 4;
    const size_t dataOffset = kHeaders + palette;
    const uint64_t size = dataOffset + layout.rowBytes * layout.height;
    try {
        // Pixels that the codes skip keep this 0 and so show palette entry 0.
        copy.assign(static_cast<size_t>(size), 0);
    } catch (const std::bad_alloc&) {
        return Fail(error, "out of memory for a " + std::to_string(size) + "-byte bitmap");
    }
    copy[0] = 'B';
    copy[1] = 'M';
    PutU32(copy, 2, static_cast<uint32_t>(size));
    PutU32(copy, 10, static_cast<uint32_t>(dataOffset));
    // Only the first 40 bytes are taken, even from a longer header. The fields written below must
    // follow this copy, or it would overwrite them.
    std::memcpy(&copy[kBmpFileHeaderSize], &bmp[kBmpFileHeaderSize], kBmpInfoHeaderSize);
    PutU32(copy, kBmpFileHeaderSize, kBmpInfoHeaderSize);
    PutU32(copy, kBmpFileHeaderSize + 16, 0);  // no compression
    PutU32(copy, kBmpFileHeaderSize + 20, static_cast<uint32_t>(layout.rowBytes * layout.height));
    // The resolved count replaces a possible 0 in the source, so it matches the palette copied
    // next.
    PutU32(copy, kBmpFileHeaderSize + 32, layout.colors);
    std::memcpy(&copy[kHeaders], &bmp[layout.paletteOffset], palette);

    RleSource in(bmp, layout.dataOffset);
    // `out` views the buffer of `copy`, which must not be resized until Expand is done.
    RleTarget out(std::span<uint8_t>(copy).subspan(dataOffset), layout);
    try {
        Expand(in, out, layout);
    } catch (const EOutOfBound& e) {
        // Discards the partly filled image, so a failure hands back no pixels.
        copy.clear();
        return Fail(error, e.pastInput ? "run-length data ends before its end-of-bitmap code"
                                       : "run-length data at byte " + std::to_string(in.Offset()) +
                                             " writes below the last row");
    }
    return true;
}

} // namespace kvx
