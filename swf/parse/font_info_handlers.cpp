// Records that describe fonts defined elsewhere: DefineFontInfo and
// DefineFontInfo2 (name, style and codes of a DefineFont), DefineFont4,
// DefineFontName and CSMTextSettings.
#include "swf/parse/tag_walker.h"
#include "swf/records/tag_code.h"

#include "swf/parse/definition_texts.h"

#include <bit>

namespace {


// DefineFontInfo flags.
constexpr uint8_t kSmallText = 0x20;
constexpr uint8_t kShiftJis = 0x10;
constexpr uint8_t kAnsi = 0x08;
constexpr uint8_t kItalic = 0x04;
constexpr uint8_t kBold = 0x02;
constexpr uint8_t kWideCodes = 0x01;

// DefineFont4 flags.
constexpr uint8_t kHasFontData = 0x04;
constexpr uint8_t kFont4Italic = 0x02;
constexpr uint8_t kFont4Bold = 0x01;

constexpr uint8_t kUseFlashTypeAbove = 63;

} // namespace

void kvx::TagWalker::ParseDefineFontInfo(int version)
{
    const uint16_t id = currentCharacterId_ = GetWord();
    auto record = std::make_unique<CSWFTag>(id, TagCode::DefineFontInfo, uint16_t(movie_.counters_[size_t(ResourceCounter::Font)]),
                                            header_.pendingStart, header_.pendingLength);
    CSWFTag* font = FindCharacter(id);
    if (font == movie_.root_.get()) font = nullptr;
    if (font) {
        font->AddChild(record.get());
        record->sequence = font->sequence;
    }
    AddRootRecord(std::move(record));

    const std::string name = ReadFontName();
    if (font) font->AddProperty("Font Name", name);
    const uint8_t flags = GetByte();
    const uint8_t language = version == 1 ? GetByte() : 0;
    // The glyph count is the font's; the codes end with this record.
    kvx::FontCodeTable table = ReadFontCodes(fonts_.GetGlyphCount(id), flags & kWideCodes);
    if (font) {
        font->AddProperty("Encoding", kvx::FontEncodingText(flags & kAnsi, flags & kShiftJis, flags & kSmallText,
                                                            false, movie_.version_));
        font->AddProperty("Is Italic", kvx::YesNo(flags & kItalic));
        font->AddProperty("Is Bold", kvx::YesNo(flags & kBold));
        font->AddProperty("Wide Code", kvx::YesNo(flags & kWideCodes));
        if (movie_.version_ >= 6) font->AddProperty("Language Code", kvx::LanguageCodeText(language));
        font->AddProperty("Code Table", kvx::FontCodeListText(table, movie_.version_));
    }
    fonts_.SetCodeTable(id, std::move(table));
}

// The record has the DefineFontName code and no id: the font's id is only a
// property. Its glyphs are not read.
void kvx::TagWalker::OnDefineFont4()
{
    CSWFTag* record = AddPlainRootRecord(TagCode::DefineFontName);
    const uint16_t fontId = GetWord();
    const uint8_t flags = GetByte();
    record->AddProperty("Font ID", fontId);
    record->AddProperty("Has Font Data", kvx::YesNo(flags & kHasFontData));
    record->AddProperty("Italic", kvx::YesNo(flags & kFont4Italic));
    record->AddProperty("Bold", kvx::YesNo(flags & kFont4Bold));
    record->AddProperty("Font Name", SwfStringToUtf8(GetString()));
}

void kvx::TagWalker::OnDefineFontName()
{
    CSWFTag* record = AddPlainRootRecord(TagCode::DefineFontName);
    const uint16_t fontId = GetWord();
    CSWFTag* font = FindCharacter(fontId);
    if (font == movie_.root_.get()) font = nullptr;
    if (font) {
        record->placingTimelines.insert(fontId);
        font->AddChild(record);
    }
    const std::string name = SwfStringToUtf8(GetString());
    record->AddProperty("Font ID", fontId);
    record->AddProperty("Font Name", name);
    record->AddProperty("Font Copyright", SwfStringToUtf8(GetString()));
    if (font) fonts_.AddFontName(name, *font);
}

void kvx::TagWalker::OnCsmTextSettings()
{
    const uint16_t textId = GetWord();
    const uint8_t flags = GetByte();
    const float thickness = std::bit_cast<float>(GetDWord());
    const float sharpness = std::bit_cast<float>(GetDWord());
    GetByte();  // reserved
    auto record = std::make_unique<CSWFTag>(textId, TagCode::CsmTextSettings,
                                            uint16_t(movie_.counters_[size_t(ResourceCounter::Text)]), header_.pendingStart,
                                            header_.pendingLength);
    CSWFTag* text = FindCharacter(textId);
    if (text && text != movie_.root_.get()) {
        text->AddChild(record.get());
        record->sequence = text->sequence;
        text->AddProperty("CSMTextSetting use Flash type", flags > kUseFlashTypeAbove ? "true" : "false");
        text->AddProperty("CSMTextSetting grid fit", (flags >> 3) & 7);
        text->AddProperty("CSMTextSetting thickness", thickness);
        text->AddProperty("CSMTextSetting sharpness", sharpness);
    }
    AddRootRecord(std::move(record));
}
