// A dynamic text as a player shows it: its plain or HTML initial text laid
// out in the character's box, inside a gutter of 40 twips, with the edit
// text's alignment (justified lines but a paragraph's last fill the line),
// margins, indent and leading and those of the HTML's paragraphs, list
// items and tab stops (edit_text_blocks.h), wrapped at spaces only when
// the text wraps words, and in the installed fonts. A text whose font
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
    // Bars under underlined text, in the text's space (twips).
    struct Underline {
        int32_t left = 0;
        int32_t right = 0;
        int32_t y = 0;  // the top
        int32_t thickness = 0;
        zelColor color;
    };
    std::vector<Underline> underlines;
    // Some line reaches past the box: a player shows only what lies inside.
    bool overflows = false;
};

// Lines that start below the box and characters that start right of it are
// left out; an auto-sized text keeps them and never overflows.
EditTextDisplay LayOutEditText(const zelText& text);

} // namespace kvx
