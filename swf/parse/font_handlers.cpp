// DefineFont, DefineFont2 and DefineFont3: one record per font, and its code
// table kept for the texts that use it.
#include "swf/parse/tag_walker.h"
#include "swf/records/tag_code.h"

#include "swf/parse/font_properties.h"
#include "swf/records/font_records.h"

// The glyph count waits for the DefineFontInfo that gives the codes.
namespace kvx {

void TagWalker::OnDefineFont()
{
    const DefineFontRecord read = ReadDefineFont(Bytes());
    currentCharacterId_ = read.id;
    CSWFTag& font = *AddRootRecord(std::make_unique<CSWFTag>(read.id, TagCode::DefineFont, pendingSequence_,
                                                             header_.pendingStart, header_.pendingLength));
    fonts_.AddFont(font, {});
    fonts_.SetGlyphCount(read.id, read.glyphCount);
}

// Glyphs that do not end where the codes start leave the codes unknown.
void TagWalker::OnDefineFont2N(int version)
{
    const DefineFont2Record read = ReadDefineFont2(Bytes(), version);
    currentCharacterId_ = read.id;
    CSWFTag& font = *AddRootRecord(std::make_unique<CSWFTag>(
        read.id, version == 3 ? TagCode::DefineFont3 : TagCode::DefineFont2, pendingSequence_, header_.pendingStart,
        header_.pendingLength));
    const std::string name = SwfStringToUtf8(read.name);
    AddFontProperties(font, read, name, movie_.version_);
    fonts_.AddFont(font, name);
    if (read.glyphCount > 0 && read.codes) fonts_.SetCodeTable(read.id, {read.wideCodes, *read.codes});
}

} // namespace kvx
