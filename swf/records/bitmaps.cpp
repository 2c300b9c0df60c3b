/*
 * Splits image records into header fields and views of their data, and puts three of the kinds
 * back together. The readers take the fields in stored order and finish with Rest(), so the last
 * view covers whatever the header and any sized image leave over. ReadBitmapRecord picks the
 * reader by tag code and wraps its result in the variant. The writers put header fields into the
 * stream's own bytes but hand image data to Append, so the memory behind the views has to stay
 * alive until the stream is emitted.
 */
#include "swf/records/bitmaps.h"

#include "swf/records/bit_stream.h"
#include "swf/records/record_reader.h"
#include "swf/records/tag_code.h"

namespace kvx {

namespace {

constexpr uint8_t kEmptyJpeg[] = {0xFF, 0xD8, 0xFF, 0xD9};
constexpr uint8_t kEndOfImage[] = {0xFF, 0xD9};

// Half an id is no id: the image keeps id 0.
uint16_t ReadImageId(RecordReader& in)
{
    if (in.Left() >= 2) return in.U16();
    // Skipping the id's full width keeps a lone leftover byte from being taken as image data.
    in.Skip(2);
    return 0;
}

void WriteImage(FBitStream& out, ByteView image, bool framed)
{
    // The 4 bytes here and the 2 after the image make up kJpegFrameBytes, so changing either
    // marker means changing that constant too.
    if (framed)
        for (const uint8_t b : kEmptyJpeg) out.WriteByte(b);
    out.Append(image.data(), image.size());
    if (framed)
        for (const uint8_t b : kEndOfImage) out.WriteByte(b);
}

} // namespace

int DefineBitsLosslessRecord::BytesPerPixel() const
{
    switch (format) {
    case kColorMapped: return 1;
    case kRgb15: return 2;
    case kRgb32: return 4;
    default: return 0;
    }
}

JpegTablesRecord ReadJpegTables(RecordReader& in)
{
    return {in.Rest()};
}

DefineBitsRecord ReadDefineBits(RecordReader& in)
{
    DefineBitsRecord record;
    record.id = ReadImageId(in);
    record.jpeg = in.Rest();
    return record;
}

DefineBitsJpeg2Record ReadDefineBitsJpeg2(RecordReader& in)
{
    DefineBitsJpeg2Record record;
    record.id = ReadImageId(in);
    record.image = in.Rest();
    return record;
}

DefineBitsJpeg3Record ReadDefineBitsJpeg3(RecordReader& in)
{
    DefineBitsJpeg3Record record;
    record.id = ReadImageId(in);
    record.imageLength = in.U32();
    // The stored length stays as read even when the body is shorter: with a length of 100 and 60
    // bytes left, the image has 60, the alpha is empty and imageLength is still 100.
    record.image = in.Bytes(record.imageLength);
    record.alpha = in.Rest();
    return record;
}

DefineBitsJpeg4Record ReadDefineBitsJpeg4(RecordReader& in)
{
    DefineBitsJpeg4Record record;
    record.id = ReadImageId(in);
    record.imageLength = in.U32();
    // This word lies between the length and the image and is not counted in imageLength.
    record.deblocking = in.U16();
    record.image = in.Bytes(record.imageLength);
    record.alpha = in.Rest();
    return record;
}

DefineBitsLosslessRecord ReadDefineBitsLossless(RecordReader& in)
{
    DefineBitsLosslessRecord record;
    record.id = ReadImageId(in);
    record.format = in.U8();
    record.width = in.U16();
    record.height = in.U16();
    // In the other formats the zlib data follows the height directly, and reading a size there
    // would swallow its first byte.
    if (record.format == DefineBitsLosslessRecord::kColorMapped) record.colorTableSize = in.U8();
    record.zlib = in.Rest();
    return record;
}

std::optional<BitmapRecord> ReadBitmapRecord(uint16_t code, RecordReader& in)
{
    switch (code) {
    case TagCode::DefineBits: return ReadDefineBits(in);
    case TagCode::DefineBitsJpeg2: return ReadDefineBitsJpeg2(in);
    case TagCode::DefineBitsJpeg3: return ReadDefineBitsJpeg3(in);
    case TagCode::DefineBitsJpeg4: return ReadDefineBitsJpeg4(in);
    case TagCode::DefineBitsLossless:
    // The variant does not tell these two codes apart, so a caller to whom the alpha matters must
    // keep the code.
    case TagCode::DefineBitsLossless2: return ReadDefineBitsLossless(in);
    default: return std::nullopt;
    }
}

void WriteDefineBitsJpeg2(FBitStream& out, const DefineBitsJpeg2Record& record, bool framed)
{
    out.WriteWord(record.id);
    WriteImage(out, record.image, framed);
}

void WriteDefineBitsJpeg3(FBitStream& out, const DefineBitsJpeg3Record& record, bool framed)
{
    out.WriteWord(record.id);
    // Nothing here derives the length from the image: a framed image of 100 bytes needs an
    // imageLength of 106, or the alpha would be looked for 6 bytes too early.
    out.WriteDWord(record.imageLength);
    WriteImage(out, record.image, framed);
    out.Append(record.alpha.data(), record.alpha.size());
}

void WriteDefineBitsLossless(FBitStream& out, const DefineBitsLosslessRecord& record)
{
    out.WriteWord(record.id);
    out.WriteByte(record.format);
    out.WriteWord(record.width);
    out.WriteWord(record.height);
    // This has to be the same condition as in ReadDefineBitsLossless, otherwise the zlib data
    // would be read back one byte off.
    if (record.format == DefineBitsLosslessRecord::kColorMapped) out.WriteByte(record.colorTableSize);
    out.Append(record.zlib.data(), record.zlib.size());
}

} // namespace kvx
