// The model image of an image record of a parsed movie, made the one way
// the importer and the shape file both use.
#pragma once

#include <cstdint>
#include <memory>

namespace kvx {

class CSWFBaseParse;
class CSWFTag;
class zelImage;

// What an image made from pixels (lossless bitmaps, JPEGs with alpha) keeps:
// the PNG file they make, or nothing but the way to decode the record again
// for users that only want the pixels, one image at a time
// (zelImage::SetPixelLoader; the movie must outlive the image).
enum class RecordImageForm : uint8_t { File, Pixels };

// DefineBits, DefineBitsJPEG2/3/4 and DefineBitsLossless/Lossless2 as the
// file their data decodes to (a bitmap file kept as PNG where it converts),
// with the record's id and code. An image whose data does not decode has no
// data and says why (zelImage::unreadable); never null.
std::unique_ptr<zelImage> MakeImageFromRecord(const CSWFBaseParse& parse, const CSWFTag& record,
                                              RecordImageForm form = RecordImageForm::File);

} // namespace kvx
