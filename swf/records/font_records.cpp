/*
 * Reads the font definition records into typed values and writes the DefineFont2 layout back. The
 * readers take the fields in order, cap stored counts by the bytes left, and reach glyph shapes
 * through an offset table. When that table or the shapes do not fit together, the DefineFont2
 * reader returns what it has so far, leaving codes and layout unset. The writer lays out the
 * shapes in a stream of their own first, because the offset table stands before them and needs
 * their positions.
 */
#include "swf/records/font_records.h"

#include "swf/records/basic_values.h"
#include "swf/records/bit_stream.h"
#include "swf/records/record_reader.h"

#include <algorithm>

namespace kvx {

namespace {

// DefineFontInfo flags; the two high bits are reserved.
constexpr uint8_t kInfoSmallText = 0x20;
constexpr uint8_t kInfoShiftJis = 0x10;
constexpr uint8_t kInfoAnsi = 0x08;
constexpr uint8_t kInfoItalic = 0x04;
constexpr uint8_t kInfoBold = 0x02;
constexpr uint8_t kInfoWideCodes = 0x01;

// DefineFont2 and DefineFont3 flags.
constexpr uint8_t kFontHasLayout = 0x80;
// These bits differ from those of DefineFontInfo: bold is 0x02 there and 0x01 here, so the two
// sets cannot be exchanged.
constexpr uint8_t kShiftJis = 0x40;
constexpr uint8_t kSmallText = 0x20;
constexpr uint8_t kAnsi = 0x10;
constexpr uint8_t kWideOffsets = 0x08;
constexpr uint8_t kWideCodes = 0x04;
constexpr uint8_t kItalic = 0x02;
constexpr uint8_t kBold = 0x01;

// DefineFont4 flags; the five high bits are reserved.
constexpr uint8_t kHasFontData = 0x04;
constexpr uint8_t kFont4Italic = 0x02;
constexpr uint8_t kFont4Bold = 0x01;

constexpr size_t kLongestName = 0xFF;  // its length is a byte
// Bounds the total work on shapes, since several offsets may point at the same bytes.
constexpr uint64_t kGlyphReadsPerByte = 4;

// A length byte and that many bytes, up to the first NUL among them.
std::string ReadFontName(RecordReader& in)
{
    const std::span<const uint8_t> bytes = in.Bytes(in.U8());
    std::string name(bytes.begin(), bytes.end());
    // Without a NUL, find returns npos and the minimum keeps the full size. The bytes after a NUL
    // are consumed but dropped.
    name.resize(std::min(name.find('\0'), name.size()));
    return name;
}

// As many of `count` codes as the record holds.
std::vector<uint16_t> ReadCodes(RecordReader& in, uint64_t count, bool wideCodes)
{
    // With 7 bytes left and wide codes, at most 3 codes are read.
    std::vector<uint16_t> codes(std::min(count, in.Left() / (wideCodes ? 2 : 1)));
    for (uint16_t& code : codes) code = wideCodes ? in.U16() : in.U8();
    return codes;
}

// The shapes at the offsets from the table start, up to the first that
// starts beyond `limit`; the position is left where the walk ended.
std::vector<Shape> ReadGlyphShapes(RecordReader& in, uint64_t tableStart, std::span<const uint32_t> offsets,
                                   uint64_t limit)
{
    std::vector<Shape> glyphs;
    // A record of 1000 bytes allows 4000 bytes of shape reading in all. The glyph that goes over
    // the budget is still kept, but it is the last.
    uint64_t budget = kGlyphReadsPerByte * in.Size();
    for (const uint32_t offset : offsets) {
        const uint64_t start = tableStart + offset;
        // The seek comes before the limit test on purpose of the result: after a bad offset the
        // position is beyond the limit, so ReadDefineFont2 sees that it is not at the code table.
        in.Seek(start);
        if (start > limit) break;
        glyphs.push_back(ReadShape(in));
        const uint64_t spent = in.Position() - start;
        if (spent > budget) break;
        budget -= spent;
    }
    return glyphs;
}

FontLayout ReadFontLayout(RecordReader& in, uint16_t glyphCount, bool wideCodes)
{
    FontLayout layout;
    layout.ascent = in.S16();
    layout.descent = in.S16();
    layout.leading = in.S16();
    layout.advances.resize(std::min<uint64_t>(glyphCount, in.Left() / 2));
    for (int16_t& advance : layout.advances) advance = in.S16();
    // Rectangles are packed in bits and vary in size, so their number cannot be worked out from
    // the bytes left; the end is tested before each one instead.
    for (uint16_t glyph = 0; glyph < glyphCount && !in.AtEnd(); ++glyph) layout.bounds.push_back(in.Rect());
    const uint16_t kerningCount = in.U16();
    // A pair is two codes and a 16-bit adjustment: 6 bytes with wide codes, 4 with narrow ones.
    // With 13 bytes left and wide codes, no more than 2 pairs are read.
    layout.kerning.resize(std::min<uint64_t>(kerningCount, in.Left() / (wideCodes ? 6 : 4)));
    for (KerningRecord& pair : layout.kerning) {
        pair.code1 = wideCodes ? in.U16() : in.U8();
        pair.code2 = wideCodes ? in.U16() : in.U8();
        pair.adjustment = in.S16();
    }
    return layout;
}

// Narrow form keeps only the low byte, so the codes must be at most 0xFF when wideCodes is off.
void WriteCode(FBitStream& out, uint16_t code, bool wideCodes)
{
    if (wideCodes)
        out.WriteWord(code);
    else
        out.WriteByte(static_cast<uint8_t>(code));
}

// Narrow form holds offsets up to 0xFFFF, so the table and shapes together must stay within that.
void WriteOffset(FBitStream& out, size_t offset, bool wideOffsets)
{
    if (wideOffsets)
        out.WriteDWord(static_cast<uint32_t>(offset));
    else
        out.WriteWord(static_cast<uint16_t>(offset));
}

void WriteFontLayout(FBitStream& out, const FontLayout& layout, bool wideCodes)
{
    out.WriteWord(static_cast<uint16_t>(layout.ascent));
    out.WriteWord(static_cast<uint16_t>(layout.descent));
    out.WriteWord(static_cast<uint16_t>(layout.leading));
    // No count is written for advances or bounds. The reader takes one of each per glyph, so both
    // lists must match the glyph count.
    for (const int16_t advance : layout.advances) out.WriteWord(static_cast<uint16_t>(advance));
    for (const TwipsRect& bounds : layout.bounds) WriteRect(out, bounds);
    out.WriteWord(static_cast<uint16_t>(layout.kerning.size()));
    for (const KerningRecord& pair : layout.kerning) {
        WriteCode(out, pair.code1, wideCodes);
        WriteCode(out, pair.code2, wideCodes);
        out.WriteWord(static_cast<uint16_t>(pair.adjustment));
    }
}

} // namespace

DefineFontRecord ReadDefineFont(RecordReader& in)
{
    DefineFontRecord font;
    font.id = in.U16();
    const uint64_t tableStart = in.Position();
    const uint16_t tableSize = in.Left() >= 2 ? in.U16() : 0;
    // The record stores no glyph count. The first offset is also the size of the table, as the
    // first shape follows it directly: 20 means 10 entries of 2 bytes.
    font.glyphCount = tableSize / 2u;
    if (font.glyphCount == 0) return font;
    // The first entry has already been consumed as the table size, so it is put in by hand.
    std::vector<uint32_t> offsets = {tableSize};
    while (offsets.size() < font.glyphCount && in.Left() >= 2) offsets.push_back(in.U16());
    font.glyphs = ReadGlyphShapes(in, tableStart, offsets, in.Size());
    return font;
}

DefineFontInfoRecord ReadDefineFontInfo(RecordReader& in, int version)
{
    DefineFontInfoRecord info;
    info.version = uint8_t(version);
    info.fontId = in.U16();
    info.name = ReadFontName(in);
    const uint8_t flags = in.U8();
    info.smallText = flags & kInfoSmallText;
    info.shiftJis = flags & kInfoShiftJis;
    info.ansi = flags & kInfoAnsi;
    info.italic = flags & kInfoItalic;
    info.bold = flags & kInfoBold;
    info.wideCodes = flags & kInfoWideCodes;
    if (version == 2) info.language = in.U8();
    // No count is stored either, so the codes fill the rest of the record; passing the bytes left
    // sets no tighter limit than ReadCodes has itself.
    info.codes = ReadCodes(in, in.Left(), info.wideCodes);
    return info;
}

DefineFont2Record ReadDefineFont2(RecordReader& in, int version)
{
    DefineFont2Record font;
    font.version = uint8_t(version);
    font.id = in.U16();
    const uint8_t flags = in.U8();
    font.hasLayout = flags & kFontHasLayout;
    font.shiftJis = flags & kShiftJis;
    font.smallText = flags & kSmallText;
    font.ansi = flags & kAnsi;
    font.wideOffsets = flags & kWideOffsets;
    font.wideCodes = flags & kWideCodes;
    font.italic = flags & kItalic;
    font.bold = flags & kBold;
    font.language = in.U8();
    font.name = ReadFontName(in);
    font.glyphCount = in.U16();

    const auto readOffset = [&] { return font.wideOffsets ? in.U32() : uint32_t(in.U16()); };
    if (font.glyphCount == 0) {
        readOffset();  // the code table's, with no glyph before it
        // An empty but present code list, unlike the unset one that the early returns below leave.
        font.codes.emplace();
    } else {
        const uint64_t tableStart = in.Position();
        // One entry more than there are glyphs, the last being the code table's offset: 100 glyphs
        // with wide offsets need 404 bytes.
        if (in.Left() < (uint64_t(font.glyphCount) + 1) * (font.wideOffsets ? 4 : 2)) return font;
        std::vector<uint32_t> offsets(font.glyphCount);
        for (uint32_t& offset : offsets) offset = readOffset();
        const uint64_t codeTableStart = tableStart + readOffset();
        font.glyphs = ReadGlyphShapes(in, tableStart, offsets, codeTableStart);
        // The shapes must end exactly where the code table begins. This also catches a walk that
        // stopped early, since codes and layout have no other way to be located.
        if (in.Position() != codeTableStart) return font;
        font.codes = ReadCodes(in, font.glyphCount, font.wideCodes);
    }
    if (font.hasLayout) font.layout = ReadFontLayout(in, font.glyphCount, font.wideCodes);
    return font;
}

DefineFont4Record ReadDefineFont4(RecordReader& in)
{
    DefineFont4Record font;
    font.id = in.U16();
    const uint8_t flags = in.U8();
    font.hasFontData = flags & kHasFontData;
    font.italic = flags & kFont4Italic;
    font.bold = flags & kFont4Bold;
    font.name = in.String();
    font.data = in.Rest();
    return font;
}

void WriteDefineFont2(FBitStream& out, const DefineFont2Record& font)
{
    FBitStream shapes;
    std::vector<size_t> starts;
    starts.reserve(font.glyphs.size());
    for (const Shape& glyph : font.glyphs) {
        // The size before each shape is written is its start, counted from the beginning of the
        // shape stream.
        starts.push_back(shapes.GetSize());
        WriteShape(shapes, glyph);
    }
    WriteDefineFont2(out, font, shapes, starts);
}

// Expects one start per glyph, in glyph order and relative to the shape stream. The glyph count
// written comes from these starts, not from the font's own glyphs or glyphCount.
void WriteDefineFont2(FBitStream& out, const DefineFont2Record& font, FBitStream& shapes,
                      std::span<const size_t> starts)
{
    // Offsets count from the table, which holds one more for the codes.
    const size_t tableBytes = (starts.size() + 1) * (font.wideOffsets ? 4 : 2);
    out.WriteWord(font.id);
    // Eight single bits make the flag byte, highest first, so this order must match the masks from
    // kFontHasLayout at 0x80 down to kBold at 0x01.
    for (const bool flag : {font.hasLayout, font.shiftJis, font.smallText, font.ansi, font.wideOffsets, font.wideCodes,
                            font.italic, font.bold})
        out.WriteBits(flag, 1);
    out.WriteByte(font.language);
    const size_t nameLength = std::min(font.name.size(), kLongestName);
    out.WriteByte(static_cast<uint8_t>(nameLength));
    for (size_t i = 0; i < nameLength; ++i) out.WriteByte(static_cast<uint8_t>(font.name[i]));
    out.WriteWord(static_cast<uint16_t>(starts.size()));
    // With 3 glyphs and narrow offsets the table takes 8 bytes, so a shape at 0 gets offset 8.
    for (const size_t start : starts) WriteOffset(out, start + tableBytes, font.wideOffsets);
    // The code table follows the last shape: 50 bytes of shapes after that 8-byte table give 58.
    // The reader checks its position against this value.
    WriteOffset(out, shapes.GetSize() + tableBytes, font.wideOffsets);
    out.AppendStream(shapes);
    if (font.codes)
        for (const uint16_t code : *font.codes) WriteCode(out, code, font.wideCodes);
    if (font.layout) WriteFontLayout(out, *font.layout, font.wideCodes);
}

} // namespace kvx
