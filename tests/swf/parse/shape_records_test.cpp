/*
 * Parses movies with hand-built shape and morph shape bodies and checks the bitmap ids that their
 * fill styles mention. An id goes into referencedIds; if a record with that id is defined, it also
 * becomes a child of the shape, and the shape's id goes into the child's placingTimelines. Styles
 * carry no length of their own, so many tests put a bitmap fill behind other fields: its id comes
 * out right only if what precedes it was read at its exact size. Bounds, sequence numbers and
 * broken bodies are checked as well.
 */
#include "definition_bytes.h"
#include "swf/records/tag_code.h"
#include "parsed_movie.h"
#include "record_views.h"
#include "placement_bytes.h"

#include <gtest/gtest.h>

#include <set>

namespace kvx {

namespace {

using test::BitBytes;
using test::ByteVector;
using test::Bytes;
using test::ParsedMovie;
using test::ChildIds;
using test::SwfFixtureBuilder;


using Ids = std::set<uint16_t>;

// A morph shape: bounds, the offset to the end edges, the styles, and start
// and end edges of one line each.
ByteVector MorphBody(uint16_t id, int version, const kvx::TwipsRect& start, const kvx::TwipsRect& end,
                     const ByteVector& styles, int32_t offsetSkew = 0)
{
    BitBytes head;
    head.U16(id).Rect(start.xmin, start.xmax, start.ymin, start.ymax).Rect(end.xmin, end.xmax, end.ymin, end.ymax);
    // Version 2 has two more rectangles, the edge bounds of start and end, and a byte of flags
    // before the offset.
    if (version == 2) head.Rect(0, 1, 0, 1).Rect(0, 1, 0, 1).U8(0);
    // The edges use no fill or line index bits. Each part is taken as whole bytes, so its size can
    // go into the offset below.
    const ByteVector startEdges = BitBytes().Bits(0, 4).Bits(0, 4).Line(10, 10).EndShape().Take();
    const ByteVector endEdges = BitBytes().Bits(0, 4).Bits(0, 4).Line(20, 20).EndShape().Take();
    // The offset counts from the byte after itself to the end edges, so it is the styles plus the
    // start edges. A skew other than 0 makes it miss them on purpose; the signed sum lets the skew
    // be negative.
    head.U32(uint32_t(int32_t(styles.size() + startEdges.size()) + offsetSkew));
    return head.Raw(styles).Raw(startEdges).Raw(endEdges).Take();
}

// A MORPHFILLSTYLE array of one bitmap fill and an empty line style array.
ByteVector MorphBitmapStyles(uint16_t bitmapId)
{
    // After the bitmap id come two empty matrices of one byte each, for start and end, and then
    // the line style count of 0.
    return Bytes().U8(1).U8(0x40).U16(bitmapId).U8(0).U8(0).U8(0);
}

TEST(ShapeHandlers, TwoBitmapFillsOfOneBitmap_LinkItOnce_AndTheBitmapKnowsTheShape)
{
    SwfFixtureBuilder movie;
    // Character 5 is binary data and not an image, which is enough here because the link goes by
    // id alone.
    movie.Tag(TagCode::DefineBinaryData, test::BinaryDataBody(5));
    movie.Tag(TagCode::DefineShape3,
              test::ShapeBody(9, 3, test::StyleArrays({test::BitmapFill(5), test::BitmapFill(5, 0x43)}, 0, true)));
    const ParsedMovie parsed(movie.ShowFrame().End().Fws());
    ASSERT_TRUE(parsed.ok);
    const CSWFTag* shape = parsed.Record(TagCode::DefineShape3);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->characterId, 9);
    EXPECT_EQ(shape->referencedIds, Ids({5}));
    // Both fills name bitmap 5, with different fill types, yet there is one reference and one
    // child.
    EXPECT_EQ(ChildIds(*shape), std::vector<uint16_t>{5});
    EXPECT_EQ(parsed.Record(TagCode::DefineBinaryData)->placingTimelines, std::set<int32_t>{9});
    EXPECT_EQ(shape->bounds, (kvx::TwipsRect{0, 100, 0, 100}));
}

TEST(ShapeHandlers, BitmapFillOfAnUndefinedId_OnlyReferencesIt)
{
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::DefineShape2, test::ShapeBody(9, 2, test::StyleArrays({test::BitmapFill(65535)}, 1, false)));
    const ParsedMovie parsed(movie.ShowFrame().End().Fws());
    const CSWFTag* shape = parsed.Record(TagCode::DefineShape2);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->referencedIds, Ids({65535}));
    // Nothing defines 65535, so there is no record to link; the id is still kept as a reference.
    EXPECT_TRUE(shape->Children().empty());
}

// New styles come in the middle of the shape records; reading them must
// leave the bits of the records that follow in place.
TEST(ShapeHandlers, NewStylesInAStyleChange_RegisterTheirBitmapsToo)
{
    BitBytes body;
    body.U16(9).Rect(0, 100, 0, 100).Raw(test::StyleArrays({test::SolidFill(false)}, 1, false));
    body.Bits(4, 4).Bits(4, 4).StyleChange(false).Line(5, 5);
    // The focal gradient stands before the bitmap fill, so 6 is found only if the gradient is
    // passed over at its full length.
    body.StyleChange(true, test::StyleArrays({test::FocalGradientFill(false), test::BitmapFill(6)}, 1, false));
    // To reach bitmap 7 the reader must continue at the right bit after the second style array and
    // read the line in between.
    body.Line(5, 5).StyleChange(true, test::StyleArrays({test::BitmapFill(7)}, 0, false)).EndShape();
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::DefineBinaryData, test::BinaryDataBody(6)).Tag(TagCode::DefineBinaryData, test::BinaryDataBody(7));
    movie.Tag(TagCode::DefineShape2, body.Take());
    const ParsedMovie parsed(movie.ShowFrame().End().Fws());
    const CSWFTag* shape = parsed.Record(TagCode::DefineShape2);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->referencedIds, Ids({6, 7}));
    EXPECT_EQ(ChildIds(*shape), (std::vector<uint16_t>{6, 7}));
}

// The extended count is read in every version, and the styles after the
// 300th are read in their place.
TEST(ShapeHandlers, ExtendedFillStyleCount_ReadsThatManyStyles_AlsoInDefineShape)
{
    // 299 solid fills and the bitmap make 300, more than a one-byte count can hold, so the array
    // needs the extended count. Bitmap 7 is the very last fill and is missed if reading stops
    // early.
    std::vector<ByteVector> fills(299, test::SolidFill(false));
    fills.push_back(test::BitmapFill(7));
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::DefineBinaryData, test::BinaryDataBody(7)).Tag(TagCode::DefineBinaryData, test::BinaryDataBody(8));
    // 9 fill index bits; the style change picks fill 300 and brings new styles.
    BitBytes shape;
    // Nine index bits hold values up to 511, enough for 300; eight would end at 255.
    shape.U16(9).Rect(0, 100, 0, 100).Raw(test::StyleArrays(fills, 1, false)).Bits(9, 4).Bits(1, 4);
    // A 0 bit marks a style change, and the flags 0x12, binary 10010, announce new styles and a
    // first fill index. The index 300 comes in 9 bits, and only then the new arrays with bitmap 8.
    shape.Bits(0, 1).Bits(0x12, 5).Bits(300, 9).Raw(test::StyleArrays({test::BitmapFill(8)}, 0, false));
    // New styles are followed by new index widths, here 1 bit for fills and 0 for lines, which
    // apply up to the end record.
    shape.Bits(1, 4).Bits(0, 4).EndShape();
    movie.Tag(TagCode::DefineShape, shape.Take());
    const ParsedMovie parsed(movie.ShowFrame().End().Fws());
    const CSWFTag* defined = parsed.Record(TagCode::DefineShape);
    ASSERT_NE(defined, nullptr);
    EXPECT_EQ(defined->referencedIds, Ids({7, 8}));
}

TEST(ShapeHandlers, DefineShape4_ReadsEdgeBoundsAndFlagsBeforeTheStyles)
{
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::DefineBinaryData, test::BinaryDataBody(5));
    // Both shapes get the same style bytes, so they differ only in version and in the fields
    // before the styles. Reading either layout for the other would put the fill count in the wrong
    // place.
    movie.Tag(TagCode::DefineShape4, test::ShapeBody(9, 4, test::StyleArrays({test::BitmapFill(5)}, 0, true)));
    movie.Tag(TagCode::DefineShape3, test::ShapeBody(10, 3, test::StyleArrays({test::BitmapFill(5)}, 0, true)));
    const ParsedMovie parsed(movie.ShowFrame().End().Fws());
    EXPECT_EQ(parsed.Record(TagCode::DefineShape4)->referencedIds, Ids({5}));
    EXPECT_EQ(parsed.Record(TagCode::DefineShape3)->referencedIds, Ids({5}));
}

// LINESTYLE2: a miter limit, and a fill in place of the colour.
TEST(ShapeHandlers, DefineShape4LineStyleWithAFill_RegistersItsBitmap)
{
    Bytes styles;
    // No fills and two line styles.
    styles.U8(0).U8(2);
    // 0x20 selects the miter join, which adds the two-byte limit of 3, and 0x08 says that a fill
    // style follows where the colour would be.
    styles.U16(20).U8(0x20 | 0x08).U8(0).U16(3).Raw(test::BitmapFill(5));  // miter, fill
    // With neither flag set there is no limit and no fill, only the four colour bytes.
    styles.U16(20).U8(0).U8(0).U8(1).U8(2).U8(3).U8(4);                    // plain colour
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::DefineBinaryData, test::BinaryDataBody(5));
    movie.Tag(TagCode::DefineShape4, test::ShapeBody(9, 4, styles));
    movie.Tag(TagCode::DefineShape4, test::ShapeBody(10, 4, test::StyleArrays({test::BitmapFill(5)}, 0, true)));
    const ParsedMovie parsed(movie.ShowFrame().End().Fws());
    EXPECT_EQ(parsed.Record(TagCode::DefineShape4)->referencedIds, Ids({5}));
    EXPECT_EQ(parsed.Record(TagCode::DefineShape4, 1)->referencedIds, Ids({5}));
}

TEST(ShapeHandlers, SequenceNumbers_RunOverAllShapeCodes_MorphShapesHaveTheirOwn)
{
    const ByteVector styles = test::StyleArrays({}, 0, true);
    SwfFixtureBuilder inner;
    // Shape 2 is defined inside sprite 30, to show that the shape count runs on through a sprite's
    // own records.
    inner.Tag(TagCode::DefineShape2, test::ShapeBody(2, 2, test::StyleArrays({}, 0, false))).ShowFrame().End();
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::DefineShape, test::ShapeBody(1, 1, test::StyleArrays({}, 0, false)));
    movie.Tag(TagCode::DefineMorphShape, MorphBody(20, 1, {}, {}, Bytes().U8(0).U8(0)));
    movie.Tag(TagCode::DefineSprite, test::SpriteBody(30, 1, inner.Records()));
    movie.Tag(TagCode::DefineShape3, test::ShapeBody(3, 3, styles)).Tag(TagCode::DefineShape4, test::ShapeBody(4, 4, styles));
    movie.Tag(TagCode::DefineMorphShape2, MorphBody(21, 2, {}, {}, Bytes().U8(0).U8(0)));
    const ParsedMovie parsed(movie.ShowFrame().End().Fws());
    ASSERT_TRUE(parsed.ok);
    // In file order shape 1 gets 0, shape 2 inside the sprite 1, shape 3 gets 2 and shape 4 gets
    // 3. The morph shapes 20 and 21 stand between them and count 0 and 1 by themselves.
    for (const auto& [id, sequence] : {std::pair{1, 0}, {2, 1}, {3, 2}, {4, 3}, {20, 0}, {21, 1}}) {
        // The search does not descend, so shape 2 must lie directly under the root although it was
        // read within the sprite.
        const CSWFTag* record = parsed.parse.GetRoot()->FindById(uint16_t(id), false);
        ASSERT_NE(record, nullptr) << id;
        EXPECT_EQ(record->sequence, sequence) << id;
    }
    EXPECT_EQ(parsed.parse.GetResourceCount(ResourceCounter::Shape), 4);
    EXPECT_EQ(parsed.parse.GetResourceCount(ResourceCounter::MorphShape), 2);
}

TEST(MorphShapeHandlers, BoundsAreTheUnionOfStartAndEnd_AndBitmapFillsAreDependencies)
{
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::DefineBinaryData, test::BinaryDataBody(5));
    movie.Tag(TagCode::DefineMorphShape, MorphBody(20, 1, {0, 100, 0, 100}, {-50, 50, 20, 200}, MorphBitmapStyles(5)));
    const ParsedMovie parsed(movie.ShowFrame().End().Fws());
    const CSWFTag* morph = parsed.Record(TagCode::DefineMorphShape);
    ASSERT_NE(morph, nullptr);
    EXPECT_EQ(morph->characterId, 20);
    // Each side is the outermost of the two: xmin is the lesser of 0 and -50, xmax the greater of
    // 100 and 50, ymin the lesser of 0 and 20, ymax the greater of 100 and 200.
    EXPECT_EQ(morph->bounds, (kvx::TwipsRect{-50, 100, 0, 200}));
    EXPECT_EQ(morph->referencedIds, Ids({5}));
    EXPECT_EQ(ChildIds(*morph), std::vector<uint16_t>{5});
    EXPECT_EQ(parsed.Record(TagCode::DefineBinaryData)->placingTimelines, std::set<int32_t>{20});
}

// Gradients, focal points and LINESTYLE2 fills of morph shapes are passed
// over in step with the fields, so a bitmap after them is found.
TEST(MorphShapeHandlers, Version2Styles_AreReadInStep)
{
    Bytes styles;
    styles.U8(2);
    // A focal gradient: two empty matrices, one gradient entry with ratio and colour for start and
    // end, then two bytes of focal point for each.
    styles.U8(0x13).U8(0).U8(0).U8(1).U8(0).U32(0x11223344).U8(255).U32(0x55667788).U16(1).U16(2);
    // A solid fill with its start and end colour, four bytes each.
    styles.U8(0x00).U32(1).U32(2);
    // One line style with start and end width. The flags 0x28 call for a miter limit and a fill,
    // and that fill holds the only bitmap, behind everything else.
    styles.U8(1).U16(20).U16(40).U8(0x28).U8(0).U16(3).U8(0x42).U16(6).U8(0).U8(0);
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::DefineBinaryData, test::BinaryDataBody(6));
    movie.Tag(TagCode::DefineMorphShape2, MorphBody(20, 2, {0, 10, 0, 10}, {0, 10, 0, 10}, styles));
    const ParsedMovie parsed(movie.ShowFrame().End().Fws());
    const CSWFTag* morph = parsed.Record(TagCode::DefineMorphShape2);
    ASSERT_NE(morph, nullptr);
    EXPECT_EQ(morph->referencedIds, Ids({6}));
}

// The end edges are not read when the offset does not lead to them; what
// was read stays, and the walk goes on.
TEST(MorphShapeHandlers, OffsetNotAtTheEndEdges_KeepsTheRecord)
{
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::DefineBinaryData, test::BinaryDataBody(5));
    // The skew of 3 makes the offset point three bytes past the start of the end edges.
    movie.Tag(TagCode::DefineMorphShape, MorphBody(20, 1, {0, 1, 0, 1}, {0, 2, 0, 2}, MorphBitmapStyles(5), 3));
    movie.Tag(TagCode::DefineShape, test::ShapeBody(1, 1, test::StyleArrays({}, 0, false)));
    const ParsedMovie parsed(movie.ShowFrame().End().Fws());
    const CSWFTag* morph = parsed.Record(TagCode::DefineMorphShape);
    ASSERT_NE(morph, nullptr);
    // Bounds and styles come before the edges in the body, so both are complete by the time the
    // offset turns out wrong.
    EXPECT_EQ(morph->bounds, (kvx::TwipsRect{0, 2, 0, 2}));
    EXPECT_EQ(morph->referencedIds, Ids({5}));
    EXPECT_NE(parsed.Record(TagCode::DefineShape), nullptr);
}

// Hostile bodies: counts far beyond the record, a shape-record stream
// without its end record. Each ends with its record (bench_parse_hostile
// times them), and the records after it are read as usual.
TEST(ShapeHandlers, HostileBodies_EndWithTheirRecord)
{
    // In turn: 65535 fills announced and one present; 65535 line styles announced and only a width
    // present; three lines without an end record; a gradient of 15 entries with none present.
    const std::vector<ByteVector> bodies = {
        Bytes().U16(9).Raw(test::RectBytes(0, 1, 0, 1)).U8(0xFF).U16(0xFFFF).Raw(test::SolidFill(false)),
        Bytes().U16(9).Raw(test::RectBytes(0, 1, 0, 1)).U8(0).U8(0xFF).U16(0xFFFF).U16(1),
        BitBytes().U16(9).Rect(0, 1, 0, 1).U8(0).U8(0).Bits(0, 8).Line(1, 1).Line(2, 2).Line(3, 3).Take(),
        Bytes().U16(9).Raw(test::RectBytes(0, 1, 0, 1)).U8(1).U8(0x10).U8(0).U8(0x0F),
    };
    for (const ByteVector& body : bodies) {
        SwfFixtureBuilder movie;
        movie.Tag(TagCode::DefineBinaryData, test::BinaryDataBody(5));
        movie.Tag(TagCode::DefineShape3, body).Tag(TagCode::DefineShape3, test::ShapeBody(10, 3, test::StyleArrays({test::BitmapFill(5)}, 0, true)));
        const ParsedMovie parsed(movie.ShowFrame().End().Fws());
        ASSERT_TRUE(parsed.ok);
        ASSERT_NE(parsed.Record(TagCode::DefineShape3, 1), nullptr);
        // The well-formed shape behind each body must give its bitmap, which shows that the walk
        // resumed at the right record.
        EXPECT_EQ(parsed.Record(TagCode::DefineShape3, 1)->referencedIds, Ids({5}));
        // None of the bodies holds a bitmap fill. An id here would mean that bytes were taken for
        // a fill that is not there, perhaps from the next record.
        EXPECT_EQ(parsed.Record(TagCode::DefineShape3)->referencedIds, Ids({}));
    }
}

} // namespace

} // namespace kvx
