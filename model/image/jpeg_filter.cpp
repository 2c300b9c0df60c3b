/*
 * Decodes a JPEG into a 32-bit bitmap and, for bytes in memory, lays an inflated alpha plane over
 * it. The two factories only record where the bytes come from; reading and checking wait for
 * Decode. Spans given to FromMemory are borrowed, while a path is kept as the filter's own string.
 */
#include "model/image/jpeg_filter.h"

#include "model/image/decoded_pixels.h"
#include "swf/codec/jpeg_decoder.h"
#include "swf/codec/zlib_fill.h"
#include "util/file_io.h"

namespace kvx {

namespace {

// A JPEG file larger than this is not an image a movie can hold.
constexpr uint64_t kMaxFilteredJpegBytes = 1ull << 30;

void ApplyAlphaPlane(zelBitmap32& bitmap, std::span<const uint8_t> zlibAlpha)
{
    const uint32_t width = uint32_t(bitmap.width);
    const uint32_t height = uint32_t(bitmap.height);
    // Starts opaque, so pixels past the end of a short alpha stream keep 255.
    std::vector<uint8_t> plane(size_t(width) * height, 0xFF);
    if (!kvx::InflateInto(zlibAlpha, plane, nullptr)) return;
    // Plane row 0 is the image's top row; the bitmap is still bottom-up.
    for (uint32_t y = 0; y < height; ++y) {
        uint32_t* row = bitmap.Row(height - 1 - y);
        const uint8_t* alpha = &plane[size_t(y) * width];
        // Replaces the top byte only; colours are not multiplied by the new alpha.
        for (uint32_t x = 0; x < width; ++x) row[x] = (row[x] & 0x00FFFFFF) | uint32_t(alpha[x]) << 24;
    }
}

} // namespace

zelJPEGFilter zelJPEGFilter::FromFile(std::string utf8Path)
{
    zelJPEGFilter filter(Mode::File);
    filter.path_ = std::move(utf8Path);
    return filter;
}

zelJPEGFilter zelJPEGFilter::FromMemory(std::span<const uint8_t> jpeg, std::span<const uint8_t> zlibAlpha)
{
    zelJPEGFilter filter(Mode::Memory);
    filter.jpeg_ = jpeg;
    filter.alpha_ = zlibAlpha;
    return filter;
}

// The second argument has no effect: the store below is told not to premultiply.
bool zelJPEGFilter::Decode(zelBitmap32& bitmap, bool)
{
    bitmap.Free();
    // Declared outside the branch because in file mode the span used below points into it.
    std::vector<uint8_t> file;
    std::span<const uint8_t> jpeg = jpeg_;
    if (mode_ == Mode::File) {
        if (!ReadFileBytes(path_, file, kMaxFilteredJpegBytes)) return Fail("cannot read the JPEG file " + path_);
        jpeg = file;
    }
    uint32_t width = 0, height = 0;
    int components = 0;
    if (!GetJpegInfo(jpeg, width, height, components)) return Fail("not a JPEG image");
    if (components != 1 && components != 3)
        return Fail("JPEG with " + std::to_string(components) + " colour components");
    std::vector<uint8_t> argb;
    std::string error;
    if (DecodeJpegToArgb(jpeg, argb, width, height, &error) != 32) return Fail(error);
    if (!StoreDecodedPixels(bitmap, {.form = 32, .width = width, .height = height, .pixels = argb}, false, &error))
        return Fail(error);
    // Runs after the store, since it rewrites rows the bitmap must already have.
    if (mode_ == Mode::Memory && !alpha_.empty()) ApplyAlphaPlane(bitmap, alpha_);
    return true;
}

} // namespace kvx
