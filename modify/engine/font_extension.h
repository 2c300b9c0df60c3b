// A font of the movie with glyphs added for characters it lacks, drawn from
// the installed face of its name, for a static text that gains characters:
// the font's own glyphs keep their indexes, so every text drawn with it
// stays as it was.
#pragma once

#include "modify/engine/static_text_layout.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kvx {

class CSWFBaseParse;

struct ExtendedFont {
    uint16_t tagCode = 0;       // the font's own, DefineFont2 or DefineFont3
    std::vector<uint8_t> body;  // under the new id
    StaticTextFont font;        // the font as a static text edit sees it
};

// None for a font that is not a DefineFont2 or DefineFont3 with its codes, a
// character that the font's code table cannot hold, or one the installed
// face cannot draw. Runs the model on the calling thread.
std::optional<ExtendedFont> ExtendFont(const CSWFBaseParse& movie, const StaticTextFont& font,
                                       std::u16string_view characters, uint16_t newId);

} // namespace kvx
