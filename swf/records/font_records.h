// Font definitions as typed values: DefineFont with its glyph shapes,
// DefineFontInfo and DefineFontInfo2 with their code tables, DefineFont2 and
// DefineFont3 with glyphs, codes, layout and kerning, and DefineFont4 with a
// view of its font data (byte_view.h).
#pragma once

#include "swf/records/byte_view.h"
#include "swf/records/shape_records.h"
#include "swf/records/swf_values.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kvx {

class FBitStream;

class RecordReader;

// Glyph shapes are read at their offsets from the offset table. A sound
// font's glyphs do not overlap, so their walks together read the record's
// bytes about once; a hostile font whose offsets overlap would read them once
// per glyph, and its walk ends once it has read four times the record.

struct DefineFontRecord {
    uint16_t id = 0;
    // What the offset table's size (its first offset) makes of the glyph
    // count; a record cut short holds fewer glyphs.
    uint32_t glyphCount = 0;
    std::vector<Shape> glyphs{};
    friend bool operator==(const DefineFontRecord&, const DefineFontRecord&) = default;
};

struct DefineFontInfoRecord {
    uint8_t version = 1;  // 2 for DefineFontInfo2, which adds the language
    uint16_t fontId = 0;
    std::string name{};  // the bytes of the name up to its first NUL
    bool smallText = false;
    bool shiftJis = false;
    bool ansi = false;
    bool italic = false;
    bool bold = false;
    bool wideCodes = false;
    uint8_t language = 0;
    // Every code up to the record end; the font's glyph count says how many
    // of them are its.
    std::vector<uint16_t> codes{};
    friend bool operator==(const DefineFontInfoRecord&, const DefineFontInfoRecord&) = default;
};

// KERNINGRECORD; the codes are as wide as the font's.
struct KerningRecord {
    uint16_t code1 = 0;
    uint16_t code2 = 0;
    int16_t adjustment = 0;
    friend bool operator==(const KerningRecord&, const KerningRecord&) = default;
};

struct FontLayout {
    int16_t ascent = 0;
    int16_t descent = 0;
    int16_t leading = 0;
    std::vector<int16_t> advances{};  // one per glyph
    std::vector<TwipsRect> bounds{};  // one per glyph
    std::vector<KerningRecord> kerning{};
    friend bool operator==(const FontLayout&, const FontLayout&) = default;
};

// DefineFont2 and DefineFont3 share the layout; DefineFont3 draws its glyphs
// on a grid 20 times finer.
struct DefineFont2Record {
    uint8_t version = 2;
    uint16_t id = 0;
    bool hasLayout = false;
    bool shiftJis = false;
    bool smallText = false;  // the bit that SWF 6 and older call Unicode
    bool ansi = false;
    bool wideOffsets = false;
    bool wideCodes = false;
    bool italic = false;
    bool bold = false;
    uint8_t language = 0;
    std::string name{};  // the bytes of the name up to its first NUL
    // NumGlyphs as the record states it; the writers state the number of
    // glyphs they write.
    uint16_t glyphCount = 0;
    std::vector<Shape> glyphs{};
    // What follows the glyphs is known only when their shapes end where the
    // code table starts (and for a font of no glyphs).
    std::optional<std::vector<uint16_t>> codes{};
    std::optional<FontLayout> layout{};  // with hasLayout, once the codes are known
    friend bool operator==(const DefineFont2Record&, const DefineFont2Record&) = default;
};

struct DefineFont4Record {
    uint16_t id = 0;
    bool hasFontData = false;
    bool italic = false;
    bool bold = false;
    std::string name{};
    ByteView data{};  // the CFF font up to the record end
    friend bool operator==(const DefineFont4Record&, const DefineFont4Record&) = default;
};

// Offsets stop at the record end; a first offset that does not fit reads as 0.
DefineFontRecord ReadDefineFont(RecordReader& in);
// version 1 or 2.
DefineFontInfoRecord ReadDefineFontInfo(RecordReader& in, int version);
// An offset table that does not fit leaves the glyphs, codes and layout
// unknown. Codes, advances, bounds and kerning records stop at the record end.
DefineFont2Record ReadDefineFont2(RecordReader& in, int version);
DefineFont4Record ReadDefineFont4(RecordReader& in);

// The offsets are made from where the glyphs start; widths of offsets and
// codes are the value's flags. Names longer than 255 bytes are cut.
void WriteDefineFont2(FBitStream& out, const DefineFont2Record& font);
// The same with glyph shapes written elsewhere, one after another into
// `shapes`, glyph i starting at starts[i]; the value's glyphs are not used.
void WriteDefineFont2(FBitStream& out, const DefineFont2Record& font, FBitStream& shapes,
                      std::span<const size_t> starts);

} // namespace kvx
