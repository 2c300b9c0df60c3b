/*
 * Replays a text record with a running style and pen, giving lines of glyphs that each carry their
 * own place, advance and style. When a record selects a font that is not in the layout yet, the
 * font is looked up among the text tag's children and read into tables of characters and advances
 * by glyph index. A font that cannot be read stays out of the map; its glyphs get character 0 but
 * keep index, place and advance. The font lookups answer from those tables alone.
 */
#include "modify/engine/static_text_layout.h"

#include "model/text/layout_math.h"
#include "swf/parse/definition_texts.h"
#include "swf/parse/swf_base_parse.h"
#include "swf/parse/swf_tag.h"
#include "swf/records/font_records.h"
#include "swf/records/record_reader.h"
#include "swf/records/tag_code.h"
#include "util/utf.h"

namespace kvx {

namespace {

const CSWFTag* ChildWithCode(const CSWFTag& parent, uint16_t id, std::initializer_list<uint16_t> codes)
{
    // The id alone does not decide: a placeholder, or a child whose code is not in the list, is
    // passed over and the search goes on.
    for (const CSWFTag* child : parent.Children())
        if (child->characterId == id && !child->isPlaceholder)
            for (const uint16_t code : codes)
                if (child->tagCode == code) return child;
    return nullptr;
}

// A code stands for one character only when it is one UTF-16 unit.
char16_t CharacterOf(uint16_t code, bool wideCodes, uint8_t version)
{
    const std::u16string units = Utf8ToWideString(FontCodeCharacter(code, wideCodes, version));
    // The 0 still takes a place in the font's table, so later characters stay at their glyph
    // index.
    return units.size() == 1 ? units[0] : 0;
}

std::optional<StaticTextFont> ReadFont(const CSWFBaseParse& movie, const CSWFTag& text, uint16_t id)
{
    const CSWFTag* record =
        ChildWithCode(text, id, {TagCode::DefineFont, TagCode::DefineFont2, TagCode::DefineFont3});
    if (!record) return std::nullopt;
    StaticTextFont font;
    font.record = record;
    const uint8_t version = movie.GetVersion();
    RecordReader in(movie.GetRecordBody(*record));
    if (record->tagCode == TagCode::DefineFont) {
        const size_t glyphs = ReadDefineFont(in).glyphs.size();
        const CSWFTag* infoRecord =
            ChildWithCode(*record, id, {TagCode::DefineFontInfo, TagCode::DefineFontInfo2});
        // A DefineFont holds outlines only; its character codes come from an info tag among its
        // own children, and without one the font counts as unreadable.
        if (!infoRecord) return std::nullopt;
        RecordReader infoIn(movie.GetRecordBody(*infoRecord));
        const DefineFontInfoRecord info =
            ReadDefineFontInfo(infoIn, infoRecord->tagCode == TagCode::DefineFontInfo2 ? 2 : 1);
        for (size_t i = 0; i < glyphs && i < info.codes.size(); ++i)
            font.characters += CharacterOf(info.codes[i], info.wideCodes, version);
        return font;
    }
    const bool finer = record->tagCode == TagCode::DefineFont3;
    const DefineFont2Record read = ReadDefineFont2(in, finer ? 3 : 2);
    if (!read.codes) return std::nullopt;
    for (const uint16_t code : *read.codes) font.characters += CharacterOf(code, read.wideCodes, version);
    // Advances are taken only when there is one per code, so an index means the same glyph in both
    // tables; otherwise they stay empty.
    if (read.layout && read.layout->advances.size() == read.codes->size())
        font.advances.assign(read.layout->advances.begin(), read.layout->advances.end());
    font.emUnits = finer ? 20480 : 1024;
    return font;
}

} // namespace

int32_t StaticTextFont::GlyphOf(char16_t character) const
{
    // 0 marks glyphs without a character, so searching for it would return one of those.
    if (character == 0) return -1;
    const size_t index = characters.find(character);
    return index == std::u16string::npos ? -1 : int32_t(index);
}

std::optional<int32_t> StaticTextFont::AdvanceAt(uint32_t index, uint16_t height) const
{
    if (index >= advances.size() || advances[index] == kUnknownAdvance || emUnits <= 0) return std::nullopt;
    const int64_t scaled = int64_t(advances[index]) * height;
    // Adding half an em with the sign of the product rounds halves away from zero: 600 units at
    // height 240 give 144000, plus 512 is 144512, over 1024 is 141; -600 gives -141.
    return int32_t((scaled + (scaled < 0 ? -emUnits : emUnits) / 2) / emUnits);
}

std::u16string StaticTextLayout::Text() const
{
    std::u16string text;
    for (const StaticTextLine& line : lines) {
        if (&line != &lines.front()) text += u"\r\n";
        // Glyphs without a character are left out, so the text may be shorter than the glyphs
        // drawn.
        for (const StaticTextGlyph& glyph : line.glyphs)
            if (glyph.character) text += glyph.character;
    }
    return text;
}

StaticTextLayout ReadStaticTextLayout(const CSWFBaseParse& movie, const CSWFTag& text)
{
    StaticTextLayout layout;
    RecordReader in(movie.GetRecordBody(text));
    layout.record = ReadDefineText(in, text.tagCode == TagCode::DefineText2 ? 2 : 1);
    StaticTextStyle style;
    int32_t x = 0;
    for (const TextRecord& record : layout.record.records) {
        // The height is taken only together with a font id; a record without one keeps both from
        // the records before it.
        if (record.fontId) {
            style.fontId = *record.fontId;
            style.height = record.height;
            if (!layout.fonts.contains(style.fontId))
                if (std::optional<StaticTextFont> font = ReadFont(movie, text, style.fontId))
                    layout.fonts.emplace(style.fontId, std::move(*font));
        }
        if (record.color) style.color = *record.color;
        if (record.yOffset && (layout.lines.empty() || *record.yOffset != layout.lines.back().y)) {
            // A line still without glyphs is moved rather than left behind: offsets 200 and then
            // 400 with nothing drawn between give one line at 400.
            if (layout.lines.empty() || !layout.lines.back().glyphs.empty()) layout.lines.emplace_back();
            layout.lines.back().y = *record.yOffset;
        }
        // Glyphs that come before any vertical offset need a line too; it lies at 0.
        if (layout.lines.empty()) layout.lines.emplace_back();
        // The pen is not reset by a new line, so a record that moves only the baseline goes on at
        // the x reached before.
        if (record.xOffset) x = *record.xOffset;
        const auto font = layout.fonts.find(style.fontId);
        for (const GlyphEntry& entry : record.glyphs) {
            const bool known = font != layout.fonts.end() && entry.index < font->second.characters.size();
            layout.lines.back().glyphs.push_back(
                {known ? font->second.characters[entry.index] : char16_t(0), entry.index, x, entry.advance, style});
            x = ClampToInt32(int64_t(x) + entry.advance);  // hostile advances may not wrap around
        }
    }
    return layout;
}

} // namespace kvx
