// The shape parser over DefineShape tags written by the SWF layer's own
// writer, over hand-cut bytes where a tag must be damaged, and over every
// shape of the real movies.
#include "model/image/image.h"
#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/shape/shape_parser.h"
#include "swf/records/bit_stream.h"
#include "swf/records/define_shape.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kvx {

namespace {

using ByteVector = std::vector<uint8_t>;

// Indexed by the DefineShape version: 1 to 4 give tag codes 2, 22, 32 and 83. The 0 at the front
// fills the place of version 0, so no subtraction is needed, and a version above 4 would index
// past the end.
constexpr uint16_t kCodes[] = {0, 2, 22, 32, 83};

// Puts a header with the given code in front of a finished body. The stated length is the body's
// size at the time of the call, so the body has to be complete first. The code need not suit what
// the body holds.
ByteVector Tag(uint16_t code, FBitStream& body)
{
    FBitStream tag;
    tag.WriteTagHeader(code, body.GetSize(), &body);
    return tag.TakeBytes();
}

// Takes the code from the same version field that goes into the body, so header and layout agree.
// Tests that want a mismatch or a damaged tag call Tag themselves.
ByteVector ShapeTag(const kvx::DefineShapeRecord& record)
{
    FBitStream body;
    kvx::WriteDefineShape(body, record);
    return Tag(kCodes[record.version], body);
}

// Sets the version and id and leaves the rest at its defaults, for tests to add styles and
// records. The version has to be 1 to 4 for ShapeTag to find a code.
kvx::DefineShapeRecord Record(int version)
{
    kvx::DefineShapeRecord record;
    record.version = uint8_t(version);
    record.id = 9;
    return record;
}

// Uses a new parser per call, so images added to one parser cannot reach another parse. The bitmap
// test keeps its own parser because it needs AddImage.
int Parse(const ByteVector& tag, zelShape& shape)
{
    return zelShapeParser().ParseShape(tag, shape);
}

TEST(ShapeParser, EmptyShapeParsesWithItsBoundsAsStored)
{
    kvx::DefineShapeRecord record = Record(1);
    // The record lists xmin, xmax, ymin, ymax, while Rect below takes xmin, ymin, xmax, ymax, so
    // 10 and -5 change places in the expected value.
    record.bounds = {100, 10, -5, 7};  // xmin above xmax stays so
    zelShape shape;
    EXPECT_EQ(Parse(ShapeTag(record), shape), ShapeParsed);
    EXPECT_EQ(shape.bounds, (Rect{100, -5, 10, 7}));
    EXPECT_EQ(shape.tagCode, 2);
    EXPECT_TRUE(shape.fillStyles.empty());
    EXPECT_TRUE(shape.lineStyles.empty());
    EXPECT_TRUE(shape.records.empty());
}

TEST(ShapeParser, TagsThatAreNoShapeOrNoTagGiveTheirCodes)
{
    // The body is a valid version 3 shape, so the code 46 in the header is the one reason for the
    // refusal. The shape still receives that code, which tells a caller what tag it had.
    kvx::DefineShapeRecord record = Record(3);
    FBitStream body;
    kvx::WriteDefineShape(body, record);
    zelShape morph;
    EXPECT_EQ(Parse(Tag(46, body), morph), ShapeNotAShape);
    EXPECT_EQ(morph.tagCode, 46);

    const ByteVector whole = ShapeTag(record);
    struct Case {
        const char* name;
        ByteVector bytes;
    };
    // The entries fail at different points. One byte is half of the two-byte header. 0xBF, 0x00
    // reads as 0x00BF: its low six bits are all set, which announces a four-byte length, but three
    // bytes follow. The last entry has a whole header and one body byte fewer than it states.
    const Case cases[] = {
        {"no data", {}},
        {"one byte", {0x80}},
        {"long header without its length", {0xBF, 0x00, 1, 0, 0}},
        {"stated length past the data", ByteVector(whole.begin(), whole.end() - 1)},
    };
    for (const Case& c : cases) {
        zelShape shape;
        EXPECT_EQ(Parse(c.bytes, shape), ShapeNoTag) << c.name;
        // Bare records have no header, yet an empty span gives the same code as a missing tag.
        EXPECT_EQ(zelShapeParser().ParseShapeRecords({}, shape), ShapeNoTag);
    }
}

TEST(ShapeParser, FillCountEscapeHolds16BitsInEveryVersion)
{
    kvx::DefineShapeRecord record = Record(1);
    // Each colour carries its index, so the last one, 299, is 0xFF00012B and shows that no style
    // was lost or shifted.
    for (uint32_t i = 0; i < 300; ++i) record.shape.styles.fillStyles.push_back({0, 0xFF000000 | i});
    const ByteVector tag = ShapeTag(record);
    // A count byte of 0xFF says that a 16-bit count follows, low byte first: 0x2C + 0x01 x 256 =
    // 300. The search makes sure the writer used this form, since otherwise the parse would not
    // exercise the escape.
    const ByteVector escape = {0xFF, 0x2C, 0x01};  // 300
    ASSERT_NE(std::search(tag.begin(), tag.end(), escape.begin(), escape.end()), tag.end());
    zelShape shape;
    EXPECT_EQ(Parse(tag, shape), ShapeParsed);
    ASSERT_EQ(shape.fillStyles.size(), 300u);
    EXPECT_EQ(shape.fillStyles[299]->type, FillSolid);
    EXPECT_EQ(shape.fillStyles[299]->color, zelColor::FromArgb(0xFF00012B));
}

TEST(ShapeParser, LineStylesKeepTheirVersionsFields)
{
    kvx::DefineShapeRecord three = Record(3);
    three.shape.styles.lineStyles.push_back({40, 0x80102030});
    zelShape shape3;
    ASSERT_EQ(Parse(ShapeTag(three), shape3), ShapeParsed);
    const zelLineStyle& line3 = *shape3.lineStyles.at(0);
    EXPECT_EQ(line3.width, 40);
    EXPECT_EQ(line3.color, zelColor(0x10, 0x20, 0x30, 0x80));
    // A version 3 line stores a width and a colour and nothing else, so cap, join and miter limit
    // come out as the values used for absent fields.
    EXPECT_EQ(line3.cap, 0);
    EXPECT_EQ(line3.join, 0);
    EXPECT_EQ(line3.miterLimit, 768);

    kvx::DefineShapeRecord four = Record(4);
    kvx::LineStyle miter{20, 0x40AABBCC};
    // Join 2 is the mitred join, the one for which the tag stores a limit, here 0x0280. The
    // leading 1 ends up in neither cap nor join, which both come out as 2: the model's cap follows
    // the end cap.
    miter.stroke = {1, 2, 2, true, false, true, true, uint16_t{0x0280}};
    kvx::LineStyle odd{20, 0xFF000000};
    odd.stroke.join = 1;
    odd.stroke.endCap = 3;  // no cap has code 3
    // A line with a fill stores that fill in place of a colour. The model's line colour is then
    // copied from a solid fill, 0x7F010203 here, and is the default colour for a gradient. The
    // fill itself is kept in both cases.
    kvx::LineStyle solidFill{30};
    solidFill.fill = kvx::FillStyle{0, 0x7F010203};
    kvx::LineStyle gradientFill{30};
    gradientFill.fill = kvx::FillStyle{0x10, 0, {}, {0, 0, {{0, 0xFFFF0000}, {255, 0xFF0000FF}}}};
    four.shape.styles.lineStyles = {miter, odd, solidFill, gradientFill};
    zelShape shape4;
    ASSERT_EQ(Parse(ShapeTag(four), shape4), ShapeParsed);
    const auto& lines = shape4.lineStyles;
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]->miterLimit, 0x0280);
    EXPECT_EQ(lines[0]->join, 2);
    EXPECT_EQ(lines[0]->cap, 2);
    EXPECT_EQ(lines[0]->scaleFlags, 2);  // no horizontal scale
    EXPECT_EQ(lines[0]->pixelHinting, 1);
    EXPECT_EQ(lines[0]->color, zelColor(0xAA, 0xBB, 0xCC, 0x40));
    EXPECT_EQ(lines[1]->join, 1);
    EXPECT_EQ(lines[1]->cap, 0);
    EXPECT_EQ(lines[1]->miterLimit, 768);
    EXPECT_EQ(lines[2]->color, zelColor(1, 2, 3, 0x7F));
    ASSERT_TRUE(lines[2]->fill);
    EXPECT_EQ(lines[2]->fill->type, FillSolid);
    EXPECT_EQ(lines[3]->color, zelColor());
    ASSERT_TRUE(lines[3]->fill && lines[3]->fill->gradient);
    EXPECT_EQ(lines[3]->fill->type, FillLinearGradient);
    EXPECT_EQ(lines[3]->fill->gradient->records.size(), 2u);
}

TEST(ShapeParser, GradientsKeepModesRecordsAndFocalPoint)
{
    kvx::DefineShapeRecord record = Record(4);
    // Matrix scales are 16.16 fixed point, so 0x20000 becomes 2.0, while translations stay whole
    // numbers. The focal point keeps its stored integer: -128 is not turned into a fraction.
    kvx::FillStyle focal{0x13, 0, {0x20000, 0, 0, 0x10000, 40, -60}, {2, 1, {{0, 0x80FF0000}, {200, 0xFF00FF00}}, -128}};
    kvx::FillStyle odd{0x11};  // another gradient type reads as radial
    record.shape.styles.fillStyles = {focal, odd};
    zelShape shape;
    ASSERT_EQ(Parse(ShapeTag(record), shape), ShapeParsed);
    const zelFillStyle& style = *shape.fillStyles.at(0);
    // 0x13 and 0x11 share one model type, so swfType keeps the stored code that the type no longer
    // shows.
    EXPECT_EQ(style.type, FillRadialGradient);
    EXPECT_EQ(style.swfType, 0x13);
    EXPECT_EQ(style.gradientMatrix.scaleX, 2.0f);
    EXPECT_EQ(style.gradientMatrix.translateY, -60);
    ASSERT_TRUE(style.gradient);
    EXPECT_EQ(style.gradient->spreadMode, 2);
    EXPECT_EQ(style.gradient->interpolationMode, 1);
    EXPECT_EQ(style.gradient->focalPoint, -128);
    ASSERT_EQ(style.gradient->records.size(), 2u);
    EXPECT_EQ(style.gradient->records[1]->ratio, 200);
    EXPECT_EQ(style.gradient->records[0]->color, zelColor(255, 0, 0, 0x80));
    EXPECT_EQ(shape.fillStyles.at(1)->type, FillRadialGradient);
}

TEST(ShapeParser, BitmapFillsFindTheirImageOrBecomeOpaqueBlack)
{
    ModelRun run;
    zelLibrary& library = zelDataKeeper::Instance().Library();
    auto libraryImage = std::make_unique<zelImage>();
    libraryImage->characterId = 3;
    // Different scales for the two axes show whether each is applied to its own axis.
    libraryImage->matrix.scaleX = 0.5f;
    libraryImage->matrix.scaleY = 4.0f;
    zelImage* inLibrary = static_cast<zelImage*>(library.AddComponent(std::move(libraryImage), true));
    auto notAnImage = std::make_unique<zelShape>();
    // This component has an id that a fill asks for but is no image, so a match on the id alone
    // must not be enough.
    notAnImage->characterId = 4;
    library.AddComponent(std::move(notAnImage), true);

    kvx::DefineShapeRecord record = Record(3);
    const SWFMatrix m{0x20000, 0x8000, 0, 0x30000, 7, 8};
    record.shape.styles.fillStyles = {{0x41, 0, m, {}, 3}, {0x40, 0, m, {}, 5}, {0x42, 0, m, {}, 4},
                                      {0x43, 0, m, {}, 6}, {0x44, 0, m, {}, 3}};
    const ByteVector tag = ShapeTag(record);
    zelShape shape;
    // One parser serves both parses, as the image table belongs to it and is filled in two steps.
    zelShapeParser parser;
    zelImage tableImage;
    // The table gets a plain pointer to an image on the stack, so the image has to stay alive
    // while the parser and the parsed shapes use it.
    parser.AddImage(6, &tableImage);
    ASSERT_EQ(parser.ParseShape(tag, shape), ShapeParsed);
    const auto& fills = shape.fillStyles;
    EXPECT_EQ(fills[0]->type, FillClippedBitmap);
    EXPECT_EQ(fills[0]->bitmap, inLibrary);
    EXPECT_EQ(fills[0]->bitmapMatrix.scaleX, 1.0f);  // 2 x the image's 0.5
    // The stored 0x30000 is 3.0, times the image's 4.0. The skew 0x8000 is 0.5 and is multiplied
    // by neither scale, and the x translation passes through unchanged.
    EXPECT_EQ(fills[0]->bitmapMatrix.scaleY, 12.0f);
    EXPECT_EQ(fills[0]->bitmapMatrix.skew0, 0.5f);
    EXPECT_EQ(fills[0]->bitmapMatrix.translateX, 7);
    for (const int missing : {1, 2}) {  // no component 5; component 4 is a shape
        EXPECT_EQ(fills[missing]->type, FillSolid);
        EXPECT_EQ(fills[missing]->color, zelColor());
        EXPECT_EQ(fills[missing]->bitmap, nullptr);
    }
    EXPECT_EQ(fills[3]->bitmap, &tableImage);
    EXPECT_EQ(fills[4]->type, FillNone);  // a bitmap type without a meaning
    EXPECT_EQ(fills[4]->bitmap, inLibrary);

    // The table's image wins over the library's under the same id.
    parser.AddImage(3, &tableImage);
    // The first parse resolved id 3 to the library's image, so a different pointer here shows that
    // the table takes precedence.
    zelShape again;
    ASSERT_EQ(parser.ParseShape(tag, again), ShapeParsed);
    EXPECT_EQ(again.fillStyles[0]->bitmap, &tableImage);
}

TEST(ShapeParser, RecordsReadWithTheIndexSizesInForceWhereTheyStand)
{
    kvx::DefineShapeRecord record = Record(2);
    record.shape.styles.fillStyles.assign(3, kvx::FillStyle{0, 0xFF112233});
    // Fill index 3 needs two bits. With zero line bits no line index can be stored until new sizes
    // apply.
    record.shape.shape.fillBits = 2;
    record.shape.shape.lineBits = 0;
    kvx::StyleChangeRecord first;
    first.moveTo = kvx::TwipsPoint{-20, 40};
    first.fillStyle1 = 3;
    kvx::StyleChangeRecord restyle;
    restyle.newStyles = kvx::ShapeStyles{{{0, 0xFF000000}}, {{20, 0xFF0000FF}, {20, 0xFF00FF00}}};
    // After this record a fill index takes 1 bit and a line index 2. This record's own fill index
    // stands before the new styles in the stream, so its 2 is still written in 2 bits. Read with 1
    // bit, it would be wrong and the fields behind it would shift.
    restyle.newFillBits = 1;
    restyle.newLineBits = 2;
    restyle.fillStyle0 = 2;  // in the old sizes, before the new styles
    kvx::StyleChangeRecord after;
    // Line index 2 fits the new 2 bits but had no room under the old size of 0, so a parser that
    // kept the old sizes would fail here.
    after.lineStyle = 2;
    after.fillStyle0 = 1;
    record.shape.shape.records = {first,
                                  kvx::StraightEdgeRecord{0, -300},
                                  kvx::StraightEdgeRecord{77, 0},
                                  kvx::StraightEdgeRecord{5, 6},
                                  kvx::CurvedEdgeRecord{10, -20, 30, -40},
                                  restyle,
                                  after};
    zelShape shape;
    ASSERT_EQ(Parse(ShapeTag(record), shape), ShapeParsed);
    // Seven records go in and seven come out: the end marker that closes the stream does not
    // become a record.
    ASSERT_EQ(shape.records.size(), 7u);
    const auto& move = static_cast<const zelShapeRecordChange&>(*shape.records[0]);
    EXPECT_EQ(move.stateMoveTo, 1);
    EXPECT_EQ(move.moveX, -20);
    EXPECT_EQ(move.moveY, 40);
    EXPECT_EQ(move.stateFillStyle1, 1);
    EXPECT_EQ(move.fillStyle1, 3);
    EXPECT_EQ(move.stateFillStyle0, 0);
    // An edge along one axis is stored with a single delta, so the parser has to supply the 0 for
    // the other.
    const auto& vertical = static_cast<const zelShapeRecordEdgeStraight&>(*shape.records[1]);
    EXPECT_EQ(vertical.dx, 0);
    EXPECT_EQ(vertical.dy, -300);
    const auto& curve = static_cast<const zelShapeRecordEdgeCurved&>(*shape.records[4]);
    EXPECT_EQ((std::array{curve.controlDx, curve.controlDy, curve.anchorDx, curve.anchorDy}),
              (std::array{10, -20, 30, -40}));
    const auto& change = static_cast<const zelShapeRecordChange&>(*shape.records[5]);
    EXPECT_EQ(change.stateNewStyles, 1);
    EXPECT_EQ(change.fillStyle0, 2);
    EXPECT_EQ(change.newFillStyles.size(), 1u);
    EXPECT_EQ(change.newLineStyles.size(), 2u);
    const auto& last = static_cast<const zelShapeRecordChange&>(*shape.records[6]);
    EXPECT_EQ(last.lineStyle, 2);
    EXPECT_EQ(last.fillStyle0, 1);
}

TEST(ShapeParser, BareShapeRecordsAppendToTheShape)
{
    kvx::Shape glyph;
    glyph.fillBits = 1;
    kvx::StyleChangeRecord start;
    start.moveTo = kvx::TwipsPoint{100, -700};
    start.fillStyle1 = 1;
    glyph.records = {start, kvx::StraightEdgeRecord{300, 0}, kvx::CurvedEdgeRecord{0, 300, -300, 400}};
    FBitStream out;
    kvx::WriteShape(out, glyph);
    zelShape shape;
    // A record already in the shape has to stay in front: 1 + 3 = 4, with the parsed ones at
    // indexes 1 to 3.
    shape.records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(1, 1));
    EXPECT_EQ(zelShapeParser().ParseShapeRecords(out.TakeBytes(), shape), ShapeParsed);
    ASSERT_EQ(shape.records.size(), 4u);
    EXPECT_EQ(shape.records[1]->Kind(), ShapeRecordStyleChange);
    EXPECT_EQ(shape.records[3]->Kind(), ShapeRecordCurvedEdge);
}

// A tag whose bytes end inside a gradient keeps the style, now a solid
// fill of the default colour, so no gradient fill lacks its gradient.
TEST(ShapeParser, GradientCutShortBecomesOpaqueBlackAndTheParseRanOut)
{
    kvx::DefineShapeRecord record = Record(3);
    record.shape.styles.fillStyles = {{0, 0xFF445566},
                                      {0x12, 0, {}, {0, 0, {{0, 0xFFFF0000}, {128, 0xFF00FF00}, {255, 0xFF0000FF}}}}};
    FBitStream full;
    kvx::WriteDefineShape(full, record);
    // The resize leaves 17 bytes. The gradient's head counts three colour records, but the bytes
    // stop after the first.
    ByteVector body = full.TakeBytes();
    // id, rectangle (1 byte), count, solid (4 bytes), type, matrix (1 byte), head, one record of 5.
    body.resize(2 + 1 + 1 + 5 + 1 + 1 + 1 + 5);
    // The cut bytes are wrapped anew so that the header states 17. Under the full tag's header the
    // length would run past the data, and the result would be ShapeNoTag instead.
    FBitStream cut;
    for (const uint8_t b : body) cut.WriteByte(b);
    zelShape shape;
    EXPECT_EQ(Parse(Tag(32, cut), shape), ShapeDataRanOut);
    // A parse that runs out does not empty the shape: the solid style before the cut keeps its
    // colour, and the damaged one still counts, so style indexes do not move.
    ASSERT_EQ(shape.fillStyles.size(), 2u);
    EXPECT_EQ(shape.fillStyles[0]->color, zelColor(0x44, 0x55, 0x66));
    EXPECT_EQ(shape.fillStyles[1]->type, FillSolid);
    EXPECT_EQ(shape.fillStyles[1]->color, zelColor());
    EXPECT_EQ(shape.fillStyles[1]->gradient, nullptr);
}

} // namespace

} // namespace kvx
