/*
 * Tests PNG data, reads its basic properties and decodes it to palette indices or ARGB through
 * libpng. The memory functions check the signature, then create a PngReadSession and make sure it
 * is ready before a helper calls setjmp and reads. A libpng error jumps back into that helper, so
 * the vectors it fills and the session belong to the calling function, whose destructors still
 * run. Before rows are read, the amount of compressed data is compared with what the declared size
 * needs, so that a tiny input cannot claim a huge image.
 */
#include "swf/codec/png_decoder.h"

#include "swf/codec/png_read_session.h"
#include "util/file_io.h"

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <new>

namespace kvx {

namespace {

// Deflate expands at most 1032-fold, so the image data bounds the pixels it
// can hold; checked before the pixels are allocated.
constexpr uint64_t kMaxDeflateRatio = 1032;

// The bytes 0, 0, 1, 2 give 1 * 256 + 2 = 258.
uint32_t BigEndian32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           p[3];
}

// Adds up the image data by walking the chunk headers of the raw bytes, independently of libpng's
// reading position. It stops at IEND or where fewer than 8 bytes are left for a header.
uint64_t IdatBytes(std::span<const uint8_t> png)
{
    uint64_t total = 0;
    for (uint64_t at = sizeof kvx::kPngSignature; at + 8 <= png.size();) {
        const uint32_t length = BigEndian32(&png[at]);
        const uint8_t* type = &png[at + 4];
        // A length that runs past the end counts just the bytes present, so a false length cannot
        // inflate the total.
        if (std::memcmp(type, "IDAT", 4) == 0) total += std::min<uint64_t>(length, png.size() - at - 8);
        if (std::memcmp(type, "IEND", 4) == 0) break;
        // 12 is the length field, the type and the checksum, 4 bytes each. The 64-bit sum cannot
        // wrap back into the data.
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
    // A palette image reports its stored depth, 1 to 8, even when it has transparency, whereas
    // DecodePngFromMemory returns 32 for such an image.
    bitCount = type == PNG_COLOR_TYPE_PALETTE          ? png_get_bit_depth(s.png(), s.info())
               : (type & PNG_COLOR_MASK_ALPHA) != 0 ? 32
                                                      : 24;
    return true;
}

// Call this after png_read_info and before png_read_update_info: the latter changes channels and
// depth to those of the transformed pixels, which no longer match the compressed data.
bool DataCanHoldThePixels(PngReadSession& s, std::string* error)
{
    png_structp png = s.png();
    const uint32_t width = png_get_image_width(png, s.info());
    const uint32_t height = png_get_image_height(png, s.info());
    const uint64_t bitsPerPixel = uint64_t{png_get_channels(png, s.info())} * png_get_bit_depth(png, s.info());
    // The extra ratio is one byte of slack for the rounding. 1000 x 1000 pixels of 24 bits take
    // 3,000,000 bytes: 2906 bytes of image data allow 2907 * 1032 = 3,000,024 and pass, 2905 allow
    // 2,998,992 and fail.
    if (uint64_t{width} * height * bitsPerPixel / 8 <= IdatBytes(s.Bytes()) * kMaxDeflateRatio + kMaxDeflateRatio)
        return true;
    return kvx::Fail(error, "PNG image data too short for " + std::to_string(width) + " x " +
                                std::to_string(height) + " pixels");
}

// Reads every row through one row buffer, keeping nothing.
bool ReadRowsOnly(PngReadSession& s, std::vector<uint8_t>& row, std::string* error)
{
    if (setjmp(png_jmpbuf(s.png()))) return kvx::Fail(error, s.Message());
    png_structp png = s.png();
    png_read_info(png, s.info());
    if (!DataCanHoldThePixels(s, error)) return false;
    // 1 for a plain image, 7 for an interlaced one, whose rows are then all requested once per
    // pass.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, s.info());
    row.resize(png_get_rowbytes(png, s.info()));
    const uint32_t height = png_get_image_height(png, s.info());
    for (int pass = 0; pass < passes; ++pass)
        for (uint32_t y = 0; y < height; ++y) png_read_row(png, row.data(), nullptr);
    // Goes on to the end chunk, which reading the rows does not reach.
    png_read_end(png, nullptr);
    return true;
}

// Asks libpng for the decoders' pixel forms: one byte per index for palette
// images without transparency, else alpha, red, green, blue.
bool RequestTransforms(PngReadSession& s)
{
    png_structp png = s.png();
    // Type and transparency are read before the transforms are requested, as they describe the
    // stored image.
    const int type = png_get_color_type(png, s.info());
    const bool transparency = png_get_valid(png, s.info(), PNG_INFO_tRNS) != 0;
    const bool indexed = type == PNG_COLOR_TYPE_PALETTE && !transparency;
    // Rounds to the nearest 8-bit value.
    if (png_get_bit_depth(png, s.info()) == 16) png_set_scale_16(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_expand_gray_1_2_4_to_8(png);
        png_set_gray_to_rgb(png);
    }
    // For a palette image this also replaces the indices by their colours, which is why a palette
    // with transparency ends up in the 32-bit form.
    if (transparency) png_set_tRNS_to_alpha(png);
    // Three cases: indices of 1, 2 or 4 bits are unpacked to one byte each; an alpha channel,
    // stored or made from tRNS, moves in front of red; and pixels without alpha get 255 there.
    if (indexed)
        png_set_packing(png);
    else if ((type & PNG_COLOR_MASK_ALPHA) != 0 || transparency)
        png_set_swap_alpha(png);
    else
        png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
    png_set_interlace_handling(png);
    // Applies the requests to the info structure, so the row size ReadPixels asks for next is that
    // of the transformed pixels.
    png_read_update_info(png, s.info());
    return indexed;
}

// Decodes the rows straight into `pixels` and sets `form` to 8 or 32. Any
// failure after setjmp returns here through libpng's error, so everything
// changed below lives in the caller.
bool ReadPixels(PngReadSession& s, kvx::PaletteBytes& palette, std::vector<uint8_t>& pixels,
                std::vector<png_bytep>& rows, int& form, std::string* error)
{
    if (setjmp(png_jmpbuf(s.png()))) return kvx::Fail(error, s.Message());
    png_structp png = s.png();
    png_read_info(png, s.info());
    const uint32_t width = png_get_image_width(png, s.info());
    const uint32_t height = png_get_image_height(png, s.info());
    if (!kvx::ImageSizeAllowed(width, height, error) || !DataCanHoldThePixels(s, error)) return false;

    const bool indexed = RequestTransforms(s);
    // Index rows are padded to a multiple of 4 bytes, so a width of 5 takes 8; the padding stays
    // zero from the allocation.
    const uint64_t rowBytes = indexed ? kvx::IndexedStride(width) : uint64_t{width} * 4;
    // libpng writes its own row size through each row pointer, so a larger one would run into the
    // next row or past the buffer.
    if (png_get_rowbytes(png, s.info()) > rowBytes) return kvx::Fail(error, "PNG rows wider than expected");
    if (indexed) {
        png_colorp entries = nullptr;
        int colors = 0;
        png_get_PLTE(png, s.info(), &entries, &colors);
        // Entries past the stored colours stay transparent black. For a 32-bit result the caller's
        // palette is left as it was.
        palette.fill(0);
        for (int i = 0; i < std::min(colors, 256); ++i) {
            uint8_t* e = &palette[4 * i];
            e[0] = entries[i].red, e[1] = entries[i].green, e[2] = entries[i].blue, e[3] = 255;
        }
    }
    try {
        rows.resize(height);
    } catch (const std::bad_alloc&) {
        return kvx::Fail(error, "out of memory for the rows of a PNG image");
    }
    if (!kvx::AllocatePixels(pixels, rowBytes * height, error)) return false;
    // The pointers go into `pixels`, so it must not be resized between here and the end of the
    // reading.
    for (uint32_t y = 0; y < height; ++y) rows[y] = pixels.data() + y * rowBytes;
    // Runs all interlace passes itself, over the same row pointers.
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    form = indexed ? 8 : 32;
    return true;
}

} // namespace

bool IsPngFile(const std::string& utf8Path)
{
    const FilePtr file = OpenFileForReading(utf8Path);
    uint8_t head[sizeof kvx::kPngSignature] = {};
    // A file shorter than the signature fails the count comparison, so the zero-filled rest of
    // `head` is never tested.
    return file && std::fread(head, 1, sizeof head, file.get()) == sizeof head && kvx::HasPngSignature(head);
}

bool ReadPngInfoFromMemory(std::span<const uint8_t> png, uint16_t& width, uint16_t& height, int& bitCount,
                           std::string* error)
{
    // Failure values, replaced together once ReadInfo has succeeded.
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
    PngReadSession s(png);
    // Declared here rather than in ReadPixels, so that an error jump into that function cannot
    // skip its destructor.
    std::vector<png_bytep> rows;
    int form = 0;
    if (!s.Ready()) {
        kvx::Fail(error, "out of memory");
        return 0;
    }
    if (!ReadPixels(s, palette, pixels, rows, form, error)) {
        // An error in the middle of the image leaves a partly filled buffer, which is not handed
        // out.
        pixels.clear();
        return 0;
    }
    return form;
}

bool PngDecodesWhole(std::span<const uint8_t> png, std::string* error)
{
    if (!kvx::HasPngSignature(png)) return kvx::Fail(error, "not a PNG image");
    PngReadSession s(png);
    if (!s.Ready()) return kvx::Fail(error, "out of memory");
    std::vector<uint8_t> row;
    // Rows overwrite one another in `row`, so the check never holds the full image in a buffer of
    // its own.
    return ReadRowsOnly(s, row, error);
}

} // namespace kvx
