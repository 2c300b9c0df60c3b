// Clipping applied to shapes: the area a shape's fills cover as polygons,
// and a shape cut down to such an area. A drawing's clip (an SVG clip path,
// a mask placement of a shape file) becomes shapes that hold only what the
// clip shows, so that one flat shape can carry it.
#pragma once

#include "model/geometry/points.h"

#include <memory>
#include <vector>

namespace kvx {

class zelMatrix;
class zelShape;

// Closed polygons in twips, without overlaps: a point lies inside when an
// odd number of them surround it.
using ClipArea = std::vector<std::vector<DoublePoint>>;

// What the shape's fills cover (its lines left out), each point mapped by
// the matrix; curves as straight pieces within a twip.
ClipArea FilledArea(const zelShape& shape, const zelMatrix& matrix);
ClipArea UniteAreas(const ClipArea& a, const ClipArea& b);
ClipArea IntersectAreas(const ClipArea& a, const ClipArea& b);
// Every point mapped by the matrix.
ClipArea MapArea(const ClipArea& area, const zelMatrix& matrix);

// The shape (in its own coordinates, as the area) cut to the area: each
// fill keeps what lies inside, each line the pieces running inside, in
// straight pieces. Null when nothing of it is left.
std::unique_ptr<zelShape> ClipShapeToArea(const zelShape& shape, const ClipArea& area);

} // namespace kvx
