#include "swf/codec/png_decoder.h"

#include "swf/codec/bmp_decoder.h"
#include "swf/codec/bmp_layout.h"
#include "swf/codec/png_read_session.h"
#include "util/file_io.h"

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <new>

using kvx::PngReadSession;

namespace {

// Deflate expands at most 1032-fold, so the image data bounds the pixels it
// can hold; checked before the pixels are allocated.
constexpr uint64_t kMaxDeflateRatio = 1032;

uint32_t BigEndian32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           p[3];
}

uint64_t IdatBytes(std::span<const uint8_t> png)
{
    uint64_t total = 0;
    for (uint64_t at = sizeof kvx::kPngSignature; at + 8 <= png.size();) {
        const uint32_t length = BigEndian32(&png[at]);
        const uint8_t* type = &png[at + 4];
        if (std::memcmp(type, "IDAT", 4) == 0) total += std::min<uint64_t>(length, png.size() - at - 8);
        if (std::memcmp(type, "IEND", 4) == 0) break;
        at += uint64_t{length} + 12;
    }
    return total;
}

bool ReadInfo(PngReadSession& s, uint32_t& width, uint32_t& height, int& bitCount)
{
    if (setjmp(png_jmpbuf(s.png()))) return false;
    png_read_info(s.png(), s.info());
    width = png_get_image_width(s.png(), s.info());
    height = png_get_image_height(s.png(), s.info());
    const int type = png_get_color_type(s.png(), s.info());
    bitCount = type == PNG_COLOR_TYPE_PALETTE          ? png_get_bit_depth(s.png(), s.info())
               : (type & PNG_COLOR_MASK_ALPHA) != 0 ? 32
                                                      : 24;
    return true;
}

void RequestTransforms(PngReadSession& s)
{
    png_structp png = s.png();
    const int type = png_get_color_type(png, s.info());
    // Rounds to the nearest 8-bit value.
    if (png_get_bit_depth(png, s.info()) == 16) png_set_scale_16(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_expand_gray_1_2_4_to_8(png);
        png_set_gray_to_rgb(png);
    }
    if (png_get_valid(png, s.info(), PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, s.info());
}

void PutU16(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v), p[1] = static_cast<uint8_t>(v >> 8);
}

void PutU32(uint8_t* p, uint32_t v)
{
    PutU16(p, v), PutU16(p + 2, v >> 16);
}

// Rewrites the image as an uncompressed BMP, rows bottom-up: the palette
// depth, 32 bits with alpha, else 24. Any failure after setjmp returns here
// through libpng's error, so everything changed below lives in the caller.
bool ReadAsBmp(PngReadSession& s, std::vector<uint8_t>& bmp, std::vector<png_bytep>& rows, bool& withAlpha,
               std::string* error)
{
    if (setjmp(png_jmpbuf(s.png()))) return kvx::Fail(error, s.Message());
    png_structp png = s.png();
    png_read_info(png, s.info());
    const uint32_t width = png_get_image_width(png, s.info());
    const uint32_t height = png_get_image_height(png, s.info());
    if (!kvx::ImageSizeAllowed(width, height, error)) return false;
    const uint64_t bitsPerPixel = uint64_t{png_get_channels(png, s.info())} * png_get_bit_depth(png, s.info());
    if (uint64_t{width} * height * bitsPerPixel / 8 > IdatBytes(s.Bytes()) * kMaxDeflateRatio + kMaxDeflateRatio)
        return kvx::Fail(error, "PNG image data too short for " + std::to_string(width) + " x " +
                                    std::to_string(height) + " pixels");

    RequestTransforms(s);
    const int type = png_get_color_type(png, s.info());
    const int depth = png_get_bit_depth(png, s.info());
    const bool palette = type == PNG_COLOR_TYPE_PALETTE;
    withAlpha = (type & PNG_COLOR_MASK_ALPHA) != 0;
    const uint32_t bitCount = palette ? depth : withAlpha ? 32 : 24;
    const uint64_t rowBytes = (uint64_t{width} * bitCount + 31) / 32 * 4;
    if (png_get_rowbytes(png, s.info()) > rowBytes) return kvx::Fail(error, "PNG rows wider than expected");

    png_colorp entries = nullptr;
    int colors = 0;
    if (palette) png_get_PLTE(png, s.info(), &entries, &colors);
    const uint32_t offset = static_cast<uint32_t>(kvx::kBmpFileHeaderSize + kvx::kBmpInfoHeaderSize + 4 * colors);
    const uint64_t size = offset + rowBytes * height;
    try {
        bmp.assign(static_cast<size_t>(size), 0);
        rows.resize(height);
    } catch (const std::bad_alloc&) {
        return kvx::Fail(error, "out of memory for a " + std::to_string(size) + "-byte image");
    }
    uint8_t* b = bmp.data();
    b[0] = 'B', b[1] = 'M';
    PutU32(b + 2, static_cast<uint32_t>(size));
    PutU32(b + 10, offset);
    uint8_t* info = b + kvx::kBmpFileHeaderSize;
    PutU32(info, kvx::kBmpInfoHeaderSize);
    PutU32(info + 4, width);
    PutU32(info + 8, height);
    PutU16(info + 12, 1);
    PutU16(info + 14, bitCount);
    PutU32(info + 20, static_cast<uint32_t>(rowBytes * height));
    PutU32(info + 32, static_cast<uint32_t>(colors));
    for (int i = 0; i < colors; ++i) {
        uint8_t* e = info + kvx::kBmpInfoHeaderSize + 4 * i;
        e[0] = entries[i].blue, e[1] = entries[i].green, e[2] = entries[i].red, e[3] = 255;
    }
    for (uint32_t i = 0; i < height; ++i) rows[i] = b + offset + (height - 1 - i) * rowBytes;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    return true;
}

} // namespace

bool IsPngFile(const std::string& utf8Path)
{
    const FilePtr file = OpenFileForReading(utf8Path);
    uint8_t head[sizeof kvx::kPngSignature] = {};
    return file && std::fread(head, 1, sizeof head, file.get()) == sizeof head && kvx::HasPngSignature(head);
}

bool ReadPngInfoFromMemory(std::span<const uint8_t> png, uint16_t& width, uint16_t& height, int& bitCount,
                           std::string* error)
{
    width = height = 0;
    bitCount = 32;
    if (!kvx::HasPngSignature(png)) return kvx::Fail(error, "not a PNG image");
    PngReadSession s(png);
    if (!s.Ready()) return kvx::Fail(error, "out of memory");
    uint32_t w = 0, h = 0;
    int bits = 32;
    if (!ReadInfo(s, w, h, bits)) return kvx::Fail(error, s.Message());
    width = static_cast<uint16_t>(w);
    height = static_cast<uint16_t>(h);
    bitCount = bits;
    return true;
}

int DecodePngFromMemory(std::span<const uint8_t> png, kvx::PaletteBytes& palette, std::vector<uint8_t>& pixels,
                        std::string* error)
{
    pixels.clear();
    if (!kvx::HasPngSignature(png)) {
        kvx::Fail(error, "not a PNG image");
        return 0;
    }
    std::vector<uint8_t> bmp;
    bool withAlpha = false;
    {
        PngReadSession s(png);
        std::vector<png_bytep> rows;
        if (!s.Ready()) kvx::Fail(error, "out of memory");
        if (!s.Ready() || !ReadAsBmp(s, bmp, rows, withAlpha, error)) return 0;
    }
    return DecodeBmp(bmp, palette, pixels, withAlpha, error);
}
