// Bodies of shape, font, text and button records for hand-made movies.
#pragma once

#include "swf/records/swf_values.h"
#include "swf/records/bit_stream.h"

#include "support/swf_fixture_builder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kvx {

namespace test {

// Bit fields and byte-aligned fields as these records mix them: a byte
// field first completes the pending byte with zero bits.
class BitBytes {
public:
    BitBytes& Bits(int64_t value, int count)
    {
        out_.WriteBits(uint32_t(value), count);
        return *this;
    }
    BitBytes& U8(uint8_t value)
    {
        out_.FlushBits();
        out_.WriteByte(value);
        return *this;
    }
    BitBytes& U16(uint16_t value)
    {
        out_.FlushBits();
        out_.WriteWord(value);
        return *this;
    }
    BitBytes& U32(uint32_t value)
    {
        out_.FlushBits();
        out_.WriteDWord(value);
        return *this;
    }
    BitBytes& Raw(const ByteVector& bytes)
    {
        out_.FlushBits();
        for (const uint8_t byte : bytes) out_.WriteByte(byte);
        return *this;
    }
    BitBytes& Str(const std::string& text) { return Raw(ByteVector(text.begin(), text.end())).U8(0); }
    BitBytes& Rect(int32_t xmin, int32_t xmax, int32_t ymin, int32_t ymax)
    {
        return Raw(RectBytes(xmin, xmax, ymin, ymax));
    }
    // A matrix that only translates.
    BitBytes& Translate(int32_t x, int32_t y)
    {
        out_.FlushBits();
        out_.WriteBits(0, 2);  // no scale, no rotation
        out_.WriteBits(17, 5);
        out_.WriteBits(uint32_t(x), 17);
        out_.WriteBits(uint32_t(y), 17);
        return *this;
    }
    BitBytes& EmptyMatrix() { return U8(0); }

    // Shape records.
    BitBytes& EndShape() { return Bits(0, 6); }
    BitBytes& Line(int32_t dx, int32_t dy)
    {
        return Bits(0b11, 2).Bits(14, 4).Bits(1, 1).Bits(dx, 16).Bits(dy, 16);
    }
    // A style-change record with a move and the first fill style; with
    // newStyles the style arrays follow, then index sizes of 4 bits.
    BitBytes& StyleChange(bool newStyles, const ByteVector& styles = {})
    {
        Bits(0, 1).Bits(newStyles ? 0x13 : 0x03, 5).Bits(5, 5).Bits(1, 5).Bits(1, 5).Bits(1, 4);
        if (newStyles) Raw(styles).Bits(4, 4).Bits(4, 4);
        return *this;
    }

    ByteVector Take()
    {
        out_.FlushBits();
        return out_.TakeBytes();
    }

private:
    FBitStream out_;
};

// FILLSTYLEs after their type byte, as ReadFillStyle meets them.
inline ByteVector SolidFill(bool withAlpha)
{
    return withAlpha ? Bytes().U8(0x00).U8(1).U8(2).U8(3).U8(0xFF) : Bytes().U8(0x00).U8(1).U8(2).U8(3);
}
inline ByteVector BitmapFill(uint16_t bitmapId, uint8_t type = 0x41)
{
    return Bytes().U8(type).U16(bitmapId).U8(0);  // the empty matrix
}
inline ByteVector FocalGradientFill(bool withAlpha)
{
    BitBytes fill;
    fill.U8(0x13).EmptyMatrix().U8(2);
    for (const uint8_t ratio : {0, 255}) {
        fill.U8(ratio).U8(10).U8(20).U8(30);
        if (withAlpha) fill.U8(0x80);
    }
    return fill.U16(0x0100).Take();
}

// A FILLSTYLEARRAY and a LINESTYLEARRAY of the fills and `lines` plain
// line styles (width and colour).
inline ByteVector StyleArrays(const std::vector<ByteVector>& fills, unsigned lines, bool withAlpha)
{
    Bytes out;
    if (fills.size() >= 0xFF)
        out.U8(0xFF).U16(uint16_t(fills.size()));
    else
        out.U8(uint8_t(fills.size()));
    for (const ByteVector& fill : fills) out.Raw(fill);
    out.U8(uint8_t(lines));
    for (unsigned i = 0; i < lines; ++i) {
        out.U16(20).U8(9).U8(9).U8(9);
        if (withAlpha) out.U8(0xFF);
    }
    return out;
}

// DefineShape, DefineShape2, 3 or 4 (version 1 to 4): bounds, styles and a
// shape of one move, one line and the end record.
inline ByteVector ShapeBody(uint16_t id, int version, const ByteVector& styles,
                            const kvx::TwipsRect& bounds = {0, 100, 0, 100})
{
    BitBytes body;
    body.U16(id).Rect(bounds.xmin, bounds.xmax, bounds.ymin, bounds.ymax);
    if (version == 4) body.Rect(0, 90, 0, 90).U8(0x01);
    body.Raw(styles).Bits(4, 4).Bits(4, 4).StyleChange(false).Line(100, 100).EndShape();
    return body.Take();
}

// A glyph of DefineFont2/3 as stored: index sizes (fill 1, line 0) and the
// end record, two bytes.
inline ByteVector EmptyGlyph()
{
    return Bytes().U8(0x10).U8(0x00);
}

// DefineFont2 (or 3) with empty glyphs, one per code, 16-bit offsets.
inline ByteVector Font2Body(uint16_t id, uint8_t flags, const std::string& name, const std::vector<uint16_t>& codes,
                            uint8_t language = 0)
{
    Bytes body;
    body.U16(id).U8(flags).U8(language).U8(uint8_t(name.size())).Raw(ByteVector(name.begin(), name.end()));
    body.U16(uint16_t(codes.size()));
    if (codes.empty()) return body.U16(0);
    const uint16_t tableSize = uint16_t((codes.size() + 1) * 2);
    for (size_t glyph = 0; glyph <= codes.size(); ++glyph) body.U16(uint16_t(tableSize + glyph * 2));
    for (size_t glyph = 0; glyph < codes.size(); ++glyph) body.Raw(EmptyGlyph());
    for (const uint16_t code : codes) (flags & 0x04) ? body.U16(code) : body.U8(uint8_t(code));
    return body;
}

// DefineFont with `glyphs` empty glyphs.
inline ByteVector Font1Body(uint16_t id, unsigned glyphs)
{
    Bytes body;
    body.U16(id);
    for (unsigned glyph = 0; glyph < glyphs; ++glyph) body.U16(uint16_t(glyphs * 2 + glyph * 2));
    for (unsigned glyph = 0; glyph < glyphs; ++glyph) body.Raw(EmptyGlyph());
    return body;
}

// DefineFontInfo (version 1: DefineFontInfo2 with its language byte).
inline ByteVector FontInfoBody(uint16_t fontId, const std::string& name, uint8_t flags,
                               const std::vector<uint16_t>& codes, int version = 0, uint8_t language = 0)
{
    Bytes body;
    body.U16(fontId).U8(uint8_t(name.size())).Raw(ByteVector(name.begin(), name.end())).U8(flags);
    if (version == 1) body.U8(language);
    for (const uint16_t code : codes) (flags & 0x01) ? body.U16(code) : body.U8(uint8_t(code));
    return body;
}

} // namespace test

} // namespace kvx
