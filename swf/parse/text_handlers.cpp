// DefineText and DefineText2: one record per static text, the fonts it uses
// as dependencies, and its characters found again through the fonts' code
// tables.
#include "swf/parse/tag_walker.h"
#include "swf/records/tag_code.h"

#include "swf/parse/definition_texts.h"

namespace {


// TEXTRECORD style flags.
constexpr uint8_t kHasFont = 0x08;
constexpr uint8_t kHasColor = 0x04;
constexpr uint8_t kHasYOffset = 0x02;
constexpr uint8_t kHasXOffset = 0x01;

} // namespace

void kvx::TagWalker::OnDefineTextN(bool withAlpha)
{
    currentCharacterId_ = GetWord();
    currentText_ = AddRootRecord(std::make_unique<CSWFTag>(currentCharacterId_, withAlpha ? TagCode::DefineText2 : TagCode::DefineText,
                                                           pendingSequence_, header_.pendingStart,
                                                           header_.pendingLength));
    GetRect(currentText_->bounds);
    SWFMatrix matrix;
    GetMatrix(matrix);
    const unsigned glyphBits = GetByte();
    const unsigned advanceBits = GetByte();
    textCharacters_.clear();
    textFontId_ = -1;
    bool first = true;
    while (ReadTextRecord(glyphBits, advanceBits, withAlpha, first)) {
    }
    currentText_->AddProperty("Text String", textCharacters_);
}

// A font that no record defines gets a placeholder record that stands for it
// from then on.
void kvx::TagWalker::LinkTextFont(uint16_t fontId, bool first)
{
    CSWFTag& text = *currentText_;
    text.referencedIds.insert(fontId);
    CSWFTag* font = FindCharacter(fontId);
    if (!font) {
        auto placeholder = std::make_unique<CSWFTag>(
            fontId, TagCode::DefineFontInfo, uint16_t(movie_.counters_[size_t(ResourceCounter::Font)]++), header_.pendingStart,
            header_.pendingLength);
        placeholder->isPlaceholder = true;
        font = AddRootRecord(std::move(placeholder));
    }
    font->placingTimelines.insert(text.characterId);
    if (text.FindById(fontId, false)) return;
    text.AddChild(font);
    if (first) text.AddProperty("Using Font", font->GetPropertyText("Font Name"));
}

// A text without its end record ends with its record; text records start
// on a byte, so bits left over from the glyphs do not count.
bool kvx::TagWalker::ReadTextRecord(unsigned glyphBits, unsigned advanceBits, bool withAlpha, bool& first)
{
    if (!RecordHasBytes(1)) return false;
    const uint8_t flags = GetByte();
    if (flags == 0) return false;
    if (flags & kHasFont) {
        const uint16_t fontId = GetWord();
        textFontId_ = fontId;
        if (fontId != 0) LinkTextFont(fontId, first);
    }
    if (flags & kHasColor) {
        const uint32_t color = GetColor(withAlpha);
        if (first) currentText_->AddProperty("Text Color", kvx::ArgbText(color));
    }
    if (flags & kHasXOffset) GetWord();
    if (flags & kHasYOffset) GetWord();
    if (flags & kHasFont) {
        const uint16_t height = GetWord();
        if (first) currentText_->AddProperty("Using Font Height", height);
    }
    const unsigned glyphCount = GetByte();
    ResetBits();
    const kvx::FontCodeTable* table = fonts_.FindCodeTable(textFontId_);
    for (unsigned glyph = 0; glyph < glyphCount; ++glyph) {
        const uint32_t index = GetBits(glyphBits);
        GetSBits(advanceBits);
        if (table && index < table->codes.size())
            textCharacters_ += kvx::FontCodeCharacter(table->codes[index], table->wideCodes, movie_.version_);
    }
    first = false;
    return true;
}
