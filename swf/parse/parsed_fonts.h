// What the font handlers learn about each font and the text handlers look
// up: glyph counts, the tables from glyph index to character code, and the
// font records by id and by name.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

class CSWFTag;

struct FontCodeTable {
    bool wideCodes = false;
    // The character code of each glyph index.
    std::vector<uint16_t> codes;
};

class ParsedFonts {
public:
    void Clear();

    // Glyphs of a DefineFont, for the DefineFontInfo that follows it.
    void SetGlyphCount(uint16_t fontId, uint32_t count) { glyphCounts_[fontId] = count; }
    uint32_t GetGlyphCount(uint16_t fontId) const;

    // A later table for the same font replaces the earlier one.
    void SetCodeTable(uint16_t fontId, FontCodeTable table) { codeTables_[fontId] = std::move(table); }
    const FontCodeTable* FindCodeTable(int32_t fontId) const;

    // A DefineFont, DefineFont2 or DefineFont3 record; the latter two are also
    // found under their name (empty for DefineFont).
    void AddFont(CSWFTag& font, std::string_view name);
    // A DefineFontName record gives the font another name to be found by.
    void AddFontName(std::string_view name, CSWFTag& font);
    // The first DefineFont record of the id, else the first DefineFont2, else
    // the first DefineFont3.
    CSWFTag* FindFont(uint16_t id) const;
    // The fonts a FONT face names, in the order their records were made.
    const std::vector<CSWFTag*>& FontsNamed(const std::u16string& face) const;

private:
    std::map<uint16_t, uint32_t> glyphCounts_;
    std::map<uint16_t, FontCodeTable> codeTables_;
    std::map<uint32_t, CSWFTag*> byIdAndCode_;
    std::map<std::u16string, std::vector<CSWFTag*>> byName_;
};

} // namespace kvx
