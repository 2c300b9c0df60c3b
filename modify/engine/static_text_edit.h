// A static text whose characters changed and nothing else: the record is
// written again from its layout so that each line keeps its place, and each
// character the user did not touch keeps its glyph, style and place. New
// characters take the style of the character before them (the first one
// after them at a line's start).
#pragma once

#include "modify/engine/static_text_layout.h"

#include <map>
#include <string>
#include <string_view>

namespace kvx {

struct StaticTextEdit {
    DefineTextRecord record;
    // Characters that the fonts have no glyph or no advance for, by font id;
    // the record is not usable while any are left.
    std::map<uint16_t, std::u16string> missing;
};

// `text` has its lines separated by CR LF, LF or CR. A line added after the
// last one of a run of new lines goes one line's distance below the line
// before it and moves the lines after it down as far; a removed line moves
// them up.
StaticTextEdit EditStaticText(const StaticTextLayout& layout, std::u16string_view text);

} // namespace kvx
