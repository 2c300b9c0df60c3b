/*
 * Writes pixel buffers as 8-bit PNG data into a vector through libpng. The two public encoders
 * both end in Encode, which checks the buffer size, opens a write session over the output vector
 * and passes it to WriteImage, where libpng errors jump back to. The BMP conversion decodes first
 * and picks one of those encoders from the decoder's result. The output is cleared on entry and
 * again when writing fails, so a false return carries no partial file.
 */
#include "swf/codec/png_encoder.h"

#include "swf/codec/bmp_decoder.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <new>

namespace kvx {

namespace {

// The libpng write structures of one call; output goes to a growing vector.
class PngWriteSession {
public:
    // libpng keeps the address of `out`, so the vector must outlive the session. When only the
    // info structure fails, Ready() is false and the destructor still frees png_.
    explicit PngWriteSession(std::vector<uint8_t>& out)
    {
        png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
        if (!png_) return;
        info_ = png_create_info_struct(png_);
        png_set_write_fn(png_, &out, OnWrite, OnFlush);
    }
    ~PngWriteSession()
    {
        if (png_) png_destroy_write_struct(&png_, info_ ? &info_ : nullptr);
    }
    PngWriteSession(const PngWriteSession&) = delete;
    PngWriteSession& operator=(const PngWriteSession&) = delete;

    bool Ready() const { return png_ && info_; }
    png_structp png() { return png_; }
    png_infop info() { return info_; }

private:
    // libpng requires that an error handler does not return; the jump lands in WriteImage's setjmp
    // with the value 1.
    static void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
    static void OnWarning(png_structp, png_const_charp) {}
    static void OnWrite(png_structp png, png_bytep data, size_t count)
    {
        auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
        bool grown = true;
        // An exception must not unwind through libpng's C frames, so it stops here. png_error
        // waits until the handler has ended, because it leaves by longjmp.
        try {
            out->insert(out->end(), data, data + count);
        } catch (const std::bad_alloc&) {
            grown = false;
        }
        if (!grown) png_error(png, "out of memory");
    }
    static void OnFlush(png_structp) {}

    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

// 8-bit rows, top to bottom, `stride` bytes apart.
bool WriteImage(PngWriteSession& s, uint32_t width, uint32_t height, int colorType, const png_color* palette,
                const uint8_t* pixels, uint64_t stride)
{
    // After an error setjmp returns a second time, with 1. The session lives in Encode's frame, so
    // its destructor still runs after the return.
    if (setjmp(png_jmpbuf(s.png()))) return false;
    png_set_IHDR(s.png(), s.info(), width, height, 8, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (palette) png_set_PLTE(s.png(), s.info(), palette, 256);
    png_write_info(s.png(), s.info());
    for (uint32_t y = 0; y < height; ++y) png_write_row(s.png(), pixels + y * stride);
    png_write_end(s.png(), nullptr);
    return true;
}

bool Encode(std::vector<uint8_t>& out, std::span<const uint8_t> pixels, uint64_t stride, uint32_t width,
            uint32_t height, int colorType, const png_color* palette)
{
    out.clear();
    // A 3 x 2 RGBA image has stride 12 and needs 24 bytes; a longer buffer is accepted and its
    // surplus is not read.
    if (width == 0 || height == 0 || pixels.size() < stride * height) return false;
    bool written = false;
    {
        PngWriteSession s(out);
        written = s.Ready() && WriteImage(s, width, height, colorType, palette, pixels.data(), stride);
    }
    if (!written) out.clear();
    return written;
}

std::vector<uint8_t> ExpandIndexed(const kvx::PaletteBytes& palette, const std::vector<uint8_t>& indices,
                                   uint32_t width, uint32_t height)
{
    // Source rows are padded and the result is not: at width 3 the stride is 4, so pixel 1 of row
    // 1 is index byte 5. An index of 2 copies palette bytes 8 to 11.
    const uint64_t stride = kvx::IndexedStride(width);
    std::vector<uint8_t> rgba(uint64_t{width} * height * 4);
    uint8_t* out = rgba.data();
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x, out += 4)
            std::copy_n(&palette[4 * indices[y * stride + x]], 4, out);
    return rgba;
}

} // namespace

bool EncodeRgbaAsPng(std::vector<uint8_t>& out, std::span<const uint8_t> rgba, uint32_t width, uint32_t height)
{
    return Encode(out, rgba, uint64_t{width} * 4, width, height, PNG_COLOR_TYPE_RGB_ALPHA, nullptr);
}

bool EncodeIndexedAsPng(std::vector<uint8_t>& out, const kvx::PaletteBytes& palette,
                        std::span<const uint8_t> indices, uint32_t width, uint32_t height)
{
    std::array<png_color, 256> entries;
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i] = {palette[4 * i], palette[4 * i + 1], palette[4 * i + 2]};
    return Encode(out, indices, kvx::IndexedStride(width), width, height, PNG_COLOR_TYPE_PALETTE, entries.data());
}

bool ConvertBmpToPng(std::vector<uint8_t>& out, std::span<const uint8_t> bmp, bool expandPalette, std::string* error)
{
    out.clear();
    uint16_t width = 0, height = 0;
    int bitCount = 0;
    if (!GetBmpInfo(bmp, width, height, bitCount, error)) return false;
    kvx::PaletteBytes palette{};
    std::vector<uint8_t> pixels;
    bool withAlpha = false;
    switch (DecodeBmp(bmp, palette, pixels, withAlpha, error)) {
    case 32:
        kvx::ArgbToRgba(pixels);
        return EncodeRgbaAsPng(out, pixels, width, height);
    case 8:
        // A palette PNG from here has no alpha, so expanding is what keeps each entry's fourth
        // byte.
        if (expandPalette)
            return EncodeRgbaAsPng(out, ExpandIndexed(palette, pixels, width, height), width, height);
        return EncodeIndexedAsPng(out, palette, pixels, width, height);
    default:
        return false;
    }
}

} // namespace kvx
