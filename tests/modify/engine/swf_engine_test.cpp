// The model-to-SWF engine: every shape of the real movies read into the
// model and written again, and the conversions shown on small models.
#include "modify/engine/swf_engine.h"
#include "modify/engine/replace_payload.h"

#include "model/image/image.h"
#include "model/image/image_record.h"
#include "model/object/data_keeper.h"
#include "model/shape/shape.h"
#include "model/shape/shape_parser.h"
#include "model/text/font.h"
#include "model/text/text.h"
#include "support/fixtures.h"
#include "swf/parse/swf_parse.h"
#include "swf/parse/swf_tag.h"
#include "swf/records/bit_stream.h"
#include "swf/records/define_shape.h"
#include "swf/records/edit_text.h"
#include "swf/records/font_records.h"
#include "swf/records/record_reader.h"
#include "swf/write/basic_records.h"
#include "swf/write/bitmap_tags.h"
#include "swf/write/fill_styles.h"
#include "swf/write/line_styles.h"
#include "swf/write/shape_records.h"
#include "swf/write/movie_writer.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using test::ByteVector;

// The tag code selects the version because the body does not carry it, and the version decides how
// bounds and styles are laid out. Passing the code of another shape tag would misread the bytes
// from there on.
kvx::DefineShapeRecord ReadShapeBody(const ByteVector& body, uint16_t code)
{
    kvx::RecordReader in(body);
    return kvx::ReadDefineShape(in, kvx::DefineShapeVersion(code));
}

// The engine moves the styles of a shape with bitmaps into a first style
// change; put them back where the source had them.
std::string Describe(const kvx::FillStyle& f)
{
    // snprintf stops at the end of the buffer, so an unusually long style shortens the failure
    // text instead of overrunning it.
    char text[200];
    std::snprintf(text, sizeof text, "type %02X colour %08X matrix %d %d %d %d %d %d bitmap %u grad %u/%u/%d n%zu",
                  f.type, f.color, f.matrix.scaleX, f.matrix.scaleY, f.matrix.rotateSkew0, f.matrix.rotateSkew1,
                  f.matrix.translateX, f.matrix.translateY, f.bitmapId, f.gradient.spreadMode,
                  f.gradient.interpolationMode, f.gradient.focalPoint, f.gradient.records.size());
    return text;
}

std::string Describe(const kvx::ShapeStyles& styles)
{
    // One line per fill and then one per line style, both in index order, so the two listings a
    // failed comparison prints can be matched line by line.
    std::string text;
    for (const auto& f : styles.fillStyles) text += Describe(f) + "\n";
    for (const auto& l : styles.lineStyles) {
        char line[200];
        // A missing miter limit prints as -1, and the last number only tells whether the line has
        // a fill of its own, not which one.
        std::snprintf(line, sizeof line, "line %u %08X caps %u %u join %u %d%d%d%d miter %d fill %d\n", l.width,
                      l.color, l.stroke.startCap, l.stroke.endCap, l.stroke.join, l.stroke.noHScale,
                      l.stroke.noVScale, l.stroke.pixelHinting, l.stroke.noClose,
                      l.stroke.miterLimit.value_or(-1), l.fill.has_value());
        text += line;
    }
    return text;
}

// Undoes the move of the styles in place: the style lists and index sizes of the first record
// become those of the shape, and the record is dropped. With no records, or another kind of first
// record, the shape stays as it is.
void FoldLeadingStyles(kvx::DefineShapeRecord& shape)
{
    auto& records = shape.shape.shape.records;
    if (records.empty()) return;
    auto* change = std::get_if<kvx::StyleChangeRecord>(&records.front());
    // The record is erased as a whole, so a move or a selected style in it would be lost. Only a
    // change that carries new styles and nothing else may be folded.
    if (!change || !change->newStyles || change->moveTo || change->fillStyle0 || change->fillStyle1 ||
        change->lineStyle)
        return;
    // Copy everything out before the erase below, since `change` points into `records` and dangles
    // once the first element is gone.
    shape.shape.styles = *change->newStyles;
    shape.shape.shape.fillBits = change->newFillBits;
    shape.shape.shape.lineBits = change->newLineBits;
    records.erase(records.begin());
}

// Index bit sizes are the writer's choice: any size that holds the indexes will do.
void ClearIndexBits(kvx::DefineShapeRecord& shape)
{
    shape.shape.shape.fillBits = shape.shape.shape.lineBits = 0;
    // Style changes with new styles carry index sizes of their own, which the comparison of
    // records would otherwise see as differences.
    for (auto& record : shape.shape.shape.records)
        if (auto* change = std::get_if<kvx::StyleChangeRecord>(&record)) change->newFillBits = change->newLineBits = 0;
}

// Each top-level shape is parsed into the model, written, and both bodies are read back as records
// and compared field by field. Comparing bytes would fail on the id, the index sizes and the moved
// styles alone. Movies and shapes that do not parse are passed over.
TEST(SwfEngine, EveryShapeOfTheRealMoviesComesBackWithItsStylesAndRecords)
{
    int shapes = 0;
    for (const auto& path : test::CorpusMovies()) {
        // Declared first and therefore destroyed last, after the parser, images and shapes made
        // for this movie.
        ModelRun run;
        CSWFParse parse;
        if (!parse.ParseFile(path.string(), false)) continue;
        for (const CSWFTag* record : parse.MovieRoot()->Children()) {
            if (record->GetCategory() != ResourceCategory::Shape) continue;
            const auto bytes = parse.GetRecordBytes(*record);
            zelShapeParser parser;
            // Owns the images, of which the parser receives plain pointers only. It is declared
            // before the shape so that the images outlive it, and it is filled before ParseShape
            // runs.
            std::vector<std::unique_ptr<zelImage>> images;
            for (const CSWFTag* child : record->Children()) {
                if (child->GetCategory() != ResourceCategory::Image) continue;
                images.push_back(MakeImageFromRecord(parse, *child));
                parser.AddImage(child->characterId, images.back().get());
            }
            zelShape shape;
            if (parser.ParseShape(bytes, shape) != ShapeParsed) continue;
            FMovieWriter writer;
            ASSERT_NE(zelSWFEngine::BuildDefineShape(writer, shape), 0);
            const auto written = WrittenTags(writer);
            // The images already have ids from the movie, so the engine emits none of them and the
            // shape is the only tag.
            ASSERT_EQ(written.size(), 1u) << path;

            const ByteVector body(parse.GetRecordBody(*record).begin(), parse.GetRecordBody(*record).end());
            kvx::DefineShapeRecord before = ReadShapeBody(body, record->tagCode);
            kvx::DefineShapeRecord after = ReadShapeBody(written[0].body, written[0].code);
            const std::string where = path.filename().string() + " " + record->FormatLabel(true, false);
            // A DefineShape (2) that uses images comes back as DefineShape2 (22), because its
            // styles now sit in a style change, which tag 2 cannot hold. Other codes stay, so 32
            // with a bitmap is still 32.
            EXPECT_EQ(written[0].code, record->tagCode == 2 && zelSWFEngine::UsesImages(shape) ? 22 : record->tagCode)
                << where;
            FoldLeadingStyles(after);
            ClearIndexBits(before);
            ClearIndexBits(after);
            after.id = before.id;
            after.version = before.version;
            EXPECT_EQ(after.shape.styles, before.shape.styles)
                << where << "\n" << Describe(after.shape.styles) << "---\n" << Describe(before.shape.styles);
            EXPECT_EQ(after.shape.shape.records, before.shape.shape.records) << where;
            EXPECT_EQ(after.bounds, before.bounds) << where;
            EXPECT_EQ(after.edgeBounds, before.edgeBounds) << where;
            EXPECT_EQ(after.usesNonScalingStrokes, before.usesNonScalingStrokes) << where;
            EXPECT_EQ(after.usesScalingStrokes, before.usesScalingStrokes) << where;
            EXPECT_EQ(after.usesFillWindingRule, before.usesFillWindingRule) << where;
            ++shapes;
        }
    }
    // Keeps the test from passing when the corpus is empty or nothing in it could be parsed.
    EXPECT_GT(shapes, 0);
}

TEST(SwfEngine, MatrixIsWrittenWithOnlyThePartsItNeeds)
{
    struct Case {
        zelMatrix matrix;
        bool hasScale, hasRotate;
        int32_t scaleX, skew0;
    };
    // Scale and skew become 16.16 fixed point: 0.5 * 65536 = 32768 and -0.25 * 65536 = -16384. A
    // scale of 1 on both axes needs no scale part, but 1 and 2 together do, although scaleX alone
    // is then still 0x10000.
    const Case cases[] = {
        {zelMatrix(), false, false, 0x10000, 0},
        {zelMatrix(0.5f, 0.5f, 0, 0, 10, 20), true, false, 32768, 0},
        {zelMatrix(1, 1, -0.25f, 0, 0, 0), false, true, 0x10000, -16384},
        {zelMatrix(1, 2, 0, 0, 0, 0), true, false, 0x10000, 0},
    };
    for (const Case& c : cases) {
        const FMatrix m = zelSWFEngine::MakeMatrix(c.matrix);
        EXPECT_EQ(m.HasScale(), c.hasScale);
        EXPECT_EQ(m.HasRotate(), c.hasRotate);
        EXPECT_EQ(m.Value().scaleX, c.scaleX);
        EXPECT_EQ(m.Value().rotateSkew0, c.skew0);
        // The translation goes over without the fixed-point factor: 10 stays 10.
        EXPECT_EQ(m.Value().translateX, c.matrix.translateX);
    }
}

// A 2 x 2 PNG image without an id, for the engine to emit.
std::unique_ptr<zelImage> PngImage()
{
    // Made through a one-record movie of a lossless bitmap.
    FMovieWriter writer;
    // Four pixels of four bytes each, which makes the 16 bytes.
    const uint8_t pixels[16] = {255, 1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12};
    writer.AddTag(std::make_unique<FDTDefineBitsLossless2>(writer, 5, 2, 2, std::span<const uint8_t>(), 0, pixels));
    FBitStream out;
    // The ASSERT macros return without a value, so a function that returns something has to use
    // EXPECT.
    EXPECT_TRUE(writer.BuildMovie(out, 0, 100, 0, 100, 12, 8, false));
    const ByteVector movie = out.TakeBytes();
    CSWFParse parse;
    EXPECT_TRUE(parse.ParseBytes(movie, false));
    // The bitmap was the only tag added, so it is the first child of the root.
    auto image = MakeImageFromRecord(parse, *parse.MovieRoot()->Children().front());
    // The image came back with the id of its record. With 0 it counts as not yet written, and
    // BuildDefineShape emits it and stores a new id here.
    image->characterId = 0;
    return image;
}

// The fill keeps only a pointer to the image, which stays the caller's and has to outlive the
// fill.
std::unique_ptr<zelFillStyle> Fill(int32_t type, zelImage* image = nullptr, zelColor color = {})
{
    auto fill = std::make_unique<zelFillStyle>();
    fill->type = type;
    fill->bitmap = image;
    fill->color = color;
    return fill;
}

TEST(SwfEngine, UnsmoothedBitmapFillsKeepTheirType)
{
    zelImage image;
    // MakeFillStyle is given no writer and so cannot emit the image; the id has to be there
    // beforehand.
    image.characterId = 9;
    const std::pair<int32_t, uint8_t> cases[] = {{FillRepeatingBitmap, 0x40},
                                                 {FillClippedBitmap, 0x41},
                                                 {FillRepeatingBitmapUnsmoothed, 0x42},
                                                 {FillClippedBitmapUnsmoothed, 0x43}};
    for (const auto& [type, swfType] : cases) {
        FBitStream out;
        zelSWFEngine::MakeFillStyle(*Fill(type, &image), false, false)->Write(out);
        const ByteVector bytes = out.TakeBytes();
        // A bitmap fill starts with its type byte, followed by the image id with the low byte
        // first, so 9 is written as 09 00. Three bytes are the least that can be checked.
        ASSERT_GE(bytes.size(), 3u);
        EXPECT_EQ(bytes[0], swfType);
        EXPECT_EQ(bytes[1] | bytes[2] << 8, 9);
    }
    // A bitmap fill without an image still needs an id in its place and gets 0xFFFF, not 0.
    FBitStream none;
    zelSWFEngine::MakeFillStyle(*Fill(FillRepeatingBitmap), false, false)->Write(none);
    const ByteVector bytes = none.TakeBytes();
    EXPECT_EQ(bytes[1] | bytes[2] << 8, 0xFFFF);
}

TEST(SwfEngine, ShapeWithImagesCarriesItsStylesInAFirstStyleChangeAfterTheImage)
{
    ModelRun run;
    for (const bool alpha : {false, true}) {
        auto image = PngImage();
        zelShape shape;
        shape.bounds.Set(0, 0, 100, 100);
        shape.fillStyles.push_back(Fill(FillClippedBitmap, image.get()));
        shape.fillStyles.push_back(Fill(FillSolid, nullptr, zelColor(1, 2, 3, alpha ? 128 : 255)));
        auto change = std::make_unique<zelShapeRecordChange>();
        // Style indexes count from 1, with 0 for no fill, so this selects the bitmap fill. The
        // state flag says that the record sets this side at all.
        change->stateFillStyle1 = 1;
        change->fillStyle1 = 1;
        shape.records.push_back(std::move(change));
        shape.records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(100, 0));

        FMovieWriter writer;
        const uint16_t shapeId = zelSWFEngine::BuildDefineShape(writer, shape);
        const auto tags = WrittenTags(writer);
        // The image has no id yet, so it is emitted too, and it comes first because a definition
        // has to precede the shape that names it.
        ASSERT_EQ(tags.size(), 2u);
        EXPECT_EQ(tags[0].code, 36);
        // The id fills the first two bytes of the body, low byte first. The engine has put the
        // same number into the image, which had 0 before.
        EXPECT_EQ(image->characterId, tags[0].body[0] | tags[0].body[1] << 8);
        // New styles in a record need DefineShape2; alpha needs 3.
        EXPECT_EQ(tags[1].code, alpha ? 32 : 22);
        const auto written = ReadShapeBody(tags[1].body, tags[1].code);
        EXPECT_EQ(written.id, shapeId);
        // The lists of the shape itself stay empty and both fills, the bitmap and the solid one,
        // travel in the first record. This is the arrangement FoldLeadingStyles reverses.
        EXPECT_TRUE(written.shape.styles.fillStyles.empty());
        ASSERT_FALSE(written.shape.shape.records.empty());
        const auto& first = std::get<kvx::StyleChangeRecord>(written.shape.shape.records.front());
        ASSERT_TRUE(first.newStyles);
        ASSERT_EQ(first.newStyles->fillStyles.size(), 2u);
        EXPECT_EQ(first.newStyles->fillStyles[0].bitmapId, image->characterId);
    }
}

TEST(SwfEngine, LineStyleWithoutScalingSetsTheNonScalingStrokeFlag)
{
    zelShape shape;
    // Only DefineShape4 (83) has the two stroke flags, so the shape has to be written under that
    // code.
    shape.tagCode = 83;
    for (const uint8_t flags : {uint8_t(3), uint8_t(0)}) {
        auto line = std::make_unique<zelLineStyle>();
        line->width = 20;
        line->scaleFlags = flags;
        // The shape lives across the loop and gathers its lines. The first pass writes one line
        // with flags 3, the second writes that line and one with flags 0. The non-scaling flag is
        // therefore set both times, and the scaling flag only in the second pass.
        shape.lineStyles.push_back(std::move(line));
        FMovieWriter writer;
        zelSWFEngine::BuildDefineShape(writer, shape);
        const auto written = ReadShapeBody(WrittenTags(writer)[0].body, 83);
        EXPECT_TRUE(written.usesNonScalingStrokes);
        EXPECT_EQ(written.usesScalingStrokes, flags == 0);
    }
}

TEST(SwfEngine, FontWritesItsCodesInAscendingOrderAndTextsFollowIt)
{
    ModelRun run;
    zelFont font("DejaVu Sans", false, false);
    // Requested out of order, so the ascending codes checked below cannot simply be the order of
    // the requests.
    font.GetGlyphShape(u'b', true);
    font.GetGlyphShape(u'a', true);
    FMovieWriter writer;
    const uint16_t id = zelSWFEngine::BuildDefineFont(writer, font);
    EXPECT_EQ(font.characterId, id);
    const auto tags = WrittenTags(writer);
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0].code, 48);
    kvx::RecordReader in(tags[0].body);
    const kvx::DefineFont2Record record = kvx::ReadDefineFont2(in, 2);
    EXPECT_EQ(record.name, "DejaVu Sans");
    ASSERT_TRUE(record.codes);
    EXPECT_EQ(*record.codes, (std::vector<uint16_t>{'a', 'b'}));
    // Texts store glyph indexes, not characters, so the font in the model has to agree with the
    // order in the written tag; otherwise they would draw the wrong letters.
    EXPECT_EQ(font.GetGlyphIndex('a'), 0);
    EXPECT_EQ(font.GetGlyphIndex('b'), 1);
    ASSERT_TRUE(record.layout);
    const SystemFontMetrics& metrics = font.GetTextMetrics();
    // Both sides are cut to 16 bits so that a negative leading compares by its bit pattern: a sum
    // of 1000 gives -20, which is 0xFFEC on either side.
    EXPECT_EQ(uint16_t(record.layout->leading), uint16_t(metrics.ascent + metrics.descent - 1020));
    EXPECT_EQ(record.layout->advances[0], font.GetAdvance('a', 0));
}

TEST(SwfEngine, EditTextIsWrittenTallerByOneHundredTwipsWithItsStrings)
{
    ModelRun run;
    zelText text;
    text.kind = zelText::kDynamic;
    text.bounds.Set(0, 0, 2000, 400);
    text.dynaInfo.flags = zelDynaTextInfo::kHasTextColor;
    text.dynaInfo.textColor = zelColor(10, 20, 30, 40);
    FMovieWriter writer;
    zelSWFEngine::BuildTextRecords(writer, text);
    const auto tags = WrittenTags(writer);
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0].code, 37);
    kvx::RecordReader in(tags[0].body);
    const kvx::DefineEditTextRecord record = kvx::ReadDefineEditText(in);
    // Only the lower edge moves, 400 + 100 = 500, while the width stays at 2000.
    EXPECT_EQ(record.bounds.ymax, 500);
    EXPECT_EQ(record.bounds.xmax, 2000);
    // The alpha takes the top byte: 40, 10, 20 and 30 are 0x28, 0x0A, 0x14 and 0x1E.
    EXPECT_EQ(record.color, 0x280A141Eu);
    // Both strings are written even when empty.
    EXPECT_EQ(record.variableName, "");
    // Strings end with a zero byte, so an empty last string leaves a single 0 at the end of the
    // body.
    EXPECT_EQ(tags[0].body.back(), 0);
}

} // namespace

} // namespace kvx
