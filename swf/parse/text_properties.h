// The information page's properties of static and edit texts, made from
// their typed values and the fonts the handlers linked them to. Strings of
// the movie come already turned into UTF-8.
#pragma once

#include <string_view>

namespace kvx {

class CSWFTag;

struct DefineTextRecord;
struct DefineEditTextRecord;

// The first text record's font name (when it linked `firstFont`), colour
// and height, then "Text String", the characters found through the fonts.
void AddTextProperties(CSWFTag& text, const DefineTextRecord& record, const CSWFTag* firstFont,
                       std::string_view characters);

// The field's strings as UTF-8.
struct EditTextStrings {
    std::string_view fontClass;
    std::string_view variableName;
    std::string_view initialText;
};

// "Using Font" and "Using Font Height" only when the field's font was found;
// then the colour, length, layout, names, initial text and the flags.
void AddEditTextProperties(CSWFTag& text, const DefineEditTextRecord& field, const CSWFTag* font,
                           const EditTextStrings& strings);

} // namespace kvx
