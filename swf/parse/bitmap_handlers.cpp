// Image records: one root record per image with its size in twips, and the
// movie's JPEG tables, which DefineBits images are decoded with. The pixels
// stay in the movie buffer; sizes come from the record's fields or from the
// headers of its image data, so parsing never decodes an image.
#include "swf/parse/bitmap_files.h"
#include "swf/parse/swf_parse.h"

using namespace bitmap_codes;

namespace {
constexpr int32_t kTwipsPerPixel = 20;

kvx::TwipsRect PixelBounds(uint32_t width, uint32_t height)
{
    return {0, int32_t(width) * kTwipsPerPixel, 0, int32_t(height) * kTwipsPerPixel};
}
} // namespace

// A later JPEGTables record replaces the earlier one; both stay records.
void CSWFParse::OnJpegTables()
{
    jpegTables_ = AddRootRecord(std::make_unique<CSWFTag>(0, kJpegTables, pendingSequence_, header_.pendingStart,
                                                          header_.pendingLength));
}

void CSWFParse::OnDefineBits()
{
    AddJpegImage(kDefineBits);
}

void CSWFParse::OnDefineBitsJpeg2()
{
    AddJpegImage(kDefineBitsJpeg2);
}

void CSWFParse::OnDefineBitsJpeg3()
{
    AddJpegImage(kDefineBitsJpeg3);
}

void CSWFParse::OnDefineBitsJpeg4()
{
    AddJpegImage(kDefineBitsJpeg4);
}

// An image whose data does not decode keeps its record with bounds 0.
void CSWFParse::AddJpegImage(uint16_t code)
{
    const uint16_t id = header_.bodyLength >= 2 ? GetWord() : 0;
    CSWFTag* record = AddRootRecord(
        std::make_unique<CSWFTag>(id, code, pendingSequence_, header_.pendingStart, header_.pendingLength));
    uint32_t width = 0, height = 0;
    GetBitmapTagSize(*record, width, height);
    record->bounds = PixelBounds(width, height);
}

// The pixel data is not read here. An unknown format keeps its record and
// bounds, without properties.
void CSWFParse::OnDefineBitsLosslessN(bool alpha)
{
    const uint16_t id = header_.bodyLength >= 2 ? GetWord() : 0;
    CSWFTag* record = AddRootRecord(std::make_unique<CSWFTag>(id, alpha ? kDefineBitsLossless2 : kDefineBitsLossless,
                                                              pendingSequence_, header_.pendingStart,
                                                              header_.pendingLength));
    LosslessBitmap bitmap;
    int format = 0;
    const bool known = ReadLosslessBitmap(GetRecordBody(*record), bitmap, format);
    record->bounds = PixelBounds(bitmap.width, bitmap.height);
    if (!known) return;
    // 15-bit pixels have no alpha: such a record is a DefineBitsLossless.
    if (alpha && bitmap.bytesPerPixel == 2) record->tagCode = kDefineBitsLossless;
    record->AddProperty("Byte Per Pixel", bitmap.bytesPerPixel);
    if (bitmap.bytesPerPixel == 1) record->AddProperty("Color Table Size", bitmap.storedTableSize);
}
