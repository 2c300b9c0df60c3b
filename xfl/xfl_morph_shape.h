// Shape tweens: the MorphShape element of a shape-tween keyframe, which
// pairs the start shape's edges with the end shape's, and the flat shapes
// both keyframes show (exportkit's shape geometry, shared with FLA).
#pragma once

#include <cstdint>
#include <string>

namespace kvx {

class zelMatrix;
class zelMorphShape;
class zelShape;

class XmlElement;

// Hexadecimal twips with the last two digits as a fraction: (6728, 20)
// gives "#1A.48, #14"; a negative value shows its 32 bits.
std::string FormatXflMorphPoint(int32_t x, int32_t y);
// Appends MorphShape with its segments and curves. The end shape is read
// only as far as it goes: a style change in it moves its pen, edges beyond
// its last one are left unpaired.
void BuildXflMorphShape(const zelMorphShape& morph, XmlElement& domFrame);
// The source's styles and its edges through the matrix, rebuilt.
void XflFlattenShape(zelShape& destination, const zelShape& source, const zelMatrix& matrix);
// The end geometry with the start shape's style selections.
void XflMergeMorphEndShape(zelShape& destination, const zelShape& start, const zelShape& end);

} // namespace kvx
