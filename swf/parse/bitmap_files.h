// The standard files that image records turn into.
#pragma once

#include "swf/codec/lossless_bitmap.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// Codes of the image records, and of the JPEG tables DefineBits needs.
namespace bitmap_codes {
inline constexpr uint16_t kDefineBits = 6;
inline constexpr uint16_t kJpegTables = 8;
inline constexpr uint16_t kDefineBitsLossless = 20;
inline constexpr uint16_t kDefineBitsJpeg2 = 21;
inline constexpr uint16_t kDefineBitsJpeg3 = 35;
inline constexpr uint16_t kDefineBitsLossless2 = 36;
inline constexpr uint16_t kDefineBitsJpeg4 = 90;
} // namespace bitmap_codes

enum class ImageFileType : uint8_t { Jpeg, Bmp, Png, Gif };

// "jpg", "bmp", "png", "gif".
std::string_view GetImageFileExtension(ImageFileType type);

// What an image record's code decodes to: JPEG for DefineBits (6) and
// DefineBitsJPEG2 (21), BMP for DefineBitsLossless (20), PNG for
// DefineBitsJPEG3 (35), DefineBitsLossless2 (36) and DefineBitsJPEG4 (90);
// none for any other code. A JPEG2/3/4 record that holds PNG or GIF data
// decodes to that file instead.
std::optional<ImageFileType> GetBitmapFileType(uint16_t code);

// The fields of a DefineBitsLossless/Lossless2 body (id, format, width,
// height, the colour-table size of format 3, then the zlib data); fields
// past the body read as 0. False for a format other than 3, 4 and 5.
bool ReadLosslessBitmap(std::span<const uint8_t> body, LosslessBitmap& bitmap, int& format);
