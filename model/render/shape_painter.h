// Paints one model shape into a bitmap: its fill and line styles become
// colour records, its records are walked with a pen, every point goes to
// quarter pixels of the bitmap, curves are flattened, and the fills are
// painted first, then the strokes over them.
#pragma once

#include "model/render/rasterizer.h"
#include "model/render/stroker.h"

namespace kvx {

struct Bitmap32;
class zelColor;
class zelCxform;
class zelMatrix;
class zelShape;

// The rasteriser and stroker a device keeps between shapes, so that their
// pools are made once per picture rather than once per shape.
struct ShapeTools {
    Rasterizer rasterizer;
    Stroker stroker;
};

// `matrix` maps the shape's twips to twips of the bitmap (20 per pixel).
// With `fillOverride` every fill of the shape paints in that one colour
// (glyph outlines drawn in their text's colour) and the shape's own fill
// styles are only read, never changed.
//
// A style change that brings new style lists ends the styles before it:
// what was drawn with them is painted, and the records that follow paint
// above it with the new lists.
void PaintShape(ShapeTools& tools, Bitmap32& target, const zelShape& shape, const zelCxform& cxform,
                const zelMatrix& matrix, const zelColor* fillOverride = nullptr);

} // namespace kvx
