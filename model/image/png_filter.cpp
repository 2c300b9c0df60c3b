/*
 * Decodes PNG bytes in two passes: the header gives the size, then the full decode gives the
 * pixels, palette and form that StoreDecodedPixels turns into the bitmap.
 */
#include "model/image/png_filter.h"

#include "model/image/decoded_pixels.h"
#include "swf/codec/png_decoder.h"

namespace kvx {

bool zelPNGFilter::Decode(zelBitmap32& bitmap, bool premultiply)
{
    bitmap.Free();
    uint16_t width = 0, height = 0;
    int bitCount = 0;
    std::string error;
    if (!ReadPngInfoFromMemory(png_, width, height, bitCount, &error)) return Fail(error);
    kvx::PaletteBytes palette{};
    std::vector<uint8_t> pixels;
    const int form = DecodePngFromMemory(png_, palette, pixels, &error);
    if (form == 0) return Fail(error);
    // Holds a pointer to the local palette, so it must not outlive this call.
    const DecodedPixels decoded{
        .form = form, .width = width, .height = height, .pixels = pixels, .palette = &palette};
    return StoreDecodedPixels(bitmap, decoded, premultiply, &error) || Fail(error);
}

} // namespace kvx
