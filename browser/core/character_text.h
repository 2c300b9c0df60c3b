// The text of a text character, from its record's properties.
#pragma once

#include <string>

namespace kvx {

class CSWFBaseParse;
class CSWFTag;

// The value of "Text String" (static texts) or "Initial Text" (edit texts),
// the later one where both occur; empty when neither does. UTF-8.
std::string CharacterText(const CSWFTag& record);

// The text as the text edit page shows it: a static text's lines joined by
// CR LF, else CharacterText. UTF-8.
std::string EditableCharacterText(const CSWFBaseParse& movie, const CSWFTag& record);

} // namespace kvx
