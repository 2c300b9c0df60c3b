// Records that describe fonts defined elsewhere: DefineFontInfo and
// DefineFontInfo2 (name, style and codes of a DefineFont), DefineFont4,
// DefineFontName and CSMTextSettings.
#include "swf/parse/tag_walker.h"
#include "swf/records/tag_code.h"

#include "swf/parse/font_properties.h"
#include "swf/records/font_metadata.h"
#include "swf/records/font_records.h"

#include <algorithm>

// The handler runs version 1 for DefineFontInfo2.
namespace kvx {

void TagWalker::ParseDefineFontInfo(int version)
{
    const DefineFontInfoRecord read = ReadDefineFontInfo(Bytes(), version == 1 ? 2 : 1);
    const uint16_t id = currentCharacterId_ = read.fontId;
    auto record = std::make_unique<CSWFTag>(id, TagCode::DefineFontInfo, uint16_t(movie_.counters_[size_t(ResourceCounter::Font)]),
                                            header_.pendingStart, header_.pendingLength);
    CSWFTag* font = FindCharacter(id);
    if (font == movie_.root_.get()) font = nullptr;
    if (font) {
        font->AddChild(record.get());
        record->sequence = font->sequence;
    }
    AddRootRecord(std::move(record));

    // The glyph count is the font's.
    const size_t count = std::min<size_t>(fonts_.GetGlyphCount(id), read.codes.size());
    FontCodeTable table{read.wideCodes, {read.codes.begin(), read.codes.begin() + ptrdiff_t(count)}};
    if (font) AddFontInfoProperties(*font, read, SwfStringToUtf8(read.name), table, movie_.version_);
    fonts_.SetCodeTable(id, std::move(table));
}

// The record has the DefineFontName code and no id: the font's id is only a
// property. Its font data is not looked into.
void TagWalker::OnDefineFont4()
{
    const DefineFont4Record read = ReadDefineFont4(Bytes());
    CSWFTag* record = AddPlainRootRecord(TagCode::DefineFontName);
    AddFontProperties(*record, read, SwfStringToUtf8(read.name));
}

void TagWalker::OnDefineFontName()
{
    const DefineFontNameRecord read = ReadDefineFontName(Bytes());
    CSWFTag* record = AddPlainRootRecord(TagCode::DefineFontName);
    CSWFTag* font = FindCharacter(read.fontId);
    if (font == movie_.root_.get()) font = nullptr;
    if (font) {
        record->placingTimelines.insert(read.fontId);
        font->AddChild(record);
    }
    const std::string name = SwfStringToUtf8(read.name);
    AddFontNameProperties(*record, read, name, SwfStringToUtf8(read.copyright));
    if (font) fonts_.AddFontName(name, *font);
}

void TagWalker::OnCsmTextSettings()
{
    const CsmTextSettingsRecord read = ReadCsmTextSettings(Bytes());
    auto record = std::make_unique<CSWFTag>(read.textId, TagCode::CsmTextSettings,
                                            uint16_t(movie_.counters_[size_t(ResourceCounter::Text)]), header_.pendingStart,
                                            header_.pendingLength);
    CSWFTag* text = FindCharacter(read.textId);
    if (text && text != movie_.root_.get()) {
        text->AddChild(record.get());
        record->sequence = text->sequence;
        AddCsmTextSettingsProperties(*text, read);
    }
    AddRootRecord(std::move(record));
}

} // namespace kvx
