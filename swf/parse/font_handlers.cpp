// DefineFont, DefineFont2 and DefineFont3: one record per font, its glyph
// shapes passed over, and its code table kept for the texts that use it.
#include "swf/parse/tag_walker.h"
#include "swf/records/tag_code.h"

#include "swf/parse/definition_texts.h"

#include <algorithm>

namespace {


// DefineFont2 and DefineFont3 flags.
constexpr uint8_t kHasLayout = 0x80;
constexpr uint8_t kShiftJis = 0x40;
constexpr uint8_t kSmallText = 0x20;
constexpr uint8_t kAnsi = 0x10;
constexpr uint8_t kWideOffsets = 0x08;
constexpr uint8_t kWideCodes = 0x04;
constexpr uint8_t kItalic = 0x02;
constexpr uint8_t kBold = 0x01;

} // namespace

std::string kvx::TagWalker::ReadFontName()
{
    std::string bytes(GetByte(), '\0');
    for (char& byte : bytes) byte = char(GetByte());
    bytes.resize(std::min(bytes.find('\0'), bytes.size()));
    return SwfStringToUtf8(bytes);
}

kvx::FontCodeTable kvx::TagWalker::ReadFontCodes(uint32_t glyphCount, bool wideCodes)
{
    kvx::FontCodeTable table;
    table.wideCodes = wideCodes;
    const uint64_t codeSize = wideCodes ? 2 : 1;
    const uint64_t left = header_.recordEnd > GetReadPosition() ? header_.recordEnd - GetReadPosition() : 0;
    table.codes.resize(std::min<uint64_t>(glyphCount, left / codeSize));
    for (uint16_t& code : table.codes) code = wideCodes ? GetWord() : GetByte();
    return table;
}

// The glyphs of a sound font do not overlap, so their walks together read
// the record's bytes about once; overlapping offsets of a hostile font would
// read the same bytes once per glyph. Such a walk ends early.
void kvx::TagWalker::ReadGlyphShapes(uint64_t tableStart, const std::vector<uint32_t>& offsets, uint64_t limit)
{
    uint64_t budget = 4 * uint64_t(header_.bodyLength);
    for (const uint32_t offset : offsets) {
        const uint64_t start = tableStart + offset;
        SetReadPosition(start);
        if (start > limit) return;
        ReadUnownedShape();
        const uint64_t spent = GetReadPosition() - start;
        if (spent > budget) return;
        budget -= spent;
    }
}

void kvx::TagWalker::OnDefineFont()
{
    const uint16_t id = currentCharacterId_ = GetWord();
    CSWFTag& font = *AddRootRecord(
        std::make_unique<CSWFTag>(id, TagCode::DefineFont, pendingSequence_, header_.pendingStart, header_.pendingLength));
    fonts_.AddFont(font, {});
    // The first offset is also the size of the offset table.
    const uint64_t tableStart = GetReadPosition();
    const uint32_t firstOffset = RecordHasBytes(2) ? GetWord() : 0;
    const uint32_t glyphCount = firstOffset / 2;
    fonts_.SetGlyphCount(id, glyphCount);
    if (glyphCount == 0) return;
    std::vector<uint32_t> offsets = {firstOffset};
    while (offsets.size() < glyphCount && RecordHasBytes(2)) offsets.push_back(GetWord());
    ReadGlyphShapes(tableStart, offsets, header_.recordEnd);
}

void kvx::TagWalker::OnDefineFont2N(int version)
{
    const uint16_t id = currentCharacterId_ = GetWord();
    CSWFTag& font = *AddRootRecord(std::make_unique<CSWFTag>(id, version == 3 ? TagCode::DefineFont3 : TagCode::DefineFont2,
                                                             pendingSequence_, header_.pendingStart,
                                                             header_.pendingLength));
    const uint8_t flags = GetByte();
    const uint8_t language = GetByte();
    const std::string name = ReadFontName();
    const uint16_t glyphCount = GetWord();
    font.AddProperty("Font Name", name);
    font.AddProperty("Encoding", kvx::FontEncodingText(flags & kAnsi, flags & kShiftJis, flags & kSmallText, true,
                                                       movie_.version_));
    font.AddProperty("Is Italic", kvx::YesNo(flags & kItalic));
    font.AddProperty("Is Bold", kvx::YesNo(flags & kBold));
    font.AddProperty("Wide Code", kvx::YesNo(flags & kWideCodes));
    font.AddProperty("Wide Offset", kvx::YesNo(flags & kWideOffsets));
    font.AddProperty("Has Layout", kvx::YesNo(flags & kHasLayout));
    if (movie_.version_ >= 6) font.AddProperty("Language Code", kvx::LanguageCodeText(language));
    font.AddProperty("Glyphs Count", glyphCount);
    fonts_.AddFont(font, name);

    const bool wideOffsets = flags & kWideOffsets;
    const auto readOffset = [&] { return wideOffsets ? GetDWord() : uint32_t(GetWord()); };
    if (glyphCount > 0) {
        // Glyphs, codes and layout all lie behind the offset table.
        const uint64_t tableStart = GetReadPosition();
        if (!RecordHasBytes((uint64_t(glyphCount) + 1) * (wideOffsets ? 4 : 2))) return;
        std::vector<uint32_t> offsets(glyphCount);
        for (uint32_t& offset : offsets) offset = readOffset();
        const uint64_t codeTableStart = tableStart + readOffset();
        ReadGlyphShapes(tableStart, offsets, codeTableStart);
        // Glyphs that do not end where the codes start leave the codes unknown.
        if (GetReadPosition() != codeTableStart) return;
        kvx::FontCodeTable table = ReadFontCodes(glyphCount, flags & kWideCodes);
        font.AddProperty("Code Table", kvx::FontCodeRunsText(table, movie_.version_));
        fonts_.SetCodeTable(id, std::move(table));
    } else {
        readOffset();  // the code table's, with no glyph before it
    }
    if (flags & kHasLayout) {
        font.AddProperty("Font Ascent", int16_t(GetWord()));
        font.AddProperty("Font Descent", int16_t(GetWord()));
        font.AddProperty("Font Leading", int16_t(GetWord()));
    }
}
