// Replacement records of image files: the file is loaded into a model image
// and encoded as the matching image definition, whose body becomes the
// payload. The target keeps its id and takes the new tag code, so an image
// may change its tag type.
#pragma once

#include "modify/engine/replace_payload.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kvx {

struct CReplaceRecord;
class FDT;
class FDTDefineBitsLossless2;
class FMovieWriter;
class zelImage;

// Appends the payload of the record's image file for a movie of that SWF
// version; false, with the reason, when the file cannot be used.
bool LoadImageReplacement(ReplacePayloadVector& payloads, const CReplaceRecord& record, uint8_t swfVersion,
                          std::string* error);
// The body (after its writer-assigned id) and tag code of the image file.
bool LoadImageFile(const std::string& path, uint8_t swfVersion, ReplacePayload& payload, std::string* error);
// A JPEG becomes DefineBitsJPEG2 (DefineBitsJPEG3 when it comes with an
// alpha plane), a PNG or bitmap file DefineBitsLossless2. Only a movie of
// SWF 8 or later may hold PNG data in a DefineBitsJPEG2, the fallback for a
// PNG too large to decode here. The tag's code, or -1 with the reason.
int EncodeImageTag(zelImage& image, FMovieWriter& writer, uint8_t swfVersion, std::unique_ptr<FDT>& tag,
                   std::string* error);
// The decoded pixels as DefineBitsLossless2: format 3 with the 256-entry
// colour table for indexed images, else format 5 with every colour
// multiplied by its alpha. Null, with the reason, when they do not decode.
std::unique_ptr<FDTDefineBitsLossless2> EncodeLossless2(const zelImage& image, FMovieWriter& writer,
                                                         std::string* error);

} // namespace kvx
