// DefineText and DefineText2: one record per static text, the fonts it uses
// as dependencies, and its characters found again through the fonts' code
// tables.
#include "swf/parse/tag_walker.h"
#include "swf/records/tag_code.h"

#include "swf/parse/definition_texts.h"
#include "swf/parse/text_properties.h"
#include "swf/records/text_records.h"

// A glyph record takes the codes of the latest font a record named.
namespace kvx {

void TagWalker::OnDefineTextN(bool withAlpha)
{
    const DefineTextRecord read = ReadDefineText(Bytes(), withAlpha ? 2 : 1);
    currentCharacterId_ = read.id;
    CSWFTag& text = *AddRootRecord(std::make_unique<CSWFTag>(
        read.id, withAlpha ? TagCode::DefineText2 : TagCode::DefineText, pendingSequence_, header_.pendingStart,
        header_.pendingLength));
    text.bounds = read.bounds;
    const CSWFTag* firstFont = nullptr;
    int32_t fontId = -1;
    std::string characters;
    for (const TextRecord& record : read.records) {
        if (record.fontId) {
            fontId = *record.fontId;
            const CSWFTag* linked = fontId != 0 ? LinkTextFont(text, *record.fontId) : nullptr;
            if (&record == &read.records.front()) firstFont = linked;
        }
        const FontCodeTable* table = fonts_.FindCodeTable(fontId);
        if (!table) continue;
        for (const GlyphEntry& glyph : record.glyphs)
            if (glyph.index < table->codes.size())
                characters += FontCodeCharacter(table->codes[glyph.index], table->wideCodes, movie_.version_);
    }
    AddTextProperties(text, read, firstFont, characters);
}

// A font that no record defines gets a placeholder record that stands for it
// from then on.
CSWFTag* TagWalker::LinkTextFont(CSWFTag& text, uint16_t fontId)
{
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
    if (text.FindById(fontId, false)) return nullptr;
    text.AddChild(font);
    return font;
}

} // namespace kvx
