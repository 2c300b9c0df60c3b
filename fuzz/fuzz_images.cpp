// Reads the input as a BMP, a PNG and a JPEG image, and checks that what a
// decoder answers agrees with the size its reader reported.
#include "swf/codec/bmp_decoder.h"
#include "swf/codec/jpeg_decoder.h"
#include "swf/codec/png_decoder.h"
#include "swf/codec/png_encoder.h"
#include "util/limits.h"

#include <cstddef>
#include <cstdint>

namespace kvx {

namespace {

void Check(bool condition)
{
    if (!condition) __builtin_trap();
}

uint64_t FormSize(int form, uint64_t width, uint64_t height)
{
    return form == 8 ? kvx::IndexedStride(width) * height : width * height * 4;
}

} // namespace

} // namespace kvx

using namespace kvx;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Keeps each image small enough for many runs a second.
    kvx::GetLimits().imagePixels = 1u << 20;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    kvx::PaletteBytes palette{};
    std::vector<uint8_t> pixels, png;
    uint16_t width = 0, height = 0;
    int bitCount = 0;
    bool withAlpha = false;

    const bool bmpInfo = GetBmpInfo(bytes, width, height, bitCount);
    int form = DecodeBmp(bytes, palette, pixels, withAlpha);
    Check(bmpInfo == (form != 0));
    Check(pixels.size() == (form ? FormSize(form, width, height) : 0));
    if (ConvertBmpToPng(png, bytes, size % 2 == 0)) Check(form != 0 && !png.empty());

    const bool pngInfo = ReadPngInfoFromMemory(bytes, width, height, bitCount);
    form = DecodePngFromMemory(bytes, palette, pixels);
    if (form) Check(pngInfo && pixels.size() == FormSize(form, width, height));

    uint32_t jpegWidth = 0, jpegHeight = 0;
    const bool jpegSize = GetJpegSize(bytes, jpegWidth, jpegHeight);
    if (DecodeJpegToArgb(bytes, pixels, jpegWidth, jpegHeight) == 32)
        Check(jpegSize && pixels.size() == uint64_t{jpegWidth} * jpegHeight * 4);
    return 0;
}
