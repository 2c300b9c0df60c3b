/*
 * Round-trips the bit-packed values that other records are built from: rectangles, matrices,
 * colour transforms and colours. Each case pairs a value with its exact bytes, so the writer must
 * choose the smallest field width and the reader must undo it.
 */
#include "swf/records/basic_values.h"

#include "round_trip.h"

namespace kvx {

namespace {

using test::RoundTripCase;

TEST(BasicValues, RoundTrips)
{
    // One width serves all four edges and is set by the widest: 500 needs nine bits and a sign, so
    // 10. An all-zero rectangle still takes one bit an edge.
    test::ExpectRoundTrips<kvx::TwipsRect>(
        {
            {"empty rect", 1, {0, 0, 0, 0}, {0x08, 0x00}},
            // Size 10, then -20, 500, 100, 300.
            {"rect", 1, {-20, 500, 100, 300}, {0x57, 0xD8, 0xFA, 0x0C, 0x89, 0x60}},
        },
        [](kvx::RecordReader& in, uint8_t) { return in.Rect(); },
        [](FBitStream& out, const kvx::TwipsRect& r, uint8_t) { kvx::WriteRect(out, r); });

    // Scale and rotation are raw 16.16 numbers, so 0x10000 is 1.0 and the 1 in the second case is
    // 1/65536. A scale of 1.0 with no rotation is left out behind a 0 flag.
    test::ExpectRoundTrips<SWFMatrix>(
        {
            // 0 0 | 00001 0 0
            {"identity", 1, {}, {0x02, 0x00}},
            // 1 00010 01 11 | 1 00011 001 110 | 00100 0101 1101
            {"scale, rotate, translate", 1, {1, 1, -2, -1, 5, -3}, {0x89, 0xE2, 0x62, 0x2E, 0x80}},
            // 0 0 | 00101 01010 10110 (10, -10)
            {"translate", 1, {0x10000, 0, 0, 0x10000, 10, -10}, {0x0A, 0xAB, 0x00}},
        },
        [](kvx::RecordReader& in, uint8_t) { return in.Matrix(); },
        [](FBitStream& out, const SWFMatrix& m, uint8_t) { kvx::WriteMatrix(out, m); });

    // The version stands for the alpha: CXFORM below 3, CXFORMWITHALPHA from 3.
    const auto readCxform = [](kvx::RecordReader& in, uint8_t v) { return in.Cxform(v >= 3); };
    const auto writeCxform = [](FBitStream& out, const SWFCxform& t, uint8_t v) { kvx::WriteCxform(out, t, v >= 3); };
    // In the value the alpha pair comes first and each multiplier, 256 meaning 1.0, stands before
    // its addend; in the stream alpha comes last. The fields have to be reordered, not copied
    // across.
    test::ExpectRoundTrips<SWFCxform>(
        {
            {"neutral", 1, {}, {0x00}},
            // 0 1 1010 | 128 256 -512 in 10 bits.
            {"multiply", 1, {256, 0, 128, 0, 256, 0, -512, 0}, {0x68, 0x80, 0x40, 0x20, 0x00}},
            // 1 0 0011 | 1 2 3 -1 in 3 bits.
            {"add with alpha", 3, {256, -1, 256, 1, 256, 2, 256, 3}, {0x8C, 0xA7, 0xC0}},
        },
        readCxform, writeCxform);

    const auto readColor = [](kvx::RecordReader& in, uint8_t v) { return in.Color(v >= 3); };
    const auto writeColor = [](FBitStream& out, const uint32_t& c, uint8_t v) { kvx::WriteColor(out, c, v >= 3); };
    // The value holds alpha in its top byte, while the stream puts it after blue. Without a stored
    // alpha it reads as 0xFF, opaque.
    test::ExpectRoundTrips<uint32_t>(
        {
            {"rgb", 1, 0xFF112233u, {0x11, 0x22, 0x33}},
            {"rgba", 3, 0x44112233u, {0x11, 0x22, 0x33, 0x44}},
        },
        readColor, writeColor);
}

} // namespace

} // namespace kvx
