/*
 * Reads and writes static text: a head, then text records of a flags byte, optional style fields
 * and packed glyphs, then a zero byte. The bit sizes in the head set the width of each glyph
 * field, so the head must be read before the records. On the way out, WriteDefineText calls the
 * smaller writers in stored order and passes them those same sizes.
 */
#include "swf/records/text_records.h"

#include "swf/records/basic_values.h"
#include "swf/records/bit_stream.h"
#include "swf/records/record_reader.h"

#include <algorithm>

namespace kvx {

namespace {

// TEXTRECORD flags: the record type bit, three reserved bits, then these.
constexpr uint8_t kRecordType = 0x80;
constexpr uint8_t kHasFont = 0x08;
constexpr uint8_t kHasColor = 0x04;
constexpr uint8_t kHasYOffset = 0x02;
constexpr uint8_t kHasXOffset = 0x01;

constexpr size_t kMostGlyphs = 0xFF;  // the count is a byte

// A record of any flags but 0, which ends the text.
TextRecord ReadTextRecord(RecordReader& in, uint8_t flags, const DefineTextRecord& text)
{
    TextRecord record;
    if (flags & kHasFont) record.fontId = in.U16();
    if (flags & kHasColor) record.color = in.Color(text.version == 2);
    // X is stored before Y, although Y has the higher flag bit.
    if (flags & kHasXOffset) record.xOffset = in.S16();
    if (flags & kHasYOffset) record.yOffset = in.S16();
    // The height hangs on the font flag but is stored after the offsets, so the flag is tested a
    // second time here.
    if (flags & kHasFont) record.height = in.U16();
    record.glyphs.resize(in.U8());
    BitReader bits(in);
    for (GlyphEntry& glyph : record.glyphs) {
        glyph.index = bits.U(text.glyphBits);
        glyph.advance = bits.S(text.advanceBits);
    }
    return record;
}

} // namespace

DefineTextRecord ReadDefineText(RecordReader& in, int version)
{
    DefineTextRecord text;
    text.version = uint8_t(version);
    text.id = in.U16();
    text.bounds = in.Rect();
    text.matrix = in.Matrix();
    text.glyphBits = in.U8();
    text.advanceBits = in.U8();
    // The loop also ends when no byte is left, so a text without its end record keeps the records
    // read so far.
    while (in.Left() >= 1) {
        const uint8_t flags = in.U8();
        if (flags == 0) break;
        text.records.push_back(ReadTextRecord(in, flags, text));
    }
    return text;
}

void WriteDefineTextHead(FBitStream& out, const DefineTextRecord& text, const std::optional<MatrixForm>& matrixForm)
{
    out.WriteWord(text.id);
    WriteRect(out, text.bounds);
    WriteMatrix(out, text.matrix, matrixForm);
    out.WriteByte(text.glyphBits);
    out.WriteByte(text.advanceBits);
}

void WriteTextStyle(FBitStream& out, const TextRecord& record, bool withAlpha)
{
    // The record type bit is set even when no style field is present. Without it such a record
    // would begin with 0 and be read as the end of the text.
    const uint8_t flags = kRecordType | (record.fontId ? kHasFont : 0) | (record.color ? kHasColor : 0) |
                          (record.yOffset ? kHasYOffset : 0) | (record.xOffset ? kHasXOffset : 0);
    out.WriteByte(flags);
    if (record.fontId) out.WriteWord(*record.fontId);
    if (record.color) WriteColor(out, *record.color, withAlpha);
    if (record.xOffset) out.WriteWord(static_cast<uint16_t>(*record.xOffset));
    if (record.yOffset) out.WriteWord(static_cast<uint16_t>(*record.yOffset));
    // A height without a font id is not written, as no flag would announce it.
    if (record.fontId) out.WriteWord(record.height);
}

void WriteGlyphEntries(FBitStream& out, std::span<const GlyphEntry> glyphs, int glyphBits, int advanceBits)
{
    const size_t count = std::min(glyphs.size(), kMostGlyphs);
    out.WriteByte(static_cast<uint8_t>(count));
    for (const GlyphEntry& glyph : glyphs.first(count)) {
        out.WriteBits(glyph.index, glyphBits);
        out.WriteBits(static_cast<uint32_t>(glyph.advance), advanceBits);
    }
}

void WriteTextEnd(FBitStream& out)
{
    out.WriteByte(0);
}

void WriteDefineText(FBitStream& out, const DefineTextRecord& text)
{
    WriteDefineTextHead(out, text);
    for (const TextRecord& record : text.records) {
        WriteTextStyle(out, record, text.version == 2);
        WriteGlyphEntries(out, record.glyphs, text.glyphBits, text.advanceBits);
        // The next flags byte must start on a whole byte. Three glyphs of 4 + 7 bits take 33 bits,
        // and the flush fills them up to 40.
        out.FlushBits();
    }
    WriteTextEnd(out);
}

} // namespace kvx
