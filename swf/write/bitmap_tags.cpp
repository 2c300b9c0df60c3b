/*
 * Turns JPEG streams and raw pixel rows into image definition tags. Each constructor takes the
 * next character id from the movie writer and fills a record that refers to the image bytes; Write
 * later encodes that record into a scratch body and wraps it in a tag. The lossless class checks
 * and compresses its pixels at construction and keeps a failure as text, which its Write hands to
 * the output stream in place of a tag.
 */
#include "swf/write/bitmap_tags.h"

#include "swf/records/bit_stream.h"
#include "swf/write/movie_writer.h"

#include <zlib.h>

namespace kvx {

using Lossless = kvx::DefineBitsLosslessRecord;

// Players accept a leading empty JPEG stream before the image's own: the
// writer's images are framed.
FDTDefineBitsJPEG2::FDTDefineBitsJPEG2(FMovieWriter& writer, std::span<const uint8_t> jpeg, bool copy)
{
    // Must come before the record is built: the record's view points into copy_, so filling the
    // vector afterwards would leave the view stale.
    if (copy) copy_.assign(jpeg.begin(), jpeg.end());
    record_ = {writer.NextCharacterId(), copy ? kvx::ByteView(copy_) : kvx::ByteView(jpeg)};
}

void FDTDefineBitsJPEG2::Write(FBitStream& out)
{
    FBitStream body;
    kvx::WriteDefineBitsJpeg2(body, record_, true);
    kvx::WriteTag(out, kCode, body);
}

FDTDefineBitsJPEG3::FDTDefineBitsJPEG3(FMovieWriter& writer, std::span<const uint8_t> jpeg,
                                       std::span<const uint8_t> alpha)
    : jpeg_(jpeg.begin(), jpeg.end()), alpha_(alpha.begin(), alpha.end())
{
    // The size adds kJpegFrameBytes because the stored JPEG is unframed while Write asks for
    // framing. The initialiser list has already filled both vectors, so the record refers to this
    // object's copies.
    record_ = {writer.NextCharacterId(), static_cast<uint32_t>(jpeg_.size() + kvx::kJpegFrameBytes), jpeg_, alpha_};
}

void FDTDefineBitsJPEG3::Write(FBitStream& out)
{
    FBitStream body;
    kvx::WriteDefineBitsJpeg3(body, record_, true);
    kvx::WriteTag(out, kCode, body);
}

FDTDefineBitsLosslessBase::FDTDefineBitsLosslessBase(FMovieWriter& writer, uint8_t format, uint16_t width,
                                                     uint16_t height, std::span<const uint8_t> colorTable,
                                                     uint32_t colorCount, std::span<const uint8_t> pixels,
                                                     bool withAlpha)
    : withAlpha_(withAlpha)
{
    const bool colorMapped = format == Lossless::kColorMapped;
    // Set before Name() is called, since the messages quote the id. A refused image uses up its id
    // too.
    record_.id = writer.NextCharacterId();
    record_.format = format;
    record_.width = width;
    record_.height = height;
    const std::string name = Name();
    if (format < Lossless::kColorMapped || format > Lossless::kRgb32)
        error_ = name + ": unknown pixel format " + std::to_string(format);
    else if (colorMapped && (colorCount == 0 || colorCount > 256))
        error_ = name + ": a colour-mapped image needs 1 to 256 colours, not " + std::to_string(colorCount);
    else {
        // Stored as the count less one so that 256 fits in a byte: 256 colours give 255 and a
        // single colour gives 0.
        if (colorMapped) record_.colorTableSize = static_cast<uint8_t>(colorCount - 1);
        // Reached only with a format of 3 to 5, which Compress uses as a shift count. For the
        // formats without a table the count passed is 0, whatever the caller gave.
        Compress(colorTable, colorMapped ? colorCount : 0, pixels);
    }
    // Compress sizes the buffer before zlib runs, so a failed call would otherwise leave
    // meaningless bytes for the record to pick up.
    if (!error_.empty()) compressed_.clear();
    record_.zlib = compressed_;
}

std::string FDTDefineBitsLosslessBase::Name() const
{
    return (withAlpha_ ? "DefineBitsLossless2 " : "DefineBitsLossless ") + std::to_string(record_.id);
}

// The format number 3, 4 or 5 gives 8, 16 or 32 bits a pixel.
void FDTDefineBitsLosslessBase::Compress(std::span<const uint8_t> colorTable, uint32_t colorCount,
                                         std::span<const uint8_t> pixels)
{
    const std::string name = Name();
    const size_t tableBytes = size_t{colorCount} * (withAlpha_ ? 4 : 3);
    const size_t bitsPerPixel = size_t{1} << record_.format;
    // Rounds the row up to whole bytes, then to a multiple of 4. With format 4 and a width of 3 a
    // row has 48 bits, which is 6 bytes, padded to 8.
    const size_t rowBytes = ((size_t{record_.width} * bitsPerPixel + 7) / 8 + 3) & ~size_t{3};
    const size_t pixelBytes = rowBytes * record_.height;
    // Both size checks come before the spans are cut, as first() and the iterator arithmetic below
    // need that many bytes to exist. Surplus bytes are ignored.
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
    // Only a colour table is joined to the pixels in a copy: large 32-bit
    // images are compressed where they lie.
    std::span<const uint8_t> input = pixels.first(pixelBytes);
    // Declared outside the branch because input may refer to it until compress2 returns.
    std::vector<uint8_t> joined;
    if (tableBytes > 0) {
        joined.reserve(tableBytes + pixelBytes);
        joined.insert(joined.end(), colorTable.begin(), colorTable.begin() + static_cast<ptrdiff_t>(tableBytes));
        joined.insert(joined.end(), input.begin(), input.end());
        input = joined;
    }

    // compressBound gives the worst-case size. compress2 then replaces packedSize with the real
    // length, to which the buffer is cut at the end.
    uLongf packedSize = compressBound(static_cast<uLong>(input.size()));
    compressed_.resize(packedSize);
    const int result = compress2(compressed_.data(), &packedSize, input.data(), static_cast<uLong>(input.size()), 9);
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
    kvx::WriteDefineBitsLossless(body, record_);
    kvx::WriteTag(out, withAlpha_ ? kCodeWithAlpha : kCode, body);
}

} // namespace kvx
