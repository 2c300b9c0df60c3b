// Static texts as typed values: DefineText and DefineText2 with their
// TEXTRECORDs and glyph entries.
#pragma once

#include "swf/records/shape_styles.h"
#include "swf/records/swf_values.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kvx {

class FBitStream;

class RecordReader;

struct GlyphEntry {
    uint32_t index = 0;
    int32_t advance = 0;
    friend bool operator==(const GlyphEntry&, const GlyphEntry&) = default;
};

// TEXTRECORD: the style fields its flags announce, then its glyphs. The
// font and the height come together.
struct TextRecord {
    std::optional<uint16_t> fontId{};
    std::optional<uint32_t> color{};  // 0xAARRGGBB; DefineText's are opaque
    std::optional<int16_t> xOffset{};
    std::optional<int16_t> yOffset{};
    uint16_t height = 0;
    std::vector<GlyphEntry> glyphs{};
    friend bool operator==(const TextRecord&, const TextRecord&) = default;
};

struct DefineTextRecord {
    uint8_t version = 1;  // 2 for DefineText2, whose colours have alpha
    uint16_t id = 0;
    TwipsRect bounds{};
    SWFMatrix matrix{};
    uint8_t glyphBits = 0;  // the sizes of every glyph entry's fields
    uint8_t advanceBits = 0;
    std::vector<TextRecord> records{};  // the end record is not kept
    friend bool operator==(const DefineTextRecord&, const DefineTextRecord&) = default;
};

// Text records run to the end record or to the record end. Each starts on a
// byte: bits left over from the glyphs before it do not count. Glyph entries
// past the record end read as zeros, as many as the count byte says.
DefineTextRecord ReadDefineText(RecordReader& in, int version);

// The id, bounds, matrix (in the form given, see shape_styles.h) and the two
// bit sizes.
void WriteDefineTextHead(FBitStream& out, const DefineTextRecord& text,
                         const std::optional<MatrixForm>& matrixForm = std::nullopt);
// A TEXTRECORD's flags byte and style fields; colours with alpha when asked.
void WriteTextStyle(FBitStream& out, const TextRecord& record, bool withAlpha);
// The glyph count byte and the entries in the sizes given: at most 255,
// later ones are not written. The last byte may be left incomplete.
void WriteGlyphEntries(FBitStream& out, std::span<const GlyphEntry> glyphs, int glyphBits, int advanceBits);
// The end record.
void WriteTextEnd(FBitStream& out);
// Fields wider than the value's bit sizes are written as all ones.
void WriteDefineText(FBitStream& out, const DefineTextRecord& text);

} // namespace kvx
