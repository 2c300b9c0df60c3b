// The colour and alpha data of a DefineBitsJPEG3 record from an image.
#include "model/image/image.h"

#include "model/image/jpeg_files.h"

#include <zlib.h>

namespace kvx {

namespace {

// One alpha byte per pixel: the palette entry's alpha of indexed pixels,
// the first byte of 32-bit ones.
std::vector<uint8_t> AlphaPlane(int form, const kvx::PaletteBytes& palette, const std::vector<uint8_t>& pixels,
                                uint32_t width, uint32_t height)
{
    std::vector<uint8_t> plane(size_t(width) * height);
    const uint64_t stride = form == 8 ? kvx::IndexedStride(width) : uint64_t{width} * 4;
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row = pixels.data() + y * stride;
        uint8_t* out = &plane[size_t(y) * width];
        // An index of 7 reads palette byte 31, the alpha of entry 7.
        for (uint32_t x = 0; x < width; ++x) out[x] = form == 8 ? palette[4 * size_t(row[x]) + 3] : row[4 * x];
    }
    return plane;
}

bool Deflate(const std::vector<uint8_t>& plane, std::vector<uint8_t>& out)
{
    // compressBound gives the worst-case size, so one call is enough; the buffer is then cut to
    // the length zlib reports. Level 1 favours speed over size.
    uLongf size = compressBound(uLong(plane.size()));
    out.resize(size);
    if (compress2(out.data(), &size, plane.data(), uLong(plane.size()), 1) != Z_OK) {
        out.clear();
        return false;
    }
    out.resize(size);
    return true;
}

} // namespace

bool zelImage::GetRGBAndAlpha(std::vector<uint8_t>& colorData, std::vector<uint8_t>& alphaData) const
{
    colorData.clear();
    alphaData.clear();
    kvx::PaletteBytes palette{};
    std::vector<uint8_t> pixels;
    uint32_t w = 0, h = 0;
    if (format == ImageFormatJpeg) {
        // Recompressing is an attempt: if decoding or encoding fails, the stored JPEG bytes are
        // returned instead. Either way alphaData stays empty, which tells the caller there is no
        // alpha plane.
        if (recompress && DecodePixels(palette, pixels, w, h) == 32 &&
            PixelsToJpeg(colorData, 32, w, h, pixels, palette, quality))
            return true;
        colorData = data_;
        return true;
    }
    const int form = DecodePixels(palette, pixels, w, h);
    if (form == 0) return false;
    const uint64_t stride = form == 8 ? kvx::IndexedStride(w) : uint64_t{w} * 4;
    // AlphaPlane reads rows by stride without checking, so short pixel data must be refused first.
    if (pixels.size() < stride * h) return false;
    if (!Deflate(AlphaPlane(form, palette, pixels, w, h), alphaData)) return false;
    if (!PixelsToJpeg(colorData, form, w, h, pixels, palette, recompress ? quality : kKeptQuality)) {
        // The alpha plane was made before the colours failed; clearing it keeps a false result
        // from leaving alpha without its picture.
        alphaData.clear();
        return false;
    }
    return true;
}

} // namespace kvx
