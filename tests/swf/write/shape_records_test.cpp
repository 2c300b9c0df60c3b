/*
 * Checks the bytes that shape records, style arrays and shape tags write, by comparing hex dumps
 * with expected strings. Single records and styles go straight to a bit stream, while whole shapes
 * go through a tag whose id comes from a movie writer. A style change stores its indexes in the
 * sizes in force: RecordHex sets these by hand, and in a whole shape they come from the last
 * record that brought new styles.
 */
#include "swf/write/shape_records.h"
#include "swf/write/shape_tags.h"
#include "swf/write/movie_writer.h"

#include "write_test_util.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>

namespace kvx {

using test::ByteVector;
using test::Hex;

namespace {

// The sizes must be set before Write, since a style change packs its indexes into that many bits.
// The cast lets temporaries, which bind to a const reference, reach the setters.
std::string RecordHex(const FShapeRec& record, uint32_t fillBits = 0, uint32_t lineBits = 0)
{
    return Hex(test::Written([&](FBitStream& out) {
        auto& r = const_cast<FShapeRec&>(record);
        r.SetFillBits(fillBits);
        r.SetLineBits(lineBits);
        r.Write(out);
    }));
}

std::unique_ptr<FFillStyleArray> Solids(size_t count)
{
    auto fills = std::make_unique<FFillStyleArray>();
    for (size_t i = 0; i < count; ++i) fills->AddFillStyle(std::make_unique<FFillStyleSolid>(FColor(1, 2, 3)));
    return fills;
}

TEST(StyleArrays, CountIsOneByteBelow255ElseEscapedWord)
{
    EXPECT_EQ(test::Written([](FBitStream& out) { Solids(254)->Write(out); })[0], 0xFE);
    // The escape byte FF comes first, then 255 as a little-endian word, FF 00; the last 00 is the
    // type byte of the first style. At four bytes a style that makes 3 + 255 x 4 = 1023.
    const ByteVector escaped = test::Written([](FBitStream& out) { Solids(255)->Write(out); });
    EXPECT_EQ(Hex(ByteVector(escaped.begin(), escaped.begin() + 4)), "FF FF 00 00");
    EXPECT_EQ(escaped.size(), 3u + 255 * 4);
}

TEST(StyleArrays, RefuseStylesWhoseIndexCouldNotBeWritten)
{
    auto fills = Solids(kvx::kMaxStylesPerArray);
    EXPECT_EQ(fills->AddFillStyle(std::make_unique<FFillStyleSolid>(FColor(0, 0, 0))), 0u);
    EXPECT_EQ(fills->Count(), kvx::kMaxStylesPerArray);

    FGradient gradient;
    for (size_t i = 0; i < FGradient::kMaxRecords; ++i)
        EXPECT_TRUE(gradient.AddGradRecord(std::make_unique<FGradRecord>(0, FColor(0, 0, 0))));
    EXPECT_FALSE(gradient.AddGradRecord(std::make_unique<FGradRecord>(0, FColor(0, 0, 0))));
}

TEST(FillStyles, WriteTypeByteAndFields)
{
    const auto hex = [](const FAFillStyle& style) { return Hex(test::Written([&](FBitStream& o) { style.Write(o); })); };
    EXPECT_EQ(hex(FFillStyleSolid(FColor(1, 2, 3, 4))), "00 01 02 03 04");
    // The type byte starts at 40; a false first argument adds 1 and a false last argument adds 2,
    // so both together give 43. The id and a one-byte identity matrix follow.
    EXPECT_EQ(hex(FFillStyleBitmap(true, 7, FMatrix())), "40 07 00 00");
    EXPECT_EQ(hex(FFillStyleBitmap(false, 7, FMatrix())), "41 07 00 00");
    EXPECT_EQ(hex(FFillStyleBitmap(true, 7, FMatrix(), false)), "42 07 00 00");
    EXPECT_EQ(hex(FFillStyleBitmap(false, 7, FMatrix(), false)), "43 07 00 00");

    auto plain = std::make_unique<FGradient>();
    plain->AddGradRecord(std::make_unique<FGradRecord>(0, FColor(9, 9, 9)));
    plain->AddGradRecord(std::make_unique<FGradRecord>(255, FColor(8, 8, 8)));
    EXPECT_EQ(hex(FFillStyleGradient(true, FMatrix(), std::move(plain))), "10 00 02 00 09 09 09 FF 08 08 08");
    EXPECT_EQ(hex(FFillStyleGradient(false, FMatrix(), std::make_unique<FGradient>(1, 1))), "12 00 50");
    // A focal point changes the type to 13. Mode 2 in the top two bits gives 80, and -256 is
    // stored as 00 FF.
    EXPECT_EQ(hex(FFillStyleGradient(false, FMatrix(), std::make_unique<FGradient>(2, 0, int16_t{-256}))),
              "13 00 80 00 FF");
}

TEST(LineStyles, MiterLimitOnlyForMiterJoins)
{
    const auto hex = [](uint8_t join, std::unique_ptr<FAFillStyle> fill = nullptr) {
        FLineStyle2 style(20, 1, join, false, true, false, true, 2, 0x0300, FColor(1, 2, 3, 4), std::move(fill));
        return Hex(test::Written([&](FBitStream& o) { style.Write(o); }));
    };
    // Byte 62 is 01 for the start cap, 10 for the join and 0010 for flags. The limit 0x0300
    // follows as 00 03 for join 2 and is left out for joins 0 and 1.
    EXPECT_EQ(hex(2), "14 00 62 06 00 03 01 02 03 04");
    EXPECT_EQ(hex(0), "14 00 42 06 01 02 03 04");
    EXPECT_EQ(hex(1), "14 00 52 06 01 02 03 04");
    // A fill sets bit 08, turning 42 into 4A, and is written in place of the colour.
    EXPECT_EQ(hex(0, std::make_unique<FFillStyleSolid>(FColor(5, 6, 7, 8))), "14 00 4A 06 00 05 06 07 08");
    EXPECT_EQ(Hex(test::Written([](FBitStream& o) { FLineStyle(40, FColor(1, 2, 3)).Write(o); })), "28 00 01 02 03");
}

TEST(ShapeRecords, EdgesAndStyleChangesInTheirBitLayout)
{
    // A null straight edge is a vertical line of the smallest size.
    EXPECT_EQ(RecordHex(FShapeRecEdgeStraight(0, 0)), "C1 00");
    // Bits 1 1 0001 0 1 101: edge, straight, size less 2, not general, vertical, then -3 in three
    // bits. Zeros fill the last byte.
    EXPECT_EQ(RecordHex(FShapeRecEdgeStraight(0, -3)), "C5 A0");   // vertical, size 3
    EXPECT_EQ(RecordHex(FShapeRecEdgeStraight(5, 0)), "C8 50");    // horizontal, size 4
    EXPECT_EQ(RecordHex(FShapeRecEdgeStraight(1, -1)), "C2 E0");   // general, size 2
    // Values needing 20 bits: size 17 (field 15), every value all ones.
    EXPECT_EQ(RecordHex(FShapeRecEdgeCurved(300000, 300000, -300000, 400000)), "BF FF FF FF FF FF FF FF FF C0");
    EXPECT_EQ(RecordHex(FShapeRecEdgeCurved(1, 2, -1, 0)), "84 AE 00");
    // Only fill 1: six flag bits, then the index in the fill size.
    EXPECT_EQ(RecordHex(FShapeRecChange(false, false, true, false, false, 0, 0, 0, 3, 0, nullptr, nullptr), 2),
              "13");
    // A move to (0, 0) has size 1.
    EXPECT_EQ(RecordHex(FShapeRecChange(false, false, false, false, true, 0, 0, 0, 0, 0, nullptr, nullptr)),
              "04 20");
    EXPECT_EQ(RecordHex(FShapeRecEnd()), "00");
}

TEST(ShapeTags, NewStylesChangeTheIndexSizesOfLaterRecords)
{
    FMovieWriter writer;
    FDTDefineShape shape(writer, FRect(0, 0, 0, 0));
    shape.FinishStyles();
    auto lines = std::make_unique<FLineStyleArray>();
    lines->AddLineStyle(std::make_unique<FLineStyle>(20, FColor(4, 5, 6)));
    auto change = std::make_unique<FShapeRecChange>(true, false, false, false, false, 0, 0, 0, 0, 0, Solids(3),
                                                    std::move(lines));
    // Indexes run from 0 to the style count, so three fills need 2 bits and one line needs 1.
    EXPECT_EQ(change->NewFillBits(), 2u);
    EXPECT_EQ(change->NewLineBits(), 1u);
    shape.AddShapeRec(std::move(change));
    shape.AddShapeRec(std::make_unique<FShapeRecChange>(false, true, false, true, false, 0, 0, 3, 0, 1, nullptr, nullptr));
    shape.AddShapeRec(std::make_unique<FShapeRecEnd>());
    EXPECT_EQ(Hex(test::BodyBytes(shape)),
              "01 00 08 00 00 00 00 40 03 00 01 02 03 00 01 02 03 00 01 02 03 01 14 00 04 05 06 21 2B 80");
}

TEST(ShapeTags, EachVersionWritesItsCodeAndShape4ItsEdgeBounds)
{
    FMovieWriter writer;
    const auto code = [](FObj& tag) { return test::ReadLittle(test::TagBytes(tag), 0, 2) >> 6; };
    FDTDefineShape s1(writer, FRect(0, 0, 0, 0));
    FDTDefineShape2 s2(writer, FRect(0, 0, 0, 0));
    FDTDefineShape3 s3(writer, FRect(0, 0, 0, 0));
    EXPECT_EQ(code(s1), 2u);
    EXPECT_EQ(code(s2), 22u);
    EXPECT_EQ(code(s3), 32u);

    FDTDefineShape4 s4(writer, FRect(0, 0, 0, 0));
    s4.SetEdgeBounds(FRect(0, 0, 0, 0));
    // After both calls the edge bounds reach from 0 to 1 on each axis: size 2 in five bits, then
    // 00 01 00 01, padded to 10 88.
    s4.SetEdgeBounds(FRect(0, 0, 1, 1));
    s4.SetStrokeFlags(true, false);
    EXPECT_EQ(code(s4), 83u);
    // id 4, bounds, edge bounds, flags (non-scaling bit), empty shape.
    EXPECT_EQ(Hex(test::BodyBytes(s4)), "04 00 08 00 10 88 02 00 00 00");
}

} // namespace

} // namespace kvx
