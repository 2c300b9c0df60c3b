/*
 * Checks how a record body turns into values, over small byte arrays. RecordReader takes whole
 * bytes, lowest first, and keeps the position, while BitReader takes bit fields through the
 * RecordReader it is built on, so running past the end in the bits shows in the byte reader. Reads
 * beyond the end give zeros and set Overran, which can be checked once after a run of reads.
 */
#include "swf/records/record_reader.h"

#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using test::ByteVector;

RecordReader Over(const ByteVector& bytes)
{
    return RecordReader(bytes.data(), bytes.size());
}

TEST(BitReader, ReadsMostSignificantFirst_AndSignExtends)
{
    // The fields below take 3, 5, 4, 1, 0 and 3 bits, 16 in all. S(5) reads 10011, which is 19
    // less 32, as -13.
    const ByteVector bytes = {0b10110011, 0b01111000};
    RecordReader reader = Over(bytes);
    BitReader bits(reader);
    EXPECT_EQ(bits.U(3), 0b101u);
    EXPECT_EQ(bits.S(5), -13);  // 10011
    EXPECT_EQ(bits.S(4), 7);    // 0111: no sign
    EXPECT_EQ(bits.S(1), -1);
    EXPECT_EQ(bits.S(0), 0);
    EXPECT_EQ(bits.U(3), 0u);
    EXPECT_TRUE(bits.AtEnd());
    EXPECT_EQ(bits.S(32), 0) << "past the end: zeros";
    EXPECT_TRUE(reader.Overran());

    // The sign is the top bit of the field whatever its width: in 2 bits 01 is 1 and 11 is -1, and
    // at 32 bits the whole int32_t range is used.
    const struct {
        ByteVector bytes;
        unsigned bits;
        int32_t value;
    } cases[] = {
        {{0xFF, 0xFF, 0xFF, 0xFF}, 32, -1},
        {{0x80, 0, 0, 0}, 32, INT32_MIN},
        {{0x7F, 0xFF, 0xFF, 0xFF}, 32, INT32_MAX},
        {{0x80, 0}, 16, -32768},
        {{0x40, 0}, 2, 1},
        {{0xC0, 0}, 2, -1},
    };
    for (const auto& c : cases) {
        RecordReader r = Over(c.bytes);
        EXPECT_EQ(BitReader(r).S(c.bits), c.value) << c.bits;
    }

    // A field wider than 32 bits keeps its low 32 and takes all its bits.
    const ByteVector wide = {0xAB, 0x12, 0x34, 0x56, 0x78, 0xF0};
    RecordReader wideReader = Over(wide);
    BitReader wideBits(wideReader);
    EXPECT_EQ(wideBits.U(40), 0x12345678u);
    // Four bits of 0xF show that 40 bits were taken; after 32 they would be 0x7.
    EXPECT_EQ(wideBits.U(4), 0xFu);
}

// The bits of a byte that no field took go with the bit reader.
TEST(RecordReader, BytesAfterABitReader_StartOnAWholeByte_AndGiveZerosPastTheEnd)
{
    const ByteVector bytes = {0xA5, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xAB};
    RecordReader reader = Over(bytes);
    {
        // The scope ends the bit reader first; its unread nibble 5 is dropped, so U16 starts at
        // 0x34.
        BitReader bits(reader);
        EXPECT_EQ(bits.U(4), 0xAu);
        EXPECT_TRUE(bits.HasPendingBits());
    }
    EXPECT_EQ(reader.U16(), 0x1234);
    EXPECT_EQ(reader.U32(), 0x12345678u);
    EXPECT_FALSE(reader.Overran());
    EXPECT_EQ(reader.U32(), 0xABu) << "one byte left, zeros after it";
    EXPECT_TRUE(reader.Overran());
    EXPECT_EQ(reader.U8(), 0);
}

TEST(RecordReader, Strings_StopAtTheNulOrTheEnd)
{
    const ByteVector bytes = {'a', 'b', 0, 'c', 'd', 0};
    RecordReader reader = Over(bytes);
    EXPECT_EQ(reader.String(), "ab");
    EXPECT_EQ(reader.Position(), 3u);
    EXPECT_EQ(reader.String(), "cd");
    // A string whose NUL is the last byte is complete and does not count as an overrun.
    EXPECT_FALSE(reader.Overran());
    EXPECT_EQ(reader.String(), "");
    EXPECT_TRUE(reader.Overran()) << "a string read at the end";

    const ByteVector unterminated = {'e', 'f'};
    RecordReader cut = Over(unterminated);
    EXPECT_EQ(cut.String(), "ef");
    EXPECT_TRUE(cut.Overran()) << "its NUL would lie past the end";
}

TEST(RecordReader, Colors_CarryAlpha)
{
    const ByteVector bytes = {0x11, 0x22, 0x33, 0x11, 0x22, 0x33, 0x44};
    RecordReader reader = Over(bytes);
    // Without an alpha byte the colour is opaque, with 0xFF on top.
    EXPECT_EQ(reader.Color(false), 0xFF112233u);
    EXPECT_EQ(reader.Color(true), 0x44112233u);
}

// A reader over part of a movie cannot read beyond its part, and gives
// movie offsets for its positions.
TEST(RecordReader, SubReader_IsBoundedByItsPart)
{
    const ByteVector bytes = {1, 2, 3, 4, 5, 6};
    // The part starts at origin 100 plus the one byte read, so at 101, and taking it moves movie
    // to 3. After its two bytes its movie offset is 103.
    RecordReader movie(std::span<const uint8_t>(bytes), 100);
    movie.U8();
    RecordReader part = movie.Sub(2);
    EXPECT_EQ(movie.Position(), 3u);
    EXPECT_EQ(part.Origin(), 101u);
    EXPECT_EQ(part.U16(), 0x0302);
    EXPECT_EQ(part.MovieOffset(), 103u);
    EXPECT_EQ(part.U8(), 0) << "the next byte is the movie's, not the part's";
    EXPECT_TRUE(part.Overran());
    EXPECT_EQ(movie.Sub(10).Size(), 3u) << "as many bytes as there are";
    const auto held = Over(bytes).Bytes(10);
    EXPECT_EQ(held.size(), 6u);
}

TEST(RecordReader, Rect_ComesOutOrdered)
{
    // Both pairs are given with the larger value first; the reader sorts them, so a rect has its
    // minimum before its maximum.
    const ByteVector bytes = test::RectBytes(500, -20, 300, 100);
    RecordReader reader = Over(bytes);
    EXPECT_EQ(reader.Rect(), (kvx::TwipsRect{-20, 500, 100, 300}));
    EXPECT_TRUE(reader.AtEnd());
}

TEST(RecordReader, MatrixAndCxform_DefaultsWhenFieldsAreAbsent)
{
    // No scale, no rotate, translation size 0.
    const ByteVector plainMatrix = {0b00000000};
    EXPECT_EQ(Over(plainMatrix).Matrix(), SWFMatrix{});

    // HasScale, size 3: 1, -1; HasRotate size 2: 1, -2; translate size 4: 5, -3.
    // 1 00011 001 111 | 1 00010 01 10 | 00100 0101 1101
    const ByteVector full = {0b10001100, 0b11111000, 0b10011000, 0b10001011, 0b10100000};
    // The members run scale x, the two rotation terms, scale y, translation, so the scales 1 and
    // -1 are first and fourth. The values are the raw integers of the fields.
    EXPECT_EQ(Over(full).Matrix(), (SWFMatrix{1, 1, -2, -1, 5, -3}));

    // Multiply terms only, size 10, no alpha: 128, 256 and a sign-extended -512.
    const ByteVector noAdd = {0b01101000, 0b10000000, 0b01000000, 0b00100000, 0};
    const SWFCxform transform = Over(noAdd).Cxform(false);
    EXPECT_EQ(transform.redMul, 128);
    EXPECT_EQ(transform.greenMul, 256);
    EXPECT_EQ(transform.blueMul, -512);
    // Terms missing from the body keep neutral values, 256 to multiply and 0 to add.
    EXPECT_EQ(transform.alphaMul, 256);
    EXPECT_EQ(transform.redAdd, 0);
    EXPECT_EQ(transform.alphaAdd, 0);

    // Add terms with alpha, size 4: 1, 2, 3, -1.
    const ByteVector addOnly = {0b10010000, 0b01001000, 0b11111100};
    EXPECT_EQ(Over(addOnly).Cxform(true), (SWFCxform{256, -1, 256, 1, 256, 2, 256, 3}));
}

} // namespace

} // namespace kvx
