/*
 * Runs shape, morph shape and style values through their readers and writers, from single fill and
 * line styles up to whole bodies. Layout turns the field notation into bytes, ExpectRoundTrips
 * compares both directions, and ExpectReads covers bodies that are cut short or hold more than
 * they should. The number in a case decides how colours and line styles are laid out. For whole
 * shapes and morph shapes the writer takes the version from the record instead, so the two must
 * agree.
 */
#include "swf/records/define_shape.h"
#include "swf/records/morph_shape.h"
#include "swf/records/shape_records.h"
#include "swf/records/shape_styles.h"

#include "read_cases.h"
#include "round_trip.h"
#include "support/swf_fixture_builder.h"

#include <string_view>

namespace kvx {

namespace {

using namespace kvx;
using test::Layout;
using test::kRect100;
using test::RoundTripCase;
using test::ExpectReads;
using test::ByteVector;

constexpr SWFMatrix kIdentityMatrix{};
constexpr SWFMatrix kTranslateMatrix{.translateX = 10, .translateY = -10};  // 0A AB 00

// The colour is held with alpha on top. Where the body has RGB alone it reads back with alpha
// 0xFF, so those cases need 0xFF here or the round trip fails.
FillStyle Solid(uint32_t color)
{
    return {.type = FillType::kSolid, .color = color};
}

// The version stands for the alpha: RGB below 3, RGBA from 3.
TEST(ShapeStyleValues, FillStylesRoundTrip)
{
    // A zero translation is written in one bit each, 0 0 00001 0 0, which makes the default matrix
    // 02 00. The matrix of the repeating bitmap takes the smallest sizes: 2 bits for scale, 2 for
    // rotation, 4 for translation. A gradient's count byte has the spread mode in its top two
    // bits, the interpolation mode in the next two and the count below, so 0x81 is spread 2 with
    // one record.
    test::ExpectRoundTrips<FillStyle>(
        {
            {"solid rgb", 1, Solid(0xFF112233), Layout("00 11 22 33")},
            {"solid rgba", 3, Solid(0x80112233), Layout("00 11 22 33 80")},
            {"linear gradient", 2,
             {.type = FillType::kLinearGradient,
              .matrix = kTranslateMatrix,
              .gradient = {.records = {{0, 0xFFFF0000}, {255, 0xFF0000FF}}}},
             Layout("10 0A AB 00 02 00 FF 00 00 FF 00 00 FF")},
            // Reflect spread and linear-RGB interpolation: 01 01, one record.
            {"radial gradient with modes", 4,
             {.type = FillType::kRadialGradient,
              .gradient = {.spreadMode = 1, .interpolationMode = 1, .records = {{0x80, 0x44112233}}}},
             Layout("12 02 00 51 80 11 22 33 44")},
            {"focal gradient", 4,
             {.type = FillType::kFocalGradient,
              .gradient = {.spreadMode = 2, .records = {{0, 0xFF112233}}, .focalPoint = -128}},
             Layout("13 02 00 81 00 11 22 33 FF 80 FF")},
            {"repeating bitmap", 1,
             {.type = FillType::kRepeatingBitmap, .matrix = {1, 1, -2, -1, 5, -3}, .bitmapId = 7},
             Layout("40 07 00 89 E2 62 2E 80")},
            {"clipped bitmap", 3, {.type = FillType::kClippedBitmap, .bitmapId = 0x2A}, Layout("41 2A 00 02 00")},
            {"non-smoothed repeating bitmap", 8, {.type = FillType::kNonSmoothedRepeatingBitmap, .bitmapId = 1},
             Layout("42 01 00 02 00")},
            {"non-smoothed clipped bitmap", 8, {.type = FillType::kNonSmoothedClippedBitmap, .bitmapId = 1},
             Layout("43 01 00 02 00")},
        },
        [](RecordReader& in, uint8_t v) { return ReadFillStyle(in, v); },
        [](FBitStream& out, const FillStyle& s, uint8_t v) { WriteFillStyle(out, s, v >= 3); });
}

// Here the version is the shape's: LINESTYLE2 in 4.
TEST(ShapeStyleValues, LineStylesRoundTrip)
{
    // In version 4 two flag bytes follow the width. 0x62 is start cap 1 (01), join 2 (10) and no
    // vertical scaling; 0x06 is no close and end cap 2. With join 2 a miter limit comes next,
    // ahead of the colour. A set fill turns on 0x08 and takes the place of the colour, so that
    // body holds no line colour and the field keeps its default.
    test::ExpectRoundTrips<LineStyle>(
        {
            {"rgb", 1, {.width = 20, .color = 0xFF010203}, Layout("14 00 01 02 03")},
            {"rgb in DefineShape2", 2, {.width = 20, .color = 0xFF010203}, Layout("14 00 01 02 03")},
            {"rgba", 3, {.width = 20, .color = 0x04010203}, Layout("14 00 01 02 03 04")},
            // Bevel join, no horizontal scaling, pixel hinting; square end cap.
            {"line style 2", 4,
             {.width = 40,
              .color = 0x80FF0000,
              .stroke = {.join = 1, .endCap = 2, .noHScale = true, .pixelHinting = true}},
             Layout("28 00 15 02 FF 00 00 80")},
            {"line style 2 with miter join", 4,
             {.width = 20,
              .color = 0x04010203,
              .stroke = {.startCap = 1, .join = 2, .endCap = 2, .noVScale = true, .noClose = true, .miterLimit = 0x0300}},
             Layout("14 00 62 06 00 03 01 02 03 04")},
            {"line style 2 with a fill", 4, {.width = 20, .fill = Solid(0x08050607)},
             Layout("14 00 08 00 00 05 06 07 08")},
        },
        [](RecordReader& in, uint8_t v) { return ReadLineStyle(in, v); },
        [](FBitStream& out, const LineStyle& s, uint8_t v) { WriteLineStyle(out, s, v); });
}

TEST(ShapeStyleValues, StyleArraysRoundTrip)
{
    ShapeStyles extended;
    // 255 is the smallest count that needs the long form, since 0xFF in the count byte announces a
    // 16-bit count: FF, then FF 00.
    extended.fillStyles.assign(255, Solid(0xFF010203));
    ByteVector extendedBytes = Layout("FF FF 00");
    for (int i = 0; i < 255; ++i) extendedBytes.insert(extendedBytes.end(), {0x00, 0x01, 0x02, 0x03});
    extendedBytes.push_back(0x00);

    test::ExpectRoundTrips<ShapeStyles>(
        {
            {"empty", 1, {}, Layout("00 00")},
            {"one of each", 2, {{Solid(0xFF112233)}, {{.width = 20, .color = 0xFF010203}}},
             Layout("01 00 11 22 33 01 14 00 01 02 03")},
            {"extended count", 1, extended, extendedBytes},
        },
        [](RecordReader& in, uint8_t v) { return ReadShapeStyles(in, v); },
        [](FBitStream& out, const ShapeStyles& s, uint8_t v) { WriteShapeStyles(out, s, v); });
}

// A stored count is an upper bound: reading stops when the body is used up, and no zero-filled
// styles are added to reach it. The extended count 2C 01 is 300, yet two fills come back. With no
// bytes left after the fills, the line styles are empty as well.
TEST(ShapeStyleValues, ArraysAndGradientsStopAtTheBodyEnd)
{
    ExpectReads<ShapeStyles>(
        {
            {"fills past the end: no line styles", 1, Layout("03 00 11 22 33"), {{Solid(0xFF112233)}, {}}},
            {"extended count past the end", 1, Layout("FF 2C 01 00 11 22 33 00 44 55 66"),
             {{Solid(0xFF112233), Solid(0xFF445566)}, {}}},
            {"line styles past the end", 3, Layout("00 02 14 00 01 02 03 04"),
             {{}, {{.width = 20, .color = 0x04010203}}}},
        },
        [](RecordReader& in, int v) { return ReadShapeStyles(in, v); });
    ExpectReads<FillStyle>(
        {
            {"gradient of 15 records holding one", 1, Layout("10 02 00 0F 00 11 22 33"),
             {.type = FillType::kLinearGradient, .gradient = {.records = {{0, 0xFF112233}}}}},
        },
        [](RecordReader& in, int v) { return ReadFillStyle(in, v); });
    ExpectReads<LineStyle>(
        {
            // Join 3 has the miter bit too, so a miter limit is read.
            {"join 3 reads a miter limit", 4, Layout("14 00 30 00 00 01 11 22 33 44"),
             {.width = 20, .color = 0x44112233, .stroke = {.join = 3, .miterLimit = 0x0100}}},
        },
        [](RecordReader& in, int v) { return ReadLineStyle(in, v); });
}

// SHAPE and its records, as glyphs hold them.
TEST(ShapeRecordValues, ShapesRoundTrip)
{
    // One fill would fit in 1 bit; storing 2 shows that the writer uses the size held by the
    // record and does not work it out again. The next record's index 3 needs those 2 bits, and it
    // is kept although there is one fill style.
    const StyleChangeRecord newStyles{.newStyles = ShapeStyles{{Solid(0xFFAABBCC)}, {}}, .newFillBits = 2};
    // A style change is a 0 bit and five flags: new styles, line, fill 1, fill 0, move. b00011
    // therefore announces a move and fill 0, and the move is stored first. An edge stores its bit
    // size less 2, so 3 bits are b0001 and the smallest size is 2, which the empty line uses. -700
    // needs 11 signed bits, hence b01011 for the move.
    test::ExpectRoundTrips<Shape>(
        {
            {"no records", 1, {}, Layout("b0000 b0000 b000000")},
            // Move to (10, -700) in 11 bits, fill 0 index 1 in 1 bit.
            {"move and fill", 1,
             {.fillBits = 1, .records = {StyleChangeRecord{.moveTo = TwipsPoint{10, -700}, .fillStyle0 = 1}}},
             Layout("b0001 b0000 b0 b00011 b01011 b00000001010 b10101000100 b1 b000000")},
            {"every style index", 1,
             {.fillBits = 2,
              .lineBits = 3,
              .records = {StyleChangeRecord{.fillStyle0 = 1, .fillStyle1 = 3, .lineStyle = 5}}},
             Layout("b0010 b0011 b0 b01110 b01 b11 b101 b000000")},
            {"edges", 1,
             {.records = {StraightEdgeRecord{3, -4}, StraightEdgeRecord{5, 0}, StraightEdgeRecord{0, -3},
                          StraightEdgeRecord{0, 0}, CurvedEdgeRecord{1, 2, -1, 0}}},
             Layout("b0000 b0000"
                    " b1 b1 b0001 b1 b011 b100"    // general, 3 bits
                    " b1 b1 b0010 b0 b0 b0101"     // horizontal, 4 bits
                    " b1 b1 b0001 b0 b1 b101"      // vertical, 3 bits
                    " b1 b1 b0000 b0 b1 b00"       // an empty line is vertical, 2 bits
                    " b1 b0 b0001 b001 b010 b111 b000 b000000")},
            // The arrays start on a byte; the new index sizes are kept as
            // stored (2 bits for one fill) and used by the next record.
            {"new styles change the index sizes", 1,
             {.fillBits = 1, .lineBits = 1, .records = {newStyles, StyleChangeRecord{.fillStyle1 = 3}}},
             Layout("b0001 b0001 b0 b10000 01 00 AA BB CC 00 b0010 b0000 b0 b00100 b11 b000000")},
        },
        [](RecordReader& in, uint8_t) { return ReadShape(in); },
        [](FBitStream& out, const Shape& s, uint8_t) { WriteShape(out, s); });
}

TEST(ShapeRecordValues, RecordsStopAtTheEndRecordOrWhenNoBitsAreLeft)
{
    ExpectReads<Shape>(
        {
            // A curve and a line filling 4 bytes exactly, no end record.
            {"no bits left", 1, Layout("b0000 b0000 b1 b0 b0000 b01 b01 b11 b11 b1 b1 b0000 b0 b1 b01"),
             {.records = {CurvedEdgeRecord{1, 1, -1, -1}, StraightEdgeRecord{0, 1}}}},
            // The bits past the end read as zeros: a horizontal line of 0.
            {"a record cut by the end is kept", 1, Layout("b0000 b0000 b1 b1 b1111"),
             {.records = {StraightEdgeRecord{0, 0}}}},
            {"records after the end record are not read", 1, Layout("b0000 b0000 b000000 b1 b1 b0000 b0 b1 b01"), {}},
        },
        [](RecordReader& in, int) { return ReadShape(in); });
}

TEST(DefineShapeValues, BodiesRoundTrip)
{
    const std::string rect100 = kRect100;
    // Move to (100, 0), fill 0 and line 1 in 1 bit each, a vertical line of 100.
    const std::string records = " b0001 b0001 b0 b01011 b01000 b01100100 b00000000 b1 b1"
                                " b1 b1 b0110 b0 b1 b01100100 b000000";
    const Shape shape{1, 1, {StyleChangeRecord{.moveTo = TwipsPoint{100, 0}, .fillStyle0 = 1, .lineStyle = 1},
                             StraightEdgeRecord{0, 100}}};
    // Versions 1 to 3 share this value. A colour of version 1 or 2 must be opaque, as its body has
    // no alpha byte to bring another value back.
    const auto body = [&](uint8_t version, uint32_t fill, uint32_t line) {
        return DefineShapeRecord{.version = version,
                                 .id = 1,
                                 .bounds = {0, 100, 0, 100},
                                 .shape = {{{Solid(fill)}, {{.width = 20, .color = line}}}, shape}};
    };
    // Bitmap 5 and a miter-joined LINESTYLE2; fill 1 and line 1 set, a curve.
    const DefineShapeRecord shape4{
        .version = 4,
        .id = 2,
        .bounds = {0, 100, 0, 100},
        .edgeBounds = {10, 90, 10, 90},
        .usesFillWindingRule = true,
        .usesNonScalingStrokes = true,
        .shape = {{{{.type = FillType::kClippedBitmap, .bitmapId = 5}},
                   {{.width = 20,
                     .color = 0x04010203,
                     .stroke = {.startCap = 1, .join = 2, .endCap = 2, .noVScale = true, .noClose = true,
                                .miterLimit = 0x0300}}}},
                  {1, 1, {StyleChangeRecord{.fillStyle1 = 1, .lineStyle = 1}, CurvedEdgeRecord{10, 0, 10, 10}}}}};

    // The writer takes its version from the record and the reader from the case, so the two
    // numbers must match. In DefineShape4 a second rect for the edge bounds and a flag byte
    // precede the styles: 06 is the fill winding rule (04) and non-scaling strokes (02).
    test::ExpectRoundTrips<DefineShapeRecord>(
        {
            {"DefineShape", 1, body(1, 0xFF112233, 0xFF010203),
             Layout("01 00 " + rect100 + " 01 00 11 22 33 01 14 00 01 02 03" + records)},
            {"DefineShape2", 2, body(2, 0xFF112233, 0xFF010203),
             Layout("01 00 " + rect100 + " 01 00 11 22 33 01 14 00 01 02 03" + records)},
            {"DefineShape3", 3, body(3, 0x80112233, 0xFF010203),
             Layout("01 00 " + rect100 + " 01 00 11 22 33 80 01 14 00 01 02 03 FF" + records)},
            {"DefineShape4", 4, shape4,
             Layout("02 00 " + rect100 + " b01000 b00001010 b01011010 b00001010 b01011010 | 06"
                    " 01 41 05 00 02 00 01 14 00 62 06 00 03 01 02 03 04"
                    " b0001 b0001 b0 b01100 b1 b1 b1 b0 b0011 b01010 b00000 b01010 b01010 b000000")},
        },
        [](RecordReader& in, uint8_t v) { return ReadDefineShape(in, v); },
        [](FBitStream& out, const DefineShapeRecord& s, uint8_t) { WriteDefineShape(out, s); });
}

TEST(DefineShapeValues, TruncatedBodyReadsZeros)
{
    const ByteVector bytes = Layout("07 00");
    RecordReader in(bytes.data(), bytes.size());
    // The double parentheses keep the macro from splitting its argument at the comma between the
    // braces. Fields after the two id bytes come back zero or empty, so Overran is what shows that
    // the body was cut.
    EXPECT_TRUE((ReadDefineShape(in, 4) == DefineShapeRecord{.version = 4, .id = 7}));
    EXPECT_TRUE(in.Overran());
}

// Offset 28: the 23 bytes of styles and the 5 of the start edges.
const DefineMorphShapeRecord kMorph{
    .version = 1,
    .id = 3,
    .startBounds = {0, 100, 0, 100},
    .endBounds = {0, 200, 0, 200},
    .fillStyles = {{.startColor = 0xFF112233, .endColor = 0x80445566}},
    .lineStyles = {{.startWidth = 20, .endWidth = 40, .startColor = 0xFF010203, .endColor = 0xFF040506}},
    .startEdges = {1, 1, {StyleChangeRecord{.fillStyle0 = 1, .lineStyle = 1}, StraightEdgeRecord{100, 0}}},
    .endEdges = Shape{0, 0, {StraightEdgeRecord{200, 0}}}};

// The offset is four bytes of layout text, lowest first, so a test can change it alone. It counts
// from the byte after itself to the end edges, which start on a whole byte because of the | before
// them. Colours have an alpha byte here even in version 1, and the end edges have index sizes of 0
// as they set no styles.
std::string MorphBytes(const char* offset)
{
    return std::string("03 00 ") + kRect100 + " b01001 b000000000 b011001000 b000000000 b011001000 | " + offset +
           " 01 00 11 22 33 FF 44 55 66 80 01 14 00 28 00 01 02 03 FF 04 05 06 FF"
           " b0001 b0001 b0 b01010 b1 b1 b1 b1 b0110 b0 b0 b01100100 b000000 |"
           " b0000 b0000 b1 b1 b0111 b0 b0 b011001000 b000000";
}

TEST(MorphShapeValues, BodiesRoundTrip)
{
    // A focal gradient and a bitmap fill; a MORPHLINESTYLE2 filled with a
    // solid fill. Offset 47: 29 bytes of fills, 16 of lines, 2 of edges.
    const DefineMorphShapeRecord morph2{
        .version = 2,
        .id = 4,
        .startBounds = {0, 100, 0, 100},
        .endBounds = {0, 100, 0, 100},
        .startEdgeBounds = {10, 90, 10, 90},
        .endEdgeBounds = {10, 90, 10, 90},
        .usesScalingStrokes = true,
        .fillStyles = {{.type = FillType::kFocalGradient,
                        .endMatrix = kTranslateMatrix,
                        .gradient = {.records = {{0, 0xFF112233, 0xFF, 0xFF445566}},
                                     .startFocalPoint = 0x80,
                                     .endFocalPoint = -0x80}},
                       {.type = FillType::kNonSmoothedRepeatingBitmap, .bitmapId = 7}},
        .lineStyles = {{.startWidth = 20,
                        .endWidth = 40,
                        .stroke = {.endCap = 1},
                        .fill = MorphFillStyle{.startColor = 0x04010203, .endColor = 0x08050607}}},
        .startEdges = {},
        .endEdges = Shape{}};
    const std::string edgeBounds = " b01000 b00001010 b01011010 b00001010 b01011010 |";

    // The 01 ahead of 2F 00 00 00 is the flag byte of version 2, here for scaling strokes. The
    // focal points follow the gradient records as a pair, 80 00 and 80 FF. An empty shape is 14
    // bits, padded to two bytes, so the last four zero bytes are both sets of edges.
    test::ExpectRoundTrips<DefineMorphShapeRecord>(
        {
            {"DefineMorphShape", 1, kMorph, Layout(MorphBytes("1C 00 00 00"))},
            {"DefineMorphShape2", 2, morph2,
             Layout("04 00 " + std::string(kRect100) + " " + kRect100 + edgeBounds + edgeBounds +
                    " 01 2F 00 00 00"
                    " 02 13 02 00 0A AB 00 01 00 11 22 33 FF FF 44 55 66 FF 80 00 80 FF 42 07 00 02 00 02 00"
                    " 01 14 00 28 00 08 01 00 01 02 03 04 05 06 07 08"
                    " 00 00 00 00")},
        },
        [](RecordReader& in, uint8_t v) { return ReadDefineMorphShape(in, v); },
        [](FBitStream& out, const DefineMorphShapeRecord& s, uint8_t) { WriteDefineMorphShape(out, s); });
}

// The start edges end 28 bytes after the offset field. An offset of 27 points at their last byte
// and FF FF FF FF lies far past the body; in both cases the rest of the record is kept. Added to a
// position in 32 bits, the second would wrap to one byte before it, so the bound has to hold
// without wrapping.
TEST(MorphShapeValues, EndEdgesAreReadOnlyWhereTheOffsetSays)
{
    DefineMorphShapeRecord withoutEnd = kMorph;
    // No end edges at all, which differs from the empty Shape that two zero bytes would give.
    withoutEnd.endEdges.reset();
    ExpectReads<DefineMorphShapeRecord>(
        {
            {"offset one short", 1, Layout(MorphBytes("1B 00 00 00")), withoutEnd},
            {"offset past the body", 1, Layout(MorphBytes("FF FF FF FF")), withoutEnd},
        },
        [](RecordReader& in, int v) { return ReadDefineMorphShape(in, v); });
}

} // namespace

} // namespace kvx
