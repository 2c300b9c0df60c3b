#include "swf/write/bitmap_tags.h"

#include "swf/records/bit_stream.h"
#include "swf/write/movie_writer.h"

#include <zlib.h>

namespace {

constexpr uint8_t kSoi[] = {0xFF, 0xD8};
constexpr uint8_t kEoi[] = {0xFF, 0xD9};

// Players accept a leading empty JPEG stream before the image's own.
void WriteJpeg(FBitStream& body, std::span<const uint8_t> jpeg)
{
    for (const uint8_t b : kSoi) body.WriteByte(b);
    for (const uint8_t b : kEoi) body.WriteByte(b);
    body.Append(jpeg.data(), jpeg.size());
    for (const uint8_t b : kEoi) body.WriteByte(b);
}

constexpr uint8_t kColorMapped = 3;
constexpr uint8_t kRgb32 = 5;

} // namespace

FDTDefineBitsJPEG2::FDTDefineBitsJPEG2(FMovieWriter& writer, std::span<const uint8_t> jpeg, bool copy)
    : id_(writer.NextCharacterId())
{
    if (copy) {
        copy_.assign(jpeg.begin(), jpeg.end());
        jpeg_ = copy_;
    } else {
        jpeg_ = jpeg;
    }
}

void FDTDefineBitsJPEG2::Write(FBitStream& out)
{
    FBitStream body;
    body.WriteWord(id_);
    WriteJpeg(body, jpeg_);
    kvx::WriteTag(out, kCode, body);
}

FDTDefineBitsJPEG3::FDTDefineBitsJPEG3(FMovieWriter& writer, std::span<const uint8_t> jpeg,
                                       std::span<const uint8_t> alpha)
    : id_(writer.NextCharacterId()), jpeg_(jpeg.begin(), jpeg.end()), alpha_(alpha.begin(), alpha.end())
{
}

void FDTDefineBitsJPEG3::Write(FBitStream& out)
{
    FBitStream body;
    body.WriteWord(id_);
    // The alpha data starts after the two markers around the image.
    body.WriteDWord(static_cast<uint32_t>(jpeg_.size() + 6));
    WriteJpeg(body, jpeg_);
    body.Append(alpha_.data(), alpha_.size());
    kvx::WriteTag(out, kCode, body);
}

FDTDefineBitsLosslessBase::FDTDefineBitsLosslessBase(FMovieWriter& writer, uint8_t format, uint16_t width,
                                                     uint16_t height, std::span<const uint8_t> colorTable,
                                                     uint32_t colorCount, std::span<const uint8_t> pixels,
                                                     bool withAlpha)
    : id_(writer.NextCharacterId()), format_(format), width_(width), height_(height),
      colorCount_(format == kColorMapped ? colorCount : 0), withAlpha_(withAlpha)
{
    const std::string name = Name();
    if (format < kColorMapped || format > kRgb32)
        error_ = name + ": unknown pixel format " + std::to_string(format);
    else if (format == kColorMapped && (colorCount == 0 || colorCount > 256))
        error_ = name + ": a colour-mapped image needs 1 to 256 colours, not " + std::to_string(colorCount);
    else
        Compress(colorTable, pixels);
    if (!error_.empty()) compressed_.clear();
}

std::string FDTDefineBitsLosslessBase::Name() const
{
    return (withAlpha_ ? "DefineBitsLossless2 " : "DefineBitsLossless ") + std::to_string(id_);
}

void FDTDefineBitsLosslessBase::Compress(std::span<const uint8_t> colorTable, std::span<const uint8_t> pixels)
{
    const std::string name = Name();
    const size_t tableBytes = size_t{colorCount_} * (withAlpha_ ? 4 : 3);
    const size_t bitsPerPixel = size_t{1} << format_;
    const size_t rowBytes = ((size_t{width_} * bitsPerPixel + 7) / 8 + 3) & ~size_t{3};
    const size_t pixelBytes = rowBytes * height_;
    if (colorTable.size() < tableBytes) {
        error_ = name + ": the colour table holds " + std::to_string(colorTable.size()) + " bytes, " +
                 std::to_string(tableBytes) + " needed";
        return;
    }
    if (pixels.size() < pixelBytes) {
        error_ = name + ": the pixel rows hold " + std::to_string(pixels.size()) + " bytes, " +
                 std::to_string(pixelBytes) + " needed";
        return;
    }
    std::vector<uint8_t> raw;
    raw.reserve(tableBytes + pixelBytes);
    raw.insert(raw.end(), colorTable.begin(), colorTable.begin() + static_cast<ptrdiff_t>(tableBytes));
    raw.insert(raw.end(), pixels.begin(), pixels.begin() + static_cast<ptrdiff_t>(pixelBytes));

    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    compressed_.resize(packedSize);
    const int result = compress2(compressed_.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9);
    if (result != Z_OK) {
        error_ = name + ": zlib could not compress the pixels (code " + std::to_string(result) + ")";
        return;
    }
    compressed_.resize(packedSize);
}

void FDTDefineBitsLosslessBase::Write(FBitStream& out)
{
    if (!error_.empty()) {
        out.SetError(error_);
        return;
    }
    FBitStream body;
    body.WriteWord(id_);
    body.WriteByte(format_);
    body.WriteWord(width_);
    body.WriteWord(height_);
    if (format_ <= kColorMapped) body.WriteByte(static_cast<uint8_t>(colorCount_ - 1));
    body.Append(compressed_.data(), compressed_.size());
    kvx::WriteTag(out, withAlpha_ ? kCodeWithAlpha : kCode, body);
}
