/*
 * Builds small JPEG, PNG and BMP images in memory for the tests and decodes PNG through libpng as
 * a reference. MakePng and DecodePngDirectly create and destroy the libpng structs, while WritePng
 * and ReadPng make the calls that can fail and turn libpng's jump on error into a false result. A
 * failure then reaches the test as an empty vector. The samples come from a fixed seed, so each
 * run sees the same images.
 */
#include "model/image/image_samples.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
#include <png.h>

namespace kvx {

namespace test {

ByteVector DibOf(const BmpSpec& bmp)
{
    const ByteVector file = BuildBmp(bmp);
    // Needs a file of at least 14 bytes. What stays is the info header with whatever follows it.
    return ByteVector(file.begin() + 14, file.end());
}

ByteVector MakeJpeg(uint32_t width, uint32_t height, int components, const ByteVector& samples)
{
    jpeg_compress_struct c{};
    jpeg_error_mgr errors{};
    // The error handler must be in place before jpeg_create_compress, which already reports
    // through it. The standard handler ends the program on a fatal error, so there is no failure
    // result here.
    c.err = jpeg_std_error(&errors);
    jpeg_create_compress(&c);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Starting from a null buffer lets libjpeg allocate and grow the memory. The final address and
    // size are known only after jpeg_finish_compress, and the caller has to free the buffer.
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = width;
    c.image_height = height;
    c.input_components = components;
    // Must be set before jpeg_set_defaults, which chooses the file's colour space from it.
    c.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 95, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < height) {
        // libjpeg advances next_scanline with each row written. In a 3-pixel RGB image, row 1
        // starts at 1 * 3 * 3 = 9, so samples must hold width * height * components bytes.
        JSAMPROW row = const_cast<JSAMPLE*>(&samples[size_t(c.next_scanline) * width * components]);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    // Destroying the compressor leaves the buffer alone, so the bytes are copied out before the
    // free.
    ByteVector out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

namespace {

void Append(png_structp png, png_bytep data, size_t length)
{
    // The pointer is the vector WritePng registered with png_set_write_fn. libpng delivers the
    // file in pieces, so each one goes at the end.
    auto* out = static_cast<ByteVector*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Has to exist although it does nothing: given a null flush function, libpng would use its own,
// which treats the output pointer as a FILE.
void Flush(png_structp) {}

int Channels(int colorType)
{
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY: return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    default: return 1;  // palette
    }
}

// Packed rows of varied samples: every bit pattern of the depth turns up.
std::vector<ByteVector> Rows(const PngKind& s)
{
    const int channels = Channels(s.colorType);
    // Rows are rounded up to whole bytes: 7 RGB pixels of 8 bits take 168 bits or 21 bytes, and 7
    // pixels of 1 bit take one byte.
    const size_t rowBits = size_t(s.width) * channels * s.bitDepth;
    std::vector<ByteVector> rows(s.height, ByteVector((rowBits + 7) / 8));
    uint32_t seed = 12345;
    for (ByteVector& row : rows) {
        for (uint8_t& b : row) {
            seed = seed * 1103515245 + 12345;
            // Takes bits 16 to 23, as the low bits of such a generator repeat after a few steps.
            b = uint8_t(seed >> 16);
        }
        // Only depth 8 can hold an index past the palette, since 4 bits reach 15 at most. An index
        // of 200 becomes 8.
        if (s.colorType == PNG_COLOR_TYPE_PALETTE && s.bitDepth == 8)
            for (uint8_t& b : row) b %= 16;  // the palette has 16 entries
    }
    return rows;
}

bool WritePng(png_structp png, png_infop info, const PngKind& s, std::vector<ByteVector>& rows, ByteVector& out)
{
    // libpng jumps back to this point on an error, and setjmp then returns nonzero. It has to come
    // before the first call that can fail.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, &out, Append, Flush);
    png_set_IHDR(png, info, s.width, s.height, s.bitDepth, s.colorType,
                 s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    png_byte alphas[16];
    for (int i = 0; i < 16; ++i) {
        palette[i] = {png_byte(i * 16), png_byte(255 - i * 15), png_byte(i * 7)};
        alphas[i] = png_byte(i * 17);
    }
    // A PNG palette may not have more entries than the depth can address, so depth 2 gets 4 of the
    // 16 colours.
    const int entries = s.bitDepth >= 4 ? 16 : 1 << s.bitDepth;
    if (s.colorType == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette, entries);
    if (s.transparency) {
        png_color_16 key{};
        // The transparent colour has to fit the bit depth: the grey key is 0x5A at depth 8, 2 at
        // depth 2 and 0 at depth 1.
        key.gray = png_uint_16((1u << s.bitDepth) - 1) & 0x5A5A;
        key.red = 0x1234 & ((1u << s.bitDepth) - 1), key.green = 0, key.blue = 0xFF & ((1u << s.bitDepth) - 1);
        // Palette images take one alpha per entry, grey and RGB images the single key colour.
        png_set_tRNS(png, info, alphas, s.colorType == PNG_COLOR_TYPE_PALETTE ? entries : 0, &key);
    }
    png_write_info(png, info);
    std::vector<png_bytep> pointers;
    for (ByteVector& row : rows) pointers.push_back(row.data());
    // Given all rows at once, libpng makes the seven passes of an interlaced image itself.
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    return true;
}

bool ReadPng(png_structp png, png_infop info, const ByteVector& data, std::vector<ByteVector>& rows, uint32_t& width,
             uint32_t& height)
{
    if (setjmp(png_jmpbuf(png))) return false;
    struct Source {
        const ByteVector* data;
        size_t at;
    } source{&data, 0};
    png_set_read_fn(png, &source, [](png_structp p, png_bytep out, size_t n) {
        auto* s = static_cast<Source*>(png_get_io_ptr(p));
        // png_error does not return but jumps to the setjmp above, so data that ends early makes
        // ReadPng answer false.
        if (s->at + n > s->data->size()) png_error(p, "short");
        std::copy(s->data->begin() + s->at, s->data->begin() + s->at + n, out);
        s->at += n;
    });
    png_read_info(png, info);
    // The conversions must be requested between png_read_info and png_read_update_info. Together
    // they give four bytes per pixel in the order red, green, blue, alpha for each kind of PNG,
    // with 0xFF where the image has no transparency. The row size below relies on that.
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    rows.assign(height, ByteVector(size_t(width) * 4));
    std::vector<png_bytep> pointers;
    for (ByteVector& row : rows) pointers.push_back(row.data());
    png_read_image(png, pointers.data());
    png_read_end(png, nullptr);
    return true;
}

} // namespace

ByteVector MakePng(const PngKind& kind)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<ByteVector> rows = Rows(kind);
    ByteVector out;
    // An error may come after some bytes were written, so the partial file is dropped.
    if (!WritePng(png, info, kind, rows, out)) out.clear();
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<uint32_t> DecodePngDirectly(const ByteVector& data, uint32_t& width, uint32_t& height)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<ByteVector> rows;
    width = height = 0;
    const bool read = ReadPng(png, info, data, rows, width, height);
    png_destroy_read_struct(&png, &info, nullptr);
    std::vector<uint32_t> pixels;
    // An empty result is the sign of failure. Width and height may already be set by then, because
    // ReadPng stores them before it reads the rows.
    if (!read) return pixels;
    for (const ByteVector& row : rows)
        for (size_t x = 0; x < width; ++x) {
            const uint8_t* p = &row[4 * x];
            // Bytes 1, 2, 3, 4 become 0x04010203. The casts come first because shifting a promoted
            // int by 24 could run into its sign bit.
            pixels.push_back(uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
        }
    return pixels;
}

} // namespace test

} // namespace kvx
