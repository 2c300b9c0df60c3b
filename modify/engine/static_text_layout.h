// A static text (DefineText, DefineText2) read as lines of characters, each
// glyph with its place and style, and the fonts it draws with: what the text
// edit page shows, and what a change of its characters keeps.
#pragma once

#include "swf/records/text_records.h"

#include <cstdint>
#include <climits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kvx {

class CSWFBaseParse;
class CSWFTag;

// A font of the text as far as its glyphs go: the character of each glyph
// index and, when the font has a layout, each glyph's advance.
struct StaticTextFont {
    const CSWFTag* record = nullptr;  // the DefineFont, DefineFont2 or DefineFont3
    std::u16string characters;        // by glyph index; 0 for a code with no character
    // By glyph index, in font units; empty without a layout, kUnknownAdvance
    // for a glyph whose advance the font does not give.
    std::vector<int32_t> advances;
    int32_t emUnits = 1024;  // 20480 for DefineFont3

    static constexpr int32_t kUnknownAdvance = INT32_MIN;

    // The glyph index of the character; -1 when the font has none.
    int32_t GlyphOf(char16_t character) const;
    // The glyph's advance at the height (twips), rounded; none when the font
    // does not give it.
    std::optional<int32_t> AdvanceAt(uint32_t index, uint16_t height) const;
};

struct StaticTextStyle {
    uint16_t fontId = 0;
    uint16_t height = 0;  // twips
    uint32_t color = 0;   // 0xAARRGGBB
    friend bool operator==(const StaticTextStyle&, const StaticTextStyle&) = default;
};

struct StaticTextGlyph {
    char16_t character = 0;  // 0 when the font does not say
    uint32_t index = 0;
    int32_t x = 0;  // where the glyph starts, twips
    int32_t advance = 0;
    StaticTextStyle style;
};

struct StaticTextLine {
    int32_t y = 0;  // the baseline, twips
    std::vector<StaticTextGlyph> glyphs;
};

struct StaticTextLayout {
    DefineTextRecord record;  // as read
    std::vector<StaticTextLine> lines;
    std::map<uint16_t, StaticTextFont> fonts;  // by id, the fonts that could be read

    // The characters, lines joined by CR LF.
    std::u16string Text() const;
};

// The text record of the movie read into lines: a record that moves the
// baseline starts a new line. Glyphs of fonts that cannot be read keep
// character 0.
StaticTextLayout ReadStaticTextLayout(const CSWFBaseParse& movie, const CSWFTag& text);

} // namespace kvx
