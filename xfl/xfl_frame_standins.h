// Stand-ins for the writers a frame calls that belong to the scripts,
// texts, filters and morph shapes of the XFL export, until they land:
// each keeps its final signature so that landing it is a change of its
// body only.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

class zelMatrix;
class zelMorphShape;
class zelShape;

namespace kvx {

class XmlElement;
struct XflContext;

// Writes nothing yet.
void BuildXflMorphShape(const zelMorphShape& morph, XmlElement& domFrame);
// The source's styles and records with every point mapped through the matrix.
void XflFlattenShape(zelShape& destination, const zelShape& source, const zelMatrix& matrix);
// The end shape's styles and records as they are.
void XflMergeMorphEndShape(zelShape& destination, const zelShape& start, const zelShape& end);

} // namespace kvx
