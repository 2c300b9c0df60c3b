/*
 * Parses PlaceObject3 records with filter lists and checks the filter objects they produce,
 * including lists with unknown ids and lists cut short by the end of their record.
 * FilteredPlacement builds the movie, parses it and gives typed access to the filters of the
 * placed character. It puts a blend mode right behind the list, so a filter read with the wrong
 * length shows as a wrong blend mode. The last tests check the matrix arithmetic on rectangles and
 * the test for singular matrices.
 */
#include "parsed_movie.h"
#include "swf/records/tag_code.h"
#include "placement_bytes.h"

#include <gtest/gtest.h>

#include <bit>

namespace kvx {

namespace {

using test::Bytes;
using test::ByteVector;
using test::ParsedMovie;
using test::Placement;
using test::SwfFixtureBuilder;


// The cast keeps the bit pattern, so a float can be written with U32. A plain conversion would
// turn 1.5 into the integer 1, while this gives 0x3FC00000.
uint32_t FloatBits(float value)
{
    return std::bit_cast<uint32_t>(value);
}

// Parses a PlaceObject3 of binary data 5 carrying the filter list, with
// blend mode 9 after it; returns the placed value.
struct FilteredPlacement {
    // Movie is static because it runs in the initializer list, before the object and its parsed
    // member exist.
    explicit FilteredPlacement(const ByteVector& filterList) : parsed(Movie(filterList)) {}
    static ByteVector Movie(const ByteVector& filterList)
    {
        Placement p;
        p.flags = kPlaceHasCharacter | kPlaceHasFilterList | kPlaceHasBlendMode;
        p.id = 5;
        p.filterList = filterList;
        p.blendMode = 9;
        SwfFixtureBuilder movie;
        // The definition of id 5 goes before the placement, so the character is already known when
        // the placement is read.
        movie.Version(8).Tag(TagCode::DefineBinaryData, test::BinaryDataBody(5)).Tag(TagCode::PlaceObject3, test::PlaceBody(p, 3));
        return movie.ShowFrame().End().Fws();
    }
    // If nothing was placed, at() throws and the test fails instead of reading past the end.
    const CSWFCharacterVal& Value() const { return *parsed.Frame(0).Characters().at(0).value; }
    const std::vector<std::unique_ptr<CSWFFilter>>& Filters() const { return Value().filters; }
    // A cast to a reference throws when the filter is of another kind, and at() throws for a
    // missing index, so a wrong type fails the test and needs no null check by the caller.
    template <typename Filter>
    const Filter& At(size_t index) const
    {
        return dynamic_cast<const Filter&>(*Filters().at(index));
    }

    ParsedMovie parsed;
};

TEST(FilterList, Blur_KeepsTheWordsAsStored)
{
    // The first byte is the count of filters, the next the filter id. The blur words are 16.16
    // fixed point, so 0x00020000 means 2.0, and the object is expected to hold the unconverted
    // word.
    const FilteredPlacement placed(Bytes().U8(1).U8(kFilterBlur).U32(0x00020000).U32(0x00020000).U8(0x08));
    ASSERT_TRUE(placed.parsed.ok);
    ASSERT_EQ(placed.Filters().size(), 1u);
    const auto& blur = placed.At<CSWFFilterBlur>(0);
    EXPECT_EQ(blur.blurX, 0x00020000);
    EXPECT_EQ(blur.blurY, 0x00020000);
    EXPECT_EQ(blur.flags, 0x08);
    EXPECT_EQ(placed.Value().blendMode, 9);
}

TEST(FilterList, EveryKind_ReadsItsFieldsInFileOrder)
{
    // Neighbouring values differ throughout the list, so two fields read in the wrong order give a
    // wrong number. In the shadow, 1 and 2 are the blur, 3 the angle, 4 the distance and 5 the
    // strength.
    Bytes list;
    list.U8(7);
    list.U8(kFilterDropShadow).U32(0x11223344).U32(1).U32(2).U32(3).U32(4).U16(5).U8(0xA2);
    list.U8(kFilterGlow).U32(0x55667788).U32(6).U32(7).U16(8).U8(0x23);
    list.U8(kFilterBevel).U32(0xAABBCCDD).U32(0x01020304).U32(9).U32(10).U32(11).U32(12).U16(13).U8(0x31);
    // The colour count comes first, then the colours together, then the ratios together. Reading
    // colour and ratio in pairs would take the first byte of the second colour for a ratio.
    list.U8(kFilterGradientGlow).U8(2).U32(0xFF0000FF).U32(0x8000FF00).U8(16).U8(240);
    list.U32(14).U32(15).U32(16).U32(17).U16(18).U8(0x24);
    list.U8(kFilterColorMatrix);
    // Quarters are exact in binary floating point, so the matrix can be compared for equality: the
    // last entry is 19 / 4 = 4.75.
    for (int i = 0; i < 20; ++i) list.U32(FloatBits(float(i) / 4));
    list.U8(kFilterGradientBevel).U8(1).U32(0x01010101).U8(7).U32(19).U32(20).U32(21).U32(22).U16(23).U8(0xB1);
    // A matrix of 0 by 0 stores no values. The default colour follows directly after the divisor
    // 1.5 and the bias -2.
    list.U8(kFilterConvolution).U8(0).U8(0).U32(FloatBits(1.5f)).U32(FloatBits(-2)).U32(0xCAFE0001).U8(3);
    const FilteredPlacement placed(list);
    ASSERT_TRUE(placed.parsed.ok);
    ASSERT_EQ(placed.Filters().size(), 7u);

    const auto& shadow = placed.At<CSWFFilterShadow>(0);
    EXPECT_EQ(shadow.color, 0x11223344u);
    EXPECT_EQ(shadow.distance, 4);
    EXPECT_EQ(shadow.strength, 5);
    EXPECT_EQ(shadow.flags, 0xA2);
    const auto& glow = placed.At<CSWFFilterGlow>(1);
    EXPECT_EQ(glow.color, 0x55667788u);
    EXPECT_EQ(glow.blurY, 7);
    EXPECT_EQ(glow.strength, 8);
    const auto& bevel = placed.At<CSWFFilterBevel>(2);
    EXPECT_EQ(bevel.firstColor, 0xAABBCCDDu);
    EXPECT_EQ(bevel.secondColor, 0x01020304u);
    EXPECT_EQ(bevel.angle, 11);
    EXPECT_EQ(bevel.flags, 0x31);
    const auto& gradient = placed.At<CSWFFilterGradientGlow>(3);
    EXPECT_EQ(gradient.colors, (std::vector<uint32_t>{0xFF0000FF, 0x8000FF00}));
    EXPECT_EQ(gradient.ratios, (std::vector<uint8_t>{16, 240}));
    EXPECT_EQ(gradient.distance, 17);
    EXPECT_EQ(gradient.flags, 0x24);
    const auto& matrix = placed.At<CSWFFilterAdjustColor>(4);
    EXPECT_EQ(matrix.matrix[0], 0.0f);
    EXPECT_EQ(matrix.matrix[19], 4.75f);
    const auto& gradientBevel = placed.At<CSWFFilterGradientBevel>(5);
    EXPECT_EQ(gradientBevel.colors, (std::vector<uint32_t>{0x01010101}));
    EXPECT_EQ(gradientBevel.strength, 23);
    const auto& empty = placed.At<CSWFConvolutionFilter>(6);
    EXPECT_TRUE(empty.matrix.empty());
    EXPECT_EQ(empty.divisor, 1.5f);
    EXPECT_EQ(empty.bias, -2.0f);
    EXPECT_EQ(empty.defaultColor, 0xCAFE0001u);
    EXPECT_EQ(empty.flags, 3);
    EXPECT_EQ(placed.Value().blendMode, 9);
}

TEST(FilterList, Convolution3x3_ReadsNineValues)
{
    Bytes list;
    list.U8(1).U8(kFilterConvolution).U8(3).U8(3).U32(FloatBits(9)).U32(0);
    // Three columns and three rows make nine floats, placed between the bias and the default
    // colour.
    for (int i = 1; i <= 9; ++i) list.U32(FloatBits(float(i)));
    list.U32(0xFF000000).U8(2);
    const FilteredPlacement placed(list);
    ASSERT_TRUE(placed.parsed.ok);
    const auto& convolution = placed.At<CSWFConvolutionFilter>(0);
    EXPECT_EQ(convolution.matrix, (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(convolution.defaultColor, 0xFF000000u);
    EXPECT_EQ(convolution.flags, 2);
    EXPECT_EQ(placed.Value().blendMode, 9);
}

TEST(FilterList, UnknownId_IsCounted_AndTheNextByteIsTheNextId)
{
    // Count 2: id 9 makes nothing, the next byte is the second id.
    const FilteredPlacement placed(Bytes().U8(2).U8(9).U8(kFilterBlur).U32(1).U32(2).U8(0x10));
    // Only the id byte of the unknown filter is consumed, since its length cannot be known. It
    // still uses up one of the two counted entries, so the list ends after the blur and the blend
    // mode is read from the right place.
    ASSERT_TRUE(placed.parsed.ok);
    ASSERT_EQ(placed.Filters().size(), 1u);
    EXPECT_EQ(placed.At<CSWFFilterBlur>(0).blurY, 2);
    EXPECT_EQ(placed.Value().blendMode, 9);
}

TEST(FilterList, ListRunningPastTheRecord_KeepsTheFiltersRead)
{
    // Three filters claimed, the second one cut by the record's end.
    Placement p;
    // No blend mode is set here, so nothing follows the list and the record ends inside the glow.
    p.flags = kPlaceHasCharacter | kPlaceHasFilterList;
    p.id = 5;
    // A glow takes 15 bytes after its id: a colour, two blur words, a 16-bit strength and a flag
    // byte. Only the four of the colour are there.
    p.filterList = Bytes().U8(3).U8(kFilterBlur).U32(1).U32(2).U8(8).U8(kFilterGlow).U32(7);
    SwfFixtureBuilder movie;
    movie.Version(8).Tag(TagCode::DefineBinaryData, test::BinaryDataBody(5)).Tag(TagCode::PlaceObject3, test::PlaceBody(p, 3));
    movie.Tag(TagCode::DefineBinaryData, test::BinaryDataBody(6)).ShowFrame().End();
    const ParsedMovie parsed(movie.Fws());
    ASSERT_TRUE(parsed.ok);
    const auto& filters = parsed.Frame(0).Characters().at(0).value->filters;
    // The cut glow stays in the list with the colour that was read. The third filter is never
    // started.
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0]->filterId, kFilterBlur);
    EXPECT_EQ(dynamic_cast<const CSWFFilterGlow&>(*filters[1]).color, 7u);
    EXPECT_NE(parsed.parse.GetRoot()->FindById(6, false), nullptr) << "the next record is read as usual";
}

TEST(FilterList, ConvolutionLargerThanItsRecord_EndsTheList)
{
    Bytes list;
    list.U8(2).U8(kFilterBlur).U32(1).U32(2).U8(8);
    list.U8(kFilterConvolution).U8(255).U8(255).U32(0).U32(0);  // 260,100 bytes of matrix claimed
    const FilteredPlacement placed(list);
    ASSERT_TRUE(placed.parsed.ok);
    // Unlike the cut glow above, the convolution does not enter the list at all, because its
    // claimed matrix does not fit in the record.
    ASSERT_EQ(placed.Filters().size(), 1u);
    EXPECT_EQ(placed.Filters()[0]->filterId, kFilterBlur);
}

TEST(FilterList, MovedCharacter_TakesNewFiltersInFrontOfItsOwn)
{
    // Placed with a blur, then moved in the same frame with a glow: the
    // glow comes first. A move in a later frame starts from no filters.
    Placement first;
    first.flags = kPlaceHasCharacter | kPlaceHasFilterList;
    first.id = 5;
    first.filterList = Bytes().U8(1).U8(kFilterBlur).U32(1).U32(1).U8(8);
    Placement again;
    // The move flag without a character flag changes the character already placed, so no id is
    // given.
    again.flags = kPlaceMove | kPlaceHasFilterList;
    again.filterList = Bytes().U8(1).U8(kFilterGlow).U32(0).U32(1).U32(1).U16(256).U8(0x21);
    Placement later;
    // This move carries a blend mode but no filter list, which shows that the filters of the first
    // frame are not carried into the second.
    later.flags = kPlaceMove | kPlaceHasBlendMode;
    later.blendMode = 2;
    SwfFixtureBuilder movie;
    movie.Version(8).Tag(TagCode::DefineBinaryData, test::BinaryDataBody(5));
    movie.Tag(TagCode::PlaceObject3, test::PlaceBody(first, 3)).Tag(TagCode::PlaceObject3, test::PlaceBody(again, 3)).ShowFrame();
    movie.Tag(TagCode::PlaceObject3, test::PlaceBody(later, 3)).ShowFrame().End();
    const ParsedMovie parsed(movie.Fws());
    ASSERT_TRUE(parsed.ok);
    const auto& shown = *parsed.Frame(0).Characters().at(0).value;
    ASSERT_EQ(shown.filters.size(), 2u);
    EXPECT_EQ(shown.filters[0]->filterId, kFilterGlow);
    EXPECT_EQ(shown.filters[1]->filterId, kFilterBlur);
    const CSWFCharacter& moved = parsed.Frame(1).Characters().at(0);
    EXPECT_TRUE(moved.value->filters.empty());
    EXPECT_EQ(moved.value->blendMode, 2);
    EXPECT_TRUE(moved.isNew) << "a changed blend mode";
    EXPECT_EQ(shown.filters.size(), 2u) << "the earlier frame keeps its filters";
}

// The input rectangle, the matrix to apply and the expected result. Rectangles are in twips, 20 to
// the pixel, given as xmin, xmax, ymin, ymax.
struct RectCase {
    SWFMatrix matrix;
    kvx::TwipsRect in;
    kvx::TwipsRect out;
};

TEST(MatrixBounds, TransformRect_CutsCornersToWholePixelsBeforeTheTranslation)
{
    SWFMatrix half;
    // Scales are 16.16 fixed point, so 0x8000 is one half and 0x10000 is one.
    half.scaleX = half.scaleY = 0x8000;
    SWFMatrix quarterTurn{0, 0x10000, -0x10000, 0, 0, 0};
    SWFMatrix huge{0x7FFFFFFF, 0, 0, 0x7FFFFFFF, 0x7FFFFFFF, 0};
    // Halving 30 twips gives 15, less than a pixel, so it is cut to 0; halving 40 gives exactly
    // one pixel, 20. The quarter turn maps x to -y and y to x, so x from 0 to 200 becomes y from 0
    // to 200, and y from 0 to 100 becomes x from -100 to 0.
    const RectCase cases[] = {
        {SWFMatrix{}, {100, 300, 100, 300}, {100, 300, 100, 300}},
        {test::Translation(1000, 2000), {100, 300, 100, 300}, {1100, 1300, 2100, 2300}},
        {half, {0, 30, 0, 30}, {0, 0, 0, 0}},
        {half, {0, 40, -40, 0}, {0, 20, -20, 0}},
        {quarterTurn, {0, 200, 0, 100}, {-100, 0, 0, 200}},
        // A hostile matrix maps to the edge of the range, not beyond it.
        {huge, {0, 2000000000, 0, 20}, {2147483647, 2147483647, 0, 655360}},
    };
    for (const RectCase& c : cases) {
        // TransformRect changes its argument in place, so it works on a copy and the case table
        // stays constant.
        kvx::TwipsRect rect = c.in;
        c.matrix.TransformRect(rect);
        EXPECT_EQ(rect, c.out);
    }
}

TEST(MatrixBounds, IsSingular)
{
    SWFMatrix collapsed;
    collapsed.scaleX = collapsed.scaleY = 0;
    EXPECT_TRUE(collapsed.IsSingular());
    EXPECT_FALSE(SWFMatrix{}.IsSingular());
    // The determinant decides: 1 * 1 - 1 * 1 = 0 here, although no entry is zero. The quarter turn
    // below has both scales at zero, yet 0 * 0 - 1 * -1 = 1, so it can be inverted.
    SWFMatrix line{0x10000, 0x10000, 0x10000, 0x10000, 0, 0};  // both axes onto one line
    EXPECT_TRUE(line.IsSingular());
    SWFMatrix turn{0, 0x10000, -0x10000, 0, 0, 0};
    EXPECT_FALSE(turn.IsSingular());
}

} // namespace

} // namespace kvx
