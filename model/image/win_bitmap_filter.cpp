/*
 * Decodes a headerless Windows bitmap by rebuilding a BMP file in memory for the BMP codec.
 * ReadBmpLayout supplies the size and DecodeBmp the pixels, palette and colour count;
 * StoreDecodedPixels then fills the bitmap. The input block is copied, not changed.
 */
#include "model/image/win_bitmap_filter.h"

#include "model/image/decoded_pixels.h"
#include "swf/codec/bmp_decoder.h"
#include "swf/codec/bmp_layout.h"
#include "swf/records/record_reader.h"

#include <algorithm>

namespace kvx {

bool zelWinBitmapFilter::Decode(zelBitmap32& bitmap, bool premultiply)
{
    bitmap.Free();
    kvx::RecordReader header(block_);
    const uint32_t headerSize = header.U32();
    if (block_.size() < kvx::kBmpInfoHeaderSize) return Fail("bitmap block shorter than its info header");
    if (headerSize != kvx::kBmpInfoHeaderSize)
        return Fail("bitmap info header of " + std::to_string(headerSize) + " bytes (only 40 is read)");

    // The codec reads BMP files: put a file header in front (its data
    // offset 0 lets the info header decide where the rows start).
    std::vector<uint8_t> file(kvx::kBmpFileHeaderSize, 0);
    file[0] = 'B', file[1] = 'M';
    // Offsets in the rebuilt file are 14 higher than in the block: the 40-byte info header ends at
    // 54.
    file.insert(file.end(), block_.begin(), block_.end());

    std::string error;
    const auto layout = kvx::ReadBmpLayout(file, &error);
    if (!layout) return Fail(error);
    kvx::PaletteBytes palette{};
    std::vector<uint8_t> pixels;
    bool withAlpha = false;
    uint32_t colors = 256;
    const int form = DecodeBmp(file, palette, pixels, withAlpha, &error, &colors);
    if (form == 0) return Fail(error);
    // A colour count of 0 is raised to 1, so there is still a last colour for indexes past the
    // palette.
    const DecodedPixels decoded{.form = form,
                                .width = layout->width,
                                .height = layout->height,
                                .pixels = pixels,
                                .palette = &palette,
                                .colors = std::max<uint32_t>(colors, 1)};
    return StoreDecodedPixels(bitmap, decoded, premultiply, &error) || Fail(error);
}

} // namespace kvx
