/*
 * Joins a JPEG's colours with a separately compressed alpha plane. JpegWithAlphaToRgba does the
 * work, from JPEG bytes to RGB to RGBA, and JpegWithAlphaToPng encodes its result.
 */
#include "swf/codec/jpeg_alpha.h"

#include "swf/codec/jpeg_decoder.h"
#include "swf/codec/pixel_forms.h"
#include "swf/codec/png_encoder.h"
#include "swf/codec/swf_jpeg.h"
#include "swf/codec/zlib_fill.h"

#include <algorithm>

namespace kvx {

bool JpegWithAlphaToPng(std::vector<uint8_t>& out, std::span<const uint8_t> jpeg, std::span<const uint8_t> zlibAlpha,
                        std::string* error)
{
    out.clear();
    std::vector<uint8_t> rgba;
    uint32_t width = 0, height = 0;
    if (!JpegWithAlphaToRgba(rgba, width, height, jpeg, zlibAlpha, error)) return false;
    if (EncodeRgbaAsPng(out, rgba, width, height)) return true;
    return kvx::Fail(error, "PNG encoding failed");
}

bool JpegWithAlphaToRgba(std::vector<uint8_t>& rgba, uint32_t& width, uint32_t& height, std::span<const uint8_t> jpeg,
                         std::span<const uint8_t> zlibAlpha, std::string* error)
{
    rgba.clear();
    width = height = 0;
    std::vector<uint8_t> file, rgb, alpha;
    if (!NormalizeSwfJpeg(jpeg, file)) return kvx::Fail(error, "no JPEG data");
    if (!DecodeJpegToRgb(file, rgb, width, height, error)) return false;
    // Widened first, so the product cannot overflow 32 bits.
    const uint64_t pixels = uint64_t{width} * height;
    if (!kvx::AllocatePixels(alpha, pixels, error) || !kvx::AllocatePixels(rgba, pixels * 4, error)) return false;
    // Without alpha data the plane stays at 255, fully opaque; the fill must precede inflation, or
    // it would erase the result.
    std::fill(alpha.begin(), alpha.end(), 255);
    // A failure here leaves the size set and `rgba` allocated, so callers must go by the return
    // value.
    if (!zlibAlpha.empty() && !kvx::InflateInto(zlibAlpha, alpha, error)) return false;
    // Colours arrive already multiplied by alpha, while the output holds them unmultiplied.
    for (uint64_t i = 0; i < pixels; ++i) {
        const uint8_t a = alpha[i];
        uint8_t* p = &rgba[4 * i];
        const uint8_t* c = &rgb[3 * i];
        p[0] = kvx::Unpremultiply(c[0], a);
        p[1] = kvx::Unpremultiply(c[1], a);
        p[2] = kvx::Unpremultiply(c[2], a);
        p[3] = a;
    }
    return true;
}

} // namespace kvx
