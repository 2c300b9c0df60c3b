// Loading an image component from an image file.
#include "model/image/image.h"

#include "swf/codec/jpeg_decoder.h"
#include "swf/codec/jpeg_encoder.h"
#include "swf/codec/png_decoder.h"
#include "swf/codec/png_encoder.h"
#include "swf/codec/png_read_session.h"
#include "util/file_io.h"

namespace kvx {

namespace {

// An image file past this holds more pixels than an image may.
constexpr uint64_t kMaxImageFileBytes = 1ull << 30;

bool StartsWithBm(const std::vector<uint8_t>& file)
{
    return file.size() >= 2 && file[0] == 'B' && file[1] == 'M';
}

} // namespace

bool zelImage::LoadFromFile(const std::string& utf8Path)
{
    std::vector<uint8_t> file;
    if (!ReadFileBytes(utf8Path, file, kMaxImageFileBytes)) return false;
    std::vector<uint8_t> data;
    int32_t loaded = ImageFormatNone;
    uint16_t w = 0, h = 0;
    int bits = 0;
    if (StartsWithBm(file)) {
        if (ConvertBmpToPng(data, file, false) && ReadPngInfoFromMemory(data, w, h, bits)) loaded = ImageFormatPng;
    } else if (IsJpegData(file)) {
        // The lossless copy drops what the file holds besides the image
        // (metadata, thumbnails); the file itself when it does not copy.
        if (!CopyJpegCoefficients(data, file)) data = file;
        loaded = ImageFormatJpeg;
    } else if (kvx::HasPngSignature(file) && ReadPngInfoFromMemory(file, w, h, bits)) {
        data = std::move(file);
        loaded = ImageFormatPng;
    }
    if (loaded == ImageFormatNone) return false;
    SetImageData(std::move(data), loaded);
    sourceFormat = format;
    return format != ImageFormatNone;
}

} // namespace kvx
