/*
 * Checks how bitmap tag bodies are read into records and written back. Hand-made bodies pin down
 * each layout, including cut ones, and ReadBitmapRecord is tested for picking the right kind by
 * tag code. The last test then takes each top-level image of real movies through the same path:
 * body to record, record to bytes, bytes against the body. Image, alpha and pixel data pass
 * through as plain bytes, so nothing here unpacks them.
 */
#include "swf/records/bitmaps.h"

#include "swf/records/tag_code.h"

#include "../parse/parsed_movie.h"
#include "read_cases.h"
#include "round_trip.h"
#include "support/bitmap_records.h"

#include <optional>

namespace kvx {

namespace {

using namespace kvx;
using test::ByteVector;
using test::RoundTripCase;
using test::ExpectBodyReads;

// Tests with these values only compare the runs of bytes, to see where each starts and stops.
const ByteVector kJpeg = {0xFF, 0xD8, 0x01, 0xFF, 0xD9};
const ByteVector kAlpha = {0x78, 0x9C, 0x03, 0x00};
const ByteVector kZlib = {0x78, 0x9C, 0x63, 0x00, 0x00};

TEST(BitmapValues, JpegRecordsRoundTrip)
{
    // The id is stored low byte first, so 0x1234 becomes 34 12. The image has no length of its own
    // and runs to the end of the body, which may leave it empty.
    test::ExpectRoundTrips<DefineBitsJpeg2Record>(
        {
            {"jpeg", 6, {7, kJpeg}, {0x07, 0x00, 0xFF, 0xD8, 0x01, 0xFF, 0xD9}},
            {"no image data", 6, {0x1234, {}}, {0x34, 0x12}},
        },
        [](RecordReader& in, uint8_t) { return ReadDefineBitsJpeg2(in); },
        [](FBitStream& out, const DefineBitsJpeg2Record& r, uint8_t) { WriteDefineBitsJpeg2(out, r); });

    // The 32-bit number after the id is the length of the image and so the place where alpha
    // starts. At 5 it splits the data right after kJpeg; with nothing beyond, alpha is empty.
    test::ExpectRoundTrips<DefineBitsJpeg3Record>(
        {
            {"image, then alpha", 8, {1, 5, kJpeg, kAlpha},
             {0x01, 0x00, 0x05, 0x00, 0x00, 0x00, 0xFF, 0xD8, 0x01, 0xFF, 0xD9, 0x78, 0x9C, 0x03, 0x00}},
            {"no alpha data", 8, {2, 5, kJpeg, {}}, {0x02, 0x00, 0x05, 0x00, 0x00, 0x00, 0xFF, 0xD8, 0x01, 0xFF, 0xD9}},
        },
        [](RecordReader& in, uint8_t) { return ReadDefineBitsJpeg3(in); },
        [](FBitStream& out, const DefineBitsJpeg3Record& r, uint8_t) { WriteDefineBitsJpeg3(out, r); });
}

// DefineBitsLossless and DefineBitsLossless2 share the layout; only the
// colour-mapped format stores a colour-table size.
TEST(BitmapValues, LosslessRecordsRoundTrip)
{
    // The table size is stored less one, so 15 means 16 colours. Format 3 alone has that byte:
    // reading it for another format would swallow the first byte of the pixel data. An unknown
    // format such as 9 still gives a record.
    test::ExpectRoundTrips<DefineBitsLosslessRecord>(
        {
            {"colour-mapped, 16 colours", 6, {1, 3, 5, 2, 15, kZlib},
             {0x01, 0x00, 0x03, 0x05, 0x00, 0x02, 0x00, 0x0F, 0x78, 0x9C, 0x63, 0x00, 0x00}},
            {"15-bit", 6, {2, 4, 300, 1, 0, kZlib},
             {0x02, 0x00, 0x04, 0x2C, 0x01, 0x01, 0x00, 0x78, 0x9C, 0x63, 0x00, 0x00}},
            {"32-bit", 8, {3, 5, 1, 65535, 0, kZlib},
             {0x03, 0x00, 0x05, 0x01, 0x00, 0xFF, 0xFF, 0x78, 0x9C, 0x63, 0x00, 0x00}},
            {"a format no image has", 8, {4, 9, 1, 1, 0, {}}, {0x04, 0x00, 0x09, 0x01, 0x00, 0x01, 0x00}},
        },
        [](RecordReader& in, uint8_t) { return ReadDefineBitsLossless(in); },
        [](FBitStream& out, const DefineBitsLosslessRecord& r, uint8_t) { WriteDefineBitsLossless(out, r); });
}

// The movie writer's own images sit between an empty JPEG stream and an end
// marker; read back, the markers are part of the image data.
TEST(BitmapValues, FramedImagesReadBackWithTheirMarkers)
{
    const ByteVector framed = {0xFF, 0xD8, 0xFF, 0xD9, 0xFF, 0xD8, 0x01, 0xFF, 0xD9, 0xFF, 0xD9};
    FBitStream jpeg2;
    // The last argument asks for the markers around the image: four bytes before it and two after,
    // which turns 5 bytes into 11.
    WriteDefineBitsJpeg2(jpeg2, {9, kJpeg}, true);
    const ByteVector jpeg2Bytes = jpeg2.TakeBytes();
    RecordReader in2(jpeg2Bytes);
    EXPECT_TRUE(ReadDefineBitsJpeg2(in2) == (DefineBitsJpeg2Record{9, framed}));

    FBitStream jpeg3;
    // The length must include the marker bytes. With the bare 5, the reader would end the image
    // too early and hand the rest of it to alpha.
    const uint32_t imageLength = uint32_t(kJpeg.size()) + kJpegFrameBytes;
    WriteDefineBitsJpeg3(jpeg3, {9, imageLength, kJpeg, kAlpha}, true);
    const ByteVector jpeg3Bytes = jpeg3.TakeBytes();
    RecordReader in3(jpeg3Bytes);
    EXPECT_TRUE(ReadDefineBitsJpeg3(in3) == (DefineBitsJpeg3Record{9, imageLength, framed, kAlpha}));
    EXPECT_TRUE(in3.AtEnd() && !in3.Overran());
}

TEST(BitmapValues, RecordsWithoutAWriterRead)
{
    // The closing bool of each case says whether the reader is expected to run past the end; an
    // empty table body does not.
    ExpectBodyReads<JpegTablesRecord>({{"tables", kJpeg, {kJpeg}, false}, {"empty", {}, {}, false}}, ReadJpegTables);
    ExpectBodyReads<DefineBitsRecord>({{"jpeg", {0x05, 0x00, 0xFF, 0xD8, 0x01, 0xFF, 0xD9}, {5, kJpeg}, false}},
                                  ReadDefineBits);
    // The deblocking value sits between the alpha offset and the image, and the offset counts from
    // after it: 5 still covers just kJpeg. The bytes 80 01 read as 0x0180.
    ExpectBodyReads<DefineBitsJpeg4Record>(
        {{"image, deblocking, alpha",
          {0x06, 0x00, 0x05, 0x00, 0x00, 0x00, 0x80, 0x01, 0xFF, 0xD8, 0x01, 0xFF, 0xD9, 0x78, 0x9C, 0x03, 0x00},
          {6, 5, 0x0180, kJpeg, kAlpha},
          false}},
        ReadDefineBitsJpeg4);
}

// Fields past the end read as 0, views hold what the body has, and half an
// id is no id.
TEST(BitmapValues, CutAndHostileBodiesReadZerosAndStopAtTheEnd)
{
    // The one byte present is 5, yet the id is 0. Other fields keep the part that is there: a cut
    // alpha offset of 03 reads as 3 and a cut height of 02 as 2.
    ExpectBodyReads<DefineBitsRecord>({{"half an id", {0x05}, {0, {}}, true}}, ReadDefineBits);
    ExpectBodyReads<DefineBitsJpeg2Record>({{"no id", {}, {0, {}}, true}}, ReadDefineBitsJpeg2);
    // An offset of 0xFFFFFFFF is kept in the record as stated, but the image stops at the end of
    // the body, alpha is empty and the overrun is reported.
    ExpectBodyReads<DefineBitsJpeg3Record>(
        {
            {"alpha offset past the end", {0x01, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xD8, 0x01, 0xFF, 0xD9},
             {1, 0xFFFFFFFF, kJpeg, {}}, true},
            {"cut in the alpha offset", {0x01, 0x00, 0x03}, {1, 3, {}, {}}, true},
        },
        ReadDefineBitsJpeg3);
    ExpectBodyReads<DefineBitsJpeg4Record>(
        {{"cut in the deblocking value", {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80}, {1, 0, 0x80, {}, {}}, true}},
        ReadDefineBitsJpeg4);
    // In the first case only the table size is missing. It reads as 0, and the fields before it
    // stay valid.
    ExpectBodyReads<DefineBitsLosslessRecord>(
        {
            {"colour-mapped, cut before the table size", {0x01, 0x00, 0x03, 0x05, 0x00, 0x02, 0x00},
             {1, 3, 5, 2, 0, {}}, true},
            {"cut in the height", {0x01, 0x00, 0x05, 0x05, 0x00, 0x02}, {1, 5, 5, 2, 0, {}}, true},
        },
        ReadDefineBitsLossless);
}

TEST(BitmapValues, EachImageCodeReadsItsOwnKind_OtherCodesNone)
{
    // One body serves for every code: its id is 0x2A, or 42, and the rest means something else in
    // each layout. As an alpha offset it points far past the end, and a record still comes back,
    // so having a value does not mean that the body was whole.
    const ByteVector body = {0x2A, 0x00, 0x05, 0x05, 0x00, 0x02, 0x00};
    const struct {
        uint16_t code;
        // The index of the record's type within the variant, so the order of the variant's types
        // matters here. Both lossless codes share index 4.
        size_t kind;
    } cases[] = {
        {TagCode::DefineBits, 0},     {TagCode::DefineBitsJpeg2, 1},     {TagCode::DefineBitsJpeg3, 2},
        {TagCode::DefineBitsJpeg4, 3}, {TagCode::DefineBitsLossless, 4}, {TagCode::DefineBitsLossless2, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        RecordReader in(body);
        const std::optional<BitmapRecord> record = ReadBitmapRecord(c.code, in);
        ASSERT_TRUE(record.has_value());
        EXPECT_EQ(record->index(), c.kind);
        EXPECT_EQ(std::visit([](const auto& r) { return r.id; }, *record), 42);
    }
    // JpegTables is no image of its own and has no id. For such codes the reader must stay at 0,
    // so that a caller can still read the body in another way.
    for (const uint16_t code : {TagCode::JpegTables, TagCode::DefineShape, TagCode::DefineBinaryData}) {
        RecordReader in(body);
        EXPECT_FALSE(ReadBitmapRecord(code, in).has_value()) << code;
        EXPECT_EQ(in.Position(), 0u);
    }
}

// The body written back from its value, for the kinds the writer has.
std::optional<ByteVector> WrittenBack(const BitmapRecord& record)
{
    // The framing argument is left out: markers found in a movie are already part of the image
    // data that was read, and adding them again would change the bytes.
    FBitStream out;
    if (const auto* jpeg2 = std::get_if<DefineBitsJpeg2Record>(&record))
        WriteDefineBitsJpeg2(out, *jpeg2);
    else if (const auto* jpeg3 = std::get_if<DefineBitsJpeg3Record>(&record))
        WriteDefineBitsJpeg3(out, *jpeg3);
    else if (const auto* lossless = std::get_if<DefineBitsLosslessRecord>(&record))
        WriteDefineBitsLossless(out, *lossless);
    else
        return std::nullopt;
    return out.TakeBytes();
}

// Every image of the real movies and of the movie holding every kind is
// read whole, and written back to its own bytes where the writer has its kind.
TEST(BitmapValues, EveryImageOfTheMoviesReadsWhole_AndWritesBackToItsBytes)
{
    size_t images = 0, written = 0;
    const auto check = [&](const CSWFParse& parse) {
        for (const CSWFTag* record : parse.GetRoot()->Children()) {
            SCOPED_TRACE(record->FormatLabel(true, false));
            const auto body = parse.GetRecordBody(*record);
            RecordReader in(body);
            const std::optional<BitmapRecord> image = ReadBitmapRecord(record->tagCode, in);
            // Other tags are passed over, so the check can run on any movie.
            if (!image) continue;
            ++images;
            // Both halves are needed: AtEnd shows that no bytes were left over, and Overran that
            // none were missing.
            EXPECT_TRUE(in.AtEnd() && !in.Overran());
            // A kind without a writer gives no value and is only checked for reading, which is why
            // images and written are counted apart.
            if (const auto again = WrittenBack(*image)) {
                ++written;
                EXPECT_TRUE(std::ranges::equal(*again, body));
            }
        }
    };
    const test::ParsedMovie showcase(test::BuildBitmapShowcase().movie);
    ASSERT_TRUE(showcase.ok);
    check(showcase.parse);
    for (const auto& path : test::CorpusMovies()) {
        SCOPED_TRACE(path.filename().string());
        CMySWFParse parse;
        // A movie that does not parse is skipped without failing the test.
        if (parse.ParseFile(path.string(), false)) check(parse);  // not LZMA, see the walk's corpus test
    }
    // These floors keep the test from passing when the corpus is absent or few of its movies
    // parse, since the loops above would then check next to nothing.
    EXPECT_GT(images, 100u);
    EXPECT_GT(written, 100u);
}

} // namespace

} // namespace kvx
