/*
 * Derives the information-page properties of a lossless bitmap from its typed record, whose format
 * decides whether and which properties the target record gains.
 */
#include "swf/parse/bitmap_properties.h"

#include "swf/parse/swf_tag.h"

namespace kvx {

void AddBitmapProperties(CSWFTag& record, const DefineBitsLosslessRecord& bitmap)
{
    const int bytesPerPixel = bitmap.BytesPerPixel();
    if (bytesPerPixel == 0) return;
    record.AddProperty("Byte Per Pixel", bytesPerPixel);
    if (bitmap.format == DefineBitsLosslessRecord::kColorMapped)
        record.AddProperty("Color Table Size", bitmap.colorTableSize);
}

} // namespace kvx
