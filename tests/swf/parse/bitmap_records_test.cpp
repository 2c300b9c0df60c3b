/*
 * Builds small movies in memory, parses them and checks what image records get at parse time
 * (size, sequence number, tag code, properties) and what DecodeBitmapTag later exports. The two
 * stages are tested apart because a record can have valid bounds and still fail to decode, as with
 * damaged pixels or a size over the limit. Decoding reads the movie's bytes again, so they must
 * still be loaded. Failures must name their cause and leave the output empty.
 */
#include "image_file_pixels.h"
#include "parsed_movie.h"

#include "support/bitmap_records.h"
#include "support/image_files.h"
#include "util/limits.h"

#include <gtest/gtest.h>

#include <numeric>

namespace kvx {

namespace {

using test::ByteVector;
using test::Bytes;
using test::ExpectNear;
using test::FileRgba;
using test::JpegRgb;
using test::ParsedMovie;
using test::SwfFixtureBuilder;

const CSWFTag* ById(const ParsedMovie& movie, uint16_t id)
{
    return movie.parse.GetRoot()->FindById(id, false);
}

// Bounds in twips, 20 to a pixel: Pixels(37, 23) is {0, 740, 0, 460}. The largest 16-bit size,
// 65535, gives 1,310,700 and fits easily.
kvx::TwipsRect Pixels(int32_t width, int32_t height)
{
    return {0, width * 20, 0, height * 20};
}

TEST(BitmapRecords, EveryKindOfImageGetsItsSizeAndExportsAsItsFile)
{
    const test::BitmapShowcase showcase = test::BuildBitmapShowcase();
    const ParsedMovie movie(showcase.movie);
    ASSERT_TRUE(movie.ok) << movie.parse.GetLoadError();
    for (const test::ShowcaseImage& image : showcase.images) {
        SCOPED_TRACE("image " + std::to_string(image.id));
        const CSWFTag* record = ById(movie, image.id);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->tagCode, image.code);
        EXPECT_EQ(record->bounds, Pixels(int32_t(image.width), int32_t(image.height)));

        ByteVector file;
        ImageFileType type{};
        std::string error;
        ASSERT_TRUE(movie.parse.DecodeBitmapTag(*record, file, type, &error)) << error;
        EXPECT_EQ(GetImageFileExtension(type), image.extension);
        // A showcase image fills in only the expectations that apply to it: exact file bytes, RGBA
        // pixels, or a source JPEG with or without alpha. An empty one is skipped.
        if (!image.file.empty()) {
            EXPECT_EQ(file, image.file) << "copied as stored";
        }
        // One step of difference per channel is allowed here, unlike in the exact comparisons
        // below.
        if (!image.rgba.empty()) ExpectNear(FileRgba(type, file), image.rgba, 1);
        if (image.jpeg.empty()) continue;
        const ByteVector rgb = JpegRgb(image.jpeg);
        if (image.alpha.empty()) {
            // Decoded pixels are compared and not bytes, because merging the tables can change the
            // file without changing the picture.
            EXPECT_EQ(JpegRgb(file), rgb) << "the same JPEG, tables merged";
            continue;
        }
        // A JPEG with separate alpha is exported with its colours divided by that alpha again, so
        // the source pixels alone would not match.
        EXPECT_EQ(FileRgba(type, file), test::UnpremultipliedRgba(rgb, image.alpha));
    }
}

TEST(BitmapRecords, ImagesShareOneCounter_JpegTablesCountApart_TheLastTablesServe)
{
    const ByteVector jpeg = test::ImageFixture("jpeg-baseline.jpg");
    const test::JpegStreams streams = test::SplitJpegTables(jpeg);
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::DefineBitsLossless, test::LosslessBody(1, 5, 2, 2, {}, ByteVector(16, 255)));
    // The first tables stream is only a start and an end marker. Image 3 has its tables split off,
    // and those are stored in the second record.
    movie.Tag(TagCode::JpegTables, {0xFF, 0xD8, 0xFF, 0xD9});
    movie.Tag(TagCode::DefineBitsJpeg2, test::JpegImageBody(2, jpeg), true);
    movie.Tag(TagCode::JpegTables, streams.tables, true);
    movie.Tag(TagCode::DefineBits, test::JpegImageBody(3, streams.image), true);
    movie.ShowFrame().End();
    const ParsedMovie parsed(movie.Fws());
    ASSERT_TRUE(parsed.ok);
    // The three images have different tag codes but number 0, 1, 2 together, and the tables
    // records between them leave no gaps.
    EXPECT_EQ(ById(parsed, 1)->sequence, 0);
    EXPECT_EQ(ById(parsed, 2)->sequence, 1);
    EXPECT_EQ(ById(parsed, 3)->sequence, 2);
    const CSWFTag* first = parsed.Record(TagCode::JpegTables);
    const CSWFTag* second = parsed.Record(TagCode::JpegTables, 1);
    // A second tables record implies a first, so this one check covers both pointers.
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->sequence, 0);
    EXPECT_EQ(second->sequence, 1);
    EXPECT_EQ(second->bounds, kvx::TwipsRect{});
    EXPECT_EQ(parsed.parse.GetJpegTablesRecord(), second);
    // The size is read although image 3 is stored without its tables.
    EXPECT_EQ(ById(parsed, 3)->bounds, Pixels(37, 23));
}

TEST(BitmapRecords, LosslessFieldsGiveBoundsAndProperties)
{
    using Properties = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* what;
        uint16_t code;
        ByteVector body;
        uint16_t code2;
        Properties properties;
    };
    // 256 colours of 3 bytes each. The property below says 255 because the record stores the count
    // less one.
    const ByteVector table256(256 * 3, 7);
    // Most bodies carry no pixels at all, so bounds and properties must come from the leading
    // fields. An unknown format still gets bounds, but no properties.
    const Case cases[] = {
        {"15-bit pixels in a DefineBitsLossless2 make a DefineBitsLossless", TagCode::DefineBitsLossless2,
         test::LosslessBody(1, 4, 30, 10, {}, {}), TagCode::DefineBitsLossless, {{"Byte Per Pixel", "2"}}},
        {"256 colours", TagCode::DefineBitsLossless, test::LosslessBody(1, 3, 30, 10, table256, {}), TagCode::DefineBitsLossless,
         {{"Byte Per Pixel", "1"}, {"Color Table Size", "255"}}},
        {"32-bit", TagCode::DefineBitsLossless2, test::LosslessBody(1, 5, 30, 10, {}, {}), TagCode::DefineBitsLossless2,
         {{"Byte Per Pixel", "4"}}},
        {"unknown format", TagCode::DefineBitsLossless, test::LosslessBody(1, 7, 30, 10, {}, {}), TagCode::DefineBitsLossless, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SwfFixtureBuilder movie;
        movie.Tag(c.code, c.body).ShowFrame().End();
        const ParsedMovie parsed(movie.Fws());
        const CSWFTag* record = ById(parsed, 1);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->tagCode, c.code2);
        EXPECT_EQ(record->bounds, Pixels(30, 10));
        // Copied into plain pairs so that names, values and their order are compared at once.
        Properties properties;
        for (const auto& p : record->Properties()) properties.emplace_back(p.name, p.value);
        EXPECT_EQ(properties, c.properties);
    }
}

TEST(BitmapRecords, JpegSizesComeFromTheHeaders_UndecodableImagesKeepBoundsZero)
{
    const ByteVector jpeg = test::ImageFixture("jpeg-baseline.jpg");
    const test::JpegStreams streams = test::SplitJpegTables(jpeg);
    SwfFixtureBuilder movie;
    // The alpha data unpacks to 3 bytes where 100 x 50 pixels would need 5000. The bounds are set
    // all the same, from the JPEG header alone.
    movie.Tag(TagCode::DefineBitsJpeg3, test::JpegAlphaBody(1, test::JpegClaimingSize(100, 50), test::Deflate({1, 2, 3})), true);
    movie.Tag(TagCode::DefineBits, test::JpegImageBody(2, streams.image), true);  // no tables in the movie
    movie.Tag(TagCode::DefineBitsJpeg2, test::JpegImageBody(3, ByteVector(40, 0x55)), true);
    movie.Tag(TagCode::DefineBitsJpeg2, test::JpegImageBody(4, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0}));
    movie.ShowFrame().End();
    const ParsedMovie parsed(movie.Fws());
    ASSERT_TRUE(parsed.ok);
    EXPECT_EQ(ById(parsed, 1)->bounds, Pixels(100, 50));
    // Image 2 has no tables to use, 3 is filler, and 4 is a PNG signature with nothing useful
    // behind it. Their records remain in the tree with zero bounds, so a bad image does not cost
    // the movie its other records.
    for (const uint16_t id : {2, 3, 4}) EXPECT_EQ(ById(parsed, id)->bounds, kvx::TwipsRect{}) << id;
}

TEST(DecodeBitmapTag, FailsWithWhereAndWhy_AndWritesNothing)
{
    // A well-framed stream that holds a quantisation table but no picture, so record 6 cannot
    // stand on its own.
    const ByteVector tablesOnly = {0xFF, 0xD8, 0xFF, 0xDB, 0, 3, 0, 0xFF, 0xD9};
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::DefineBitsJpeg2, test::JpegImageBody(5, ByteVector(40, 0x55)));                       // 5
    movie.Tag(TagCode::DefineBits, test::JpegImageBody(6, tablesOnly));                                       // 6
    // Format 5 and a 2 x 2 size are valid; only the compressed data after them is bad, which makes
    // the error come from unpacking.
    movie.Tag(TagCode::DefineBitsLossless, Bytes().U16(7).U8(5).U16(2).U16(2).Raw({0x78, 0x9C, 0xFF, 0xFF}));  // 7
    movie.Tag(TagCode::DefineBitsLossless2, test::LosslessBody(8, 9, 2, 2, {}, {}));                          // 8
    movie.Tag(TagCode::DefineBitsJpeg3, test::JpegAlphaBody(9, ByteVector(40, 0x55), {}), true);              // 9
    movie.Tag(TagCode::DefineBitsJpeg2, test::JpegImageBody(10, {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}));  // 10
    // Has an id like the images, so the lookup finds it and the refusal has to come from the
    // decoder.
    movie.Tag(87, Bytes().U16(11).U32(0));  // binary data
    movie.ShowFrame().End();
    const ParsedMovie parsed(movie.Fws());
    ASSERT_TRUE(parsed.ok);
    // Record 5 checks the "where" part, tag name, id and offset; the others check the reason. The
    // text is searched for, not compared whole, so the rest of the message may change.
    const struct {
        uint16_t id;
        const char* error;
    } cases[] = {
        {5, "DefineBitsJPEG2 5 at 0x"},
        {6, "no JPEG image, and the movie has no JPEG tables"},
        {7, "zlib data damaged"},
        {8, "unknown bitmap format 9"},
        {9, "no JPEG data"},
        {10, "damaged gif data"},
        {11, "not an image record"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const CSWFTag* record = ById(parsed, c.id);
        ASSERT_NE(record, nullptr);
        // The leftover byte must be gone after a failure, so a caller cannot take old content for
        // an image.
        ByteVector file = {1};
        ImageFileType type{};
        std::string error;
        EXPECT_FALSE(parsed.parse.DecodeBitmapTag(*record, file, type, &error));
        EXPECT_TRUE(file.empty());
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(DecodeBitmapTag, NeedsTheMovieBytes)
{
    const test::BitmapShowcase showcase = test::BuildBitmapShowcase();
    const test::MovieFile file(showcase.movie);
    CMySWFParse parse;
    // Parses but does not keep the movie's bytes. The record tree survives, so the lookup works
    // and only decoding fails.
    ASSERT_TRUE(parse.ParseAndRelease(file.path()));
    const CSWFTag* record = parse.GetRoot()->FindById(1, false);
    ASSERT_NE(record, nullptr);
    ByteVector out;
    ImageFileType type{};
    std::string error;
    EXPECT_FALSE(parse.DecodeBitmapTag(*record, out, type, &error));
    EXPECT_NE(error.find("not loaded"), std::string::npos) << error;
}

// The stray marker pair is read as swapped without touching the bytes other
// readers of the movie see.
TEST(DecodeBitmapTag, LeavesTheMovieBufferUnchanged)
{
    const test::BitmapShowcase showcase = test::BuildBitmapShowcase();
    const ParsedMovie parsed(showcase.movie);
    ASSERT_TRUE(parsed.ok);
    // A made-up record that starts at 0 and spans the whole movie, which lets GetRecordBytes
    // return all of it.
    const CSWFTag whole(0, 0, 0, 0, parsed.parse.GetMovieSize());
    const auto bytes = parsed.parse.GetRecordBytes(whole);
    ASSERT_EQ(bytes.size(), showcase.movie.size());
    // Multiplying by 31 makes the sum depend on order: bytes 1, 2 give 33 while 2, 1 give 63. A
    // plain sum would miss swapped markers, the very change looked for. Overflow wraps, as
    // unsigned arithmetic does.
    const auto sum = [&] { return std::accumulate(bytes.begin(), bytes.end(), uint64_t{0}, [](uint64_t s, uint8_t b) {
                                return s * 31 + b;
                            }); };
    const uint64_t before = sum();
    const CSWFTag* prefixed = ById(parsed, 12);
    // Makes sure that record 12 really starts with the stray pair: two bytes of id, then FF D9.
    // Without it the test would prove nothing.
    ASSERT_EQ(parsed.parse.GetRecordBody(*prefixed)[3], 0xD9);
    ByteVector out;
    ImageFileType type{};
    ASSERT_TRUE(parsed.parse.DecodeBitmapTag(*prefixed, out, type));
    EXPECT_EQ(sum(), before);
    // Compares with the source as well, in case parsing had changed the bytes before the first
    // sum. The size check above keeps this from reading past the end.
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), showcase.movie.begin()));
}

TEST(DecodeBitmapTag, AnImageBeyondThePixelLimitFailsBeforeItsPixelsAreMade)
{
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::DefineBitsLossless2, test::LosslessBody(1, 5, 65535, 65535, {}, {}));
    movie.ShowFrame().End();
    const ParsedMovie parsed(movie.Fws());
    ASSERT_TRUE(parsed.ok);
    // Parsing accepts the size; only decoding refuses it.
    EXPECT_EQ(parsed.Record(TagCode::DefineBitsLossless2)->bounds, Pixels(65535, 65535));
    ByteVector out;
    ImageFileType type{};
    std::string error;
    // The pixels would take about 17 GB. The body holds none, so an error about the limit, not
    // about missing data, shows that the size is checked first.
    EXPECT_FALSE(parsed.parse.DecodeBitmapTag(*ById(parsed, 1), out, type, &error));
    EXPECT_NE(error.find("pixel limit"), std::string::npos) << error;
}

} // namespace

} // namespace kvx
