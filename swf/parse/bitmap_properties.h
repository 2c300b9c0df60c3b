// The information page's properties of image records.
#pragma once

#include "swf/records/bitmaps.h"

namespace kvx {

class CSWFTag;

// "Byte Per Pixel" and, for a colour-mapped image, "Color Table Size" as
// stored (colours - 1); none for a format no image has.
void AddBitmapProperties(CSWFTag& record, const DefineBitsLosslessRecord& bitmap);

} // namespace kvx
