// The standard files that image records turn into.
#pragma once

#include "swf/codec/lossless_bitmap.h"
#include "swf/records/tag_code.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace kvx {

enum class ImageFileType : uint8_t { Jpeg, Bmp, Png, Gif };

// "jpg", "bmp", "png", "gif".
std::string_view GetImageFileExtension(ImageFileType type);

// What an image record's code decodes to: JPEG for DefineBits (6) and
// DefineBitsJPEG2 (21), BMP for DefineBitsLossless (20), PNG for
// DefineBitsJPEG3 (35), DefineBitsLossless2 (36) and DefineBitsJPEG4 (90);
// none for any other code. A JPEG2/3/4 record that holds PNG or GIF data
// decodes to that file instead.
std::optional<ImageFileType> GetBitmapFileType(uint16_t code);

} // namespace kvx

