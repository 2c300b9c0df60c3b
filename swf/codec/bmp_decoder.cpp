/*
 * Converts a BMP in memory to palette indices or to 32-bit pixels stored alpha, red, green, blue.
 * Both entry points first have the headers checked by ReadBmpLayout, then let ResolveRle swap a
 * run-length image for an uncompressed copy, so the pixel loops meet plain rows only. DecodeBmp
 * then chooses the loop by bit count, and Row hides whether rows are stored top or bottom first.
 * The loops index the data without checks of their own and rely on the layout having been
 * validated.
 */
#include "swf/codec/bmp_decoder.h"

#include "swf/codec/bmp_layout.h"
#include "swf/codec/bmp_rle.h"

#include <bit>

namespace kvx {

namespace {

// Run-length images are read through their expanded copy.
bool ResolveRle(std::span<const uint8_t>& bmp, BmpLayout& layout, std::vector<uint8_t>& copy, std::string* error)
{
    // For a run-length image `bmp` ends up pointing into `copy`, so the caller must keep `copy`
    // alive and unchanged while it reads pixels. The layout is read again because the offsets and
    // compression of the copy differ from those of the source.
    if (layout.compression != BmpCompression::Rle8 && layout.compression != BmpCompression::Rle4) return true;
    if (!kvx::ExpandRleBitmap(bmp, layout, copy, error)) return false;
    auto expanded = kvx::ReadBmpLayout(copy, error);
    if (!expanded) return false;
    bmp = copy;
    layout = *expanded;
    return true;
}

// Stored row `y` of the image counted from the top.
std::span<const uint8_t> Row(std::span<const uint8_t> bmp, const BmpLayout& l, uint32_t y)
{
    // In a bottom-up image of height 3, row 0 is stored row 2.
    const uint64_t stored = l.topDown ? y : l.height - 1 - y;
    return bmp.subspan(l.dataOffset + stored * l.rowBytes, l.rowBytes);
}

int DecodeIndexed(std::span<const uint8_t> bmp, const BmpLayout& l, kvx::PaletteBytes& palette,
                  std::vector<uint8_t>& pixels, bool& withAlpha, std::string* error)
{
    // A single nonzero reserved byte turns alpha on for the whole palette. The scan must finish
    // before the entries are copied, as each one's alpha depends on its result; if the caller
    // already asked for alpha, it is skipped.
    const uint32_t entries = std::min<uint32_t>(l.colors, 256);
    for (uint32_t i = 0; i < entries && !withAlpha; ++i)
        withAlpha = bmp[l.paletteOffset + 4 * i + 3] != 0;
    // Slots past the file's entries stay 0 in all four bytes, alpha included.
    palette.fill(0);
    for (uint32_t i = 0; i < entries; ++i) {
        const uint8_t* e = &bmp[l.paletteOffset + 4 * i];
        palette[4 * i] = e[2];
        palette[4 * i + 1] = e[1];
        palette[4 * i + 2] = e[0];
        palette[4 * i + 3] = withAlpha ? e[3] : 255;
    }
    const uint64_t stride = kvx::IndexedStride(l.width);
    if (!kvx::AllocatePixels(pixels, stride * l.height, error)) return 0;
    const unsigned bits = l.bitCount;
    const unsigned mask = (1u << bits) - 1;
    for (uint32_t y = 0; y < l.height; ++y) {
        const auto row = Row(bmp, l, y);
        uint8_t* out = &pixels[y * stride];
        for (uint32_t x = 0; x < l.width; ++x) {
            // Pixels are packed from the high bits down. With 4 bits, x = 3 starts at bit 12: byte
            // 1, shifted by 8 - 4 - 4 = 0, which is the low nibble.
            const uint64_t bit = uint64_t{x} * bits;
            out[x] = static_cast<uint8_t>(row[bit / 8] >> (8 - bits - bit % 8) & mask);
        }
    }
    return 8;
}

// One channel of a 16-bit pixel: the maximum becomes 255, other values are
// widened by a shift.
class Channel {
public:
    // With the mask 0x7C00 the shift is 10, the maximum 31 and the width 5, so 16 becomes 128 and
    // 31 becomes 255. A zero mask takes shift 0, because countr_zero would give 32, an undefined
    // shift.
    explicit Channel(uint32_t mask)
        : mask_(mask), shift_(mask ? std::countr_zero(mask) : 0), max_(mask >> shift_), width_(std::bit_width(max_))
    {
    }
    uint8_t operator()(uint32_t pixel) const
    {
        if (mask_ == 0) return 0;
        const uint32_t v = (pixel & mask_) >> shift_;
        if (v == max_) return 255;
        return static_cast<uint8_t>(width_ <= 8 ? v << (8 - width_) : v >> (width_ - 8));
    }

private:
    // Keep this order: members are initialised as declared, and max_ needs shift_ while width_
    // needs max_.
    uint32_t mask_;
    int shift_;
    uint32_t max_;
    int width_;
};

int DecodeTrueColor(std::span<const uint8_t> bmp, const BmpLayout& l, std::vector<uint8_t>& pixels,
                    bool& withAlpha, std::string* error)
{
    // One nonzero fourth byte anywhere makes the image carry alpha; if all are zero, the pixels
    // are written opaque rather than fully transparent.
    if (l.bitCount == 32 && !withAlpha && (l.compression == BmpCompression::None || l.alphaMask)) {
        for (uint32_t y = 0; y < l.height && !withAlpha; ++y) {
            const auto row = Row(bmp, l, y);
            for (uint32_t x = 0; x < l.width && !withAlpha; ++x) withAlpha = row[4 * x + 3] != 0;
        }
    }
    const bool bitFields = l.compression == BmpCompression::BitFields;
    const Channel red(bitFields ? l.masks[0] : 0x7C00), green(bitFields ? l.masks[1] : 0x03E0),
        blue(bitFields ? l.masks[2] : 0x001F);
    if (!kvx::AllocatePixels(pixels, uint64_t{l.width} * l.height * 4, error)) return 0;
    uint8_t* out = pixels.data();
    for (uint32_t y = 0; y < l.height; ++y) {
        const auto row = Row(bmp, l, y);
        for (uint32_t x = 0; x < l.width; ++x, out += 4) {
            if (l.bitCount == 16) {
                const uint32_t p = row[2 * x] | row[2 * x + 1] << 8;
                out[0] = 255, out[1] = red(p), out[2] = green(p), out[3] = blue(p);
            } else {
                const uint8_t* p = &row[x * (l.bitCount / 8)];
                out[0] = l.bitCount == 32 && withAlpha ? p[3] : 255;
                out[1] = p[2], out[2] = p[1], out[3] = p[0];
            }
        }
    }
    return 32;
}

} // namespace

// A run-length image is fully expanded even though only its size is wanted, so broken run data
// fails here as well as in DecodeBmp.
bool GetBmpInfo(std::span<const uint8_t> bmp, uint16_t& width, uint16_t& height, int& bitCount, std::string* error)
{
    width = height = 0;
    bitCount = 32;
    auto layout = kvx::ReadBmpLayout(bmp, error);
    std::vector<uint8_t> copy;
    if (!layout || !ResolveRle(bmp, *layout, copy, error)) return false;
    width = static_cast<uint16_t>(layout->width);
    height = static_cast<uint16_t>(layout->height);
    bitCount = layout->bitCount;
    return true;
}

int DecodeBmp(std::span<const uint8_t> bmp, kvx::PaletteBytes& palette, std::vector<uint8_t>& pixels,
              bool& withAlpha, std::string* error, uint32_t* colors)
{
    pixels.clear();
    auto layout = kvx::ReadBmpLayout(bmp, error);
    // Declared here because, after ResolveRle, `bmp` may view this buffer until decoding ends.
    std::vector<uint8_t> copy;
    if (!layout || !ResolveRle(bmp, *layout, copy, error)) return 0;
    if (colors) *colors = std::min<uint32_t>(layout->colors, 256);
    return layout->bitCount <= 8 ? DecodeIndexed(bmp, *layout, palette, pixels, withAlpha, error)
                                 : DecodeTrueColor(bmp, *layout, pixels, withAlpha, error);
}

} // namespace kvx
