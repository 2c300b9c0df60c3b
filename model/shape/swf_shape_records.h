// The SWF layer's typed shape records as records of a model shape.
#pragma once

#include "model/shape/shape_records.h"
#include "swf/records/shape_records.h"

#include <memory>

namespace kvx {

class zelShape;

// Appends the records of a SHAPE (a font's glyph): moves, style indexes and
// edges. Style arrays inside it, which glyphs are not meant to have, are
// left out: a glyph is drawn with the one fill its font gives it.
void AppendGlyphRecords(const kvx::Shape& glyph, zelShape& shape);

} // namespace kvx
