// A dynamic text as a player shows it: its plain or HTML initial text laid
// out in the character's box, inside a gutter of 40 twips, with the edit
// text's alignment, margins, indent and leading, wrapped at spaces only
// when the text wraps words, and in the installed fonts. A text whose font
// brings no outlines of its own, or that does not use them, is drawn in the
// system's font of the face's name (a device font); the others in the
// installed font of their face, as static texts are.
#pragma once

#include "model/text/text_glyph_record.h"

#include <vector>

namespace kvx {

class zelText;

struct EditTextDisplay {
    std::vector<zelTextGlyphRecord> glyphs;
    // Some line reaches past the box: a player shows only what lies inside.
    bool overflows = false;
};

// Lines that start below the box and characters that start right of it are
// left out; an auto-sized text keeps them and never overflows.
EditTextDisplay LayOutEditText(const zelText& text);

} // namespace kvx
