// Image record bodies for tests, and a movie holding every kind of image
// record with what each should export to.
#pragma once

#include "support/swf_fixture_builder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kvx {

namespace test {

// A JPEG file split the way movies store it apart: the tables stream
// (FF D8, the DQT and DHT segments, FF D9) and the image stream (FF D8,
// every other segment and the scan, FF D9).
struct JpegStreams {
    ByteVector tables;
    ByteVector image;
};
JpegStreams SplitJpegTables(const ByteVector& jpeg);

// DefineBits and DefineBitsJPEG2: the id, then the data.
ByteVector JpegImageBody(uint16_t id, const ByteVector& data);
// DefineBitsJPEG3, or DefineBitsJPEG4 when a deblocking value is given.
ByteVector JpegAlphaBody(uint16_t id, const ByteVector& image, const ByteVector& zlibAlpha,
                         std::optional<uint16_t> deblocking = std::nullopt);
// DefineBitsLossless(2): the colour table and rows are deflated together;
// format 3 stores the table's entry count - 1 (4 bytes an entry when
// `alphaTable`, else 3) unless `storedTableSize` is given.
ByteVector LosslessBody(uint16_t id, uint8_t format, uint16_t width, uint16_t height, const ByteVector& table,
                        const ByteVector& rows, bool alphaTable = false,
                        std::optional<uint8_t> storedTableSize = std::nullopt);

// A lossless image's fields as DefineBitsLossless(2) store them, and the
// straight RGBA pixels they show.
struct LosslessImage {
    uint16_t code;
    uint8_t format;
    uint16_t width;
    uint16_t height;
    ByteVector table;  // 3 bytes a colour, 4 in DefineBitsLossless2
    ByteVector rows;   // padded to 4 bytes each
    ByteVector rgba;
};

// Formats 3, 4 and 5 of DefineBitsLossless; DefineBitsLossless2 of format 5
// (premultiplied) and 3 (alpha colour table, an index past it).
std::vector<LosslessImage> LosslessImages();

// What one image of the showcase movie exports to.
struct ShowcaseImage {
    uint16_t id;
    uint16_t code;
    std::string extension;
    uint32_t width;
    uint32_t height;
    ByteVector rgba;   // expected straight RGBA pixels (lossless images)
    ByteVector file;   // expected file bytes (image data copied as stored)
    ByteVector jpeg;   // the JPEG file whose colours it shows (JPEG records)
    ByteVector alpha;  // its alpha plane (JPEG3/4), one byte a pixel
};

struct BitmapShowcase {
    ByteVector movie;  // FWS, version 10
    std::vector<ShowcaseImage> images;
};

// The lossless images above (ids 1 to 5); DefineBitsJPEG2 with separate tables, with a leading FF D9 FF D8 and
// holding a PNG; DefineBits after JPEGTables; DefineBitsJPEG3 with alpha and
// holding a GIF; DefineBitsJPEG4 with alpha.
BitmapShowcase BuildBitmapShowcase();

} // namespace test

} // namespace kvx
