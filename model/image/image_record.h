// The model image of an image record of a parsed movie, made the one way
// the importer and the shape file both use.
#pragma once

#include "swf/codec/png_encoder.h"

#include <memory>

class CSWFBaseParse;
class CSWFTag;
class zelImage;

// DefineBits, DefineBitsJPEG2/3/4 and DefineBitsLossless/Lossless2 as the
// file their data decodes to (a bitmap file kept as PNG where it converts),
// with the record's id and code. An image whose data does not decode has no
// data; never null. The PNG files made here are made with `effort`.
std::unique_ptr<zelImage> MakeImageFromRecord(const CSWFBaseParse& parse, const CSWFTag& record,
                                              PngEffort effort = PngEffort::Small);
