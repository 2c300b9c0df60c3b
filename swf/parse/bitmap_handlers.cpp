// Image records: one root record per image with its size in twips, and the
// movie's JPEG tables, which DefineBits images are decoded with. The pixels
// stay in the movie buffer; sizes come from the record's fields or from the
// headers of its image data, so parsing never decodes an image.
#include "swf/parse/bitmap_properties.h"
#include "swf/parse/tag_walker.h"
#include "swf/records/bitmaps.h"
#include "swf/records/swf_values.h"

#include <variant>

namespace kvx {

namespace {

kvx::TwipsRect PixelBounds(uint32_t width, uint32_t height)
{
    return {0, int32_t(width) * kvx::kTwipsPerPixel, 0, int32_t(height) * kvx::kTwipsPerPixel};
}
} // namespace

// A later JPEGTables record replaces the earlier one; both stay records.
void TagWalker::OnJpegTables()
{
    movie_.jpegTables_ = AddRootRecord(std::make_unique<CSWFTag>(0, TagCode::JpegTables, pendingSequence_, header_.pendingStart,
                                                          header_.pendingLength));
}

// An image whose data does not decode keeps its record with bounds 0.
void TagWalker::AddJpegImage(uint16_t code)
{
    const std::optional<BitmapRecord> image = ReadBitmapRecord(code, Bytes());
    const uint16_t id = image ? std::visit([](const auto& r) { return r.id; }, *image) : 0;
    CSWFTag* record = AddRootRecord(
        std::make_unique<CSWFTag>(id, code, pendingSequence_, header_.pendingStart, header_.pendingLength));
    uint32_t width = 0, height = 0;
    movie_.GetBitmapTagSize(*record, width, height);
    record->bounds = PixelBounds(width, height);
}

// The pixel data is not read here. An unknown format keeps its record and
// bounds, without properties.
void TagWalker::OnDefineBitsLosslessN(bool alpha)
{
    const DefineBitsLosslessRecord bitmap = ReadDefineBitsLossless(Bytes());
    const uint16_t code = alpha && bitmap.format != DefineBitsLosslessRecord::kRgb15 ? TagCode::DefineBitsLossless2
                                                                                     : TagCode::DefineBitsLossless;
    CSWFTag* record = AddRootRecord(
        std::make_unique<CSWFTag>(bitmap.id, code, pendingSequence_, header_.pendingStart, header_.pendingLength));
    record->bounds = PixelBounds(bitmap.width, bitmap.height);
    AddBitmapProperties(*record, bitmap);
}

} // namespace kvx
