/*
 * Keeps font facts in four separate maps, filled as records are read and queried afterwards
 * without adding entries. Font records are held as plain pointers that are not freed here, so they
 * must outlive the entries until Clear drops them.
 */
#include "swf/parse/parsed_fonts.h"

#include "swf/parse/swf_tag.h"
#include "swf/records/tag_code.h"
#include "util/utf.h"

namespace kvx {

namespace {

uint32_t Key(uint16_t id, uint16_t code)
{
    // The id fills the high half and the tag code the low half, so records sharing an id stay
    // apart: id 5 with code 48 gives 0x00050030.
    return uint32_t(id) << 16 | code;
}

} // namespace

void ParsedFonts::Clear()
{
    glyphCounts_.clear();
    codeTables_.clear();
    byIdAndCode_.clear();
    byName_.clear();
}

uint32_t ParsedFonts::GetGlyphCount(uint16_t fontId) const
{
    const auto it = glyphCounts_.find(fontId);
    return it == glyphCounts_.end() ? 0 : it->second;
}

const FontCodeTable* ParsedFonts::FindCodeTable(int32_t fontId) const
{
    // Tested before the cast, which would turn 0x10005 into id 5 and -1 into 0xFFFF.
    if (fontId < 0 || fontId > 0xFFFF) return nullptr;
    const auto it = codeTables_.find(uint16_t(fontId));
    return it == codeTables_.end() ? nullptr : &it->second;
}

void ParsedFonts::AddFont(CSWFTag& font, std::string_view name)
{
    // emplace leaves an existing key alone, so the first record of an id and code stays the one
    // found.
    byIdAndCode_.emplace(Key(font.characterId, font.tagCode), &font);
    if (!name.empty()) AddFontName(name, font);
}

// Names are compared as the UTF-16 text the HTML faces are.
void ParsedFonts::AddFontName(std::string_view name, CSWFTag& font)
{
    byName_[Utf8ToWideString(name)].push_back(&font);
}

CSWFTag* ParsedFonts::FindFont(uint16_t id) const
{
    // In the order they are preferred.
    static constexpr uint16_t kFontCodes[] = {TagCode::DefineFont, TagCode::DefineFont2, TagCode::DefineFont3};
    for (const uint16_t code : kFontCodes) {
        const auto it = byIdAndCode_.find(Key(id, code));
        if (it != byIdAndCode_.end()) return it->second;
    }
    return nullptr;
}

const std::vector<CSWFTag*>& ParsedFonts::FontsNamed(const std::u16string& face) const
{
    // Static, so the reference returned for an unknown name stays valid.
    static const std::vector<CSWFTag*> kNone;
    const auto it = byName_.find(face);
    return it == byName_.end() ? kNone : it->second;
}

} // namespace kvx
