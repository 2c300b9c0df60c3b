// Image records: one root record per image with its size in twips, and the
// movie's JPEG tables, which DefineBits images are decoded with. The pixels
// stay in the movie buffer; sizes come from the record's fields or from the
// headers of its image data, so parsing never decodes an image.
#include "swf/parse/bitmap_files.h"
#include "swf/parse/tag_walker.h"

namespace {
constexpr int32_t kTwipsPerPixel = 20;

kvx::TwipsRect PixelBounds(uint32_t width, uint32_t height)
{
    return {0, int32_t(width) * kTwipsPerPixel, 0, int32_t(height) * kTwipsPerPixel};
}
} // namespace

// A later JPEGTables record replaces the earlier one; both stay records.
void kvx::TagWalker::OnJpegTables()
{
    movie_.jpegTables_ = AddRootRecord(std::make_unique<CSWFTag>(0, TagCode::JpegTables, pendingSequence_, header_.pendingStart,
                                                          header_.pendingLength));
}

// An image whose data does not decode keeps its record with bounds 0.
void kvx::TagWalker::AddJpegImage(uint16_t code)
{
    const uint16_t id = header_.bodyLength >= 2 ? GetWord() : 0;
    CSWFTag* record = AddRootRecord(
        std::make_unique<CSWFTag>(id, code, pendingSequence_, header_.pendingStart, header_.pendingLength));
    uint32_t width = 0, height = 0;
    movie_.GetBitmapTagSize(*record, width, height);
    record->bounds = PixelBounds(width, height);
}

// The pixel data is not read here. An unknown format keeps its record and
// bounds, without properties.
void kvx::TagWalker::OnDefineBitsLosslessN(bool alpha)
{
    const uint16_t id = header_.bodyLength >= 2 ? GetWord() : 0;
    CSWFTag* record = AddRootRecord(std::make_unique<CSWFTag>(id, alpha ? TagCode::DefineBitsLossless2 : TagCode::DefineBitsLossless,
                                                              pendingSequence_, header_.pendingStart,
                                                              header_.pendingLength));
    LosslessBitmap bitmap;
    int format = 0;
    const bool known = ReadLosslessBitmap(movie_.GetRecordBody(*record), bitmap, format);
    record->bounds = PixelBounds(bitmap.width, bitmap.height);
    if (!known) return;
    // 15-bit pixels have no alpha: such a record is a DefineBitsLossless.
    if (alpha && bitmap.bytesPerPixel == 2) record->tagCode = TagCode::DefineBitsLossless;
    record->AddProperty("Byte Per Pixel", bitmap.bytesPerPixel);
    if (bitmap.bytesPerPixel == 1) record->AddProperty("Color Table Size", bitmap.storedTableSize);
}
