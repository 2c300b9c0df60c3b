// The text of a text character, from its record's properties.
#pragma once

#include <string>

class CSWFTag;

namespace kvx {

// The value of "Text String" (static texts) or "Initial Text" (edit texts),
// the later one where both occur; empty when neither does. UTF-8.
std::string CharacterText(const CSWFTag& record);

} // namespace kvx
