/*
 * Feeds short hand-made byte sequences to MovieReader and compares the decoded values, from single
 * bit fields up to rectangles, matrices and colour transforms. A reader keeps one position that
 * its calls share, so the order of reads within a test is part of what is tested. Bit fields
 * follow each other without gaps, while byte-sized reads start at a whole byte. Reading beyond the
 * data gives zeros and no failure.
 */
#include "swf/parse/movie_reader.h"

#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>

namespace {

using kvx::MovieReader;
using test::ByteVector;

TEST(MovieReader, BitFields_ReadMostSignificantFirst_AndSignExtend)
{
    const ByteVector bytes = {0b10110011, 0b01111000};
    MovieReader reader(bytes.data(), bytes.size());
    EXPECT_EQ(reader.GetBits(3), 0b101u);
    // 10011 is 19 without a sign; its top bit is set, so 19 - 32 = -13. The fields before the last
    // read use 3 + 5 + 4 + 1 + 3 = 16 bits, exactly the two bytes given.
    EXPECT_EQ(reader.GetSBits(5), -13);  // 10011
    EXPECT_EQ(reader.GetSBits(4), 7);    // 0111: no sign
    EXPECT_EQ(reader.GetSBits(1), -1);
    EXPECT_EQ(reader.GetSBits(0), 0);
    EXPECT_EQ(reader.GetBits(3), 0u);
    EXPECT_EQ(reader.GetSBits(32), 0) << "past the end: zeros";

    // A 32-bit field already fills the result and leaves no upper bits to extend, so it is tried
    // at both extremes. The 2-bit pair shows the sign rule at its smallest: 01 is 1 and 11 is -1.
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
        MovieReader r(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(r.GetSBits(c.bits), c.value) << c.bits;
    }
}

TEST(MovieReader, ByteReads_DropPendingBits_AndGiveZerosPastTheEnd)
{
    const ByteVector bytes = {0xA5, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xAB};
    MovieReader reader(bytes.data(), bytes.size());
    // Leaves the low half of 0xA5 pending, which the next read drops. Words are little-endian, so
    // 34 12 gives 0x1234.
    EXPECT_EQ(reader.GetBits(4), 0xAu);
    EXPECT_EQ(reader.GetWord(), 0x1234) << "starts at the next whole byte";
    EXPECT_EQ(reader.GetDWord(), 0x12345678u);
    EXPECT_EQ(reader.GetDWord(), 0xABu) << "one byte left, zeros after it";
    EXPECT_TRUE(reader.ReadPastEnd());
    EXPECT_EQ(reader.GetByte(), 0);
}

TEST(MovieReader, Strings_StopAtTheNulOrTheEnd)
{
    const ByteVector bytes = {'a', 'b', 0, 'c', 'd'};
    MovieReader reader(bytes.data(), bytes.size());
    EXPECT_EQ(reader.GetString(), "ab");
    // The nul is consumed with the string, so the next read starts at index 3.
    EXPECT_EQ(reader.GetReadPosition(), 3u);
    EXPECT_EQ(reader.GetString(), "cd");
    EXPECT_EQ(reader.GetString(), "");
}

TEST(MovieReader, Colors_CarryAlpha)
{
    const ByteVector bytes = {0x11, 0x22, 0x33, 0x11, 0x22, 0x33, 0x44};
    MovieReader reader(bytes.data(), bytes.size());
    // Bytes come as red, green, blue and optionally alpha, and the result puts alpha on top.
    // Without stored alpha it is 0xFF, fully opaque.
    EXPECT_EQ(reader.GetColor(false), 0xFF112233u);
    EXPECT_EQ(reader.GetColor(true), 0x44112233u);
}

TEST(MovieReader, Rect_ComesOutOrdered)
{
    // Both axes are given the wrong way round, and each is put in order separately.
    const ByteVector bytes = test::RectBytes(500, -20, 300, 100);
    MovieReader reader(bytes.data(), bytes.size());
    kvx::TwipsRect rect;
    reader.GetRect(rect);
    EXPECT_EQ(rect, (kvx::TwipsRect{-20, 500, 100, 300}));
}

TEST(MovieReader, MatrixAndCxform_DefaultsWhenFieldsAreAbsent)
{
    // No scale, no rotate, translation size 0.
    const ByteVector plainMatrix = {0b00000000};
    MovieReader reader(plainMatrix.data(), plainMatrix.size());
    SWFMatrix matrix;
    // A leftover value that GetMatrix must overwrite, although the data holds no translation.
    matrix.translateX = 99;
    reader.GetMatrix(matrix);
    EXPECT_EQ(matrix, SWFMatrix{});

    // HasScale, size 3: 1, -1; HasRotate size 2: 1, -2; translate size 4: 5, -3.
    // 1 00011 001 111 | 1 00010 01 10 | 00100 0101 1101
    const ByteVector full = {0b10001100, 0b11111000, 0b10011000, 0b10001011, 0b10100000};
    MovieReader fullReader(full.data(), full.size());
    fullReader.GetMatrix(matrix);
    // The second scale value, -1, comes fourth here, after the two rotate values, although the
    // data stores both scales first.
    EXPECT_EQ(matrix, (SWFMatrix{1, 1, -2, -1, 5, -3}));

    // Multiply terms only, size 10, no alpha: 128, 256 and a sign-extended -512.
    const ByteVector noAdd = {0b01101000, 0b10000000, 0b01000000, 0b00100000, 0};
    MovieReader cx(noAdd.data(), noAdd.size());
    SWFCxform transform;
    cx.GetCxform(transform, false);
    EXPECT_EQ(transform.redMul, 128);
    EXPECT_EQ(transform.greenMul, 256);
    EXPECT_EQ(transform.blueMul, -512);
    // 256 stands for a factor of one, so an absent multiplier leaves its channel unchanged.
    EXPECT_EQ(transform.alphaMul, 256);
    EXPECT_EQ(transform.redAdd, 0);
    EXPECT_EQ(transform.alphaAdd, 0);

    // Add terms with alpha, size 4: 1, 2, 3, -1.
    const ByteVector addOnly = {0b10010000, 0b01001000, 0b11111100};
    MovieReader ax(addOnly.data(), addOnly.size());
    ax.GetCxform(transform, true);
    // The transform still holds 128 and -512 from the read before, so the multipliers must be
    // reset to 256. Alpha is stored last in the data but comes first in this list.
    EXPECT_EQ(transform, (SWFCxform{256, -1, 256, 1, 256, 2, 256, 3}));
}

} // namespace
