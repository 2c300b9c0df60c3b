/*
 * Checks the bit-level output stream that the record writers use: bit fields and their widths,
 * little-endian words, tag headers, appended blocks and error passing. The stream keeps its own
 * bytes apart from blocks it holds by reference and joins them on emission. Appending a stream to
 * another or emitting it uses up its block list, so either should be done once.
 */
#include "swf/records/bit_stream.h"

#include "swf/write/write_test_util.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>

namespace kvx {

using test::ByteVector;
using test::Hex;

namespace {

// The 5-bit value as a string of bits.
std::string FiveBits(uint32_t value)
{
    const ByteVector bytes = test::Written([&](FBitStream& out) { out.WriteBits(value, 5); });
    std::string bits;
    // The field fills the byte from the top, so bits 7 to 3 hold the value and the low three are
    // padding.
    for (int i = 7; i >= 3; --i) bits += (bytes[0] >> i) & 1 ? '1' : '0';
    return bits;
}

// In five bits 16 fits as unsigned and -16 as signed, and both come out as 10000. 40 and -17 fit
// neither way and become all ones, not their low five bits.
TEST(WriteBits, SaturatesValuesThatFitNeitherUnsignedNorSigned)
{
    const struct {
        int32_t value;
        const char* bits;
    } cases[] = {
        {16, "10000"}, {31, "11111"}, {-1, "11111"}, {40, "11111"}, {-17, "11111"}, {-16, "10000"}, {0, "00000"},
    };
    for (const auto& c : cases) EXPECT_EQ(FiveBits(static_cast<uint32_t>(c.value)), c.bits) << c.value;
}

TEST(WriteBits, HandlesZeroThirtyTwoAndWiderFields)
{
    EXPECT_TRUE(test::Written([](FBitStream& out) { out.WriteBits(0xFFFFFFFF, 0); }).empty());
    EXPECT_EQ(Hex(test::Written([](FBitStream& out) { out.WriteBits(0x89ABCDEF, 32); })), "89 AB CD EF");
    // A 40-bit field holds any 32-bit value with zeros above it.
    EXPECT_EQ(Hex(test::Written([](FBitStream& out) { out.WriteBits(0x89ABCDEF, 40); })), "00 89 AB CD EF");
    // The lone bit pushes the 32-bit field across five bytes: 33 ones, then seven bits of padding.
    EXPECT_EQ(Hex(test::Written([](FBitStream& out) {
                  out.WriteBits(1, 1);
                  out.WriteBits(0xFFFFFFFF, 32);
              })),
              "FF FF FF FF 80");
}

TEST(WriteBits, BytesAndWordsAreLittleEndianAtAnyBitPosition)
{
    EXPECT_EQ(Hex(test::Written([](FBitStream& out) {
                  out.WriteWord(0x1234);
                  out.WriteDWord(0xA1B2C3D4);
              })),
              "34 12 D4 C3 B2 A1");
    // Unaligned bytes go through the bit writer: no implicit alignment.
    EXPECT_EQ(Hex(test::Written([](FBitStream& out) {
                  out.WriteBits(1, 1);
                  out.WriteByte(0xFF);
              })),
              "FF 80");
}

TEST(CountBits, CountsSignificantBitsPlusExtra)
{
    EXPECT_EQ(CountBits(0, 0), 0);
    EXPECT_EQ(CountBits(0, 1), 1);
    EXPECT_EQ(CountBits(1, 0), 1);
    // 960 lies below 1024, so it takes ten bits, and the extra one makes eleven.
    EXPECT_EQ(CountBits(960, 1), 11);
    EXPECT_EQ(CountBits(0xFFFFFFFF, 1), 33);
    EXPECT_EQ(MaxMagnitude(-1, 0, 0, 0), 0u);
    // A negative number n counts as -(n + 1), so -8 weighs 7: with a sign bit both fit in four
    // bits. The same rule keeps INT32_MIN within range.
    EXPECT_EQ(MaxMagnitude(3, -8, 5, 0), 7u);
    EXPECT_EQ(MaxMagnitude(INT32_MIN, 0, 0, 0), 0x7FFFFFFFu);
    EXPECT_EQ(kvx::SignedBitSize(0), 1);
    EXPECT_EQ(kvx::SignedBitSize(-16), 5);
    EXPECT_EQ(kvx::SignedBitSize(16), 6);
}

TEST(WriteTagHeader, ShortUpTo62BytesExceptForLongFormCodes)
{
    // The short form packs code << 6 | length into one word: 2 << 6 | 62 is 0xBE. A length field
    // of 63 marks the long form, with a 32-bit length after it, so 63 itself cannot be written
    // short. Codes 19, 36 and 76 take the long form at any size.
    const auto header = [](uint16_t code, size_t length) {
        return Hex(test::Written([&](FBitStream& out) { out.WriteTagHeader(code, length); }));
    };
    EXPECT_EQ(header(2, 62), "BE 00");
    EXPECT_EQ(header(2, 63), "BF 00 3F 00 00 00");
    EXPECT_EQ(header(1, 0), "40 00");
    EXPECT_EQ(header(19, 0), "FF 04 00 00 00 00");
    EXPECT_EQ(header(36, 0), "3F 09 00 00 00 00");
    EXPECT_EQ(header(76, 5), "3F 13 05 00 00 00");
}

TEST(AppendStream, CopiesCompletedBytesAndKeepsBlocksByReference)
{
    const uint8_t block[] = {0xAA, 0xBB};
    FBitStream inner;
    inner.WriteByte(1);
    inner.Append(block, sizeof block);
    inner.WriteByte(2);
    inner.WriteBits(1, 3);  // pending bits are not taken

    FBitStream outer;
    outer.WriteByte(0);
    outer.AppendStream(inner);
    // The outer byte, the inner bytes 1 and 2 and the two-byte block; the three pending bits add
    // nothing.
    EXPECT_EQ(outer.GetSize(), 5u);
    EXPECT_EQ(inner.GetSize(), 2u) << "the inner block list is consumed";
    EXPECT_EQ(Hex(test::Emit(outer)), "00 01 AA BB 02");
}

TEST(AppendStream, UnalignedTargetGetsTheSameBitsAsAlignedCopying)
{
    const uint8_t block[] = {0xF0, 0x0F};
    FBitStream inner;
    inner.WriteByte(0x81);
    inner.Append(block, sizeof block);

    // One bit ahead of the appended data shifts every later byte by one, the block's included, so
    // the block cannot simply be referenced here. The final flush pads the last bit out to 0x80.
    FBitStream outer;
    outer.WriteBits(1, 1);
    outer.AppendStream(inner);
    outer.FlushBits();
    EXPECT_EQ(Hex(test::Emit(outer)), "C0 F8 07 80");
}

TEST(Emission, SecondEmissionHasNoBlocks)
{
    const uint8_t block[] = {0xCC, 0xDD, 0xEE};
    FBitStream out;
    out.WriteByte(1);
    out.Append(block, sizeof block);
    out.WriteByte(2);
    // The size is taken before copying, while the block still counts towards it.
    ByteVector first(out.GetSize());
    EXPECT_EQ(out.CopyTo(first.data()), 5u);
    EXPECT_EQ(Hex(first), "01 CC DD EE 02");
    EXPECT_EQ(Hex(test::Emit(out)), "01 02");
}

TEST(Emission, ErrorsTravelWithAppendedStreams)
{
    FBitStream body;
    body.SetError("first");
    body.SetError("second");
    FBitStream out;
    // The header takes over the error of the body it is given. Of two errors set on one stream the
    // first stays, so the report names the earliest cause.
    out.WriteTagHeader(1, 0, &body);
    EXPECT_EQ(out.Error(), "first");
}

} // namespace

} // namespace kvx
