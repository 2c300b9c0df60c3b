// An edit text's text as a player takes it in before laying it out: hard
// paragraphs (what a line break, a paragraph, a list item or a new line of
// the HTML starts; the last line of each is never justified) of stretches
// in one font, size, colour and underline, and the fonts they are drawn
// with.
#pragma once

#include "model/value/color.h"

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace kvx {

class zelFont;
class zelText;

enum class TextAlignment { kLeft, kCenter, kRight, kJustify };

struct TextSpan {
    std::u16string text;
    zelFont* font = nullptr;
    // What the font was chosen by, and the link the text is part of, which
    // the text's editable lines keep.
    std::u16string face;
    bool bold = false;
    bool italic = false;
    std::u16string url;
    std::u16string target;
    int32_t size = 0;  // twips
    zelColor color;
    int32_t letterSpacing = 0;
    bool underline = false;
};

struct TextBlock {
    TextAlignment alignment = TextAlignment::kLeft;
    // Twips.
    int64_t leftMargin = 0;
    int64_t rightMargin = 0;
    int64_t indent = 0;       // the first line's, after the margin
    int64_t blockIndent = 0;  // every line's, after the margin
    int64_t leading = 0;      // below each line
    // Where tabs stop, in twips from the line's left; none: a tab is a space.
    std::vector<int64_t> tabStops;
    bool bullet = false;  // a list item
    std::vector<TextSpan> spans;  // never empty: an empty line keeps its format
};

// The fonts the text is drawn with, found once per face and style.
class FontChooser {
public:
    explicit FontChooser(bool device) : device_(device) {}
    zelFont* Choose(const std::u16string& face, bool bold, bool italic);

private:
    bool device_;
    std::map<std::tuple<std::u16string, bool, bool>, zelFont*> fonts_;
};

// The edit text's own format, as its record gives it: the first block of
// a plain text and what the HTML starts from.
TextBlock EditTextFormat(const zelText& text, FontChooser& fonts);

// The HTML a player lays out: P (ALIGN left, center, right, justify, in any
// case), BR and SBR, LI (a bulleted line), TEXTFORMAT (LEFTMARGIN,
// RIGHTMARGIN, INDENT, BLOCKINDENT, LEADING, TABSTOPS, in pixels), FONT
// (FACE, SIZE, COLOR, LETTERSPACING), A (HREF, TARGET), B, I and U. A new line in the text
// breaks the line as BR does; other tags are passed over.
std::vector<TextBlock> PlayerHtmlBlocks(const zelText& text, FontChooser& fonts);

} // namespace kvx
