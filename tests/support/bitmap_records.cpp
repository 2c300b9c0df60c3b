/*
 * Builds image test data together with the answers a decoder should give. Each private image
 * function fills the stored rows and the expected RGBA pixels side by side, so a change to one
 * must be matched in the other. LosslessBody and the two JPEG body functions turn such data into
 * record payloads, and SplitJpegTables cuts one JPEG into the two streams that records can hold
 * apart. BuildBitmapShowcase calls them all, adding one image tag to the movie and one expectation
 * to the list per image, under the same id.
 */
#include "support/bitmap_records.h"

#include "support/image_files.h"
#include "swf/parse/bitmap_files.h"

#include <algorithm>

namespace kvx {

namespace test {

namespace {

void Append(ByteVector& out, const ByteVector& more)
{
    out.insert(out.end(), more.begin(), more.end());
}

// Colours stored premultiplied by alpha, rounded.
uint8_t Premultiply(uint8_t c, uint8_t a)
{
    // Adding 127 rounds to nearest: 250 at alpha 128 gives (32000 + 127) / 255 = 125, which
    // divides back to 249, one below the original.
    return uint8_t((c * a + 127) / 255);
}

// Format 3, 5 x 3 over 7 colours: rows of 8 bytes; indexes 7 and 8 lie
// past the table and show black.
LosslessImage ColourMapped()
{
    ByteVector table, rows, rgba;
    for (int i = 0; i < 7; ++i) table.insert(table.end(), {uint8_t(i * 40), uint8_t(255 - i * 30), uint8_t(i * 17)});
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Row 0 uses indexes 0 to 4, row 1 uses 2 to 6 and row 2 uses 4 to 8, so only the last
            // two pixels of row 2 pass the table's end.
            const uint8_t index = uint8_t((x + 2 * y) % 9);
            rows.push_back(x < 5 ? index : 0);
            if (x >= 5) continue;
            if (index < 7)
                rgba.insert(rgba.end(), {table[3 * index], table[3 * index + 1], table[3 * index + 2], 255});
            else
                rgba.insert(rgba.end(), {0, 0, 0, 255});
        }
    }
    return {TagCode::DefineBitsLossless, 3, 5, 3, table, rows, rgba};
}

// Format 4, 3 x 2: big-endian 15-bit pixels whose channels are 0 or 31, the
// values every 5-to-8-bit rule agrees on.
LosslessImage FifteenBit()
{
    ByteVector rows, rgba;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Runs from 1 to 6, with bit 2 for red, bit 1 for green and bit 0 for blue: 6 gives
            // yellow, stored as 0x7FE0.
            const int bits = (x + 3 * y + 1) % 8;
            const uint16_t pixel = uint16_t((bits & 4 ? 31 << 10 : 0) | (bits & 2 ? 31 << 5 : 0) | (bits & 1 ? 31 : 0));
            rows.insert(rows.end(), {uint8_t(pixel >> 8), uint8_t(pixel)});
            rgba.insert(rgba.end(), {uint8_t(bits & 4 ? 255 : 0), uint8_t(bits & 2 ? 255 : 0),
                                     uint8_t(bits & 1 ? 255 : 0), 255});
        }
        // Three 2-byte pixels make 6 bytes, and rows must end on a multiple of 4, so 2 bytes of
        // padding follow.
        rows.insert(rows.end(), {0, 0});
    }
    return {TagCode::DefineBitsLossless, 4, 3, 2, {}, rows, rgba};
}

// Format 5, 4 x 3 ARGB with the first byte 255.
LosslessImage TrueColour()
{
    ByteVector rows, rgba;
    for (int i = 0; i < 12; ++i) {
        const uint8_t r = uint8_t(i * 21), g = uint8_t(250 - i * 13), b = uint8_t(i * i);
        rows.insert(rows.end(), {255, r, g, b});
        rgba.insert(rgba.end(), {r, g, b, 255});
    }
    return {TagCode::DefineBitsLossless, 5, 4, 3, {}, rows, rgba};
}

// Format 5 with alpha, 6 x 4, stored premultiplied; alphas of 128 and more
// come back within 1, transparent pixels as 0.
LosslessImage Premultiplied()
{
    ByteVector rows, rgba;
    const uint8_t alphas[] = {255, 230, 200, 128, 0};
    for (int i = 0; i < 24; ++i) {
        const uint8_t a = alphas[i % 5];
        // Premultiplying by alpha 0 erases the colour, so the expected pixel must be black there
        // too, or no decoder could reproduce it.
        const uint8_t r = a ? uint8_t(i * 11) : 0, g = a ? uint8_t(255 - i * 7) : 0, b = a ? uint8_t(100 + i) : 0;
        rows.insert(rows.end(), {a, Premultiply(r, a), Premultiply(g, a), Premultiply(b, a)});
        rgba.insert(rgba.end(), {r, g, b, a});
    }
    return {TagCode::DefineBitsLossless2, 5, 6, 4, {}, rows, rgba};
}

// Format 3 with an RGBA colour table of 4 entries, stored premultiplied like
// 32-bit pixels, 5 x 2 (rows of 8 bytes); index 9 lies past the table.
LosslessImage AlphaColourMapped()
{
    const ByteVector straight = {255, 0, 0, 255, 0, 250, 0, 128, 0, 0, 0, 0, 200, 150, 100, 200};
    ByteVector table;
    for (size_t i = 0; i < straight.size(); i += 4) {
        const uint8_t a = straight[i + 3];
        table.insert(table.end(), {Premultiply(straight[i], a), Premultiply(straight[i + 1], a),
                                   Premultiply(straight[i + 2], a), a});
    }
    ByteVector rows, rgba;
    const uint8_t indices[] = {0, 1, 2, 3, 9, 3, 2, 1, 0, 1};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 8; ++x) rows.push_back(x < 5 ? indices[5 * y + x] : 0);
        for (int x = 0; x < 5; ++x) {
            const uint8_t index = indices[5 * y + x];
            // An index past this table shows as transparent black, where ColourMapped expects
            // opaque black because its table has no alpha.
            if (index < 4)
                rgba.insert(rgba.end(), straight.begin() + 4 * index, straight.begin() + 4 * index + 4);
            else
                rgba.insert(rgba.end(), {0, 0, 0, 0});
        }
    }
    return {TagCode::DefineBitsLossless2, 3, 5, 2, table, rows, rgba};
}

ByteVector AlphaPlane(uint32_t width, uint32_t height)
{
    ByteVector alpha;
    // Values wrap past 255: the last pixel of a 37 x 23 plane is 36 * 7 + 22 * 11 = 494, stored as
    // 238.
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) alpha.push_back(uint8_t(x * 7 + y * 11));
    return alpha;
}

} // namespace

std::vector<LosslessImage> LosslessImages()
{
    return {ColourMapped(), FifteenBit(), TrueColour(), Premultiplied(), AlphaColourMapped()};
}

JpegStreams SplitJpegTables(const ByteVector& jpeg)
{
    JpegStreams out{{0xFF, 0xD8}, {0xFF, 0xD8}};
    size_t p = 2;
    while (p + 4 <= jpeg.size() && jpeg[p] == 0xFF && jpeg[p + 1] != 0xDA) {
        // The length counts its own two bytes but not the marker: a stored 67 ends the segment at
        // p + 69. The minimum keeps a cut-off segment inside the input.
        const size_t end = std::min(jpeg.size(), p + 2 + (jpeg[p + 2] << 8 | jpeg[p + 3]));
        const bool table = jpeg[p + 1] == 0xDB || jpeg[p + 1] == 0xC4;
        ByteVector& to = table ? out.tables : out.image;
        to.insert(to.end(), jpeg.begin() + p, jpeg.begin() + end);
        p = end;
    }
    out.image.insert(out.image.end(), jpeg.begin() + p, jpeg.end());  // the scan and the end marker
    // Only the tables need an end marker added; the image stream took the input's own with the
    // copy above.
    out.tables.insert(out.tables.end(), {0xFF, 0xD9});
    return out;
}

ByteVector JpegImageBody(uint16_t id, const ByteVector& data)
{
    return Bytes().U16(id).Raw(data);
}

ByteVector JpegAlphaBody(uint16_t id, const ByteVector& image, const ByteVector& zlibAlpha,
                         std::optional<uint16_t> deblocking)
{
    Bytes body;
    // The length covers the image alone, without the deblocking field, because it tells a reader
    // where the alpha data begins after the image.
    body.U16(id).U32(uint32_t(image.size()));
    if (deblocking) body.U16(*deblocking);
    return body.Raw(image).Raw(zlibAlpha);
}

ByteVector LosslessBody(uint16_t id, uint8_t format, uint16_t width, uint16_t height, const ByteVector& table,
                        const ByteVector& rows, bool alphaTable, std::optional<uint8_t> storedTableSize)
{
    Bytes body;
    body.U16(id).U8(format).U16(width).U16(height);
    // A table of 21 bytes at 3 per colour stores 7 - 1 = 6, and one of 16 bytes with alpha stores
    // 4 - 1 = 3.
    if (format == 3) body.U8(storedTableSize.value_or(uint8_t(table.size() / (alphaTable ? 4 : 3) - 1)));
    ByteVector data = table;
    Append(data, rows);
    return body.Raw(Deflate(data));
}

BitmapShowcase BuildBitmapShowcase()
{
    SwfFixtureBuilder movie;
    movie.Version(10);
    BitmapShowcase out;
    uint16_t id = 0;
    for (LosslessImage& image : LosslessImages()) {
        const bool alpha = image.code == TagCode::DefineBitsLossless2;
        // Ids count up from 1 here and reach 5, and the records below use fixed ids from 6;
        // another lossless image would collide with them.
        movie.Tag(image.code,
                  LosslessBody(++id, image.format, image.width, image.height, image.table, image.rows, alpha));
        out.images.push_back({id, image.code, alpha ? "png" : "bmp", image.width, image.height, std::move(image.rgba),
                              {}, {}, {}});
    }

    const ByteVector jpeg = ImageFixture("jpeg-baseline.jpg");  // 37 x 23
    const JpegStreams streams = SplitJpegTables(jpeg);
    ByteVector tablesThenImage = streams.tables;
    Append(tablesThenImage, streams.image);
    movie.Tag(TagCode::DefineBitsJpeg2, JpegImageBody(6, tablesThenImage), true);
    out.images.push_back({6, TagCode::DefineBitsJpeg2, "jpg", 37, 23, {}, {}, jpeg, {}});

    const ByteVector alpha = AlphaPlane(37, 23);
    movie.Tag(TagCode::DefineBitsJpeg3, JpegAlphaBody(7, jpeg, Deflate(alpha)), true);
    out.images.push_back({7, TagCode::DefineBitsJpeg3, "png", 37, 23, {}, {}, jpeg, alpha});

    movie.Tag(TagCode::JpegTables, streams.tables, true);
    // Its stream has no quantisation or Huffman tables, so the JPEGTables record must come before
    // it in the movie.
    movie.Tag(TagCode::DefineBits, JpegImageBody(8, streams.image), true);
    out.images.push_back({8, TagCode::DefineBits, "jpg", 37, 23, {}, {}, jpeg, {}});

    movie.Tag(TagCode::DefineBitsJpeg4, JpegAlphaBody(9, jpeg, Deflate(alpha), 0x0100), true);
    out.images.push_back({9, TagCode::DefineBitsJpeg4, "png", 37, 23, {}, {}, jpeg, alpha});

    const ByteVector png = ImageFixture("rgba-8.png");  // 13 x 9
    movie.Tag(TagCode::DefineBitsJpeg2, JpegImageBody(10, png), true);
    out.images.push_back({10, TagCode::DefineBitsJpeg2, "png", 13, 9, {}, png, {}, {}});

    const ByteVector gif = ImageFixture("palette-16.gif");  // 13 x 9
    movie.Tag(TagCode::DefineBitsJpeg3, JpegAlphaBody(11, gif, {}), true);
    out.images.push_back({11, TagCode::DefineBitsJpeg3, "gif", 13, 9, {}, gif, {}, {}});

    ByteVector prefixed = {0xFF, 0xD9, 0xFF, 0xD8};
    Append(prefixed, jpeg);
    movie.Tag(TagCode::DefineBitsJpeg2, JpegImageBody(12, prefixed), true);
    // The expected file is the plain JPEG, without the four bytes put before it in the record.
    out.images.push_back({12, TagCode::DefineBitsJpeg2, "jpg", 37, 23, {}, jpeg, jpeg, {}});

    movie.ShowFrame().End();
    out.movie = movie.Fws();
    return out;
}

} // namespace test

} // namespace kvx
