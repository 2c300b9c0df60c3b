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

} // namespace test::reference

} // namespace kvx
