#include "browser/core/character_text.h"

#include "swf/parse/swf_tag.h"

namespace kvx {

std::string CharacterText(const CSWFTag& record)
{
    std::string text;
    for (const CSWFTag::Property& property : record.Properties())
        if (property.name == "Text String" || property.name == "Initial Text") text = property.value;
    return text;
}

} // namespace kvx
