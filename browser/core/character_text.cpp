/*
 * Gives a record's text as UTF-8, from the glyph layout for the static text tags and from the
 * parsed properties for other records.
 */
#include "browser/core/character_text.h"

#include "modify/engine/static_text_layout.h"
#include "swf/parse/swf_tag.h"
#include "swf/records/tag_code.h"
#include "util/utf.h"

namespace kvx {

std::string CharacterText(const CSWFTag& record)
{
    std::string text;
    for (const CSWFTag::Property& property : record.Properties())
        if (property.name == "Text String" || property.name == "Initial Text") text = property.value;
    return text;
}

std::string EditableCharacterText(const CSWFBaseParse& movie, const CSWFTag& record)
{
    // Tags other than these two have no static layout to read.
    if (record.tagCode != TagCode::DefineText && record.tagCode != TagCode::DefineText2) return CharacterText(record);
    return WideToUtf8String(ReadStaticTextLayout(movie, record).Text());
}

} // namespace kvx
