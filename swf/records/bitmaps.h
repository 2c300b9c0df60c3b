// Image records: their header fields and views of their image data. The
// views point into the bytes the record was read from (see byte_view.h);
// nothing is decoded or copied here.
#pragma once

#include "swf/records/byte_view.h"

#include <cstdint>
#include <optional>
#include <variant>

namespace kvx {

class FBitStream;

class RecordReader;

// JPEGTables: the encoding tables that the movie's DefineBits images share.
struct JpegTablesRecord {
    ByteView data;
    friend bool operator==(const JpegTablesRecord&, const JpegTablesRecord&) = default;
};

// DefineBits: JPEG data without the tables.
struct DefineBitsRecord {
    uint16_t id = 0;
    ByteView jpeg;
    friend bool operator==(const DefineBitsRecord&, const DefineBitsRecord&) = default;
};

// DefineBitsJPEG2: a whole JPEG (from SWF 8 also PNG or GIF data).
struct DefineBitsJpeg2Record {
    uint16_t id = 0;
    ByteView image;
    friend bool operator==(const DefineBitsJpeg2Record&, const DefineBitsJpeg2Record&) = default;
};

// DefineBitsJPEG3: image data as in DefineBitsJPEG2, then the zlib
// compressed alpha plane. imageLength is the stored offset of the alpha
// data; the image view holds no more bytes than the record has.
struct DefineBitsJpeg3Record {
    uint16_t id = 0;
    uint32_t imageLength = 0;
    ByteView image;
    ByteView alpha;
    friend bool operator==(const DefineBitsJpeg3Record&, const DefineBitsJpeg3Record&) = default;
};

// DefineBitsJPEG4: DefineBitsJPEG3 with the deblocking filter strength
// (8.8 fixed point) after the alpha offset.
struct DefineBitsJpeg4Record {
    uint16_t id = 0;
    uint32_t imageLength = 0;
    uint16_t deblocking = 0;
    ByteView image;
    ByteView alpha;
    friend bool operator==(const DefineBitsJpeg4Record&, const DefineBitsJpeg4Record&) = default;
};

// DefineBitsLossless and DefineBitsLossless2, which differ only in the
// alpha of their colours.
struct DefineBitsLosslessRecord {
    static constexpr uint8_t kColorMapped = 3;
    static constexpr uint8_t kRgb15 = 4;
    static constexpr uint8_t kRgb32 = 5;

    uint16_t id = 0;
    uint8_t format = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t colorTableSize = 0;  // colours - 1; stored for colour-mapped images only
    ByteView zlib;               // the colour table, then the rows padded to 4 bytes
    friend bool operator==(const DefineBitsLosslessRecord&, const DefineBitsLosslessRecord&) = default;

    // 1, 2 or 4 by the format; 0 for a format no image has.
    int BytesPerPixel() const;
};

// Readers of a record's body. An id cut short reads as 0; other fields past
// the body read as 0 and the data views hold what the body has.
JpegTablesRecord ReadJpegTables(RecordReader& in);
DefineBitsRecord ReadDefineBits(RecordReader& in);
DefineBitsJpeg2Record ReadDefineBitsJpeg2(RecordReader& in);
DefineBitsJpeg3Record ReadDefineBitsJpeg3(RecordReader& in);
DefineBitsJpeg4Record ReadDefineBitsJpeg4(RecordReader& in);
DefineBitsLosslessRecord ReadDefineBitsLossless(RecordReader& in);

// Any image record, by its code (DefineBitsLossless2 as DefineBitsLossless);
// nullopt for a code that is no image's.
using BitmapRecord = std::variant<DefineBitsRecord, DefineBitsJpeg2Record, DefineBitsJpeg3Record,
                                  DefineBitsJpeg4Record, DefineBitsLosslessRecord>;
std::optional<BitmapRecord> ReadBitmapRecord(uint16_t code, RecordReader& in);

// Writers of a record's body; the data views are appended by reference.
// With `framed` the image is written between an empty JPEG stream and an end
// marker (FF D8 FF D9, the image, FF D9), the form the movie writer gives its
// own images; an alpha offset is written as given, so it must count the 6
// bytes of kJpegFrameBytes.
inline constexpr uint32_t kJpegFrameBytes = 6;
void WriteDefineBitsJpeg2(FBitStream& out, const DefineBitsJpeg2Record& record, bool framed = false);
void WriteDefineBitsJpeg3(FBitStream& out, const DefineBitsJpeg3Record& record, bool framed = false);
// The colour-table size only for colour-mapped images.
void WriteDefineBitsLossless(FBitStream& out, const DefineBitsLosslessRecord& record);

} // namespace kvx
