// A text drawn as a shape: its glyphs laid out as a player shows them (a
// dynamic text) or as its records place them (a static text), each glyph's
// outline filled with its colour, so the drawing can hold a text that was
// imported with it.
#pragma once

#include <memory>

namespace kvx {

class zelShape;
class zelText;

// The glyphs as one shape in the text's own coordinates; null when the
// text shows no glyph. Runs with the text's model as the current one.
std::unique_ptr<zelShape> TextOutlineShape(zelText& text);

} // namespace kvx
