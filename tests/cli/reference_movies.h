// Small movies on a 200 x 150 pixel stage, each stressing one thing the
// renderer draws, for comparing its pictures with the reference player's.
#pragma once

#include <cstdint>
#include <vector>

namespace kvx {

class FMovieWriter;

namespace test::reference {

using Movie = std::vector<uint8_t>;

// A red rectangle inside five nested sprites, each level masked by a
// square of its own, the squares shifting: only their common part shows red.
Movie NestedMasks();
// Blur, drop shadow and glow on rectangles, one of them half off the stage.
Movie FilteredRectangles();
// An inner bevel and a colour matrix (grey) on rectangles.
Movie MoreFilters();
// Rectangles with each blend mode over a backdrop of two colours.
Movie BlendModes();
// Thick open polylines: no caps and miter joins, square caps and bevel
// joins, a gradient stroke, and a non-scaling stroke under a scale of 4.
Movie StrokeStyles();
// The font "KitShapes", a DefineFont2 whose "A" is a triangle and "B" a
// square, both 800 units high on the baseline; its id.
uint16_t AddShapeGlyphFont(FMovieWriter& writer);
// "ABA" in a static text and in an edit text, both with the font above:
// no installed font has its glyphs.
Movie EmbeddedGlyphTexts();
// A three by two texel bitmap scaled up, smoothed and not, clipped and repeating.
Movie SmoothedBitmaps();
// An HTML edit text in the embedded font of EmbeddedGlyphTexts: paragraphs
// centred, right-aligned and justified (wrapping), a line break, an
// underline, and a TEXTFORMAT's margin, indent, leading and tab stop.
Movie HtmlEditTexts();
// Red squares under colour transforms whose additions lie past 255: alpha
// x4 and -1024 (invisible) or -768, red x4 and -1024, blue +300, and
// alpha x4 and -1024 over a nested sprite's x0.5 and +128.
Movie ColourTransformEdges();
// A green rectangle inside `levels` sprites, each placing the one inside
// it 10 twips further right and down.
Movie DeepSprites(int levels);
// Filled squares whose outlines stop a twip short of their starts, as a
// fill style 1 and a fill style 0 draw them.
Movie OpenFillOutlines();

} // namespace test::reference

} // namespace kvx
