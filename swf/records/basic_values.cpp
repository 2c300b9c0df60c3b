/*
 * Packs rectangles, matrices, colour transforms and colours into the stream. All but the colours
 * find one width that holds a group of signed values, store it in a small size field and write the
 * values at that width. They flush at the end, so whatever follows starts on a whole byte. The
 * shorter forms only work out flags and widths and leave the writing to the explicit ones.
 */
#include "swf/records/basic_values.h"

#include "swf/records/bit_stream.h"

#include <algorithm>

namespace kvx {

namespace {

constexpr int32_t kOne = 0x10000;  // 1.0 in 16.16
constexpr int kWidestField = 31;   // the size fields hold 5 bits
constexpr int kWidestTerm = 15;    // a colour transform's size field holds 4

void WritePair(FBitStream& out, int32_t a, int32_t b)
{
    // For -3 and 5 the width is 4, so the pair goes out as 00100, 1101, 0101. Without the cap a
    // width of 32 would be saturated to 31 in its 5-bit field while the terms took 32 bits each,
    // and a reader would lose its place.
    const int bits = std::min(SignedBitSize(a, b), kWidestField);
    out.WriteBits(static_cast<uint32_t>(bits), 5);
    out.WriteBits(static_cast<uint32_t>(a), bits);
    out.WriteBits(static_cast<uint32_t>(b), bits);
}

} // namespace

void WriteRect(FBitStream& out, const TwipsRect& rect)
{
    const int bits = std::min(SignedBitSize(rect.xmin, rect.xmax, rect.ymin, rect.ymax), kWidestField);
    out.WriteBits(static_cast<uint32_t>(bits), 5);
    for (const int32_t v : {rect.xmin, rect.xmax, rect.ymin, rect.ymax}) out.WriteBits(static_cast<uint32_t>(v), bits);
    out.FlushBits();
}

void WriteMatrix(FBitStream& out, const SWFMatrix& matrix, bool hasScale, bool hasRotate)
{
    out.WriteBits(hasScale, 1);
    if (hasScale) WritePair(out, matrix.scaleX, matrix.scaleY);
    out.WriteBits(hasRotate, 1);
    if (hasRotate) WritePair(out, matrix.rotateSkew0, matrix.rotateSkew1);
    // Translation has no flag and is always written. The identity matrix is two zero flags, a
    // width of 1 and two zero bits: 9 bits, flushed to the bytes 02 00 in an aligned stream.
    WritePair(out, matrix.translateX, matrix.translateY);
    out.FlushBits();
}

void WriteMatrix(FBitStream& out, const SWFMatrix& matrix)
{
    // One flag covers both terms, so a scale of 0.5 by 1.0 still writes the two of them.
    WriteMatrix(out, matrix, matrix.scaleX != kOne || matrix.scaleY != kOne,
                matrix.rotateSkew0 != 0 || matrix.rotateSkew1 != 0);
}

void WriteCxformTerms(FBitStream& out, bool withAlpha, bool hasAdd, bool hasMult, int bits, const int32_t mult[4],
                      const int32_t add[4])
{
    const int terms = withAlpha ? 4 : 3;
    // The add flag comes before the multiply flag, yet the multiply terms come before the add
    // terms.
    out.WriteBits(hasAdd, 1);
    out.WriteBits(hasMult, 1);
    out.WriteBits(static_cast<uint32_t>(bits), 4);
    if (hasMult)
        for (int i = 0; i < terms; ++i) out.WriteBits(static_cast<uint32_t>(mult[i]), bits);
    if (hasAdd)
        for (int i = 0; i < terms; ++i) out.WriteBits(static_cast<uint32_t>(add[i]), bits);
    out.FlushBits();
}

void WriteCxform(FBitStream& out, const SWFCxform& t, bool withAlpha)
{
    // Without alpha the fourth terms take their neutral values, 256 and 0, so an alpha that is not
    // written can neither set a flag nor widen the fields.
    const int32_t mult[4] = {t.redMul, t.greenMul, t.blueMul, withAlpha ? t.alphaMul : 256};
    const int32_t add[4] = {t.redAdd, t.greenAdd, t.blueAdd, withAlpha ? t.alphaAdd : 0};
    const bool hasMult = mult[0] != 256 || mult[1] != 256 || mult[2] != 256 || mult[3] != 256;
    const bool hasAdd = add[0] != 0 || add[1] != 0 || add[2] != 0 || add[3] != 0;
    int bits = 0;
    // Both groups share one width: a multiply term of 256 needs 10 bits and an add term of -20
    // needs 6, so with both flagged every term takes 10.
    if (hasMult) bits = std::max(bits, SignedBitSize(mult[0], mult[1], mult[2], mult[3]));
    if (hasAdd) bits = std::max(bits, SignedBitSize(add[0], add[1], add[2], add[3]));
    WriteCxformTerms(out, withAlpha, hasAdd, hasMult, std::min(bits, kWidestTerm), mult, add);
}

void WriteColor(FBitStream& out, uint32_t argb, bool withAlpha)
{
    // Alpha is the top byte of argb but goes last: 0x80FF0000 is written as FF 00 00 80.
    out.WriteByte(uint8_t(argb >> 16));
    out.WriteByte(uint8_t(argb >> 8));
    out.WriteByte(uint8_t(argb));
    if (withAlpha) out.WriteByte(uint8_t(argb >> 24));
}

} // namespace kvx
