// Morph shapes on a page that has none: the start and end shapes' records
// are paired one to one when the morph is read, and every ratio a placement
// asks for becomes a shape of its own, interpolated record by record.
#pragma once

#include <memory>

namespace kvx {

class zelFillStyle;
class zelMorphShape;
class zelShape;

// Rebuilds both record lists so that they pair up: a style change on one
// side only stands alone, a straight edge against a curve becomes a curve.
// Records left over when one list ends stay, unpaired, on their side.
void AlignMorphRecords(zelMorphShape& morph);

// The start shape moved toward the end shape by t (0 to 1): every value
// s - trunc(t * (s - e)). Pairing stops where either list ends or the two
// records differ in kind; the start's records keep their geometry from there.
std::unique_ptr<zelShape> InterpolateShape(const zelShape& start, const zelShape& end, double t);
void InterpolateFillStyles(zelShape& result, const zelShape& end, double t);
void InterpolateLineStyles(zelShape& result, const zelShape& end, double t);
void InterpolateFill(zelFillStyle& fill, const zelFillStyle& other, double t);

} // namespace kvx
