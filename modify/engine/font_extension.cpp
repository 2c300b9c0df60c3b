/*
 * Adds glyphs to a copy of a movie font by having the model build a DefineFont2 of the installed
 * face and moving the needed glyphs across. ExtendFont reads the movie's font, gets the installed
 * glyphs, appends them scaled to the font's grid, and writes the whole under a new id. New entries
 * go at the end of the glyph, code and advance tables together, since a glyph is known by its
 * index in all of them.
 */
#include "modify/engine/font_extension.h"

#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/text/font.h"
#include "modify/engine/replace_payload.h"
#include "modify/engine/swf_engine.h"
#include "swf/parse/swf_base_parse.h"
#include "swf/parse/swf_tag.h"
#include "swf/records/bit_stream.h"
#include "swf/records/font_records.h"
#include "swf/records/record_reader.h"
#include "swf/records/tag_code.h"
#include "swf/write/movie_writer.h"
#include "util/ansi.h"
#include "util/utf.h"

namespace kvx {

namespace {

// The font code of a character: a UTF-16 unit from SWF 6, below that its
// bytes in the legacy code page, a double-byte one lead byte high.
std::optional<uint16_t> CodeOf(char16_t character, uint8_t version)
{
    // From SWF 6 the unit is the code itself, so a surrogate pair counts as two characters here.
    if (version >= 6) return character;
    const std::string bytes = Utf8ToAnsi(WideToUtf8String(std::u16string_view(&character, 1)));
    if (bytes.size() == 1) return uint8_t(bytes[0]);
    if (bytes.size() == 2) return uint16_t(uint8_t(bytes[0]) << 8 | uint8_t(bytes[1]));
    return std::nullopt;
}

// DefineFont3 draws its glyphs on a grid 20 times finer than DefineFont2's.
Shape Scaled(Shape shape, int32_t factor)
{
    // Pen moves are positions and edges are offsets, but both scale by the same factor: a dx of 51
    // becomes 1020 at factor 20.
    for (ShapeRecord& record : shape.records) {
        if (auto* change = std::get_if<StyleChangeRecord>(&record)) {
            if (change->moveTo) change->moveTo = TwipsPoint{change->moveTo->x * factor, change->moveTo->y * factor};
        } else if (auto* line = std::get_if<StraightEdgeRecord>(&record)) {
            line->dx *= factor;
            line->dy *= factor;
        } else if (auto* curve = std::get_if<CurvedEdgeRecord>(&record)) {
            curve->controlDx *= factor;
            curve->controlDy *= factor;
            curve->anchorDx *= factor;
            curve->anchorDy *= factor;
        }
    }
    return shape;
}

// The installed face's glyphs of the characters as a DefineFont2 of them.
std::optional<DefineFont2Record> InstalledGlyphs(const DefineFont2Record& font, const std::string& faceName,
                                                 std::u16string_view characters)
{
    ModelRun model;
    zelFont& installed = *zelDataKeeper::Instance().Library().GetOrCreateFont(faceName, font.bold, font.italic);
    // The shapes returned are dropped; the calls are made so that the face holds these glyphs when
    // BuildDefineFont writes it.
    for (const char16_t character : characters) installed.GetGlyphShape(character, false);
    FMovieWriter writer;
    zelSWFEngine::BuildDefineFont(writer, installed);
    const std::vector<WrittenTag> tags = WrittenTags(writer);
    if (tags.empty()) return std::nullopt;
    RecordReader in(tags.front().body);
    DefineFont2Record built = ReadDefineFont2(in, 2);
    // ExtendFont uses a position in the code table to index the glyphs and the layout, so a font
    // without either table, or with unequal counts, is refused.
    if (!built.codes || !built.layout || built.glyphs.size() != built.codes->size()) return std::nullopt;
    return built;
}

} // namespace

std::optional<ExtendedFont> ExtendFont(const CSWFBaseParse& movie, const StaticTextFont& font,
                                       std::u16string_view characters, uint16_t newId)
{
    // A font without a record gets code 0, which the next test turns away before the record is
    // dereferenced.
    const uint16_t code = font.record ? font.record->tagCode : 0;
    if (code != TagCode::DefineFont2 && code != TagCode::DefineFont3) return std::nullopt;
    const int32_t factor = code == TagCode::DefineFont3 ? 20 : 1;
    RecordReader in(movie.GetRecordBody(*font.record));
    DefineFont2Record record = ReadDefineFont2(in, code == TagCode::DefineFont3 ? 3 : 2);
    if (!record.codes || record.glyphs.size() != record.codes->size() || in.Overran()) return std::nullopt;

    // Names in movies below SWF 6 are in the legacy code page, while the library is asked in
    // UTF-8.
    const std::string faceName = movie.GetVersion() >= 6 ? record.name : AnsiToUtf8(record.name);
    const std::optional<DefineFont2Record> installed = InstalledGlyphs(record, faceName, characters);
    if (!installed) return std::nullopt;

    ExtendedFont extended{code, {}, font};
    // When neither the edit nor the font knows the old widths, placeholders fill their slots, so
    // that the advances appended below land at the new glyphs' indexes.
    if (extended.font.advances.empty() && !record.layout)
        extended.font.advances.assign(record.glyphs.size(), StaticTextFont::kUnknownAdvance);
    for (const char16_t character : characters) {
        // Two codes are in play: the movie's, which may be a legacy one, is stored, while the
        // installed font's table is searched by the UTF-16 character.
        const std::optional<uint16_t> glyphCode = CodeOf(character, movie.GetVersion());
        size_t at = 0;
        while (at < installed->codes->size() && (*installed->codes)[at] != character) ++at;
        if (!glyphCode || at == installed->codes->size()) return std::nullopt;
        const int32_t advance = installed->layout->advances[at] * factor;
        record.glyphs.push_back(Scaled(installed->glyphs[at], factor));
        record.codes->push_back(*glyphCode);
        // The width holds for the whole table, so a single code above 0xFF widens it, and a table
        // already wide stays so.
        record.wideCodes = record.wideCodes || *glyphCode > 0xFF;
        if (record.layout) {
            // The stored advance is limited to 16 bits: 2000 on the finer grid is 40000 and is
            // stored as 32767, while the static text edit is passed 40000.
            record.layout->advances.push_back(int16_t(std::clamp(advance, INT16_MIN, INT16_MAX)));
            record.layout->bounds.push_back({});
        }
        extended.font.characters += character;
        extended.font.advances.push_back(advance);
    }
    record.id = newId;
    // Must follow the loop, so that the count includes the added glyphs.
    record.glyphCount = uint16_t(record.glyphs.size());
    // The offsets of a font that grew may no longer fit in 16 bits.
    record.wideOffsets = true;
    FBitStream out;
    WriteDefineFont2(out, record);
    extended.body = out.TakeBytes();
    return extended;
}

} // namespace kvx
